/*
 * Serves a list view numbers worked out on demand from a start, a whole step and a row count, and
 * separately computes the last entry's number for a check before renaming. A redraw parses the
 * typed texts and stores all three values inside one model reset; the read methods only combine
 * them with a row.
 */
#include "numbercolumn.h"

NumberColumn::NumberColumn(QObject *parent) : QAbstractListModel(parent) {}

int NumberColumn::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QModelIndex NumberColumn::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || row >= m_count || column != 0 || parent.isValid())
        return {};
    return createIndex(row, 0);
}

QVariant NumberColumn::data(const QModelIndex &index, int role) const
{
    // An index kept from before a reset may point past a shorter column, and text() does no check
    // of its own.
    if (!index.isValid() || index.row() >= m_count || role != Qt::DisplayRole)
        return {};
    return text(index.row());
}

QString NumberColumn::text(int row) const
{
    // Every row's number fits: the last one was counted when the column was made.
    return NumberDisplayText(*NumberAfterSteps(m_start, m_step, row));
}

bool NumberColumn::redraw(const QString &startText, const QString &incrementText, int count)
{
    const std::optional<ExactNumber> start = TextToExactNumber(startText);
    const std::optional<ExactNumber> increment = TextToExactNumber(incrementText);
    // Numbers run one way from the start, so testing the last row covers the rest: start 10,
    // increment 5, count 3 tests 10 + 2 * 5 = 20. With count 0 there is no last row, and parsing
    // is enough.
    const bool fits =
        start && increment && (count == 0 || NumberAfterSteps(*start, {RoundToInteger(*increment), 0}, count - 1));
    beginResetModel();
    // On failure the old start and step stay, but with no rows nothing reads them.
    m_count = fits ? count : 0;
    if (fits) {
        m_start = *start;
        m_step = {RoundToInteger(*increment), 0};
    }
    endResetModel();
    return fits;
}

void NumberColumn::clear()
{
    beginResetModel();
    m_count = 0;
    endResetModel();
}

std::optional<std::int64_t> lastNumber(const QString &startText, const QString &incrementText, qsizetype count)
{
    const std::optional<ExactNumber> start = TextToExactNumber(startText);
    const std::optional<ExactNumber> increment = TextToExactNumber(incrementText);
    if (!start || !increment)
        return std::nullopt;
    // The increment is not rounded here, so the result can differ from the column: start 1,
    // increment 0.4, count 6 gives 3, while the column steps by 0 and shows 1.
    const std::optional<ExactNumber> last = NumberAfterSteps(*start, *increment, count - 1);
    if (!last)
        return std::nullopt;
    return RoundToInteger(*last);
}

QString incrementErrorTitle()
{
    return QString(20, QLatin1Char(' ')) + QStringLiteral("INVALID INCREMENT VALUE");
}

QString incrementErrorText()
{
    // Lines are parted by carriage returns alone, and indented with blanks.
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
