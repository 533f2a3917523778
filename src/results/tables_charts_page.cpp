#include "results/tables_charts_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "results/result_grid_pages.h"

namespace orvela {

// Placeholder until the tables-and-charts page lands.
TablesChartsPage::TablesChartsPage(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  TabelaCB = new QComboBox(this);
  VrstaCB = new QComboBox(this);
  sgTabela = new QTableWidget(this);
  mono = new QCheckBox(QStringLiteral("Monohromatski"), this);
  CB3d = new QCheckBox(QStringLiteral("3D"), this);
  for (QWidget* w : {static_cast<QWidget*>(TabelaCB), static_cast<QWidget*>(VrstaCB),
                     static_cast<QWidget*>(sgTabela), static_cast<QWidget*>(mono),
                     static_cast<QWidget*>(CB3d)})
    layout->addWidget(w);
}

void TablesChartsPage::SetGridPages(QTabWidget* pages) { gridPages_ = pages; }
void TablesChartsPage::OsveziSpisakTabela() {}
void TablesChartsPage::ShowFirstTable() {}
void TablesChartsPage::ObrisiGrafikon() {}
void TablesChartsPage::TabelaCBChange() {}
void TablesChartsPage::VrstaCBChange() {}
void TablesChartsPage::PrikaziKolonu(QTableWidget*, int, int) {}

QTabWidget* CreateResultGridPages(QWidget*, const std::vector<ResultTable>&, int) {
  return nullptr;
}

}  // namespace orvela
