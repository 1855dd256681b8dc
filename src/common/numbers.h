#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// The number rules shared by the number column and the target names.

// The number written at the start of a text: blanks, an optional sign, digits with at most one
// "." and further digits. Stops at the first character that cannot belong to it; no number is 0.
// A digit string beyond the range of a double is clamped to the largest finite value.
double TextToNumber(QStringView text);

// The nearest whole number, an exact half to the even neighbour; nothing when the value is not
// finite or does not fit in 64 bits.
std::optional<std::int64_t> RoundToInteger(double value);

// " 1", "-3", " .5", " 1.5": one blank before a number of 0 or more, "-" before a negative one,
// at most 15 significant digits, no zero before the point.
QString NumberDisplayText(double value);
// The digits NumberDisplayText writes for a whole number below 10^15 in magnitude (without the
// sign), the common case, written into digits; how many, or 0 for any other value.
int WholeNumberDigits(double value, char (&digits)[20]);
