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
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "gui_common/dialogs.h"
#include "processor/result_tables.h"
#include "shell/gui_host.h"
#include "views/block_diagram_window.h"
#include "views/entity_tables_view.h"
#include "views/plot_window.h"

namespace orvela {

namespace {

enum KarticaKolona { kTacka = 0, kBlok, kTekuci, kUkupno, kKartica };

const QColor kAktivniBlok(255, 236, 140);
const QColor kGreska(255, 170, 170);                    // the block of an error stop
const QString kZnakPrekida = QStringLiteral("\u25CF");  // a filled circle

/// A breakpoint field whose text, wiped out, means none rather than the value before.
class PoljeTacke : public QSpinBox {
 public:
  PoljeTacke() {
    setRange(0, INT_MAX);
    setSpecialValueText(QStringLiteral("-"));
  }

 protected:
  void fixup(QString& input) const override {
    if (input.trimmed().isEmpty()) {
      input = QString::number(minimum());
    } else {
      QSpinBox::fixup(input);
    }
  }
};

// A time as the report writes it: a whole number for the classic clock, three decimals for the
// real one (never QString::arg(double), whose %g cuts a large clock to six digits).
QString Vreme(double t, bool realClock) {
  return QString::fromStdString(TimeFormatOf(realClock)(t));
}

QString Parametri(const std::vector<int>& p) {
  QStringList out;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] != 0) out << QStringLiteral("P%1=%2").arg(i + 1).arg(p[i]);
  }
  return out.join(QStringLiteral(" "));
}

std::vector<QStringList> Lanac(const std::vector<TransactionView>& lanac, bool realClock) {
  std::vector<QStringList> redovi;
  for (const TransactionView& t : lanac) {
    redovi.push_back({QString::number(t.Number), QString::number(t.Priority),
                      QString::number(t.CurrentBlock), QString::number(t.NextBlock),
                      Vreme(t.MoveTime, realClock), Parametri(t.Parameters)});
  }
  return redovi;
}

QString Entitet(const TraceEvent& e) {
  switch (e.EntityClass) {
    case TraceEntity::kFacility:
      return QStringLiteral("uredjaj %1").arg(e.Entity);
    case TraceEntity::kStorage:
      return QStringLiteral("skladiste %1").arg(e.Entity);
    case TraceEntity::kUserChain:
      return QStringLiteral("korisnicki lanac %1").arg(e.Entity);
    case TraceEntity::kNone:
      break;
  }
  return QStringLiteral("?");
}

