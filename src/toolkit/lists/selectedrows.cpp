#include "selectedrows.h"

#include <QItemSelectionModel>

#include <algorithm>

std::vector<int> selectedRows(const QItemSelectionModel *selection)
{
    std::vector<int> rows;
    for (const QItemSelectionRange &range : selection->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    // Ranges come in the order they were made and may overlap; one range (a Shift selection of
    // the whole folder, say) is already in order.
    if (!std::is_sorted(rows.begin(), rows.end()))
        std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}
