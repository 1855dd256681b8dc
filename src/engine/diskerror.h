#pragma once

#include "fileerror.h"

#include <QString>

class QWidget;

// The message the program shows for a file-error number; empty when it has none.
QString DiskErrorMessage(int number);

// Shows the "DISK ERROR" message for the error being handled and tells the caller how to go on:
// 0 handled (OK), 1 handled (Ignore), 2 pass it on (Cancel), 3 pass it on (no message for this
// number, nothing shown).
int DiskError(const platform::FileError &error, QWidget *parent = nullptr);