/// One line of the trace list for every kind of event.
QString TragLinija(const TraceEvent& e) {
  const QString vreme = QStringLiteral("vreme %1  ").arg(Vreme(e.RelativeClock, e.RealClock));
  const QString ko = vreme + QStringLiteral("transakcija %1  ").arg(e.Transaction);
  const QString u = ko + QStringLiteral("u bloku %1  ").arg(e.Block);
  switch (e.Kind) {
    case TraceKind::kEntered:
    case TraceKind::kRefused: {
      const QString od = e.From == 0 ? QStringLiteral("nova") : QString::number(e.From);
      return ko + QStringLiteral("%1 -> %2  %3")
                      .arg(od)
                      .arg(e.Block)
                      .arg(e.Entered      ? QStringLiteral("usla")
                           : e.Error != 0 ? QStringLiteral("greska %1").arg(e.Error)
                                          : QStringLiteral("odbijena"));
    }
    case TraceKind::kAdvance:
      return u + QStringLiteral("kasni do vremena %1").arg(Vreme(e.MoveTime, e.RealClock));
    case TraceKind::kLinked:
      return u + QStringLiteral("stavljena u ") + Entitet(e);
    case TraceKind::kUnlinked:
      return u + QStringLiteral("izvadjena iz: ") + Entitet(e);
    case TraceKind::kPreempted:
      return u + QStringLiteral("prekinuta: ") + Entitet(e);
    case TraceKind::kResumed:
      return u + QStringLiteral("nastavlja: ") + Entitet(e);
    case TraceKind::kParked:
      return u + QStringLiteral("ceka promenu: ") + Entitet(e);
    case TraceKind::kWoken:
      return u + QStringLiteral("probudjena: ") + Entitet(e);
    case TraceKind::kScanRestart:
      return vreme + QStringLiteral("pregled tekucih dogadjaja ispocetka");
    case TraceKind::kErrorStop:
      return vreme + QStringLiteral("greska %1 (blok %2, transakcija %3): %4")
                         .arg(e.Error)
                         .arg(e.Block)
                         .arg(e.Transaction)
                         .arg(QString::fromStdString(e.ErrorText));
    case TraceKind::kStart:
      return vreme + QStringLiteral("START %1").arg(e.Count);
    case TraceKind::kReset:
      return vreme + QStringLiteral("RESET");
    case TraceKind::kClear:
      return vreme + QStringLiteral("CLEAR");
    case TraceKind::kEnd:
      return vreme + QStringLiteral("kraj simulacije, preostalo do kraja %1").arg(e.Count);
    case TraceKind::kSplit:
      return u + QStringLiteral("napravila kopija: %1").arg(e.Count);
    case TraceKind::kHeld:
      return u + QStringLiteral("ceka clanove skupa");
    case TraceKind::kReleased:
      return u + QStringLiteral("pustena");
    case TraceKind::kAssembled:
      return u + QStringLiteral("sastavljena (unistena)");
  }
  return vreme;
}

/// The animation's speed for this session: the next stepping window starts at it.
int zapamcenaBrzina = 20;

}  // namespace

