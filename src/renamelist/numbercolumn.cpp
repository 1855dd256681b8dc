#include "numbercolumn.h"

#include "numbers.h"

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
    if (!index.isValid() || index.row() >= m_count || role != Qt::DisplayRole)
        return {};
    return text(index.row());
}

QString NumberColumn::text(int row) const
{
    double value = m_saved[size_t(row / SavedEvery)];
    for (int k = row - row % SavedEvery; k < row; ++k)
        value += m_step;
    return NumberDisplayText(value);
}

bool NumberColumn::redraw(const QString &startText, const QString &incrementText, int count)
{
    const double start = TextToNumber(startText);
    const std::optional<std::int64_t> step = RoundToInteger(TextToNumber(incrementText));
    if (!step)
        return false;
    beginResetModel();
    m_step = double(*step);
    m_count = count;
    m_saved.clear();
    m_saved.reserve(size_t(count / SavedEvery + 1));
    double value = start;
    for (int k = 0; k < count; ++k) {
        if (k % SavedEvery == 0)
            m_saved.push_back(value);
        value += m_step;
    }
    endResetModel();
    return true;
}

void NumberColumn::clear()
{
    beginResetModel();
    m_count = 0;
    m_saved.clear();
    m_saved.shrink_to_fit();
    endResetModel();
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
