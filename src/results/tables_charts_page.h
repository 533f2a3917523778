#pragma once

#include <QPointer>
#include <QTabWidget>
#include <QWidget>
#include <vector>

#include "processor/processor.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace orvela {

class BarChart;

/// The page "Tabele i grafikoni": shows one result grid as a table and one of its columns
/// as a bar chart.
class TablesChartsPage : public QWidget {
  Q_OBJECT

 public:
  explicit TablesChartsPage(QWidget* parent = nullptr);

  /// The page control of result grid pages to read from (nullptr: none exist).
  void SetGridPages(QTabWidget* pages);
  QTabWidget* GridPages() const { return gridPages_; }
  /// The result tables of every replication of a batch, one list per replication, and the
  /// confidence level: the chart then draws each bar's spread across them. None: a plain run.
  void SetReplications(std::vector<std::vector<ResultTable>> runs, double confidence);
  int ReplicationCount() const { return static_cast<int>(replicationRuns_.size()); }
  /// Refills the table selector from the grid pages' captions and clears the chart.
  void OsveziSpisakTabela();
  /// What the run command does after a run: hides the grid and, when there is a table,
  /// selects the first one as if the user had chosen it.
  void ShowFirstTable();
  void ObrisiGrafikon();
  void TabelaCBChange();
  void VrstaCBChange();
  void PrikaziKolonu(QTableWidget* grid, int labelColumn, int valueColumn);
  void monoClick();
  void CB3dClick();
  void KopirajClick();
  void StampajClick();
  /// Our own additions: the shown grid as a CSV file or as tab-separated text on the
  /// clipboard; the chart as a PNG or SVG file.
  void SacuvajCsvClick();
  void KopirajTabeluClick();
  void SacuvajSlikuClick();

  QLabel* Label1 = nullptr;
  QComboBox* TabelaCB = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QComboBox* VrstaCB = nullptr;
  QTableWidget* sgTabela = nullptr;
  QCheckBox* mono = nullptr;
  QCheckBox* CB3d = nullptr;
  QPushButton* Kopiraj = nullptr;
  QPushButton* Stampaj = nullptr;
  QPushButton* SacuvajCsv = nullptr;
  QPushButton* KopirajTabelu = nullptr;
  QPushButton* SacuvajSliku = nullptr;
  BarChart* chart = nullptr;

 private:
  void NapraviIzvoz();
  void PrikaziRasipanje();
  QPointer<QTabWidget> gridPages_;
  std::vector<std::vector<ResultTable>> replicationRuns_;
  double confidence_ = 0.95;
};

/// The data kinds a result table of this caption offers, in order, each with the grid
/// column it draws.
struct DataKind {
  const char* Text;
  int Column;
};
std::vector<DataKind> DataKindsOf(const QString& caption);

}  // namespace orvela
