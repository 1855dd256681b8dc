#pragma once

#include <memory>

class QApplication;

// Opens the display as a QApplication that is told only the program's name: Qt's own options
// (-reverse, -style, -platform ...) are not the user's to give, the program reads its own command
// line. Without a display the program ends here, with one line on standard error and exit code 1.
std::unique_ptr<QApplication> openDisplay(char *programName);
