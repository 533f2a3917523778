// The stepping window: the step-through run with its chains and entities on view.

#include "shell/step_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <climits>
#include <utility>

#include "shell/gui_host.h"

namespace orvela {

namespace {

enum KarticaKolona { kTacka = 0, kBlok, kTekuci, kUkupno, kKartica };

const QColor kAktivniBlok(255, 236, 140);
const QString kZnakPrekida = QStringLiteral("\u25CF");  // a filled circle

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

/// Fills table t with one row of cells per entry.
void PopuniTabelu(QTableWidget* t, const std::vector<QStringList>& redovi) {
  t->setRowCount(static_cast<int>(redovi.size()));
  for (int r = 0; r < static_cast<int>(redovi.size()); ++r) {
    for (int c = 0; c < static_cast<int>(redovi[r].size()); ++c) {
      PostaviCeliju(t, r, c, redovi[r][c]);
    }
  }
}

QString Brojevi(const std::vector<uint32_t>& brojevi) {
  QStringList out;
  for (uint32_t n : brojevi) out << QString::number(n);
  return out.join(QStringLiteral(", "));
}

QString Parametri(const std::vector<int>& p) {
  QStringList out;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] != 0) out << QStringLiteral("P%1=%2").arg(i + 1).arg(p[i]);
  }
  return out.join(QStringLiteral(" "));
}

std::vector<QStringList> Lanac(const std::vector<TransactionView>& lanac) {
  std::vector<QStringList> redovi;
  for (const TransactionView& t : lanac) {
    redovi.push_back({QString::number(t.Number), QString::number(t.Priority),
                      QString::number(t.CurrentBlock), QString::number(t.NextBlock),
                      QString::number(t.MoveTime), Parametri(t.Parameters)});
  }
  return redovi;
}

QString TragLinija(const TraceEvent& e) {
  const QString od = e.From == 0 ? QStringLiteral("nova") : QString::number(e.From);
  return QStringLiteral("vreme %1  transakcija %2  %3 -> %4  %5")
      .arg(e.RelativeClock)
      .arg(e.Transaction)
      .arg(od)
      .arg(e.Block)
      .arg(e.Entered ? QStringLiteral("usla") : QStringLiteral("odbijena"));
}

}  // namespace

