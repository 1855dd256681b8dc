#pragma once

#include "boxanswer.h"

#include <QString>

// The message the program shows for a file-error number; empty when it has none.
QString DiskErrorMessage(int number);

// How the caller of DiskError goes on.
enum class DiskErrorResult {
    Handled,   // closed with OK or Retry
    Ignored,   // closed with Ignore: handled all the same
    Cancelled, // closed with Cancel or Abort: pass the error on
    Unknown,   // no message for this number (nothing shown), or any other answer: pass it on
};

// What the answer to the "DISK ERROR" box tells the caller.
DiskErrorResult diskErrorResult(BoxAnswer answer);

// True where the error counts as handled; otherwise the caller passes it on.
constexpr bool isHandled(DiskErrorResult result)
{
    return result == DiskErrorResult::Handled || result == DiskErrorResult::Ignored;
}
