#pragma once

// The entities of a run as tables, one tab a kind: what the stepping window and the
// "Stanje modela" window show of a RunView.

#include <QStringList>
#include <QTabWidget>
#include <vector>

#include "processor/run_view.h"

class QLabel;
class QTableWidget;

namespace orvela {

/// A tab a kind of entity, only those the model uses; none at all hides the whole widget.
/// `Show` fills every table from a view; cells are changed only where their text changes, so
/// a run refreshed several times a second does not flicker.
class EntityTablesView : public QTabWidget {
  Q_OBJECT

 public:
  /// `blocks`: with the "Blokovi" tab (the stepping window has the counts beside its cards).
  explicit EntityTablesView(bool blocks, QWidget* parent = nullptr);

  void Show(const RunView& view);

  QTableWidget* Blokovi = nullptr;  ///< null without the tab
  QTableWidget* Uredjaji = nullptr;
  QTableWidget* Skladista = nullptr;
  QTableWidget* Redovi = nullptr;
  QTableWidget* KorisnickiLanci = nullptr;
  QTableWidget* LogickiPrekidaci = nullptr;
  QTableWidget* Promenljive = nullptr;
  /// Extended: the members held at ASSEMBLE, GATHER and MATCH blocks.
  QTableWidget* Skupovi = nullptr;
  /// Extended: the matrix savevalues, a row of the table a row of a matrix.
  QTableWidget* Matrice = nullptr;
};

/// A read-only table with these headings, compact rows, columns as wide as the headings.
QTableWidget* NovaTabela(const QStringList& naslovi);
/// Sets a cell's text, making the cell when it has none; an unchanged text is left alone.
void PostaviCeliju(QTableWidget* t, int row, int col, const QString& text);
/// Columns first to last widened to what their cells need, never narrowed, so that the
/// tables do not jump about while a run counts.
void ProsiriKolone(QTableWidget* t, int prva, int poslednja);
/// One row of cells per entry; the columns but the last, which stretches, widen to their
/// numbers.
void PopuniTabelu(QTableWidget* t, const std::vector<QStringList>& redovi);

/// "Stanje modela": the clocks and the entity tables of a run, refreshed while the plain run
/// goes on (GuiHost feeds it a few times a second) and shown at its end.
class ModelStateWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ModelStateWindow(QWidget* parent = nullptr);

  void Show(const RunView& view);
  /// How many views it has been shown.
  int Shown() const { return shown_; }

  QLabel* Satovi = nullptr;
  EntityTablesView* Tabele = nullptr;

 private:
  int shown_ = 0;
};

}  // namespace orvela
