// "Grafik tokom vremena": attributes of a run drawn over the clock, live, with the mean over
// replications after a batch.

#include "views/plot_window.h"

#include <QAreaSeries>
#include <QBuffer>
#include <QChart>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSplitter>
#include <QSvgGenerator>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "gui_common/dialogs.h"
#include "processor/stepper.h"
#include "results/export.h"
#include "shell/batch_progress.h"

namespace orvela {

namespace {

/// The window's own runs and the replications are quiet: what they say is drawn.
class TihiDomacin : public Host {
 public:
  void Beep() override {}
  void ShowMessage(const std::string&) override {}
  void ShowErrorStop(const std::string&, const ErrorLocation&) override {}
};

/// The most entities of one class the list offers by number.
constexpr int kNajviseUSpisku = 100;

QString Broj(double v) {
  return QString::fromStdString(ExactNumber(v));
}

/// Where `zapis` ends: the last level holds up to the last clock observed.
QList<QPointF> SaKrajem(QList<QPointF> tacke, double kraj) {
  if (!tacke.isEmpty() && kraj > tacke.back().x()) tacke.append(QPointF(kraj, tacke.back().y()));
  return tacke;
}

/// Writes `data` whole or not at all.
bool Zapisi(const QString& path, const QByteArray& data) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) return false;
  return file.commit();
}

}  // namespace

QString PorukaOAtributu(const std::string& greska) {
  const QString g = QString::fromStdString(greska);
  static const std::pair<const char*, const char*> kKlase[] = {{"user chain", "korisnicki lanac"},
                                                               {"facility", "uredjaj"},
                                                               {"function", "funkciju"},
                                                               {"logic switch", "logicki prekidac"},
                                                               {"savevalue", "promenljivu"},
                                                               {"storage", "skladiste"},
                                                               {"queue", "red"},
                                                               {"table", "tabelu"},
                                                               {"variable", "promenljivu V"},
                                                               {"block", "blok"}};
  auto klasa = [](const QString& engleski) {
    for (const auto& [en, sr] : kKlase)
      if (engleski == QLatin1String(en)) return QString::fromLatin1(sr);
    return engleski;
  };
  static const QRegularExpression kNema(
      QStringLiteral("^'(.*)': the model has no (.+) (named|number) (.+)$"));
  if (const auto m = kNema.match(g); m.hasMatch()) {
    return QStringLiteral("'%1' nije ispravno: model nema %2 %3 %4.")
        .arg(m.captured(1), klasa(m.captured(2)),
             m.captured(3) == QLatin1String("named") ? QStringLiteral("sa imenom")
                                                     : QStringLiteral("broj"),
             m.captured(4));
  }
  static const QRegularExpression kIme(
      QStringLiteral("^'(.*)' is a name, not a value: give an attribute such as (.+)$"));
  if (const auto m = kIme.match(g); m.hasMatch()) {
    return QStringLiteral("'%1' je ime, a ne vrednost: navedite atribut, na primer %2.")
        .arg(m.captured(1), m.captured(2));
  }
  static const QRegularExpression kRazmak(
      QStringLiteral("^'(.*)' has a blank or a control character$"));
  if (const auto m = kRazmak.match(g); m.hasMatch())
    return QStringLiteral("'%1' sadrzi razmak ili kontrolni znak.").arg(m.captured(1));
  static const QRegularExpression kNePrati(QStringLiteral("^'(.*)' cannot be recorded: (.+)$"));
  if (const auto m = kNePrati.match(g); m.hasMatch()) {
    static const std::pair<const char*, const char*> kRazlozi[] = {
        {"it belongs to a transaction", "pripada transakciji"},
        {"reading it draws a random number", "njegovo citanje izvlaci slucajan broj"},
        {"a function or variable may draw random numbers or read a transaction",
         "funkcija ili promenljiva moze da izvuce slucajan broj ili da cita transakciju"},
        {"its entity is named by a transaction's parameter",
         "njegov entitet zadaje parametar transakcije"},
        {"a distribution draws random numbers", "raspodela izvlaci slucajne brojeve"}};
    QString razlog = m.captured(2);
    for (const auto& [en, sr] : kRazlozi)
      if (razlog == QLatin1String(en)) razlog = QString::fromLatin1(sr);
    return QStringLiteral("'%1' ne moze da se prati: %2.").arg(m.captured(1), razlog);
  }
  static const QRegularExpression kNije(QStringLiteral("^'(.*)' is not an attribute"));
  if (const auto m = kNije.match(g); m.hasMatch()) {
    if (m.captured(1).isEmpty())
      return QStringLiteral("Prazan naziv: navedite atribut, na primer Q$RED.");
    return QStringLiteral("'%1' nije atribut ni izraz ovog modela.").arg(m.captured(1));
  }
  return g;
}

