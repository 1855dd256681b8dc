#pragma once

#include <QPalette>

class QColor;
class QWidget;

// A control whose background colour is fixed gets its text colour with it, black, so that it
// reads the same on a dark or high-contrast desktop as on a light one. background is Base for
// lists and boxes, Window for labels and windows, Button for buttons. A list or box keeps the
// desktop's selection colour, with a selection text that reads on it, also when the desktop
// changes its colours while the program runs.
void setFixedBackground(QWidget *control, QPalette::ColorRole background, const QColor &colour);

// A list or box that keeps the desktop's colours gets a selection text that reads on the
// desktop's selection colour, as one with a fixed background does.
void keepSelectionReadable(QWidget *control);

// The contrast ratio of two colours as screen-reading guidelines measure it: 1 (none) to 21.
double contrastRatio(const QColor &a, const QColor &b);
