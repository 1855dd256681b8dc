#pragma once

#include <vector>

class QItemSelectionModel;

// The selected rows of a list in row order, read from the selection's ranges so that a
// selection of 100,000 rows costs no index list.
std::vector<int> selectedRows(const QItemSelectionModel *selection);