// --- the chart --------------------------------------------------------------------------------

PlotChartView::PlotChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
  setRubberBand(QChartView::RectangleRubberBand);
  setRenderHint(QPainter::Antialiasing);
  setFocusPolicy(Qt::StrongFocus);
}

void PlotChartView::wheelEvent(QWheelEvent* event) {
  const double c = event->angleDelta().y() > 0 ? 1.25 : 0.8;
  chart()->zoom(c);
  emit Moved();
  event->accept();
}

void PlotChartView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
    vuce_ = true;
    poslednja_ = event->position();
    event->accept();
    return;
  }
  QChartView::mousePressEvent(event);
}

void PlotChartView::mouseMoveEvent(QMouseEvent* event) {
  if (vuce_) {
    const QPointF d = event->position() - poslednja_;
    poslednja_ = event->position();
    chart()->scroll(-d.x(), d.y());
    emit Moved();
    event->accept();
    return;
  }
  QChartView::mouseMoveEvent(event);
}

void PlotChartView::mouseReleaseEvent(QMouseEvent* event) {
  if (vuce_) {
    vuce_ = false;
    event->accept();
    return;
  }
  const bool guma = event->button() == Qt::LeftButton;
  QChartView::mouseReleaseEvent(event);
  if (guma) emit Moved();
}

void PlotChartView::keyPressEvent(QKeyEvent* event) {
  const double dx = chart()->plotArea().width() / 10, dy = chart()->plotArea().height() / 10;
  switch (event->key()) {
    case Qt::Key_Left:
      chart()->scroll(-dx, 0);
      break;
    case Qt::Key_Right:
      chart()->scroll(dx, 0);
      break;
    case Qt::Key_Up:
      chart()->scroll(0, dy);
      break;
    case Qt::Key_Down:
      chart()->scroll(0, -dy);
      break;
    case Qt::Key_Plus:
      chart()->zoom(1.25);
      break;
    case Qt::Key_Minus:
      chart()->zoom(0.8);
      break;
    default:
      QChartView::keyPressEvent(event);
      return;
  }
  emit Moved();
}

// --- the window -------------------------------------------------------------------------------

