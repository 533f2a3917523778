#pragma once

#include <vector>

#include "processor/processor.h"

class QTabWidget;
class QTableWidget;
class QWidget;

namespace orvela {

/// Builds the page control of result grid pages on the hidden host page: one page per
/// result table, in order, each holding one grid. `width` is the width that the default
/// column width is derived from. Returns nullptr when there are no tables. The caller
/// destroys an earlier page control first (DestroyResultGridPages).
QTabWidget* CreateResultGridPages(QWidget* tabSenka, const std::vector<ResultTable>& tables,
                                  int width);

/// Destroys the page controls that CreateResultGridPages put on `tabSenka`, if any.
void DestroyResultGridPages(QWidget* tabSenka);

/// The grid of page `index` (nullptr when there is no such page).
QTableWidget* ResultGridOfPage(QTabWidget* pages, int index);

}  // namespace orvela
