#pragma once

class QAbstractItemView;

// Only the left button's double-click is one in the view: any other button's second press is a
// press like its first. Its place among the input rules: inputrules.h.
void doubleClickOnlyWithPrimary(QAbstractItemView *view);
