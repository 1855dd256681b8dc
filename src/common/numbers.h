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

// A typed number held exactly: units / 10^scale. The numbers of a block are counted this way, so
// that every whole number up to 64 bits, and every fraction as typed, comes out as it is meant.
struct ExactNumber
{
    static constexpr int MaxScale = 18;
    std::int64_t units = 0;
    int scale = 0; // 0 to MaxScale
};

// The number that TextToNumber reads from a text, exactly; nothing when its digits (without the
// zeros that end a fraction) do not fit in 64 bits or it has more than MaxScale decimals.
std::optional<ExactNumber> TextToExactNumber(QStringView text);
// The nearest whole number, an exact half to the even neighbour.
std::int64_t RoundToInteger(ExactNumber number);
// " 1", "-3", " .5", " 1.5": one blank before a number of 0 or more, "-" before a negative one,
// every digit, no zero before the point.
QString NumberDisplayText(ExactNumber number);
// Those digits without the sign, written into digits; how many.
constexpr int NumberDigitsSize = 24;
int NumberDigits(ExactNumber number, char (&digits)[NumberDigitsSize]);
// start + steps * step, counted exactly; nothing when it does not fit in 64 bits at the finer
// scale of the two.
std::optional<ExactNumber> NumberAfterSteps(ExactNumber start, ExactNumber step, std::int64_t steps);
