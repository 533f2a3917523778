#include "results/string_grid.h"

#include <QHeaderView>
#include <QTableWidget>

namespace orvela {

namespace {
constexpr char kDefaultWidthProperty[] = "orvelaDefaultColumnWidth";
}

QTableWidget* NewStringGrid(QWidget* parent) {
  auto* grid = new QTableWidget(parent);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  grid->setWordWrap(false);
  QHeaderView* header = grid->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setDefaultAlignment(Qt::Alignment(int(Qt::AlignCenter) | int(Qt::TextWordWrap)));
  header->setMinimumSectionSize(8);
  header->setHighlightSections(false);
  return grid;
}

void SetStringGridSize(QTableWidget* grid, int columns, int rows, int defaultWidth) {
  grid->setColumnCount(columns < 0 ? 0 : columns);
  grid->setRowCount(rows < 1 ? 1 : rows);
  // The title row lives in the header; its cells stay in row 0 for readers.
  grid->setRowHidden(0, true);
  const int width = defaultWidth < 8 ? 8 : defaultWidth;
  grid->setProperty(kDefaultWidthProperty, width);
  grid->horizontalHeader()->setDefaultSectionSize(width);
  for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnWidth(c, width);
}

void SetStringGridCell(QTableWidget* grid, int row, int column, const QString& text) {
  if (row < 0 || column < 0 || row >= grid->rowCount() || column >= grid->columnCount()) return;
  if (QTableWidgetItem* item = grid->item(row, column)) {
    item->setText(text);
  } else {
    grid->setItem(row, column, new QTableWidgetItem(text));
  }
  if (row == 0) {
    auto* title = new QTableWidgetItem(text);
    title->setToolTip(text);
    grid->setHorizontalHeaderItem(column, title);
  }
}

QString StringGridCell(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QString();
}

int StringGridDefaultWidth(const QTableWidget* grid) {
  const QVariant v = grid->property(kDefaultWidthProperty);
  return v.isValid() ? v.toInt() : grid->horizontalHeader()->defaultSectionSize();
}

}  // namespace orvela
