#pragma once

// The window's steps, driven as a user drives it: clicks, a double-click, the extension dialog's
// RENAME, each timed until the window has handled all that it caused.
#include "bench.h"

#include <string>

namespace bench {

// The window. It starts in the folder above its own, whose row the open double-clicks.
double windowOpen(Context &c);
double windowOpenPaint(Context &c);
double windowList(Context &c);
double windowSelect(Context &c);
double windowUnselect(Context &c);
// From the dialog's RENAME until the window answers again: the renames, the folder's sync, the
// re-read and the lists laid out.
double windowRun(Context &c);
double windowPeak(Context &);

// Runs the window's whole use runs times in this process on fresh folders of n files in root, and
// prints the resident memory after the first run and after the last.
void repeatedRuns(const std::string &root, int runs, long n);

// Passes the event loop over until the window has nothing left to do.
void settle();

} // namespace bench
