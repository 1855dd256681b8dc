#pragma once

// What a screen reader is told about the program's own controls beyond what Qt says by
// itself: SELECT and UNSELECT act on their press action as on a release of the left button, the
// drive list is announced by its name with its drive as its text, and the program's windows
// are announced as windows. Installed once, when the application starts.
void installAccessibleInterfaces();
