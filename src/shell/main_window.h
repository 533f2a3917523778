#pragma once

#include <QByteArray>
#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <functional>
#include <memory>
#include <string_view>

#include "common/text_encoding.h"
#include "gui_common/comparison_dialog.h"
#include "gui_common/replications_dialog.h"
#include "gui_common/sweep_dialog.h"
#include "shell/batch_progress.h"
#include "shell/code_editor.h"
#include "shell/program_folders.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTextEdit;

namespace orvela {

struct AssemblerOptions;
struct AssemblyNotes;
struct BatchResult;
class MessageFile;
struct ModelImage;
struct TMSLst;
class RecoveryCopy;
class TAutoMenu;
class FindReplaceBar;
class TablesChartsPage;
class TFormDijagram;
class StepWindow;
class BlockDiagramWindow;
class ModelStateWindow;
class PlotWindow;
class ComparisonWindow;
class SweepWindow;
struct SimulationOutput;
class TfAbout;
class TfSplash;

/// The main window: source editor, listing, report, tables and charts, help; the run command
/// and the model file operations that the file menu calls back.
class TAForm : public QMainWindow {
  Q_OBJECT

 public:
  /// `folderPrograma`: the program folder, where the scratch source, the message files and
  /// config.dat live (when it is writable); empty means the folder of the executable, or the
  /// installed package's data folder.
  explicit TAForm(const QString& folderPrograma = QString(), QWidget* parent = nullptr);
  explicit TAForm(const ProgramFolders& folderi, QWidget* parent = nullptr);
  ~TAForm() override;

  /// The windows made at program start; without them the window makes its own when needed.
  void PostaviOProgramu(TfAbout* prozor);
  void PostaviUvodniProzor(TfSplash* prozor);
  void PostaviDijagram(TFormDijagram* prozor);

  // The run, print and copy commands.
  void Simuliraj1Click();
  /// Our own addition: asks for a number of replications, runs them on worker threads and
  /// shows their summary ("Ponavljanja") and the spread of every result across them.
  void PonavljanjaClick();
  /// Our own addition: asks for model files (the current model first), assembles each in its
  /// remembered dialect, runs them on common random numbers and shows the window
  /// "Poredjenje". A model with errors is named and nothing runs.
  void PoredjenjeClick();
  /// The comparison window, while it is open.
  ComparisonWindow* ProzorPoredjenja() const;
  /// Our own addition: asks for a factor of the editor's model and its values, runs a batch
  /// per value on the same random numbers and shows the window "Promena faktora".
  void PromenaFaktoraClick();
  /// The sweep window, while it is open.
  SweepWindow* ProzorPromene() const;
  /// How the comparison runs: CompareDesigns, unless a test puts another in.
  BatchRunner::Comparison Poredi = CompareDesigns;
  /// Assembles as the run command does and opens the stepping window on the model.
  void KorakPoKorak1Click();
  /// The stepping window, while it is open.
  StepWindow* ProzorKoraka() const;
  /// The editor's model assembled beside the last run, for a view of it; false (after saying
  /// why) when it has errors or the user gives no length for a model without START.
  /// `trebaDuzina`: the view runs the model, so its START count matters.
  bool PrevediNaStrani(ModelImage& slika, TMSLst& listing, bool trebaDuzina, const QString& zaSta);
  /// "Blok dijagram modela": the stepping run's diagram while a run is being stepped,
  /// otherwise the diagram of the model as the editor holds it.
  void BlokDijagramModelaClick();
  /// The stepping window and its diagram, the run animated in them.
  void AnimacijaModelaClick();
  /// The block diagram window opened from the menu, while it is open.
  BlockDiagramWindow* ProzorDijagrama() const;
  /// "Stanje modela": the entity tables of the run, live while it goes on.
  void StanjeModelaClick();
  ModelStateWindow* ProzorStanja() const;
  /// "Grafik tokom vremena": the stepping run's plot while a run is being stepped, otherwise
  /// a plot with its own runs of the model as the editor holds it.
  void GrafikTokomVremenaClick();
  /// The plot window opened from the menu, while it is open.
  PlotWindow* ProzorGrafika() const;
  /// What the replications dialog offers next: the last choice.
  const ReplicationChoice& IzborPonavljanja() const { return izborPonavljanja_; }
  void Stampajrezlutate1Click();
  void IskopirajrezultatenaClipboard1Click();
  /// Our own addition: the report as a PDF file with numbered pages.
  void SacuvajRezultatePdfClick();
  void OsveziSpisakTabela();

