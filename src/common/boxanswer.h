#pragma once

// The button a message box was closed with, in the usual numbering of box answers; None
// when it closed without one.
enum class BoxAnswer : int { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
