#include "mainwindowtest.h"

#include "messagebox.h"
#include "uidriver.h"

#include <QRegularExpression>
#include <QTest>

void MainWindowTest::init()
{
    // Every warning fails the test, but one: a real message box sets its size hints, which the
    // offscreen platform cannot pass on and says so.
    QTest::failOnWarning(
        QRegularExpression(QStringLiteral("^(?!This plugin does not support propagateSizeHints\\(\\)$)")));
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
