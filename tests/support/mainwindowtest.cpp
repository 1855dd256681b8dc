#include "mainwindowtest.h"

#include "messagebox.h"
#include "namelistmodel.h"
#include "renamelist.h"
#include "uidriver.h"
#include "warnings.h"

#include <QTest>

void MainWindowTest::init()
{
    failOnUnexpectedWarnings();
    reopenWindow();
}

void MainWindowTest::reopenWindow()
{
    if (m_form) {
        m_form->close();
        QTRY_VERIFY(m_form.isNull());
    }
    m_form = new SelectForm;
    // Every change of the rename list leaves its entries and its duplicate table in step.
    const NameListModel *entries = m_form->renameList().entries();
    const auto checkList = [form = m_form] {
        if (form && !form->renameList().isConsistent())
            QFAIL("the rename list's entries and its duplicate table disagree");
    };
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(entries, changed, m_form, checkList);
    connect(entries, &QAbstractItemModel::modelReset, m_form, checkList);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void MainWindowTest::cleanup()
{
    if (m_form)
        m_form->close();
    QTRY_VERIFY(m_form.isNull());
    QTRY_COMPARE(UiDriver::visibleTopLevels(), QStringList());
    MessageBox::setNextAnswer(BoxAnswer::None); // an answer prepared for a box that never came
}
