#include "results/string_grid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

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
  QObject::connect(header, &QHeaderView::sectionResized, grid,
                   [grid] { FitStringGridTitles(grid); });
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

void FitStringGridTitles(QTableWidget* grid) {
  QHeaderView* header = grid->horizontalHeader();
  const QFontMetrics metrics(header->font());
  int height = metrics.height();
  for (int c = 0; c < grid->columnCount(); ++c) {
    const QTableWidgetItem* title = grid->horizontalHeaderItem(c);
    if (!title) continue;
    const QRect box =
        metrics.boundingRect(QRect(0, 0, std::max(1, header->sectionSize(c) - 8), 1000),
                             Qt::TextWordWrap | Qt::AlignCenter, title->text());
    height = std::max(height, box.height());
  }
  // Three lines at most; beyond that the header would crowd out the data.
  header->setFixedHeight(std::min(height, metrics.height() * 3) + 6);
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