PlotWindow::PlotWindow(const ModelImage& image, const MessageFile& messages, QWidget* parent)
    : QWidget(parent, Qt::Window),
      image_(std::make_unique<ModelImage>(image)),
      izraziModela_(image.Expressions.size()),
      messages_(messages) {
  setWindowTitle(QStringLiteral("Grafik tokom vremena"));
  setObjectName(QStringLiteral("GrafikTokomVremena"));
  setAttribute(Qt::WA_DeleteOnClose);

  Atributi = new QListWidget();
  Atributi->setToolTip(QStringLiteral("Oznaceni atributi se crtaju"));
  for (const QString& naziv : Ponuda()) {
    auto* item = new QListWidgetItem(naziv, Atributi);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  Nazivi = new QLineEdit();
  Nazivi->setPlaceholderText(QStringLiteral("npr. Q$RED,FR$BERBERIN ili (Q$A+Q$B)"));
  Nazivi->setToolTip(QStringLiteral("Nazivi ili izrazi odvojeni zarezom"));
  Primeni = new QPushButton(QStringLiteral("Primeni"));
  Pokreni = new QPushButton(QStringLiteral("Pokreni"));
  Zaustavi = new QPushButton(QStringLiteral("Zaustavi"));
  Welch = new QPushButton(QStringLiteral("Welch (ponavljanja)"));
  UklopiDugme = new QPushButton(QStringLiteral("Uklopi"));
  SacuvajSliku = new QPushButton(QStringLiteral("Sacuvaj sliku..."));
  SacuvajCsvDugme = new QPushButton(QStringLiteral("Sacuvaj CSV..."));
  StampajDugme = new QPushButton(QStringLiteral("Stampaj..."));
  Stanje = new QLabel();
  Stanje->setWordWrap(true);

  auto* chart = new QChart();
  chart->legend()->setVisible(true);
  chart->legend()->setAlignment(Qt::AlignBottom);
  osaX_ = new QValueAxis();
  osaX_->setTitleText(QStringLiteral("Vreme"));
  osaY_ = new QValueAxis();
  osaY_->setTitleText(QStringLiteral("Vrednost"));
  chart->addAxis(osaX_, Qt::AlignBottom);
  chart->addAxis(osaY_, Qt::AlignLeft);
  Grafik = new PlotChartView(chart);
  Grafik->setMinimumSize(420, 300);

  auto* levo = new QWidget();
  auto* levoLayout = new QVBoxLayout(levo);
  levoLayout->setContentsMargins(0, 0, 0, 0);
  levoLayout->addWidget(new QLabel(QStringLiteral("Atributi modela:")));
  levoLayout->addWidget(Atributi, 1);
  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->addWidget(levo);
  splitter->addWidget(Grafik);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 4);

  auto* red = new QHBoxLayout();
  red->addWidget(new QLabel(QStringLiteral("Crta se:")));
  red->addWidget(Nazivi, 1);
  red->addWidget(Primeni);
  auto* dugmad = new QHBoxLayout();
  for (QPushButton* b : {Pokreni, Zaustavi, Welch, UklopiDugme}) dugmad->addWidget(b);
  dugmad->addStretch(1);
  for (QPushButton* b : {SacuvajSliku, SacuvajCsvDugme, StampajDugme}) dugmad->addWidget(b);
  for (QPushButton* b : {Primeni, Pokreni, Zaustavi, Welch, UklopiDugme, SacuvajSliku,
                         SacuvajCsvDugme, StampajDugme})
    b->setAutoDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(dugmad);
  layout->addLayout(red);
  layout->addWidget(splitter, 1);
  layout->addWidget(Stanje);

  connect(Primeni, &QPushButton::clicked, this, &PlotWindow::PrimeniClick);
  connect(Nazivi, &QLineEdit::returnPressed, this, &PlotWindow::PrimeniClick);
  connect(Atributi, &QListWidget::itemChanged, this, [this] { AtributPromenjen(); });
  connect(Pokreni, &QPushButton::clicked, this, &PlotWindow::PokreniClick);
  connect(Zaustavi, &QPushButton::clicked, this, &PlotWindow::ZaustaviClick);
  connect(Welch, &QPushButton::clicked, this, &PlotWindow::WelchClick);
  connect(UklopiDugme, &QPushButton::clicked, this, &PlotWindow::Uklopi);
  connect(SacuvajSliku, &QPushButton::clicked, this, &PlotWindow::SacuvajSlikuClick);
  connect(SacuvajCsvDugme, &QPushButton::clicked, this, &PlotWindow::SacuvajCsvClick);
  connect(StampajDugme, &QPushButton::clicked, this, &PlotWindow::StampajClick);
  connect(Grafik, &PlotChartView::Moved, this, [this] { uklapa_ = false; });

  // Nothing chosen: every queue's contents, so that the queues' lengths draw themselves.
  QStringList redovi;
  for (int n = 1; n <= std::min(image_->HighestNumber[kQueueSymbols], kNajviseUSpisku); ++n) {
    const std::string& ime = image_->EntityName(kQueueSymbols, n);
    redovi << (ime.empty() ? QStringLiteral("Q%1").arg(n)
                           : QStringLiteral("Q$") + QString::fromStdString(ime));
  }
  QString greska;
  if (!redovi.isEmpty() && !Izaberi(redovi, greska)) Stanje->setText(greska);
  if (redovi.isEmpty())
    Stanje->setText(QStringLiteral("Izaberite atribute i pritisnite \"Primeni\"."));
  resize(900, 560);
  OsveziDugmad();
}

