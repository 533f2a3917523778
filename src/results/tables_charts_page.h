#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QTabWidget;
class QTableWidget;

namespace orvela {

/// The page "Tabele i grafikoni": shows one result grid as a table and one of its columns
/// as a bar chart.
class TablesChartsPage : public QWidget {
  Q_OBJECT

 public:
  explicit TablesChartsPage(QWidget* parent = nullptr);

  /// The page control of result grid pages to read from (nullptr: none exist).
  void SetGridPages(QTabWidget* pages);
  /// Refills the table selector from the grid pages' captions and clears the chart.
  void OsveziSpisakTabela();
  /// What the run command does after a run: hides the grid and, when there is a table,
  /// selects the first one as if the user had chosen it.
  void ShowFirstTable();
  void ObrisiGrafikon();
  void TabelaCBChange();
  void VrstaCBChange();
  void PrikaziKolonu(QTableWidget* grid, int labelColumn, int valueColumn);

  QComboBox* TabelaCB = nullptr;
  QComboBox* VrstaCB = nullptr;
  QTableWidget* sgTabela = nullptr;
  QCheckBox* mono = nullptr;
  QCheckBox* CB3d = nullptr;

 private:
  QTabWidget* gridPages_ = nullptr;
};

}  // namespace orvela