StepWindow::StepWindow(const ModelImage& image, const MessageFile& messages,
                       const QStringList& listing, QWidget* parent, const std::string& folderModela)
    : QWidget(parent, Qt::Window),
      image_(std::make_unique<ModelImage>(image)),
      listing_(listing),
      messages_(messages),
      host_(std::make_unique<GuiHost>(this)) {
  host_->ModelFolder = folderModela;  // before the run starts: its files live there
  setWindowTitle(QStringLiteral("Korak po korak"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The window runs in slices of its own; the plain run's progress window never shows.
  host_->ProgressDelayMs = INT_MAX;

  Korak = new QPushButton(QStringLiteral("Korak (F7)"));
  SledeciTrenutak = new QPushButton(QStringLiteral("Sledeci trenutak (F8)"));
  DoTackePrekida = new QPushButton(QStringLiteral("Do tacke prekida (F9)"));
  DoKraja = new QPushButton(QStringLiteral("Do kraja"));
  Prekini = new QPushButton(QStringLiteral("Prekini"));
  BlokDijagram = new QPushButton(QStringLiteral("Blok dijagram (F6)"));
  Animacija = new QPushButton(QStringLiteral("Animacija (F5)"));
  Animacija->setCheckable(true);
  Brzina = new QSlider(Qt::Horizontal);
  Brzina->setRange(0, kBrzinaNajbrze);
  Brzina->setValue(zapamcenaBrzina);
  Brzina->setObjectName(QStringLiteral("Brzina"));
  Brzina->setToolTip(QStringLiteral("Brzina animacije: koraka u sekundi, gore najbrze"));
  Brzina->setMinimumWidth(90);
  BrzinaTekst = new QLabel();
  // As wide as its widest text, so that the line does not jump as the speed changes.
  BrzinaTekst->setMinimumWidth(
      BrzinaTekst->fontMetrics().horizontalAdvance(QStringLiteral("1000 koraka/s")));
  animacija_ = new QTimer(this);
  GrafikDugme = new QPushButton(QStringLiteral("Grafik (F4)"));
  StaniNaVremenu = new PoljeTacke();
  StaniNaTransakciji = new PoljeTacke();
  Satovi = new QLabel();
  // The clocks' line wraps rather than widen the window past a small screen.
  Satovi->setWordWrap(true);

  auto* dugmad = new QHBoxLayout();
  for (QPushButton* b : {Korak, SledeciTrenutak, DoTackePrekida, DoKraja, Prekini}) {
    b->setAutoDefault(false);
    dugmad->addWidget(b);
  }
  dugmad->addStretch(1);
  BlokDijagram->setAutoDefault(false);
  dugmad->addWidget(BlokDijagram);
  GrafikDugme->setAutoDefault(false);
  dugmad->addWidget(GrafikDugme);
  // The breakpoint fields on a line of their own, so that the window fits a 1024-pixel screen.
  auto* tacke = new QHBoxLayout();
  tacke->addWidget(new QLabel(QStringLiteral("Stani na vremenu:")));
  tacke->addWidget(StaniNaVremenu);
  tacke->addSpacing(12);
  tacke->addWidget(new QLabel(QStringLiteral("na transakciji:")));
  tacke->addWidget(StaniNaTransakciji);
  tacke->addSpacing(12);
  Animacija->setAutoDefault(false);
  tacke->addWidget(Animacija);
  // The slider says what it is in its tooltip: the line fits an 800-pixel screen.
  tacke->addWidget(Brzina);
  tacke->addWidget(BrzinaTekst);
  tacke->addStretch(1);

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
  // Every block's count fits, not only those near the top.
  Kartice->verticalHeader()->setResizeContentsPrecision(-1);

  const QStringList kolone = {QStringLiteral("Transakcija"), QStringLiteral("Prioritet"),
                              QStringLiteral("Blok"),        QStringLiteral("Sledeci blok"),
                              QStringLiteral("Vreme"),       QStringLiteral("Parametri")};
  TekuciDogadjaji = NovaTabela(kolone);
  BuduciDogadjaji = NovaTabela(kolone);
  auto* lanci = new QTabWidget();
  lanci->addTab(TekuciDogadjaji, QStringLiteral("Tekuci dogadjaji"));
  lanci->addTab(BuduciDogadjaji, QStringLiteral("Buduci dogadjaji"));

  auto* tabele = new EntityTablesView(false);  // the block counts are beside the cards
  Entiteti = tabele;
  Uredjaji = tabele->Uredjaji;
  Skladista = tabele->Skladista;
  Redovi = tabele->Redovi;
  KorisnickiLanci = tabele->KorisnickiLanci;
  LogickiPrekidaci = tabele->LogickiPrekidaci;
  Promenljive = tabele->Promenljive;
  Skupovi = tabele->Skupovi;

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
  layout->addLayout(tacke);
  layout->addWidget(Satovi);
  layout->addWidget(sredina, 1);

  // Shortcut objects rather than button shortcuts: they also take keys a test sends.
  for (const auto& [dugme, taster] :
       {std::pair{Korak, Qt::Key_F7}, std::pair{SledeciTrenutak, Qt::Key_F8},
        std::pair{DoTackePrekida, Qt::Key_F9}, std::pair{BlokDijagram, Qt::Key_F6},
        std::pair{Animacija, Qt::Key_F5}, std::pair{GrafikDugme, Qt::Key_F4}}) {
    auto* kratica = new QShortcut(QKeySequence(taster), this);
    connect(kratica, &QShortcut::activated, dugme, &QPushButton::click);
  }
  connect(Korak, &QPushButton::clicked, this, &StepWindow::KorakClick);
  connect(SledeciTrenutak, &QPushButton::clicked, this, &StepWindow::SledeciTrenutakClick);
  connect(DoTackePrekida, &QPushButton::clicked, this, [this] { PokreniDo(Cilj::kTackaPrekida); });
  connect(DoKraja, &QPushButton::clicked, this, [this] { PokreniDo(Cilj::kKraj); });
  connect(Prekini, &QPushButton::clicked, this, &StepWindow::PrekiniClick);
  connect(BlokDijagram, &QPushButton::clicked, this, [this] { OtvoriDijagram(); });
  connect(Animacija, &QPushButton::clicked, this, [this] {
    if (animira_) {
      ZaustaviAnimaciju();
    } else {
      PokreniAnimaciju();
    }
  });
  connect(animacija_, &QTimer::timeout, this, &StepWindow::AnimacijaTik);
  const auto brzina = [this](int polozaj) {
    zapamcenaBrzina = polozaj;
    BrzinaTekst->setText(
        polozaj >= kBrzinaNajbrze
            ? QStringLiteral("najbrze")
            : QStringLiteral("%1 koraka/s").arg(std::lround(BrzinaKoraka(polozaj))));
    if (animira_) animacija_->start(IntervalTika(polozaj));
  };
  connect(Brzina, &QSlider::valueChanged, this, brzina);
  brzina(Brzina->value());
  connect(GrafikDugme, &QPushButton::clicked, this, [this] { OtvoriGrafik(); });
  connect(Kartice, &QTableWidget::cellClicked, this, [this](int row, int) { KarticaClick(row); });

  stepper_ = std::make_unique<Stepper>(*image_, messages_, *host_, output_);
  stepper_->SetTrace([this](const TraceEvent& e) {
    trag_.push_back(e);
    if (trag_.size() > kTraceLines) trag_.pop_front();
  });
  SmestiNaEkran();
  Posle(stepper_->Finished() ? Pause::kFinished : Pause::kStepped);
}

StepWindow::~StepWindow() {
  // The diagram belongs to this run: it goes with it.
  if (dijagram_) dijagram_->close();
  if (grafik_) grafik_->close();
}

PlotWindow* StepWindow::OtvoriGrafik() {
  if (!grafik_) {
    // Its own window, as the diagram is: it is closed with the run.
    grafik_ = new PlotWindow(*image_, messages_, nullptr);
    grafik_->Observe(*stepper_);
  }
  grafik_->show();
  grafik_->raise();
  grafik_->activateWindow();
  return grafik_.data();
}

BlockDiagramWindow* StepWindow::Dijagram() const {
  return dijagram_.data();
}

BlockDiagramWindow* StepWindow::OtvoriDijagram() {
  if (!dijagram_) {
    // Its own window, not a child: it is closed with the run above.
    dijagram_ = new BlockDiagramWindow(*image_, listing_, nullptr);
    dijagram_->Show(stepper_->View());
  }
  dijagram_->show();
  dijagram_->raise();
  dijagram_->activateWindow();
  return dijagram_.data();
}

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
  ZaustaviAnimaciju();
  if (uToku_ || Zavrseno()) return;
  Posle(stepper_->Step());
}

void StepWindow::SledeciTrenutakClick() {
  // In slices too: a model looping at one time never reaches the next clock value.
  PokreniDo(Cilj::kTrenutak);
}

void StepWindow::PokreniDo(Cilj cilj) {
  ZaustaviAnimaciju();
  if (uToku_ || Zavrseno()) return;
  // A field being typed in counts as typed, a wiped-out one as none.
  StaniNaVremenu->interpretText();
  StaniNaTransakciji->interpretText();
  cilj_ = cilj;
  uToku_ = true;
  stepper_->SetStallSteps(KoraciUIstomTrenutku);
  osvezeno_.start();
  OsveziDugmad();
  Parce();
}

void StepWindow::Parce() {
  if (!uToku_) return;  // stopped between two slices
  Pause p = Pause::kBudget;
  switch (cilj_) {
    case Cilj::kTrenutak:
      p = stepper_->NextClock(SliceSteps);
      break;
    case Cilj::kTackaPrekida:
      p = stepper_->RunTo(Tacke(), SliceSteps);
      break;
    case Cilj::kKraj:
      p = stepper_->RunToEnd(SliceSteps);
      break;
  }
  if (p == Pause::kBudget) {
    if (osvezeno_.elapsed() >= OsvezavanjeMs) {
      Osvezi();
      osvezeno_.start();
    } else {
      const RunView v = stepper_->View();
      Satovi->setText(QStringLiteral("Relativno vreme: %1    Apsolutno vreme: %2    "
                                     "Preostalo do kraja: %3    (u toku...)")
                          .arg(Vreme(v.RelativeClock, v.RealClock))
                          .arg(Vreme(v.AbsoluteClock, v.RealClock))
                          .arg(v.TerminationCount));
    }
    QTimer::singleShot(0, this, &StepWindow::Parce);
    return;
  }
  uToku_ = false;
  Posle(p);
  if (p == Pause::kStalled) JaviZastoj();
}

void StepWindow::JaviZastoj() {
  const RunView v = stepper_->View();
  CurrentDialogs().Information(
      this, QStringLiteral("Vreme ne napreduje: model se vrti u vremenu %1 (%2 koraka bez "
                           "promene vremena). Mozete ici korak po korak, nastaviti ili "
                           "prekinuti simulaciju.")
                .arg(Vreme(v.RelativeClock, v.RealClock))
                .arg(stepper_->StepsAtClock()));
}

double StepWindow::BrzinaKoraka(int polozaj) {
  return std::pow(10.0, std::clamp(polozaj, 0, kBrzinaNajbrze - 1) / 20.0);
}

int StepWindow::IntervalTika(int polozaj) const {
  if (polozaj >= kBrzinaNajbrze) return 0;
  const double brzina = BrzinaKoraka(polozaj);
  return brzina <= 50 ? static_cast<int>(std::lround(1000 / brzina)) : 20;
}

int64_t StepWindow::KorakaPoTiku(int polozaj) const {
  if (polozaj >= kBrzinaNajbrze) return SliceSteps;
  const double brzina = BrzinaKoraka(polozaj);
  return brzina <= 50 ? 1 : std::lround(brzina / 50);
}

void StepWindow::PokreniAnimaciju() {
  if (animira_ || uToku_ || Zavrseno()) {
    OsveziDugmad();
    return;
  }
  StaniNaVremenu->interpretText();
  StaniNaTransakciji->interpretText();
  stepper_->SetStallSteps(KoraciUIstomTrenutku);
  animira_ = true;
  osvezeno_.start();
  animacija_->start(IntervalTika(Brzina->value()));
  OsveziDugmad();
}

void StepWindow::ZaustaviAnimaciju() {
  if (!animira_) return;
  animira_ = false;
  animacija_->stop();
  Posle(Pause::kStepped);
}

void StepWindow::AnimacijaTik() {
  if (!animira_) return;
  const int polozaj = Brzina->value();
  const bool najbrze = polozaj >= kBrzinaNajbrze;
  const Breakpoints tacke = Tacke();
  const uint32_t pre = aktivna_;
  const Pause p = stepper_->RunTo(tacke, KorakaPoTiku(polozaj));
  if (p == Pause::kBudget) {
    if (!najbrze || osvezeno_.elapsed() >= OsvezavanjeMs) {
      Osvezi();
      osvezeno_.start();
      // RunTo takes up a transaction breakpoint only after a call's first inner step: one
      // reached at a tick's edge stops here.
      if (tacke.Transaction != 0 && aktivna_ == tacke.Transaction && pre != aktivna_)
        ZaustaviAnimaciju();
    }
    return;
  }
  animira_ = false;
  animacija_->stop();
  Posle(p);
  if (p == Pause::kStalled) JaviZastoj();
}

void StepWindow::PrekiniClick() {
  if (animira_) {
    // Stops the animation only: the run waits here, as after a step.
    ZaustaviAnimaciju();
    return;
  }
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
  animira_ = false;
  animacija_->stop();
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
  Animacija->setEnabled(moze);
  Animacija->setChecked(animira_);
}

void StepWindow::SmestiNaEkran() {
  QWidget* glavni = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  QScreen* ekran = glavni != nullptr ? glavni->screen() : screen();
  const QRect mesto = ekran->availableGeometry();
  // The frame the window manager puts round a window: the main window's when it is on show,
  // else a title bar's worth.
  QMargins okvir(4, 28, 4, 4);
  if (glavni != nullptr && glavni->isVisible()) {
    const QRect f = glavni->frameGeometry();
    const QRect g = glavni->geometry();
    okvir = QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                     f.bottom() - g.bottom());
  }
  const QSize velicina =
      QSize(1100, 700).boundedTo(mesto.size().shrunkBy(okvir)).expandedTo(minimumSizeHint());
  resize(velicina);
  const QSize spolja = velicina.grownBy(okvir);
  // Beside the main window where there is room, else in the middle of the screen.
  QPoint mestoProzora(mesto.left() + (mesto.width() - spolja.width()) / 2,
                      mesto.top() + (mesto.height() - spolja.height()) / 2);
  if (glavni != nullptr) {
    const QRect g = glavni->frameGeometry();
    const int y = std::max(mesto.top(), std::min(g.top(), mesto.bottom() + 1 - spolja.height()));
    if (g.right() + spolja.width() <= mesto.right()) {
      mestoProzora = QPoint(g.right() + 1, y);
    } else if (g.left() - spolja.width() >= mesto.left()) {
      mestoProzora = QPoint(g.left() - spolja.width(), y);
    }
  }
  move(mestoProzora);
}

