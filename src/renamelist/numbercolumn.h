#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The number column beside the rename list and the check of the last number, without widgets.

// Row k shows Start + k * Step, Step being the increment rounded to a whole number, added up row
// by row. Nothing when the rounded increment does not fit in 64 bits.
std::optional<QStringList> numberColumnRows(const QString &startText, const QString &incrementText, qsizetype count);

// The number the last of count entries would receive, with the increment as typed (fractions
// included). Nothing when it does not fit in 64 bits.
std::optional<std::int64_t> lastNumber(const QString &startText, const QString &incrementText, qsizetype count);

// The warning for a last number below 0.
QString incrementErrorTitle();
QString incrementErrorText();

// The message for numbers too large to work with.
QString numberOutOfRangeTitle();
QString numberOutOfRangeText();
