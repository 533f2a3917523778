#pragma once

#include <vector>

#include "processor/processor.h"

class QTabWidget;
class QWidget;

namespace orvela {

/// Builds the page control of result grid pages on the hidden host page: one page per
/// result table, in order, each holding one grid. `width` is the width that the default
/// column width is derived from. Returns nullptr when there are no tables.
QTabWidget* CreateResultGridPages(QWidget* tabSenka, const std::vector<ResultTable>& tables,
                                  int width);

}  // namespace orvela