void StepWindow::Osvezi() {
  const RunView v = stepper_->View();
  aktivna_ = v.ActiveTransaction;
  if (dijagram_) dijagram_->Show(v);
  if (grafik_) grafik_->Observe(*stepper_);
  QString stanje;
  if (v.ErrorNumber != 0) {
    // The error stop, where it happened, stays in view to the end.
    stanje = QStringLiteral("    Greska %1 - %2")
                 .arg(v.ErrorNumber)
                 .arg(QString::fromStdString(ErrorLocationText(v.Error, v.Error.Card)));
  } else if (v.Finished) {
    stanje = QStringLiteral("    Simulacija je zavrsena");
  } else if (v.ActiveTransaction != 0) {
    stanje = QStringLiteral("    Aktivna transakcija: %1 (blok %2)")
                 .arg(v.ActiveTransaction)
                 .arg(v.ActiveBlock);
  }
  if (uToku_) stanje += QStringLiteral("    (u toku...)");
  if (animira_) stanje += QStringLiteral("    (animacija...)");
  Satovi->setText(QStringLiteral("Relativno vreme: %1    Apsolutno vreme: %2    "
                                 "Preostalo do kraja: %3")
                      .arg(Vreme(v.RelativeClock, v.RealClock))
                      .arg(Vreme(v.AbsoluteClock, v.RealClock))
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
  ProsiriKolone(Kartice, kTekuci, kUkupno);
  if (const int row = v.ActiveTransaction != 0 ? RedBloka(v.ActiveBlock) : -1; row >= 0) {
    for (int c = 0; c < Kartice->columnCount(); ++c) {
      Kartice->item(row, c)->setBackground(kAktivniBlok);
    }
    Kartice->scrollToItem(Kartice->item(row, kKartica));
  }
  if (const int row = v.ErrorNumber != 0 && v.Error.Block != 0 ? RedBloka(v.Error.Block) : -1;
      row >= 0) {
    for (int c = 0; c < Kartice->columnCount(); ++c) Kartice->item(row, c)->setBackground(kGreska);
    Kartice->scrollToItem(Kartice->item(row, kKartica));
  }

  PopuniTabelu(TekuciDogadjaji, Lanac(v.CurrentEvents, v.RealClock));
  PopuniTabelu(BuduciDogadjaji, Lanac(v.FutureEvents, v.RealClock));

  static_cast<EntityTablesView*>(Entiteti)->Show(v);

  QStringList linije;
  for (const TraceEvent& e : trag_) linije << TragLinija(e);
  Trag->setPlainText(linije.join(QLatin1Char('\n')));
  Trag->moveCursor(QTextCursor::End);
}

GuiHost& StepWindow::Domacin() {
  return *host_;
}

}  // namespace orvela