PlotWindow::~PlotWindow() = default;

QStringList PlotWindow::Ponuda() const {
  // The attributes that tell how an entity stands over time, for every entity of the model.
  struct Vrsta {
    SymbolClass Klasa;
    QStringList Atributi;
    bool SamoImenovani;  ///< blocks: only those with a label
  };
  const Vrsta vrste[] = {
      {kQueueSymbols, {"Q", "QM", "QA"}, false},
      {kFacilitySymbols, {"F", "FR"}, false},
      {kStorageSymbols, {"S", "R", "SR"}, false},
      {kSavevalueSymbols, {"X"}, false},
      {kChainSymbols, {"CH"}, false},
      {kBlockSymbols, {"N", "W"}, true},
  };
  QStringList out;
  for (const Vrsta& v : vrste) {
    const int najvise = image_->HighestNumber[v.Klasa];
    int ponudjeno = 0;
    for (int n = 1; n <= najvise && ponudjeno < kNajviseUSpisku; ++n) {
      const std::string& ime = image_->EntityName(v.Klasa, n);
      if (ime.empty() && v.SamoImenovani) continue;
      ++ponudjeno;
      for (const QString& a : v.Atributi) {
        out << (ime.empty() ? a + QString::number(n)
                            : a + QLatin1Char('$') + QString::fromStdString(ime));
      }
    }
  }
  return out;
}

QStringList PlotWindow::Izabrano() const {
  QStringList out;
  for (const SeriesProbe& p : probes_) out << QString::fromStdString(p.Name);
  return out;
}

