#pragma once

#include "diskerror.h"
#include "fileerror.h"

class QWidget;

// Shows the "DISK ERROR" message for the error being handled and tells the caller how to go on;
// a number without a message shows nothing and gives Unknown.
DiskErrorResult DiskError(const platform::FileError &error, QWidget *parent = nullptr);

// The box for an error that DiskError has no message for: its number and the system's
// description, under the same title, and the file it stopped at where it names one.
void showUnknownFileError(const platform::FileError &error, QWidget *parent = nullptr);
