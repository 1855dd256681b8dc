#pragma once

// The button a message box was closed with, numbered as the program's boxes number them; None
// when it closed without one.
enum class BoxAnswer : int { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
