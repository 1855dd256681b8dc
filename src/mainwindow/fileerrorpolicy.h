#pragma once

#include "fileerror.h"

class QWidget;

// The one answer to a failed file or folder operation, from the drive change, a re-read or the
// rename run: the "DISK ERROR" message where the program has one; where it has none, the error's
// number and the system's description. True when the error counts as handled (its message was
// answered with OK or Ignore); false when it was passed on and reported by number.
bool reportFileError(const platform::FileError &error, QWidget *parent);