bool PlotWindow::Izaberi(const QStringList& nazivi, QString& greska) {
  if (uToku_) {
    greska = QStringLiteral("Izbor se menja tek kada se simulacija zavrsi.");
    return false;
  }
  std::vector<std::string> imena;
  for (const QString& n : nazivi) imena.push_back(n.trimmed().toStdString());
  if (imena.empty()) {
    greska = QStringLiteral("Prazan naziv: navedite atribut, na primer Q$RED.");
    return false;
  }
  // Read into a copy: a bad name leaves the model and the choice as they were.
  auto probna = std::make_unique<ModelImage>(*image_);
  probna->Expressions.resize(izraziModela_);
  std::vector<SeriesProbe> probe;
  std::string engleski;
  if (!ReadSeriesProbes(*probna, imena, probe, engleski)) {
    greska = PorukaOAtributu(engleski);
    return false;
  }
  if (posmatra_) {
    for (const SeriesProbe& p : probe) {
      if (p.Source.OperandForm == kExpression) {
        greska = QStringLiteral(
                     "'%1': izraz se crta samo u pokretanju iz ovog prozora, ne "
                     "uz rad korak po korak.")
                     .arg(QString::fromStdString(p.Name));
        return false;
      }
    }
  }
  stepper_.reset();
  image_ = std::move(probna);
  probes_ = std::move(probe);
  QStringList tekst;
  for (const SeriesProbe& p : probes_) tekst << QString::fromStdString(p.Name);
  Nazivi->setText(tekst.join(QLatin1Char(',')));
  {
    const QSignalBlocker blokada(Atributi);
    for (int i = 0; i < Atributi->count(); ++i) {
      QListWidgetItem* item = Atributi->item(i);
      item->setCheckState(tekst.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
  }
  sredina_.clear();
  welchProbe_.clear();
  NoviZapis();
  NapraviSerije();
  Osvezi();
  Stanje->clear();
  return true;
}

void PlotWindow::PrimeniClick() {
  QString greska;
  QStringList nazivi;
  for (const std::string& n : SplitSeriesNames(Nazivi->text().trimmed().toStdString()))
    nazivi << QString::fromStdString(n);
  if (!Izaberi(nazivi, greska)) {
    Stanje->setText(greska);
    CurrentDialogs().Information(this, greska);
  }
}

void PlotWindow::AtributPromenjen() {
  // A tick adds the name to what is drawn, an untick takes it away; "Primeni" draws them.
  QStringList nazivi;
  for (const std::string& n : SplitSeriesNames(Nazivi->text().trimmed().toStdString())) {
    if (!n.empty()) nazivi << QString::fromStdString(n);
  }
  for (int i = 0; i < Atributi->count(); ++i) {
    const QListWidgetItem* item = Atributi->item(i);
    if (item->checkState() == Qt::Checked && !nazivi.contains(item->text())) nazivi << item->text();
    if (item->checkState() != Qt::Checked) nazivi.removeAll(item->text());
  }
  Nazivi->setText(nazivi.join(QLatin1Char(',')));
}

void PlotWindow::NoviZapis() {
  recorder_ = std::make_unique<SeriesRecorder>(probes_, 0);
  kraj_ = 0;
  procitano_ = 0;
  tacke_.assign(probes_.size(), {});
}

void PlotWindow::NapraviSerije() {
  QChart* chart = Grafik->chart();
  chart->removeAllSeries();
  linije_.clear();
  linijeSredine_.clear();
  pojasevi_.clear();
  for (const SeriesProbe& p : probes_) {
    auto* s = new QLineSeries();
    s->setName(QString::fromStdString(p.Name));
    chart->addSeries(s);
    s->attachAxis(osaX_);
    s->attachAxis(osaY_);
    linije_.push_back(s);
  }
  for (size_t k = 0; k < welchProbe_.size(); ++k) {
    const QString ime = QString::fromStdString(welchProbe_[k].Name);
    auto* gornja = new QLineSeries();
    auto* donja = new QLineSeries();
    auto* pojas = new QAreaSeries(gornja, donja);
    // The edges go with the band when the chart drops it.
    gornja->setParent(pojas);
    donja->setParent(pojas);
    pojas->setName(QStringLiteral("%1: interval poverenja %2%")
                       .arg(ime)
                       .arg(izborWelch_.Confidence * 100, 0, 'g', 4));
    auto* sredina = new QLineSeries();
    sredina->setName(QStringLiteral("%1: sredina ponavljanja").arg(ime));
    chart->addSeries(pojas);
    chart->addSeries(sredina);
    for (QAbstractSeries* s :
         {static_cast<QAbstractSeries*>(pojas), static_cast<QAbstractSeries*>(sredina)}) {
      s->attachAxis(osaX_);
      s->attachAxis(osaY_);
    }
    QColor boja = sredina->color();
    boja.setAlpha(60);
    pojas->setBrush(boja);
    pojas->setPen(Qt::NoPen);
    pojas->upperSeries()->replace(GornjaGranica(static_cast<int>(k)));
    pojas->lowerSeries()->replace(DonjaGranica(static_cast<int>(k)));
    sredina->replace(Sredina(static_cast<int>(k)));
    pojasevi_.push_back(pojas);
    linijeSredine_.push_back(sredina);
  }
}

void PlotWindow::Observe(Stepper& stepper) {
  if (!posmatra_) {
    posmatra_ = true;
    // The run is the stepping window's: an expression of this window's copy cannot be read
    // in it, and "Pokreni" would be a second run.
    std::vector<SeriesProbe> bez;
    for (const SeriesProbe& p : probes_)
      if (p.Source.OperandForm != kExpression) bez.push_back(p);
    if (bez.size() != probes_.size()) {
      probes_ = std::move(bez);
      NoviZapis();
      NapraviSerije();
    }
    OsveziDugmad();
  }
  if (uToku_ || !recorder_) return;
  if (stepper.Finished()) {
    // A finished run's records are not read; its last values hold to its end.
    kraj_ = std::max(kraj_, stepper.AbsoluteClock());
    Osvezi();
    return;
  }
  recorder_->Observe(stepper);
  kraj_ = stepper.AbsoluteClock();
  realClock_ = stepper.RealClock();
  Osvezi();
}

void PlotWindow::PokreniClick() {
  if (uToku_ || posmatra_ || probes_.empty()) return;
  NoviZapis();
  host_ = std::make_unique<TihiDomacin>();
  output_ = std::make_unique<SimulationOutput>();
  stepper_ = std::make_unique<Stepper>(*image_, messages_, *host_, *output_);
  realClock_ = stepper_->RealClock();
  recorder_->Observe(*stepper_);
  uToku_ = true;
  uklapa_ = true;
  Stanje->setText(QStringLiteral("Simulacija je u toku..."));
  osvezeno_.start();
  OsveziDugmad();
  Osvezi();
  QTimer::singleShot(0, this, &PlotWindow::Parce);
}

void PlotWindow::Parce() {
  if (!uToku_ || !stepper_) return;
  // Every step observed, as orvela-cli --series does: a value that changes and changes back
  // at one time is drawn too.
  for (int i = 0; i < SliceSteps; ++i) {
    if (stepper_->Step() == Pause::kFinished) {
      ZavrsiRun();
      return;
    }
    recorder_->Observe(*stepper_);
  }
  kraj_ = stepper_->AbsoluteClock();
  if (osvezeno_.elapsed() >= OsvezavanjeMs) {
    Osvezi();
    osvezeno_.start();
  }
  QTimer::singleShot(0, this, &PlotWindow::Parce);
}

void PlotWindow::ZaustaviClick() {
  if (!uToku_ || !stepper_) return;
  stepper_->Stop();
  ZavrsiRun();
}

void PlotWindow::ZavrsiRun() {
  recorder_->Finish(*stepper_);
  kraj_ = stepper_->AbsoluteClock();
  uToku_ = false;
  QString tekst = QStringLiteral("Simulacija je zavrsena u vremenu %1.").arg(Broj(kraj_));
  if (output_->ErrorNumber != 0)
    tekst = QStringLiteral("Simulacija je stala na gresci %1 u vremenu %2.")
                .arg(output_->ErrorNumber)
                .arg(Broj(kraj_));
  if (recorder_->Cut()) tekst += QStringLiteral(" Zapis je skracen: previse promena.");
  Stanje->setText(tekst);
  stepper_.reset();
  Osvezi();
  OsveziDugmad();
}

void PlotWindow::Osvezi() {
  if (recorder_) {
    const std::vector<SeriesRow>& rows = recorder_->Rows();
    for (; procitano_ < rows.size(); ++procitano_) {
      const SeriesRow& r = rows[procitano_];
      if (r.Probe < 0 || static_cast<size_t>(r.Probe) >= tacke_.size()) continue;
      QList<QPointF>& t = tacke_[static_cast<size_t>(r.Probe)];
      // A step: the old value holds up to the change, then the line goes up or down.
      if (!t.isEmpty()) t.append(QPointF(r.Clock, t.back().y()));
      t.append(QPointF(r.Clock, r.Value));
    }
  }
  for (size_t k = 0; k < linije_.size(); ++k) linije_[k]->replace(Tacke(static_cast<int>(k)));
  if (uklapa_) Uklopi();
}

void PlotWindow::Uklopi() {
  uklapa_ = true;
  double x0 = 0, x1 = std::max(kraj_, 0.0);
  double y0 = std::numeric_limits<double>::infinity(), y1 = -y0;
  auto obuhvati = [&](const QList<QPointF>& tacke) {
    for (const QPointF& p : tacke) {
      if (!std::isfinite(p.y())) continue;
      x0 = std::min(x0, p.x());
      x1 = std::max(x1, p.x());
      y0 = std::min(y0, p.y());
      y1 = std::max(y1, p.y());
    }
  };
  for (size_t k = 0; k < probes_.size(); ++k) obuhvati(Tacke(static_cast<int>(k)));
  for (size_t k = 0; k < welchProbe_.size(); ++k) {
    obuhvati(DonjaGranica(static_cast<int>(k)));
    obuhvati(GornjaGranica(static_cast<int>(k)));
    obuhvati(Sredina(static_cast<int>(k)));
  }
  if (!(y0 <= y1)) y0 = y1 = 0;
  // Contents start at nought: the axis shows it, and a little room above the highest.
  y0 = std::min(y0, 0.0);
  const double visina = y1 - y0;
  y1 += visina > 0 ? visina * 0.05 : 1;
  if (x1 <= x0) x1 = x0 + 1;
  Grafik->chart()->zoomReset();
  osaX_->setRange(x0, x1);
  osaY_->setRange(y0, y1);
}

void PlotWindow::OsveziDugmad() {
  Pokreni->setVisible(!posmatra_);
  Zaustavi->setVisible(!posmatra_);
  Pokreni->setEnabled(!uToku_ && !probes_.empty());
  Zaustavi->setEnabled(uToku_);
  Primeni->setEnabled(!uToku_);
  Welch->setEnabled(!uToku_);
}

QList<QPointF> PlotWindow::Tacke(int k) const {
  if (k < 0 || static_cast<size_t>(k) >= tacke_.size()) return {};
  return SaKrajem(tacke_[static_cast<size_t>(k)], kraj_);
}

QList<QPointF> PlotWindow::Sredina(int k) const {
  QList<QPointF> out;
  for (const SeriesMean& m : sredina_)
    if (m.Probe == k) out.append(QPointF(m.Clock, m.Mean));
  return out;
}

QList<QPointF> PlotWindow::DonjaGranica(int k) const {
  QList<QPointF> out;
  for (const SeriesMean& m : sredina_)
    if (m.Probe == k) out.append(QPointF(m.Clock, m.Low.value_or(m.Mean)));
  return out;
}

QList<QPointF> PlotWindow::GornjaGranica(int k) const {
  QList<QPointF> out;
  for (const SeriesMean& m : sredina_)
    if (m.Probe == k) out.append(QPointF(m.Clock, m.High.value_or(m.Mean)));
  return out;
}

std::string PlotWindow::Csv() const {
  if (!sredina_.empty()) return MeanSeriesCsv(sredina_, welchProbe_, welchRealClock_);
  if (!recorder_) return SeriesCsv({}, probes_, realClock_);
  return SeriesCsv(recorder_->Rows(), probes_, realClock_);
}

void PlotWindow::WelchClick() {
  if (uToku_ || probes_.empty()) return;
  ReplicationChoice izbor = izborWelch_;
  if (!CurrentDialogs().ChooseReplications(this, izbor)) return;
  double korak = korakWelch_ > 0 ? korakWelch_ : std::max(1.0, std::floor(kraj_ / 50));
  if (!CurrentDialogs().ChooseSeriesStep(this, korak)) return;
  if (!(korak > 0) || !std::isfinite(korak) || izbor.Replications < 1) return;
  izborWelch_ = izbor;
  korakWelch_ = korak;

  // Only this window's probes that the worker reads: the copy stays still while it runs.
  const std::vector<SeriesProbe> probe = probes_;
  const int n = izbor.Replications;
  std::vector<std::vector<SeriesRow>> nizovi;
  int greske = 0;
  bool realClock = false;
  BatchRunner runner(this);
  runner.Execute(n, [&] {
    for (int r = 0; r < n; ++r) {
      if (!runner.KeepGoing()) break;
      TihiDomacin domacin;
      SimulationOutput izlaz;
      const StreamKey kljuc{izbor.Seed, static_cast<uint32_t>(r)};
      Stepper stepper(*image_, messages_, domacin, izlaz, &kljuc);
      SeriesRecorder zapis(probe, korak);
      zapis.Observe(stepper);
      bool prekinuto = false;
      for (;;) {
        if (!runner.KeepGoing()) {
          stepper.Stop();
          prekinuto = true;
        }
        if (stepper.Step() == Pause::kFinished) break;
        zapis.Observe(stepper);
      }
      zapis.Finish(stepper);
      // A stopped batch keeps the replications that ended: an unbroken run 0..k-1.
      if (prekinuto || izlaz.Cancelled) break;
      realClock = zapis.RealClock();
      if (izlaz.ErrorNumber != 0) {
        ++greske;
      } else {
        nizovi.push_back(zapis.Rows());
      }
      runner.ReplicationFinished(r + 1, n);
    }
  });
  if (nizovi.empty()) {
    CurrentDialogs().Information(
        this, QStringLiteral("Nijedno ponavljanje nije zavrseno bez greske: sredina se ne crta."));
    return;
  }
  sredina_ = MeanSeries(nizovi, probe.size(), izbor.Confidence);
  welchProbe_ = probe;
  welchRealClock_ = realClock;
  NapraviSerije();
  Osvezi();
  Uklopi();
  QString tekst =
      QStringLiteral("Sredina %1 ponavljanja, korak %2.").arg(nizovi.size()).arg(Broj(korak));
  if (greske > 0)
    tekst += QStringLiteral(" Ponavljanja sa greskom (izostavljena): %1.").arg(greske);
  Stanje->setText(tekst);
}

bool PlotWindow::SacuvajPng(const QString& path) const {
  QByteArray data;
  {
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!Grafik->grab().save(&buffer, "PNG")) return false;
  }
  return Zapisi(path, data);
}

bool PlotWindow::SacuvajSvg(const QString& path) const {
  QByteArray data;
  {
    QBuffer buffer(&data);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    const QSize size = Grafik->size();
    svg.setSize(size);
    svg.setResolution(96);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(windowTitle());
    QPainter p;
    if (!p.begin(&svg)) return false;
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    Grafik->render(&p);
    p.end();
  }
  return Zapisi(path, data);
}

bool PlotWindow::SacuvajCsv(const QString& path) const {
  const std::string text = Csv();
  return Zapisi(path, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

bool PlotWindow::Stampaj(QPrinter& printer) const {
  printer.setPageOrientation(QPageLayout::Landscape);
  QPainter p;
  if (!p.begin(&printer)) return false;
  // Laid out as on a screen of the page's size, then scaled to the printer's resolution, so
  // the labels keep their screen size on paper.
  const QRectF strana = printer.pageLayout().paintRectPixels(printer.resolution());
  const QSizeF tacke = printer.pageLayout().paintRect(QPageLayout::Point).size();
  const QSize ekran = (tacke * 96.0 / 72.0).toSize();
  QChart* chart = Grafik->chart();
  const QSizeF bilo = chart->size();
  chart->resize(ekran);
  p.scale(strana.width() / ekran.width(), strana.height() / ekran.height());
  Grafik->scene()->render(&p, QRectF(QPointF(0, 0), ekran), QRectF(QPointF(0, 0), ekran));
  chart->resize(bilo);
  return p.end();
}

void PlotWindow::SacuvajSlikuClick() {
  QString path = CurrentDialogs().SaveFileName(
      this, QStringLiteral("Sacuvaj grafik kao sliku"), ExportFolder(),
      QStringLiteral("PNG slika (*.png);;SVG crtez (*.svg)"));
  if (path.isEmpty()) return;
  QString vrsta = QFileInfo(path).suffix().toLower();
  if (vrsta != QLatin1String("svg") && vrsta != QLatin1String("png")) {
    path += QStringLiteral(".png");
    vrsta = QStringLiteral("png");
  }
  RememberExportFolder(path);
  if (!(vrsta == QLatin1String("svg") ? SacuvajSvg(path) : SacuvajPng(path)))
    CurrentDialogs().Error(this, path + QStringLiteral(": slika ne moze da se zapise."));
}

void PlotWindow::SacuvajCsvClick() {
  QString path = CurrentDialogs().SaveFileName(this, QStringLiteral("Sacuvaj grafik kao CSV"),
                                               ExportFolder(), QStringLiteral("CSV (*.csv)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
  RememberExportFolder(path);
  if (!SacuvajCsv(path))
    CurrentDialogs().Error(this, path + QStringLiteral(": datoteka ne moze da se zapise."));
}

void PlotWindow::StampajClick() {
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    CurrentDialogs().Information(
        this, QStringLiteral("Nije instaliran nijedan stampac, grafik ne moze da se stampa!"));
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(windowTitle());
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (!Stampaj(printer))
    CurrentDialogs().Information(this, QStringLiteral("Stampanje grafika nije uspelo!"));
}

}  // namespace orvela
