#include "mainwindowtest.h"

#include "messagebox.h"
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