StepWindow::StepWindow(const ModelImage& image, const MessageFile& messages,
                       const QStringList& listing, QWidget* parent)
    : QWidget(parent, Qt::Window),
      image_(std::make_unique<ModelImage>(image)),
      messages_(messages),
      host_(std::make_unique<GuiHost>(this)) {
  setWindowTitle(QStringLiteral("Korak po korak"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The window runs in slices of its own; the plain run's progress window never shows.
  host_->ProgressDelayMs = INT_MAX;

  Korak = new QPushButton(QStringLiteral("Korak (F7)"));
  SledeciTrenutak = new QPushButton(QStringLiteral("Sledeci trenutak (F8)"));
  DoTackePrekida = new QPushButton(QStringLiteral("Do tacke prekida (F9)"));
  DoKraja = new QPushButton(QStringLiteral("Do kraja"));
  Prekini = new QPushButton(QStringLiteral("Prekini"));
  StaniNaVremenu = new QSpinBox();
  StaniNaVremenu->setRange(0, INT_MAX);
  StaniNaVremenu->setSpecialValueText(QStringLiteral("-"));
  StaniNaTransakciji = new QSpinBox();
  StaniNaTransakciji->setRange(0, INT_MAX);
  StaniNaTransakciji->setSpecialValueText(QStringLiteral("-"));
  Satovi = new QLabel();

  auto* dugmad = new QHBoxLayout();
  for (QPushButton* b : {Korak, SledeciTrenutak, DoTackePrekida, DoKraja, Prekini}) {
    b->setAutoDefault(false);
    dugmad->addWidget(b);
  }
  dugmad->addSpacing(12);
  dugmad->addWidget(new QLabel(QStringLiteral("Stani na vremenu:")));
  dugmad->addWidget(StaniNaVremenu);
  dugmad->addWidget(new QLabel(QStringLiteral("na transakciji:")));
  dugmad->addWidget(StaniNaTransakciji);
  dugmad->addStretch(1);

  Kartice = NovaTabela({QString(), QStringLiteral("Blok"), QStringLiteral("Tekuci"),
                        QStringLiteral("Ukupno"), QStringLiteral("Kartica")});
  Kartice->setToolTip(QStringLiteral("Klik na karticu bloka postavlja ili uklanja tacku prekida"));
  // A listing line: its number, "|", the block number in four columns and two blanks (or five
  // blanks; nothing before a comment), then the card as written.
  static const QRegularExpression kRed(
      QStringLiteral("^\\s*\\d+\\|(?:\\s{0,3}(\\d+)  |     |(?=\\*))(.*)$"));
  for (const QString& linija : listing) {
    const QRegularExpressionMatch kartica = kRed.match(linija);
    if (!kartica.hasMatch()) continue;
    const int row = Kartice->rowCount();
    Kartice->insertRow(row);
    const int n = kartica.captured(1).toInt();
    blokReda_.push_back(n);
    PostaviCeliju(Kartice, row, kTacka, QString());
    PostaviCeliju(Kartice, row, kBlok, n != 0 ? QString::number(n) : QString());
    PostaviCeliju(Kartice, row, kTekuci, QString());
    PostaviCeliju(Kartice, row, kUkupno, QString());
    QString tekst = kartica.captured(2);
    while (tekst.endsWith(QLatin1Char(' '))) tekst.chop(1);
    PostaviCeliju(Kartice, row, kKartica, tekst);
    Kartice->item(row, kTacka)->setForeground(QColor(200, 0, 0));
  }
  // A fixed face at the size of the program's font, which the Font command sets.
  QFont fiksni = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (QApplication::font().pixelSize() > 0)
    fiksni.setPixelSize(QApplication::font().pixelSize());
  else if (QApplication::font().pointSizeF() > 0)
    fiksni.setPointSizeF(QApplication::font().pointSizeF());
  Kartice->setFont(fiksni);
  Kartice->resizeColumnsToContents();

  const QStringList kolone = {QStringLiteral("Transakcija"), QStringLiteral("Prioritet"),
                              QStringLiteral("Blok"),        QStringLiteral("Sledeci blok"),
                              QStringLiteral("Vreme"),       QStringLiteral("Parametri")};
  TekuciDogadjaji = NovaTabela(kolone);
  BuduciDogadjaji = NovaTabela(kolone);
  auto* lanci = new QTabWidget();
  lanci->addTab(TekuciDogadjaji, QStringLiteral("Tekuci dogadjaji"));
  lanci->addTab(BuduciDogadjaji, QStringLiteral("Buduci dogadjaji"));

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
  Entiteti = new QTabWidget();
  Entiteti->addTab(Uredjaji, QStringLiteral("Uredjaji"));
  Entiteti->addTab(Skladista, QStringLiteral("Skladista"));
  Entiteti->addTab(Redovi, QStringLiteral("Redovi"));
  Entiteti->addTab(KorisnickiLanci, QStringLiteral("Korisnicki lanci"));
  Entiteti->addTab(LogickiPrekidaci, QStringLiteral("Logicki prekidaci"));
  Entiteti->addTab(Promenljive, QStringLiteral("Promenljive"));

  Trag = new QPlainTextEdit();
  Trag->setReadOnly(true);
  Trag->setMaximumBlockCount(static_cast<int>(kTraceLines));
  Trag->setFont(fiksni);
  Trag->setLineWrapMode(QPlainTextEdit::NoWrap);
  Trag->setMinimumHeight(QFontMetrics(fiksni).lineSpacing() * static_cast<int>(kTraceLines + 1) +
                         2 * Trag->frameWidth() + 8);

  auto* desno = new QSplitter(Qt::Vertical);
  desno->addWidget(lanci);
  desno->addWidget(Entiteti);
  desno->addWidget(Trag);
  desno->setStretchFactor(0, 3);
  desno->setStretchFactor(1, 3);
  desno->setStretchFactor(2, 1);
  auto* sredina = new QSplitter(Qt::Horizontal);
  sredina->addWidget(Kartice);
  sredina->addWidget(desno);
  sredina->setStretchFactor(0, 2);
  sredina->setStretchFactor(1, 3);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(dugmad);
  layout->addWidget(Satovi);
  layout->addWidget(sredina, 1);

  // Shortcut objects rather than button shortcuts: they also take keys a test sends.
  for (const auto& [dugme, taster] :
       {std::pair{Korak, Qt::Key_F7}, std::pair{SledeciTrenutak, Qt::Key_F8},
        std::pair{DoTackePrekida, Qt::Key_F9}}) {
    auto* kratica = new QShortcut(QKeySequence(taster), this);
    connect(kratica, &QShortcut::activated, dugme, &QPushButton::click);
  }
  connect(Korak, &QPushButton::clicked, this, &StepWindow::KorakClick);
  connect(SledeciTrenutak, &QPushButton::clicked, this, &StepWindow::SledeciTrenutakClick);
  connect(DoTackePrekida, &QPushButton::clicked, this, [this] { PokreniDo(Cilj::kTackaPrekida); });
  connect(DoKraja, &QPushButton::clicked, this, [this] { PokreniDo(Cilj::kKraj); });
  connect(Prekini, &QPushButton::clicked, this, &StepWindow::PrekiniClick);
  connect(Kartice, &QTableWidget::cellClicked, this, [this](int row, int) { KarticaClick(row); });

  stepper_ = std::make_unique<Stepper>(*image_, messages_, *host_, output_);
  stepper_->SetTrace([this](const TraceEvent& e) {
    trag_.push_back(e);
    if (trag_.size() > kTraceLines) trag_.pop_front();
  });
  resize(1100, 700);
  Posle(stepper_->Finished() ? Pause::kFinished : Pause::kStepped);
}

StepWindow::~StepWindow() = default;

bool StepWindow::Zavrseno() const {
  return stepper_->Finished();
}

int StepWindow::RedBloka(int n) const {
  for (size_t r = 0; r < blokReda_.size(); ++r) {
    if (blokReda_[r] == n) return static_cast<int>(r);
  }
  return -1;
}

Breakpoints StepWindow::Tacke() const {
  Breakpoints b;
  b.Blocks = tackePrekida_;
  if (StaniNaVremenu->value() > 0) b.Clock = StaniNaVremenu->value();
  b.Transaction = static_cast<uint32_t>(StaniNaTransakciji->value());
  return b;
}

void StepWindow::KorakClick() {
  if (uToku_ || Zavrseno()) return;
  Posle(stepper_->Step());
}

void StepWindow::SledeciTrenutakClick() {
  if (uToku_ || Zavrseno()) return;
  Posle(stepper_->NextClock());
}

void StepWindow::PokreniDo(Cilj cilj) {
  if (uToku_ || Zavrseno()) return;
  cilj_ = cilj;
  uToku_ = true;
  OsveziDugmad();
  Parce();
}

void StepWindow::Parce() {
  if (!uToku_) return;  // stopped between two slices
  const Pause p =
      cilj_ == Cilj::kKraj ? stepper_->RunToEnd(SliceSteps) : stepper_->RunTo(Tacke(), SliceSteps);
  if (p == Pause::kBudget) {
    const RunView v = stepper_->View();
    Satovi->setText(QStringLiteral("Relativno vreme: %1    Apsolutno vreme: %2    "
                                   "Preostalo: %3    (u toku...)")
                        .arg(v.RelativeClock)
                        .arg(v.AbsoluteClock)
                        .arg(v.TerminationCount));
    QTimer::singleShot(0, this, &StepWindow::Parce);
    return;
  }
  uToku_ = false;
  Posle(p);
}

void StepWindow::PrekiniClick() {
  if (uToku_) {
    // A long run stops at once and waits here, as after a step.
    uToku_ = false;
    Posle(Pause::kStepped);
    return;
  }
  if (Zavrseno()) return;
  stepper_->Stop();
  Posle(Pause::kFinished);
}

void StepWindow::KarticaClick(int row) {
  if (row < 0 || static_cast<size_t>(row) >= blokReda_.size() || blokReda_[row] == 0) return;
  const int n = blokReda_[row];
  const bool postavljena = tackePrekida_.insert(n).second;
  if (!postavljena) tackePrekida_.erase(n);
  PostaviCeliju(Kartice, row, kTacka, postavljena ? kZnakPrekida : QString());
}

void StepWindow::closeEvent(QCloseEvent* event) {
  uToku_ = false;
  QWidget::closeEvent(event);
}

void StepWindow::Posle(Pause pause) {
  (void)pause;
  Osvezi();
  OsveziDugmad();
  if (Zavrseno() && !javljeno_) {
    javljeno_ = true;
    if (OnFinished) OnFinished(output_);
  }
}

void StepWindow::OsveziDugmad() {
  const bool moze = !uToku_ && !Zavrseno();
  for (QPushButton* b : {Korak, SledeciTrenutak, DoTackePrekida, DoKraja}) b->setEnabled(moze);
  Prekini->setEnabled(!Zavrseno());
}

void StepWindow::Osvezi() {
  const RunView v = stepper_->View();
  QString stanje;
  if (v.Finished) {
    stanje = QStringLiteral("    Simulacija je zavrsena");
  } else if (v.ActiveTransaction != 0) {
    stanje = QStringLiteral("    Aktivna transakcija: %1 (blok %2)")
                 .arg(v.ActiveTransaction)
                 .arg(v.ActiveBlock);
  }
  Satovi->setText(QStringLiteral("Relativno vreme: %1    Apsolutno vreme: %2    "
                                 "Preostalo do kraja: %3")
                      .arg(v.RelativeClock)
                      .arg(v.AbsoluteClock)
                      .arg(v.TerminationCount) +
                  stanje);

  for (int r = 0; r < Kartice->rowCount(); ++r) {
    for (int c = 0; c < Kartice->columnCount(); ++c) {
      if (QTableWidgetItem* item = Kartice->item(r, c)) item->setBackground(QBrush());
    }
  }
  for (const BlockView& b : v.Blocks) {
    const int row = RedBloka(b.Number);
    if (row < 0) continue;
    PostaviCeliju(Kartice, row, kTekuci, QString::number(b.Current));
    PostaviCeliju(Kartice, row, kUkupno, QString::number(b.Total));
  }
  if (const int row = v.ActiveTransaction != 0 ? RedBloka(v.ActiveBlock) : -1; row >= 0) {
    for (int c = 0; c < Kartice->columnCount(); ++c) {
      Kartice->item(row, c)->setBackground(kAktivniBlok);
    }
    Kartice->scrollToItem(Kartice->item(row, kKartica));
  }

  PopuniTabelu(TekuciDogadjaji, Lanac(v.CurrentEvents));
  PopuniTabelu(BuduciDogadjaji, Lanac(v.FutureEvents));

  std::vector<QStringList> redovi;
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
  // Only the kinds of entity the model uses.
  for (int i = 0; i < Entiteti->count(); ++i) {
    const auto* t = static_cast<QTableWidget*>(Entiteti->widget(i));
    Entiteti->setTabVisible(i, t->rowCount() > 0);
  }

  QStringList linije;
  for (const TraceEvent& e : trag_) linije << TragLinija(e);
  Trag->setPlainText(linije.join(QLatin1Char('\n')));
  Trag->moveCursor(QTextCursor::End);
}

}  // namespace orvela