  // The file menu's events.
  void AMNovi(QObject* sender);
  /// True when the model was loaded; otherwise the window keeps its content.
  bool AMUcitaj(const QString& naziv);
  /// True when the source was written; the listing and report follow it where they can.
  bool AMSnimi(const QString& naziv);
  void AMKraj(QObject* sender, bool& canClose);
  void AMOProgramu(bool& dozvoli);

  void UnosGPSSprogramaprekografickogblokdijagrama1Click();
  /// "Prosireni GPSS" checked or cleared: the model runs as extended or classic GPSS from now
  /// on, remembered for its file at once.
  void ProsireniGPSS1Click(bool ukljucen);
  /// How the run assembles the editor's text: the assembler, unless a test puts another in.
  std::function<int(std::string_view source, const MessageFile& messages, ModelImage& image,
                    TMSLst& listing, const AssemblerOptions& options, AssemblyNotes& notes)>
      Prevodilac;
  /// Shows the card of the listing's error on the source page, with its message below.
  void IdiNaGreskuClick();
  void PageControlChange();
  void kodKeyUp();

  /// The print job's title: "Rezultati simulacije : (name)".
  QString NaslovStampe() const;
  /// How many lines the Results view holds (0 when empty).
  int BrojRedovaRezultata() const;
  /// Shows the lines a run's model wrote itself on the "Izlaz modela" page; none removes it.
  void PrikaziIzlazModela(const QStringList& linije);
  /// Where the files the model names live: the saved model's folder, or empty (the current
  /// folder) for a model without a name.
  std::string FolderModela() const;
  /// The result grid pages of the last clean run, or nullptr.
  QTabWidget* StraniceRezultata() const { return straniceRezultata_; }
  /// The source editor's lines, as Save writes them.
  QStringList LinijeKoda() const;
  QString ConfigPath() const;
  /// Reads config.dat into the window font (adds styles, never removes them).
  void ProcitajConfig();
  /// Offers the unsaved text that a program which ended abnormally left behind.
  void PonudiOporavak();
  /// The copy of unsaved editor text kept for a crash.
  RecoveryCopy* Oporavak() const { return oporavak_; }

  QMenu* Program1 = nullptr;
  /// Our own addition to the "&Program" menu: checked, the model is extended GPSS.
  QAction* ProsireniGPSS1 = nullptr;
  QMenu* Blokdijagram1 = nullptr;
  QMenu* Simulacija1 = nullptr;
  QAction* UnosGPSSprogramaprekografickogblokdijagrama1 = nullptr;
  QAction* Simuliraj1 = nullptr;
  QAction* Ponavljanja1 = nullptr;
  QAction* Poredjenje1 = nullptr;
  QAction* PromenaFaktora1 = nullptr;
  QAction* KorakPoKorak1 = nullptr;
  QAction* BlokDijagramModela1 = nullptr;
  QAction* AnimacijaModela1 = nullptr;
  QAction* StanjeModela1 = nullptr;
  QAction* GrafikTokomVremena1 = nullptr;
  QAction* Stampajrezlutate1 = nullptr;
  QAction* IskopirajrezultatenaClipboard1 = nullptr;
  QAction* SacuvajRezultatePdf1 = nullptr;
  // "&Uredi": our own menu for the source editor.
  QMenu* Uredi1 = nullptr;
  QAction* Pronadji1 = nullptr;
  QAction* Zameni1 = nullptr;
  QAction* PronadjiSledece1 = nullptr;
  QAction* IdiNaGresku1 = nullptr;
  QAction* Uvecaj1 = nullptr;
  QAction* Umanji1 = nullptr;
  QAction* NormalnaVelicina1 = nullptr;

  QTabWidget* PageControl = nullptr;
  QWidget* TabKod = nullptr;
  QWidget* TabGreske = nullptr;
  QWidget* TabRezultati = nullptr;
  QWidget* TabGraph = nullptr;
  QWidget* TabPomoc = nullptr;
  CodeEditor* kod = nullptr;
  FindReplaceBar* Pronadji = nullptr;
  QPlainTextEdit* greske = nullptr;
  QTextEdit* Rezultati = nullptr;
  /// "Izlaz modela": the lines the model wrote itself (PUTPIC without a file), a page after
  /// "Rezultati" only when the last run wrote some.
  QWidget* TabIzlazModela = nullptr;
  QPlainTextEdit* IzlazModela = nullptr;
  TablesChartsPage* Grafikoni = nullptr;
  QPlainTextEdit* Pomoc = nullptr;
  QTabWidget* pcSenka = nullptr;
  QWidget* TabSenka = nullptr;

