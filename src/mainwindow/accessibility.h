#pragma once

// What a screen reader is told about the program's own controls beyond what Qt says by
// itself: SELECT and UNSELECT act on their press action as on a release of the left button, the
// drive list is announced by its name with its drive as its text, and the program's windows
// are announced as windows. Installed once, when the application starts.
void installAccessibleInterfaces();

class QWidget;

// The main window's controls, found by their names, get the names of the groups that the
// background picture shows above them, and the footer's help as their descriptions.
void nameForScreenReaders(QWidget *window);
