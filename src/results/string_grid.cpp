// The string grid the result pages are made of: fixed title row, fitting, copying.

#include "results/string_grid.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>
#include <vector>

namespace orvela {

namespace {
constexpr char kDefaultWidthProperty[] = "orvelaDefaultColumnWidth";
constexpr int kCellPadding = 12;  // the cell's margins and a little air
constexpr int kMaxTitleLines = 5;

/// Refits the columns whenever the visible width or the font changes.
class ColumnFitter : public QObject {
 public:
  explicit ColumnFitter(QTableWidget* grid)
      : QObject(grid), grid_(grid), viewport_(grid->viewport()) {
    viewport_->installEventFilter(this);
    grid->installEventFilter(this);
  }

 protected:
  // Only pointers are compared here: events also arrive while the grid is being destroyed.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool resized = watched == viewport_ && event->type() == QEvent::Resize;
    const bool refont = watched == grid_ && event->type() == QEvent::FontChange;
    if (resized || refont) FitStringGridColumns(grid_);
    return false;
  }

 private:
  QTableWidget* grid_;
  QObject* viewport_;
};

int WidestWord(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    widest = std::max(widest, metrics.horizontalAdvance(word));
  return widest;
}
}  // namespace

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
  // Every title line readable, but never so many that the header crowds out the data.
  header->setFixedHeight(std::min(height, metrics.height() * kMaxTitleLines) + 6);
}

void FitStringGridColumns(QTableWidget* grid) {
  const int columns = grid->columnCount();
  const int visible = grid->viewport()->width();
  // A grid nobody sees keeps the widths it was given.
  if (columns == 0 || visible <= 0 || !grid->isVisible()) return FitStringGridTitles(grid);
  const QFontMetrics titles(grid->horizontalHeader()->font());
  const QFontMetrics cells(grid->font());
  std::vector<int> need(columns);
  int total = 0;
  for (int c = 0; c < columns; ++c) {
    // No title word is ever split, and no number is cut.
    int width = 0;
    if (const QTableWidgetItem* title = grid->horizontalHeaderItem(c))
      width = WidestWord(titles, title->text());
    for (int r = 1; r < grid->rowCount(); ++r)
      width = std::max(width, cells.horizontalAdvance(StringGridCell(grid, r, c)));
    need[c] = width + kCellPadding;
    total += need[c];
  }
  // What fits is spread over the whole width, so the last column ends at the edge; what
  // does not fit scrolls.
  const int extra = std::max(0, visible - total);
  int used = 0;
  for (int c = 0; c < columns; ++c) {
    int width = need[c] + extra / columns;
    if (c == columns - 1 && extra > 0) width = visible - used;
    grid->setColumnWidth(c, width);
    used += width;
  }
  FitStringGridTitles(grid);
}

void KeepStringGridFitted(QTableWidget* grid) {
  new ColumnFitter(grid);
  FitStringGridColumns(grid);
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
