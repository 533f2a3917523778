#pragma once

#include <QChartView>
#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "assembler/model_image.h"
#include "common/message_file.h"
#include "gui_common/replications_dialog.h"
#include "processor/processor.h"
#include "processor/series.h"
#include "replications/series_mean.h"

class QAreaSeries;
class QLabel;
class QLineEdit;
class QLineSeries;
class QListWidget;
class QPrinter;
class QPushButton;
class QValueAxis;

namespace orvela {

class Stepper;

/// The chart of the plot window: a rubber band or the wheel zooms, a drag with the right or
/// middle button or the arrow keys pan. Any of them stops the fitting to the data.
class PlotChartView : public QChartView {
  Q_OBJECT

 public:
  explicit PlotChartView(QChart* chart, QWidget* parent = nullptr);

 signals:
  /// The user zoomed or panned.
  void Moved();

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool vuce_ = false;
  QPointF poslednja_;
};

/// "Grafik tokom vremena": the model's attributes drawn over the clock, as step lines (a value
/// holds until its next change). Its own run ("Pokreni"), or the run of the stepping window
/// fed at every pause (Observe); after either, the mean over replications with its
/// confidence band (a Welch plot). Exports PNG, SVG and CSV, and prints.
class PlotWindow : public QWidget {
  Q_OBJECT

 public:
  /// `messages`: the processor's message file, for the window's own runs.
  PlotWindow(const ModelImage& image, const MessageFile& messages, QWidget* parent = nullptr);
  ~PlotWindow() override;

  /// The attributes offered: the model's own entities, by their names where it names them.
  QStringList Ponuda() const;
  /// Draws these names (attributes, or expressions in the extended dialect) from now on;
  /// false with the reason in Serbian in `greska` when one is bad, and nothing changes.
  bool Izaberi(const QStringList& nazivi, QString& greska);
  QStringList Izabrano() const;

  /// Records a run stepped elsewhere, now: the stepping window calls it at every pause. Such
  /// a window draws that run only (no "Pokreni"), and no expressions, which belong to this
  /// window's copy of the model.
  void Observe(Stepper& stepper);
  bool Posmatra() const { return posmatra_; }

  /// Its own run, in slices between which the window redraws; Zaustavi ends it in order.
  void PokreniClick();
  void ZaustaviClick();
  bool UToku() const { return uToku_; }

  /// "Welch (ponavljanja)": asks for the replications and the sampling step, runs them on a
  /// worker thread and draws each attribute's mean with its confidence band.
  void WelchClick();

  /// The points drawn for attribute k: the step line up to the last clock observed.
  QList<QPointF> Tacke(int k) const;
  /// The mean over replications of attribute k, and its band's lower and upper edges.
  QList<QPointF> Sredina(int k) const;
  QList<QPointF> DonjaGranica(int k) const;
  QList<QPointF> GornjaGranica(int k) const;
  /// What is drawn, as `orvela-cli --series` writes it: clock,name,value (or the mean's
  /// columns after a Welch run).
  std::string Csv() const;

  bool SacuvajPng(const QString& path) const;
  bool SacuvajSvg(const QString& path) const;
  bool SacuvajCsv(const QString& path) const;
  /// The chart on one landscape page, laid out as on a screen of the page's size.
  bool Stampaj(QPrinter& printer) const;
  /// Fits the axes to everything drawn and follows new data again.
  void Uklopi();

  /// Inner steps per slice of the window's own run.
  int SliceSteps = 20000;
  /// The chart is redrawn at most this often while a run goes on.
  int OsvezavanjeMs = 250;

  QListWidget* Atributi = nullptr;  ///< the model's entities, ticked to draw
  QLineEdit* Nazivi = nullptr;      ///< what is drawn: names or expressions, comma-separated
  QPushButton* Primeni = nullptr;
  QPushButton* Pokreni = nullptr;
  QPushButton* Zaustavi = nullptr;
  QPushButton* Welch = nullptr;
  QPushButton* UklopiDugme = nullptr;
  QPushButton* SacuvajSliku = nullptr;  ///< PNG or SVG, by the name's extension
  QPushButton* SacuvajCsvDugme = nullptr;
  QPushButton* StampajDugme = nullptr;
  QLabel* Stanje = nullptr;
  PlotChartView* Grafik = nullptr;

 private:
  void PrimeniClick();
  void AtributPromenjen();
  void SacuvajSlikuClick();
  void SacuvajCsvClick();
  void StampajClick();
  void Parce();
  void ZavrsiRun();
  /// Recording starts afresh for the probes chosen.
  void NoviZapis();
  /// The rows recorded since the last redraw become points; the series take them.
  void Osvezi();
  void NapraviSerije();
  void OsveziDugmad();

  std::unique_ptr<ModelImage> image_;  ///< the model, with the probes' expressions added
  size_t izraziModela_ = 0;            ///< the model's own expressions; after them the probes'
  MessageFile messages_;
  std::vector<SeriesProbe> probes_;
  std::unique_ptr<SeriesRecorder> recorder_;
  double kraj_ = 0;  ///< the last clock observed
  bool realClock_ = false;
  size_t procitano_ = 0;                 ///< rows already turned into points
  std::vector<QList<QPointF>> tacke_;    ///< by probe, without the last level's end
  std::vector<SeriesMean> sredina_;      ///< after a Welch run
  std::vector<SeriesProbe> welchProbe_;  ///< the probes of sredina_
  bool welchRealClock_ = false;
  std::vector<QLineSeries*> linije_;
  std::vector<QLineSeries*> linijeSredine_;
  std::vector<QAreaSeries*> pojasevi_;
  QValueAxis* osaX_ = nullptr;
  QValueAxis* osaY_ = nullptr;

  std::unique_ptr<Host> host_;
  std::unique_ptr<SimulationOutput> output_;
  std::unique_ptr<Stepper> stepper_;
  bool uToku_ = false;
  bool posmatra_ = false;
  bool uklapa_ = true;  ///< the axes follow the data until the user zooms or pans
  QElapsedTimer osvezeno_;
  ReplicationChoice izborWelch_;
  double korakWelch_ = 0;
};

/// A Serbian sentence for an error of ReadSeriesProbes (which says it in English).
QString PorukaOAtributu(const std::string& greska);

}  // namespace orvela
