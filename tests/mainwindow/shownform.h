#pragma once

#include "selectform.h"

#include "messagebox.h"
#include "uidriver.h"

#include <QPointer>
#include <QTest>

// The main window shown and active as the user gets it, and closed again with nothing left on
// screen. For a test class's init() and cleanup().
inline void showForm(QPointer<SelectForm> &form)
{
    form = new SelectForm;
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

inline void closeForm(QPointer<SelectForm> &form)
{
    if (form)
        form->close();
    QTRY_VERIFY(form.isNull());
    QTRY_COMPARE(UiDriver::visibleTopLevels(), QStringList());
    MessageBox::setNextAnswer(0); // an answer prepared for a box that never came
}
