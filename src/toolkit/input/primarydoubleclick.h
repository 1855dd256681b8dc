#pragma once

class QAbstractItemView;

// Only the left button's double-click is one in the view: any other button's second press is a
// press like its first.
void doubleClickOnlyWithPrimary(QAbstractItemView *view);
