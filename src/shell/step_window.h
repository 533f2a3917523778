#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "assembler/model_image.h"
#include "common/message_file.h"
#include "processor/processor.h"
#include "processor/run_view.h"
#include "processor/stepper.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QTabWidget;
class QTableWidget;

namespace orvela {

class BlockDiagramWindow;
class GuiHost;
class PlotWindow;

/// "Korak po korak": a model run one block entry attempt at a time, beside the main window.
/// The model's cards with their block counts (a click sets or clears a breakpoint), the two
/// event chains, the entities the model uses, the clocks and the last trace lines.
class StepWindow : public QWidget {
  Q_OBJECT

 public:
  /// `listing`: the clean listing's lines, whose cards carry the block numbers.
  /// `folderModela`: where the files the model names live (empty: the current folder).
  StepWindow(const ModelImage& image, const MessageFile& messages, const QStringList& listing,
             QWidget* parent = nullptr, const std::string& folderModela = {});
  ~StepWindow() override;

  /// Called once, when the run has ended, with everything a plain run leaves.
  std::function<void(const SimulationOutput&)> OnFinished;
  /// The run's host: the lines the model wrote itself.
  GuiHost& Domacin();

  /// Inner steps per slice of a long run; between slices the window takes its events.
  int SliceSteps = 20000;
  /// A long run pauses and says so after this many inner steps at one clock value.
  int64_t KoraciUIstomTrenutku = 1000000;
  /// Between slices the tables are refreshed at most this often; the clocks at every slice.
  int OsvezavanjeMs = 250;
  /// How many trace lines the window keeps.
  static constexpr size_t kTraceLines = 8;

  QPushButton* Korak = nullptr;
  QPushButton* SledeciTrenutak = nullptr;
  QPushButton* DoTackePrekida = nullptr;
  QPushButton* DoKraja = nullptr;
  QPushButton* Prekini = nullptr;
  QPushButton* BlokDijagram = nullptr;  ///< opens the model's block diagram (F6)
  QPushButton* GrafikDugme = nullptr;   ///< opens the plot over time (F4)
  QPushButton* Animacija = nullptr;     ///< plays and pauses the animation (F5)
  /// The animation's speed: positions 0..kBrzinaNajbrze - 1 are steps per second on a log
  /// scale (BrzinaKoraka), the top one runs in slices as fast as it can.
  QSlider* Brzina = nullptr;
  QLabel* BrzinaTekst = nullptr;
  QSpinBox* StaniNaVremenu = nullptr;      ///< a clock breakpoint; 0: none
  QSpinBox* StaniNaTransakciji = nullptr;  ///< a transaction breakpoint; 0: none
  QLabel* Satovi = nullptr;
  QTableWidget* Kartice = nullptr;
  QTableWidget* TekuciDogadjaji = nullptr;
  QTableWidget* BuduciDogadjaji = nullptr;
  QTabWidget* Entiteti = nullptr;
  QTableWidget* Uredjaji = nullptr;
  QTableWidget* Skladista = nullptr;
  QTableWidget* Redovi = nullptr;
  QTableWidget* KorisnickiLanci = nullptr;
  QTableWidget* LogickiPrekidaci = nullptr;
  QTableWidget* Promenljive = nullptr;
  /// Extended: the members held at ASSEMBLE, GATHER and MATCH blocks.
  QTableWidget* Skupovi = nullptr;
  QPlainTextEdit* Trag = nullptr;

  /// Blocks with a breakpoint.
  const std::set<int>& TackePrekida() const { return tackePrekida_; }
  /// The card row of block n, -1 when none.
  int RedBloka(int n) const;
  bool UToku() const { return uToku_; }
  bool Zavrseno() const;
  RunView Pogled() const { return stepper_->View(); }
  /// The block diagram of the run's model, opened (or brought up) beside this window; it
  /// shows the counts and transactions at every pause.
  BlockDiagramWindow* OtvoriDijagram();
  BlockDiagramWindow* Dijagram() const;
  /// The plot over time of this run, opened (or brought up) beside this window; it records
  /// the run at every pause.
  PlotWindow* OtvoriGrafik();

  /// The animation: the run goes on by itself at the chosen speed, the tables and the diagram
  /// following it, until a breakpoint, an error stop, the end or any other step command.
  static constexpr int kBrzinaNajbrze = 61;
  /// Steps per second at slider position `polozaj` below kBrzinaNajbrze: 10^(polozaj/20),
  /// 1 to 1000.
  static double BrzinaKoraka(int polozaj);
  /// The timer's interval (ms) and the inner steps each tick makes at that position: one step
  /// a tick up to 50 a second, then a tick every 20 ms with as many steps as the speed needs;
  /// the top position ticks at once with SliceSteps.
  int IntervalTika(int polozaj) const;
  int64_t KorakaPoTiku(int polozaj) const;
  void PokreniAnimaciju();
  void ZaustaviAnimaciju();
  bool Animira() const { return animira_; }
  /// One tick of the animation (the timer's slot; a test may call it directly).
  void AnimacijaTik();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  enum class Cilj { kTrenutak, kTackaPrekida, kKraj };
  void KorakClick();
  void SledeciTrenutakClick();
  void PokreniDo(Cilj cilj);
  void Parce();
  void PrekiniClick();
  void KarticaClick(int row);
  void Posle(Pause pause);
  void JaviZastoj();
  void Osvezi();
  void OsveziDugmad();
  Breakpoints Tacke() const;
  /// Sized and placed so that the whole window, frame too, lies on the main window's screen.
  void SmestiNaEkran();

  std::unique_ptr<ModelImage> image_;
  QStringList listing_;
  QPointer<BlockDiagramWindow> dijagram_;
  QPointer<PlotWindow> grafik_;
  MessageFile messages_;
  std::unique_ptr<GuiHost> host_;
  SimulationOutput output_;
  std::unique_ptr<Stepper> stepper_;
  std::vector<int> blokReda_;  ///< card row -> block number, 0 for other cards
  std::set<int> tackePrekida_;
  std::deque<TraceEvent> trag_;
  Cilj cilj_ = Cilj::kKraj;
  bool uToku_ = false;
  bool javljeno_ = false;
  bool animira_ = false;
  QTimer* animacija_ = nullptr;
  uint32_t aktivna_ = 0;    ///< the active transaction at the last refresh
  QElapsedTimer osvezeno_;  ///< since the tables were last refreshed during a long run
};

}  // namespace orvela