  TAutoMenu* AM = nullptr;
  /// The text size of the editor, listing, report and help.
  ViewZoom* Zum = nullptr;

  QString FolderPrograma;
  /// How long a run goes before its progress window shows.
  int KasnjenjeNapretkaMs = 500;
  bool KodIzmenjen = false;
  bool PrviPut = false;
  /// How the model's file holds its text (UTF-8, with or without BOM, or Windows-1250), as
  /// Load found it; Save writes it back so. New models are UTF-8.
  TextEncoding KodiranjeModela;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void NapraviKontrole();
  void NapraviMeniUredi();
  void FormCreate();
  void FormActivate();
  class RunGuard;
  /// The run's first steps: views cleared, scratch source written, model assembled (its
  /// result in `rezultat`). False when a file error stopped it.
  bool PrevediModel(TMSLst& listing, int& rezultat, QString& scratch);
  /// Assembles `izvor` in the model's dialect: offers the extended dialect to a model only it
  /// reads, asks for the termination count of an extended model without START. Returns 1 when
  /// nothing is to run (errors, or the count was not given).
  int PrevediIzvor(std::string_view izvor, TMSLst& listing);
  /// A model the classic dialect refused: when the extended one reads it cleanly, asks
  /// whether it should run as extended GPSS from now on; true when the user said so.
  bool PonudiProsireni(std::string_view izvor, const MessageFile& poruke);
  /// The item's state for the model `naziv` (classic for a model without a name).
  void PostaviDijalekt(const QString& naziv);
  /// Keeps the item's state for the model `naziv` in the settings file.
  void ZapamtiDijalekt(const QString& naziv);
  /// The run's last steps: the listing shown, the table list refilled, the first table shown.
  void ZavrsiPrevod(const TMSLst& listing);
  /// The report and the grid pages of a finished run, and its error stop with where it
  /// happened.
  void PrikaziIshod(const SimulationOutput& output);
  void PrikaziPonavljanja(const BatchResult& batch, const ReplicationChoice& izbor);
  void UnistiStraniceRezultata();
  void PostaviNaslov(const QString& naziv);
  /// The caption for the model named last, with "*" while it has unsaved changes.
  void OsveziNaslov();
  /// Reads a whole file; false, with the error shown, when it cannot be read.
  bool ProcitajFajl(const QString& putanja, QByteArray& podaci);
  void PostaviRezultate(const QStringList& linije);
  void PostaviUvlacenje();
  bool ZapisiFajl(const QString& putanja, const QByteArray& podaci);
  void Greska(const QString& putanja, const QString& poruka);
  /// The saved model's text as the editor would hold it; empty when it cannot be read.
  QString SnimljeniTekst(const QString& naziv, TextEncoding* kodiranje = nullptr) const;
  /// After a save: a model its code page could not hold was written in UTF-8; tell the user
  /// and keep UTF-8 from now on.
  void ZadrziKodiranje(const EncodedText& snimljen);

  ProgramFolders folderi_;
  ScratchFolder radniFolder_;
  QPointer<QTabWidget> straniceRezultata_;
  std::unique_ptr<ModelImage> prevedeniModel_;
  bool simulacijaUToku_ = false;
  ReplicationChoice izborPonavljanja_;
  QPointer<TfAbout> oProgramu_;
  QPointer<TfSplash> uvodniProzor_;
  QPointer<TFormDijagram> dijagram_;
  QPointer<StepWindow> prozorKoraka_;
  QPointer<BlockDiagramWindow> prozorDijagrama_;
  QPointer<ModelStateWindow> prozorStanja_;
  QPointer<PlotWindow> prozorGrafika_;
  QPointer<ComparisonWindow> prozorPoredjenja_;
  ComparisonChoice izborPoredjenja_;
  bool poredjenjeIzabrano_ = false;  // izborPoredjenja_ holds the user's last choice
  QPointer<SweepWindow> prozorPromene_;
  SweepChoice izborPromene_;
  bool promenaIzabrana_ = false;  // izborPromene_ holds the user's last choice
  RecoveryCopy* oporavak_ = nullptr;
  QString naslovNaziv_;           // the model the caption names
  bool neNudiProsireni_ = false;  // the user declined the extended dialect for this model
  int brojZavrsenih_ = 1;         // the termination count the START dialog offers
};

}  // namespace orvela
