#pragma once

class QWidget;

// Places a window in the middle of its whole screen (not just the free area), by its outer size.
// Nothing is clamped: a window larger than the screen gets a negative left or top.
void CenterOnScreen(QWidget *window);
