#include "numbercolumn.h"

#include "numbers.h"

std::optional<QStringList> numberColumnRows(const QString &startText, const QString &incrementText, qsizetype count)
{
    const double start = TextToNumber(startText);
    const std::optional<std::int64_t> step = RoundToInteger(TextToNumber(incrementText));
    if (!step)
        return std::nullopt;
    QStringList rows;
    rows.reserve(count);
    double value = start;
    for (qsizetype k = 0; k < count; ++k) {
        rows.append(NumberDisplayText(value));
        value += double(*step);
    }
    return rows;
}

std::optional<std::int64_t> lastNumber(const QString &startText, const QString &incrementText, qsizetype count)
{
    const double start = TextToNumber(startText);
    const double increment = TextToNumber(incrementText);
    return RoundToInteger(start + double(count - 1) * increment);
}

QString incrementErrorTitle()
{
    return QString(20, QLatin1Char(' ')) + QStringLiteral("INVALID INCREMENT VALUE");
}

QString incrementErrorText()
{
    const QChar cr(13);
    return QString(40, QLatin1Char(' ')) + QStringLiteral("ERROR") + cr + cr + QString(4, QLatin1Char(' ')) +
           QStringLiteral("INCREMENT value will produce NEGATIVE target file names!") + QString(7, QLatin1Char(' ')) +
           cr + QString(17, QLatin1Char(' ')) + QStringLiteral("Change it or choose more files to rename!");
}

QString numberOutOfRangeTitle()
{
    return QStringLiteral("NUMBER OUT OF RANGE");
}

QString numberOutOfRangeText()
{
    return QStringLiteral("The STARTING NUMBER, the INCREMENT VALUE or the number of files gives target numbers "
                          "too large to work with.  Please, choose smaller values.");
}
