// The result grid pages: one page per result table of a run.

#include "results/result_grid_pages.h"

#include <QLayout>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "results/string_grid.h"

namespace orvela {

namespace {
constexpr char kPagesName[] = "ResultGridPages";

QString ToQString(const std::string& s) {
  return QString::fromStdString(s);
}

void AddGridPage(QTabWidget* pages, const ResultTable& table, int width) {
  auto* page = new QWidget(pages);
  page->setObjectName(QStringLiteral("TabSheet%1").arg(pages->count() + 1));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  QTableWidget* grid = NewStringGrid(page);
  layout->addWidget(grid);

  const int columns = static_cast<int>(table.ColumnTitles.size());
  // A grid starts with two rows; filling row r makes it r + 1 rows long.
  const int rows = std::max<int>(2, static_cast<int>(table.Rows.size()) + 1);
  const int columnWidth = columns > 0 ? width / columns - 3 : width - 3;
  SetStringGridSize(grid, columns, rows, columnWidth);
  for (int c = 0; c < columns; ++c) SetStringGridCell(grid, 0, c, ToQString(table.ColumnTitles[c]));
  FitStringGridTitles(grid);
  for (int r = 0; r < static_cast<int>(table.Rows.size()); ++r) {
    const auto& cells = table.Rows[r];
    for (int c = 0; c < columns && c < static_cast<int>(cells.size()); ++c) {
      if (!cells[c].empty()) SetStringGridCell(grid, r + 1, c, ToQString(cells[c]));
    }
  }
  pages->addTab(page, ToQString(table.Caption));
}
}  // namespace

QTabWidget* CreateResultGridPages(QWidget* tabSenka, const std::vector<ResultTable>& tables,
                                  int width) {
  if (!tabSenka || tables.empty()) return nullptr;
  QLayout* layout = tabSenka->layout();
  if (!layout) {
    layout = new QVBoxLayout(tabSenka);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  auto* pages = new QTabWidget(tabSenka);
  pages->setObjectName(QString::fromLatin1(kPagesName));
  pages->setUpdatesEnabled(false);
  for (const ResultTable& table : tables) AddGridPage(pages, table, width);
  pages->setUpdatesEnabled(true);
  layout->addWidget(pages);
  return pages;
}

void DestroyResultGridPages(QWidget* tabSenka) {
  if (!tabSenka) return;
  const auto found = tabSenka->findChildren<QTabWidget*>(QString::fromLatin1(kPagesName),
                                                         Qt::FindDirectChildrenOnly);
  for (QTabWidget* pages : found) delete pages;
}

QTableWidget* ResultGridOfPage(QTabWidget* pages, int index) {
  if (!pages || index < 0 || index >= pages->count()) return nullptr;
  QWidget* page = pages->widget(index);
  return page ? page->findChild<QTableWidget*>() : nullptr;
}

}  // namespace orvela
