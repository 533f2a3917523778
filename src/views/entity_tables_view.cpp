// The entity tables of a run, and the window that shows them during a plain run.

#include "views/entity_tables_view.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "processor/result_tables.h"

namespace orvela {

namespace {

QString Brojevi(const std::vector<uint32_t>& brojevi) {
  QStringList out;
  for (uint32_t n : brojevi) out << QString::number(n);
  return out.join(QStringLiteral(", "));
}

QString VrstaBloka(int kind) {
  if (!IsStatementKind(kind)) return {};
  const std::string_view ime = kStatementTable[static_cast<size_t>(kind - 1)].Name;
  return QString::fromLatin1(ime.data(), static_cast<qsizetype>(ime.size()));
}

QString Vreme(double t, bool realClock) {
  return QString::fromStdString(TimeFormatOf(realClock)(t));
}

}  // namespace

void ProsiriKolone(QTableWidget* t, int prva, int poslednja) {
  for (int c = prva; c <= poslednja; ++c) {
    const int potrebno = static_cast<const QAbstractItemView*>(t)->sizeHintForColumn(c);
    if (potrebno > t->columnWidth(c)) t->setColumnWidth(c, potrebno);
  }
}

QTableWidget* NovaTabela(const QStringList& naslovi) {
  auto* t = new QTableWidget(0, static_cast<int>(naslovi.size()));
  t->setHorizontalHeaderLabels(naslovi);
  t->verticalHeader()->setVisible(false);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionMode(QAbstractItemView::NoSelection);
  t->horizontalHeader()->setStretchLastSection(true);
  // Compact rows: a busy model fills a table quickly.
  t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
  t->resizeColumnsToContents();
  // Columns fit the first hundred rows: a long list costs no more.
  t->verticalHeader()->setResizeContentsPrecision(100);
  return t;
}

void PostaviCeliju(QTableWidget* t, int row, int col, const QString& text) {
  QTableWidgetItem* item = t->item(row, col);
  if (item == nullptr) {
    item = new QTableWidgetItem();
    t->setItem(row, col, item);
  }
  if (item->text() != text) item->setText(text);
}

void PopuniTabelu(QTableWidget* t, const std::vector<QStringList>& redovi) {
  t->setRowCount(static_cast<int>(redovi.size()));
  for (int r = 0; r < static_cast<int>(redovi.size()); ++r) {
    for (int c = 0; c < static_cast<int>(redovi[r].size()); ++c) {
      PostaviCeliju(t, r, c, redovi[r][c]);
    }
  }
  ProsiriKolone(t, 0, t->columnCount() - 2);
}

EntityTablesView::EntityTablesView(bool blocks, QWidget* parent) : QTabWidget(parent) {
  if (blocks) {
    Blokovi = NovaTabela({QStringLiteral("Blok"), QStringLiteral("Vrsta"), QStringLiteral("Oznaka"),
                          QStringLiteral("Tekuci"), QStringLiteral("Ukupno")});
    Blokovi->setObjectName(QStringLiteral("Blokovi"));
  }
  // Lists of transactions come last, where a row has room for them.
  Uredjaji =
      NovaTabela({QStringLiteral("Uredjaj"), QStringLiteral("Zauzet"), QStringLiteral("Vlasnik"),
                  QStringLiteral("Zauzimanja"), QStringLiteral("Prekinute")});
  Skladista = NovaTabela({QStringLiteral("Skladiste"), QStringLiteral("Sadrzaj"),
                          QStringLiteral("Kapacitet"), QStringLiteral("Cekaju"),
                          QStringLiteral("Ulazaka")});
  Redovi = NovaTabela({QStringLiteral("Red"), QStringLiteral("Sadrzaj"), QStringLiteral("Ulazaka"),
                       QStringLiteral("Bez cekanja"), QStringLiteral("Najvise")});
  KorisnickiLanci =
      NovaTabela({QStringLiteral("Lanac"), QStringLiteral("Ulazaka"), QStringLiteral("Clanovi")});
  LogickiPrekidaci = NovaTabela({QStringLiteral("Prekidac"), QStringLiteral("Stanje")});
  Promenljive = NovaTabela({QStringLiteral("Promenljiva"), QStringLiteral("Vrednost")});
  Skupovi =
      NovaTabela({QStringLiteral("Blok"), QStringLiteral("Vrsta"), QStringLiteral("Transakcija"),
                  QStringLiteral("Skup"), QStringLiteral("Ceka jos")});
  Matrice = NovaTabela({QStringLiteral("Matrica"), QStringLiteral("Red")});
  if (Blokovi != nullptr) addTab(Blokovi, QStringLiteral("Blokovi"));
  addTab(Uredjaji, QStringLiteral("Uredjaji"));
  addTab(Skladista, QStringLiteral("Skladista"));
  addTab(Redovi, QStringLiteral("Redovi"));
  addTab(KorisnickiLanci, QStringLiteral("Korisnicki lanci"));
  addTab(LogickiPrekidaci, QStringLiteral("Logicki prekidaci"));
  addTab(Promenljive, QStringLiteral("Promenljive"));
  addTab(Skupovi, QStringLiteral("Skupovi"));
  addTab(Matrice, QStringLiteral("Matrice"));
  Uredjaji->setObjectName(QStringLiteral("Uredjaji"));
  Skladista->setObjectName(QStringLiteral("Skladista"));
  Redovi->setObjectName(QStringLiteral("Redovi"));
  KorisnickiLanci->setObjectName(QStringLiteral("KorisnickiLanci"));
  LogickiPrekidaci->setObjectName(QStringLiteral("LogickiPrekidaci"));
  Promenljive->setObjectName(QStringLiteral("Promenljive"));
  Skupovi->setObjectName(QStringLiteral("Skupovi"));
  Matrice->setObjectName(QStringLiteral("Matrice"));
}

void EntityTablesView::Show(const RunView& v) {
  std::vector<QStringList> redovi;
  if (Blokovi != nullptr) {
    for (const BlockView& b : v.Blocks) {
      redovi.push_back({QString::number(b.Number), VrstaBloka(b.Kind),
                        QString::fromStdString(b.Label), QString::number(b.Current),
                        QString::number(b.Total)});
    }
    PopuniTabelu(Blokovi, redovi);
    redovi.clear();
  }
  for (const FacilityView& f : v.Facilities) {
    redovi.push_back({QString::number(f.Number),
                      f.Busy ? QStringLiteral("da") : QStringLiteral("ne"),
                      f.Owner != 0 ? QString::number(f.Owner) : QString(),
                      QString::number(f.Captures), Brojevi(f.Preempted)});
  }
  PopuniTabelu(Uredjaji, redovi);
  redovi.clear();
  for (const StorageView& s : v.Storages) {
    redovi.push_back({QString::number(s.Number), QString::number(s.Contents),
                      QString::number(s.Capacity), QString::number(s.Waiting),
                      QString::number(s.Entries)});
  }
  PopuniTabelu(Skladista, redovi);
  redovi.clear();
  for (const QueueView& q : v.Queues) {
    redovi.push_back({QString::number(q.Number), QString::number(q.Contents),
                      QString::number(q.Entries), QString::number(q.ZeroEntries),
                      QString::number(q.MaxContents)});
  }
  PopuniTabelu(Redovi, redovi);
  redovi.clear();
  for (const UserChainView& c : v.UserChains) {
    redovi.push_back({QString::number(c.Number), QString::number(c.Entries), Brojevi(c.Members)});
  }
  PopuniTabelu(KorisnickiLanci, redovi);
  redovi.clear();
  for (const NumberedValue& l : v.LogicSwitches) {
    redovi.push_back({QString::number(l.Number),
                      l.Value != 0 ? QStringLiteral("ukljucen") : QStringLiteral("iskljucen")});
  }
  PopuniTabelu(LogickiPrekidaci, redovi);
  redovi.clear();
  for (const NumberedValue& x : v.Savevalues) {
    redovi.push_back({QString::number(x.Number), QString::number(x.Value)});
  }
  PopuniTabelu(Promenljive, redovi);
  redovi.clear();
  for (const HeldView& h : v.Held) {
    redovi.push_back({QString::number(h.Block), VrstaBloka(h.Kind), QString::number(h.Transaction),
                      QString::number(h.AssemblySet),
                      h.Awaited != 0 ? QString::number(h.Awaited) : QString()});
  }
  PopuniTabelu(Skupovi, redovi);
  redovi.clear();
  // A row a matrix row, under column numbers as wide as the widest matrix; the report's
  // three decimals, fewer where the value has none.
  int kolone = 0;
  for (const MatrixView& m : v.Matrices) kolone = std::max(kolone, m.Columns);
  if (Matrice->columnCount() != kolone + 2) {
    QStringList naslovi = {QStringLiteral("Matrica"), QStringLiteral("Red")};
    for (int j = 1; j <= kolone; ++j) naslovi << QString::number(j);
    Matrice->setColumnCount(static_cast<int>(naslovi.size()));
    Matrice->setHorizontalHeaderLabels(naslovi);
  }
  for (const MatrixView& m : v.Matrices) {
    const QString ime =
        QString::number(m.Number) +
        (m.Name.empty() ? QString() : QStringLiteral(" ") + QString::fromStdString(m.Name));
    for (int i = 1; i <= m.Rows; ++i) {
      QStringList red = {i == 1 ? ime : QString(), QString::number(i)};
      for (int j = 1; j <= kolone; ++j) {
        const size_t k = static_cast<size_t>(i - 1) * static_cast<size_t>(m.Columns) +
                         static_cast<size_t>(j - 1);
        red << (j <= m.Columns && k < m.Values.size()
                    ? QString::fromStdString(GridCell(m.Values[k], 3))
                    : QString());
      }
      redovi.push_back(red);
    }
  }
  PopuniTabelu(Matrice, redovi);
  // Only the kinds of entity the model uses; none, no empty box.
  bool ima = false;
  for (int i = 0; i < count(); ++i) {
    const auto* t = static_cast<QTableWidget*>(widget(i));
    setTabVisible(i, t->rowCount() > 0);
    ima = ima || t->rowCount() > 0;
  }
  setVisible(ima);
}

ModelStateWindow::ModelStateWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Stanje modela"));
  setObjectName(QStringLiteral("ProzorStanjaModela"));
  Satovi = new QLabel(QStringLiteral("Stanje se prikazuje tokom simulacije i na njenom kraju."));
  Satovi->setWordWrap(true);
  Tabele = new EntityTablesView(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Satovi);
  layout->addWidget(Tabele, 1);
  resize(640, 480);
}

void ModelStateWindow::Show(const RunView& v) {
  ++shown_;
  QString stanje;
  if (v.ErrorNumber != 0) {
    stanje = QStringLiteral("    Greska %1").arg(v.ErrorNumber);
  } else if (v.Finished) {
    stanje = QStringLiteral("    Simulacija je zavrsena");
  } else {
    stanje = QStringLiteral("    (u toku...)");
  }
  Satovi->setText(QStringLiteral("Relativno vreme: %1    Apsolutno vreme: %2    "
                                 "Preostalo do kraja: %3")
                      .arg(Vreme(v.RelativeClock, v.RealClock))
                      .arg(Vreme(v.AbsoluteClock, v.RealClock))
                      .arg(v.TerminationCount) +
                  stanje);
  Tabele->Show(v);
}

}  // namespace orvela
