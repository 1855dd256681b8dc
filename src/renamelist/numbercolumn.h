#pragma once

#include <QAbstractListModel>
#include <QString>

#include "numbers.h"

#include <cstdint>
#include <optional>

// The number column beside the rename list and the check of the last number, without widgets.

// The column's rows: row k shows Start + k * Step, Step being the increment rounded to a whole
// number, counted exactly. The texts are made when a view asks for a row, so a column of a
// million rows holds no text at all.
class NumberColumn : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit NumberColumn(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    // Without the generic checks: a view laying out a million rows asks for each one's index.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Rebuilds the column (a model reset) with count rows for the typed start and increment;
    // false, with the column emptied, when a row's number cannot be counted exactly: the column
    // never shows numbers that do not belong to the rows beside it.
    bool redraw(const QString &startText, const QString &incrementText, int count);
    void clear();
    // The text of one row, as the column shows it.
    QString text(int row) const;

private:
    ExactNumber m_start;
    ExactNumber m_step;
    int m_count = 0;
};

// The number the last of count entries would receive, with the increment as typed (fractions
// included), rounded to a whole number. Nothing when it cannot be counted exactly.
std::optional<std::int64_t> lastNumber(const QString &startText, const QString &incrementText, qsizetype count);

// The warning for a last number below 0.
QString incrementErrorTitle();
QString incrementErrorText();

// The message for numbers too large to work with.
QString numberOutOfRangeTitle();
QString numberOutOfRangeText();
