// The main window: editor, listing, report, result pages, help, and the run command.

#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "assembler/assembler.h"
#include "assembler/model_image.h"
#include "common/model_file.h"
#include "common/text_encoding.h"
#include "diagram/form_dijagram.h"
#include "gui_common/dialogs.h"
#include "processor/processor.h"
#include "results/comparison_window.h"
#include "results/export.h"
#include "results/replication_results.h"
#include "results/result_grid_pages.h"
#include "results/sweep_window.h"
#include "results/tables_charts_page.h"
#include "results/text_pages.h"
#include "shell/about.h"
#include "shell/auto_menu.h"
#include "shell/batch_progress.h"
#include "shell/code_editor.h"
#include "shell/config_file.h"
#include "shell/file_errors.h"
#include "shell/find_replace.h"
#include "shell/gps_highlighter.h"
#include "shell/gui_host.h"
#include "shell/help_text.h"
#include "shell/listing_error.h"
#include "shell/plain_paste.h"
#include "shell/recovery_copy.h"
#include "shell/rtf.h"
#include "shell/splash.h"
#include "shell/step_window.h"
#include "views/block_diagram_window.h"
#include "views/entity_tables_view.h"
#include "views/plot_window.h"

namespace orvela {

namespace {

QFont Font(const QString& family, int pixels, QFont::StyleHint hint) {
  QFont f(family);
  f.setStyleHint(hint);
  f.setPixelSize(pixels);
  // Set outright, so a bold or italic window font does not pass on to the views.
  f.setWeight(QFont::Normal);
  f.setItalic(false);
  return f;
}

/// Text as lines the way a memo splits it: a final line end starts no further line.
QStringList SplitLines(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (text.isEmpty()) return {};
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text.split(QLatin1Char('\n'));
}

QByteArray JoinCrLf(const QStringList& lines) {
  QByteArray out;
  for (const QString& line : lines) {
    out += line.toUtf8();
    out += "\r\n";
  }
  return out;
}

/// The lines, each ended by CR LF, in a model file's encoding (UTF-8 when its code page cannot
/// hold them: EncodeText).
EncodedText JoinCrLf(const QStringList& lines, const TextEncoding& encoding) {
  const QByteArray utf8 = JoinCrLf(lines);
  return EncodeText(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), encoding);
}

QByteArray Bytes(const EncodedText& text) {
  return QByteArray::fromStdString(text.Bytes);
}

QStringList ToQStringList(const std::vector<std::string>& lines) {
  QStringList out;
  out.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& l : lines) out << QString::fromStdString(l);
  return out;
}

std::string LocalPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

/// A model's or listing's bytes as text: UTF-8 when they are valid UTF-8, otherwise the
/// Windows code page models come from (DecodeText of the core). `encoding`: how they were.
QString DecodeText(const QByteArray& data, TextEncoding* encoding = nullptr) {
  DecodedText decoded =
      orvela::DecodeText(std::string_view(data.constData(), static_cast<size_t>(data.size())));
  if (encoding) *encoding = decoded.Encoding;
  return QString::fromStdString(decoded.Text);
}

/// A model file's bytes as text: an RTF model file (saved by a GPSS editor on Windows) as its
/// plain text, any other as DecodeText reads it.
QString DecodeModel(const QByteArray& data, TextEncoding* encoding = nullptr) {
  DecodedText decoded =
      DecodeModelFile(std::string_view(data.constData(), static_cast<size_t>(data.size())));
  if (encoding) *encoding = decoded.Encoding;
  return QString::fromStdString(decoded.Text);
}

}  // namespace

TAForm::TAForm(const QString& folderPrograma, QWidget* parent)
    : TAForm(folderPrograma.isEmpty()
                 ? ProgramFolders::ForExecutable(QCoreApplication::applicationDirPath())
                 : ProgramFolders::ForFolder(folderPrograma),
             parent) {}

TAForm::TAForm(const ProgramFolders& folderi, QWidget* parent)
    : QMainWindow(parent),
      folderi_(folderi),
      radniFolder_(folderi),
      prevedeniModel_(std::make_unique<ModelImage>()) {
  Prevodilac = [](std::string_view source, const MessageFile& messages, ModelImage& image,
                  TMSLst& listing, const AssemblerOptions& options, AssemblyNotes& notes) {
    return Assemble(source, messages, image, listing, options, notes);
  };
  NapraviKontrole();
  FormCreate();
}

// The window goes only when the program ends through its exit path, after the save question.
TAForm::~TAForm() {
  oporavak_->Discard();
}

void TAForm::PostaviOProgramu(TfAbout* prozor) {
  oProgramu_ = prozor;
}
void TAForm::PostaviUvodniProzor(TfSplash* prozor) {
  uvodniProzor_ = prozor;
}
void TAForm::PostaviDijagram(TFormDijagram* prozor) {
  dijagram_ = prozor;
}

void TAForm::NapraviKontrole() {
  setObjectName(QStringLiteral("AForm"));
  setWindowTitle(QStringLiteral("Orvela"));
  setGeometry(52, 223, 812, 350);
  setFont(Font(QStringLiteral("Ottawa YU"), 14, QFont::SansSerif));

  Program1 = menuBar()->addMenu(QStringLiteral("&Program"));
  Blokdijagram1 = menuBar()->addMenu(QStringLiteral("Blok dijagram"));
  UnosGPSSprogramaprekografickogblokdijagrama1 =
      Blokdijagram1->addAction(QStringLiteral("Unos GPSS programa preko grafickog blok dijagrama"));
  connect(UnosGPSSprogramaprekografickogblokdijagrama1, &QAction::triggered, this,
          &TAForm::UnosGPSSprogramaprekografickogblokdijagrama1Click);
  Simulacija1 = menuBar()->addMenu(QStringLiteral("&Simulacija"));
  Simuliraj1 = Simulacija1->addAction(QStringLiteral("&Zapocni simulaciju"));
  Simuliraj1->setShortcut(QKeySequence(Qt::Key_F9));
  KorakPoKorak1 = Simulacija1->addAction(QStringLiteral("&Korak po korak"));
  // F7 is also the stepping window's own key for a step.
  KorakPoKorak1->setShortcut(QKeySequence(Qt::Key_F7));
  connect(KorakPoKorak1, &QAction::triggered, this, &TAForm::KorakPoKorak1Click);
  // Our own addition: the model's blocks as a flowchart, live beside a stepped run.
  BlokDijagramModela1 = Simulacija1->addAction(QStringLiteral("&Blok dijagram modela"));
  BlokDijagramModela1->setObjectName(QStringLiteral("BlokDijagramModela1"));
  BlokDijagramModela1->setShortcut(QKeySequence(Qt::Key_F6));
  connect(BlokDijagramModela1, &QAction::triggered, this, &TAForm::BlokDijagramModelaClick);
  // Our own addition: a stepped run that goes on by itself beside its diagram.
  AnimacijaModela1 = Simulacija1->addAction(QStringLiteral("&Animacija modela"));
  AnimacijaModela1->setObjectName(QStringLiteral("AnimacijaModela1"));
  AnimacijaModela1->setShortcut(QKeySequence(Qt::Key_F5));
  connect(AnimacijaModela1, &QAction::triggered, this, &TAForm::AnimacijaModelaClick);
  // Our own addition: the entity tables, live during a run.
  StanjeModela1 = Simulacija1->addAction(QStringLiteral("&Stanje modela"));
  StanjeModela1->setObjectName(QStringLiteral("StanjeModela1"));
  connect(StanjeModela1, &QAction::triggered, this, &TAForm::StanjeModelaClick);
  // Our own addition: the model's attributes drawn over the clock.
  GrafikTokomVremena1 = Simulacija1->addAction(QStringLiteral("&Grafik tokom vremena"));
  GrafikTokomVremena1->setObjectName(QStringLiteral("GrafikTokomVremena1"));
  GrafikTokomVremena1->setShortcut(QKeySequence(Qt::Key_F4));
  connect(GrafikTokomVremena1, &QAction::triggered, this, &TAForm::GrafikTokomVremenaClick);
  // Our own addition: the model run many times, each with its own random streams.
  Ponavljanja1 = Simulacija1->addAction(QStringLiteral("&Ponavljanja..."));
  connect(Ponavljanja1, &QAction::triggered, this, &TAForm::PonavljanjaClick);
  // Our own addition: several models on the same random numbers, their differences paired.
  Poredjenje1 = Simulacija1->addAction(QStringLiteral("P&oredjenje..."));
  Poredjenje1->setObjectName(QStringLiteral("Poredjenje1"));
  connect(Poredjenje1, &QAction::triggered, this, &TAForm::PoredjenjeClick);
  // Our own addition: one factor of the model over several values, a batch for each.
  PromenaFaktora1 = Simulacija1->addAction(QStringLiteral("Promena &faktora..."));
  PromenaFaktora1->setObjectName(QStringLiteral("PromenaFaktora1"));
  connect(PromenaFaktora1, &QAction::triggered, this, &TAForm::PromenaFaktoraClick);
  Simulacija1->addSeparator();
  Stampajrezlutate1 = Simulacija1->addAction(QStringLiteral("Stampaj rezultate"));
  IskopirajrezultatenaClipboard1 =
      Simulacija1->addAction(QStringLiteral("Kopiraj rezultate na \"clipboard\""));
  SacuvajRezultatePdf1 = Simulacija1->addAction(QStringLiteral("Sacuvaj rezultate kao PDF..."));
  connect(SacuvajRezultatePdf1, &QAction::triggered, this, &TAForm::SacuvajRezultatePdfClick);
  connect(Simuliraj1, &QAction::triggered, this, &TAForm::Simuliraj1Click);
  connect(Stampajrezlutate1, &QAction::triggered, this, &TAForm::Stampajrezlutate1Click);
  connect(IskopirajrezultatenaClipboard1, &QAction::triggered, this,
          &TAForm::IskopirajrezultatenaClipboard1Click);

  NapraviMeniUredi();

  auto* central = new QWidget(this);
  setCentralWidget(central);
  // The hidden host page lies under the page control and is never seen.
  pcSenka = new QTabWidget(central);
  pcSenka->setObjectName(QStringLiteral("pcSenka"));
  TabSenka = new QWidget();
  TabSenka->setObjectName(QStringLiteral("TabSenka"));
  pcSenka->addTab(TabSenka, QString());
  pcSenka->hide();

  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl = new QTabWidget(central);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(PageControl);

  const QFont courier12 = Font(QStringLiteral("Courier New"), 12, QFont::Monospace);
  auto addPage = [this](QWidget* content, const QString& name, const QString& caption) {
    auto* page = new QWidget();
    page->setObjectName(name);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(content);
    PageControl->addTab(page, caption);
    return page;
  };

  kod = new CodeEditor();
  kod->setObjectName(QStringLiteral("kod"));
  kod->setFont(courier12);
  kod->setLineWrapMode(QPlainTextEdit::NoWrap);
  kod->setTabChangesFocus(false);
  kod->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  kod->installEventFilter(this);
  new GpsHighlighter(kod->document());
  auto* izvor = new QWidget();
  auto* izvorLayout = new QVBoxLayout(izvor);
  izvorLayout->setContentsMargins(0, 0, 0, 0);
  izvorLayout->setSpacing(0);
  izvorLayout->addWidget(kod, 1);
  Pronadji = new FindReplaceBar(kod, izvor);
  izvorLayout->addWidget(Pronadji);
  connect(Pronadji, &FindReplaceBar::Replaced, this, &TAForm::kodKeyUp);
  TabKod = addPage(izvor, QStringLiteral("TabKod"), QStringLiteral("Izvorni kod"));

  greske = new PlainPaste<QPlainTextEdit>();
  greske->setObjectName(QStringLiteral("greske"));
  greske->setFont(courier12);
  greske->setReadOnly(true);
  greske->setLineWrapMode(QPlainTextEdit::NoWrap);
  greske->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  greske->viewport()->installEventFilter(this);
  TabGreske = addPage(greske, QStringLiteral("TabGreske"), QStringLiteral("Listing"));

  Rezultati = new PlainPaste<QTextEdit>();
  Rezultati->setObjectName(QStringLiteral("Rezultati"));
  Rezultati->setFont(Font(QStringLiteral("Courier New"), 13, QFont::Monospace));
  Rezultati->setReadOnly(true);
  Rezultati->setAcceptRichText(true);
  Rezultati->setLineWrapMode(QTextEdit::NoWrap);
  Rezultati->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Rezultati->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Rezultati->viewport()->installEventFilter(this);
  TabRezultati = addPage(Rezultati, QStringLiteral("TabRezultati"), QStringLiteral("Rezultati"));

  // The lines a model writes itself: a page after the report, there only when a run wrote some.
  IzlazModela = new PlainPaste<QPlainTextEdit>();
  IzlazModela->setObjectName(QStringLiteral("IzlazModela"));
  IzlazModela->setFont(Font(QStringLiteral("Courier New"), 13, QFont::Monospace));
  IzlazModela->setReadOnly(true);
  IzlazModela->setLineWrapMode(QPlainTextEdit::NoWrap);
  IzlazModela->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TabIzlazModela =
      addPage(IzlazModela, QStringLiteral("TabIzlazModela"), QStringLiteral("Izlaz modela"));
  PageControl->removeTab(PageControl->indexOf(TabIzlazModela));  // kept, not shown

  Grafikoni = new TablesChartsPage();
  Grafikoni->setObjectName(QStringLiteral("Grafikoni"));
  TabGraph = addPage(Grafikoni, QStringLiteral("TabGraph"), QStringLiteral("Tabele i grafikoni"));

  Pomoc = new PlainPaste<QPlainTextEdit>();
  Pomoc->setObjectName(QStringLiteral("Pomoc"));
  Pomoc->setFont(Font(QStringLiteral("Arial"), 15, QFont::SansSerif));
  Pomoc->setReadOnly(true);
  Pomoc->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Pomoc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Pomoc->setPlainText(HelpText());
  TabPomoc = addPage(Pomoc, QStringLiteral("TabPomoc"), QStringLiteral("Uputstvo"));

  connect(PageControl, &QTabWidget::currentChanged, this, &TAForm::PageControlChange);

  Zum = new ViewZoom(this);
  for (QAbstractScrollArea* view :
       {static_cast<QAbstractScrollArea*>(kod), static_cast<QAbstractScrollArea*>(greske),
        static_cast<QAbstractScrollArea*>(Rezultati), static_cast<QAbstractScrollArea*>(Pomoc),
        static_cast<QAbstractScrollArea*>(IzlazModela)})
    Zum->Add(view);
  connect(Uvecaj1, &QAction::triggered, Zum, &ViewZoom::ZoomIn);
  connect(Umanji1, &QAction::triggered, Zum, &ViewZoom::ZoomOut);
  connect(NormalnaVelicina1, &QAction::triggered, Zum, &ViewZoom::ZoomReset);

  AM = new TAutoMenu(this);
  AM->setObjectName(QStringLiteral("AM"));
  AM->SetUkljuci_precicu(true);
  AM->SetMeni(Program1);
  AM->SetFajlPrecice(QStringLiteral("ORVELA.ini"));
  AM->Filter = QStringLiteral("GPSS models(*.gps)|*.GPS");
  AM->Naziv_sa_ekstenzijom = false;
  AM->Auto_promena_fonta = true;
  AM->Max_velicina_fonta = 25;
  AM->OnUcitaj = [this](const QString& n) { return AMUcitaj(n); };
  AM->OnSnimi = [this](const QString& n) { return AMSnimi(n); };
  AM->OnNovi = [this](QObject* s) { AMNovi(s); };
  AM->OnKraj = [this](QObject* s, bool& c) { AMKraj(s, c); };
  AM->OnOProgramu = [this](bool& d) { AMOProgramu(d); };
  // Every file dialog starts beside the model being worked on.
  SetCurrentModel(this, [this] { return AM->Tekuci_naziv; });
  // The views keep their own faces and take the chosen size.
  AM->OnFontChange = [this](QFont& f) { Zum->SetSize(f); };

  oporavak_ = new RecoveryCopy(QString(), this);
  connect(kod, &QPlainTextEdit::textChanged, this,
          [this] { oporavak_->Changed(AM->Tekuci_naziv, [this] { return kod->toPlainText(); }); });
  connect(oporavak_, &RecoveryCopy::WriteFailed, this, [this](const QString& reason) {
    CurrentDialogs().Error(
        this, QStringLiteral("Kopija izmena za oporavak ne moze da se zapise: ") + reason);
  });
}

void TAForm::FormCreate() {
  pcSenka->setGeometry(centralWidget()->rect());
  PrviPut = true;
  PageControl->setCurrentWidget(TabKod);
  AM->Izgradi();
  // Our own item, between the file commands and Font; kept for each model file.
  ProsireniGPSS1 = new QAction(QStringLiteral("&Prosireni GPSS"), this);
  ProsireniGPSS1->setObjectName(QStringLiteral("ProsireniGPSS1"));
  ProsireniGPSS1->setCheckable(true);
  Program1->insertAction(AM->Stavka(6), ProsireniGPSS1);
  Program1->insertSeparator(ProsireniGPSS1);
  connect(ProsireniGPSS1, &QAction::triggered, this, &TAForm::ProsireniGPSS1Click);
  FolderPrograma = folderi_.Program;
  PostaviUvlacenje();
  Grafikoni->ObrisiGrafikon();
  Rezultati->clear();
  PostaviUvlacenje();
  KodIzmenjen = false;
  ProcitajConfig();
  izborPonavljanja_ = IzborPonavljanjaIzPostavki(folderi_.SettingsFile());
}

QString TAForm::ConfigPath() const {
  return folderi_.ConfigFile();
}

void TAForm::ProcitajConfig() {
  const QString path = ConfigPath();
  if (!QFileInfo::exists(path)) return;
  QByteArray podaci;
  if (!ProcitajFajl(path, podaci)) return;
  QFont font = this->font();
  if (FontIzConfig(podaci, font)) setFont(font);
}

void TAForm::AMKraj(QObject*, bool&) {
  ZapisiFajl(ConfigPath(), ConfigIzFonta(font()));
}

void TAForm::Greska(const QString& putanja, const QString& poruka) {
  CurrentDialogs().Error(this, QDir::toNativeSeparators(putanja) + QStringLiteral(": ") + poruka);
}

bool TAForm::ZapisiFajl(const QString& putanja, const QByteArray& podaci) {
  // Written beside the old file and renamed over it, so a failed save never leaves a
  // truncated file behind.
  QSaveFile f(putanja);
  if (!f.open(QIODevice::WriteOnly) || f.write(podaci) != podaci.size() || !f.commit()) {
    CurrentDialogs().Error(this, PorukaOGresci(putanja, Radnja::Pisanje, OpisGreske(f)));
    return false;
  }
  return true;
}

bool TAForm::ProcitajFajl(const QString& putanja, QByteArray& podaci) {
  QFile f(putanja);
  if (f.open(QIODevice::ReadOnly)) {
    podaci = f.readAll();
    if (f.error() == QFileDevice::NoError) return true;
  }
  CurrentDialogs().Error(this, PorukaOGresci(f, Radnja::Citanje));
  return false;
}

QStringList TAForm::LinijeKoda() const {
  return SplitLines(kod->toPlainText());
}

void TAForm::PostaviUvlacenje() {
  // Every paragraph of the report starts 30 points in.
  QTextCursor c(Rezultati->document());
  c.select(QTextCursor::Document);
  QTextBlockFormat bf;
  bf.setTextIndent(30 * PixelsPerPoint());
  c.mergeBlockFormat(bf);
}

void TAForm::PostaviRezultate(const QStringList& linije) {
  QStringList l = linije;
  if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();  // the list's final WriteLn
  Rezultati->setPlainText(l.join(QLatin1Char('\n')));
  PostaviUvlacenje();
}

int TAForm::BrojRedovaRezultata() const {
  if (Rezultati->document()->isEmpty()) return 0;
  return Rezultati->document()->blockCount();
}

void TAForm::UnistiStraniceRezultata() {
  Grafikoni->SetGridPages(nullptr);
  Grafikoni->SetReplications({}, 0);
  DestroyResultGridPages(TabSenka);
  straniceRezultata_ = nullptr;
}

void TAForm::OsveziSpisakTabela() {
  Grafikoni->SetGridPages(straniceRezultata_);
  Grafikoni->OsveziSpisakTabela();
}

void TAForm::PostaviNaslov(const QString& naziv) {
  naslovNaziv_ = naziv;
  OsveziNaslov();
}

void TAForm::OsveziNaslov() {
  QString naslov = QStringLiteral("Orvela");
  if (!naslovNaziv_.isEmpty())
    naslov += QStringLiteral(" : ") +
              QDir::fromNativeSeparators(naslovNaziv_).section(QLatin1Char('/'), -1);
  // Unsaved changes show as "*" after the model's name, as document windows mark them.
  if (AM && AM->Modifikovan) naslov += QLatin1Char('*');
  setWindowTitle(naslov);
}

/// Marks a run as under way for as long as it lives: no second run starts inside it.
class TAForm::RunGuard {
 public:
  explicit RunGuard(TAForm* w) : w_(w) {
    w_->simulacijaUToku_ = true;
    w_->Simuliraj1->setEnabled(false);
    w_->Ponavljanja1->setEnabled(false);
    w_->Poredjenje1->setEnabled(false);
    w_->PromenaFaktora1->setEnabled(false);
  }
  ~RunGuard() {
    w_->simulacijaUToku_ = false;
    w_->Simuliraj1->setEnabled(true);
    w_->Ponavljanja1->setEnabled(true);
    w_->Poredjenje1->setEnabled(true);
    w_->PromenaFaktora1->setEnabled(true);
  }

 private:
  TAForm* w_;
};

bool TAForm::PrevediModel(TMSLst& listing, int& rezultat, QString& scratch) {
  Rezultati->clear();
  PrikaziIzlazModela({});
  greske->clear();
  // An installed program's data folder is no place to work in: the run reads the message
  // files by their full path and leaves the current directory as it is.
  if (!folderi_.Installed && !QDir::setCurrent(FolderPrograma)) {
    Greska(FolderPrograma, QStringLiteral("folder programa nije dostupan"));
    return false;
  }
  // The program folder when it may be written, otherwise a private temporary folder.
  QString error;
  const QString scratchFolder = radniFolder_.Path(error);
  if (scratchFolder.isEmpty()) {
    CurrentDialogs().Error(this, PorukaOGresci(QDir::tempPath(), Radnja::Pisanje,
                                               OpisGreske(QDir::tempPath(), error)));
    return false;
  }
  scratch = scratchFolder + QStringLiteral(".gps");
  const QByteArray izvor = JoinCrLf(LinijeKoda());
  if (!ZapisiFajl(scratch, izvor)) return false;
  PageControl->setCurrentWidget(TabGreske);
  // The scratch file's text, as the assembler would read it from there.
  const DecodedText tekst =
      ModelFileText(std::string_view(izvor.constData(), static_cast<size_t>(izvor.size())));
  rezultat = PrevediIzvor(tekst.Text, listing);
  return true;
}

int TAForm::PrevediIzvor(std::string_view izvor, TMSLst& listing) {
  const MessageFile poruke = MessageFile::Read(LocalPath(FolderPrograma), kAssemblerMessageFile);
  AssemblerOptions opcije;
  opcije.Language = ProsireniGPSS1->isChecked() ? Dialect::kExtended : Dialect::kClassic;
  AssemblyNotes beleske;
  int rezultat = Prevodilac(izvor, poruke, *prevedeniModel_, listing, opcije, beleske);
  if (rezultat == 1 && opcije.Language == Dialect::kClassic && PonudiProsireni(izvor, poruke)) {
    opcije.Language = Dialect::kExtended;
    rezultat = Prevodilac(izvor, poruke, *prevedeniModel_, listing, opcije, beleske);
  }
  if (beleske.MissingStart) {
    // An extended model may leave its START out: its user says how long it runs.
    int broj = brojZavrsenih_;
    if (!CurrentDialogs().ChooseStartCount(this, broj)) return 1;  // the listing, no run
    brojZavrsenih_ = broj;
    opcije.StartCount = broj;
    rezultat = Prevodilac(izvor, poruke, *prevedeniModel_, listing, opcije, beleske);
  }
  if (rezultat == 1) CurrentDialogs().Information(this, QStringLiteral("U modelu ima gresaka!!!"));
  return rezultat;
}

bool TAForm::PonudiProsireni(std::string_view izvor, const MessageFile& poruke) {
  if (neNudiProsireni_) return false;
  // Tried on the side: the classic listing stays for the answer "Ne".
  auto probni = std::make_unique<ModelImage>();
  TMSLst probniListing;
  AssemblerOptions opcije;
  opcije.Language = Dialect::kExtended;
  AssemblyNotes beleske;
  int rezultat = Prevodilac(izvor, poruke, *probni, probniListing, opcije, beleske);
  if (rezultat == 1 && beleske.MissingStart) {
    // Clean but for its START, whose count is asked once the model runs extended.
    opcije.StartCount = 1;
    rezultat = Prevodilac(izvor, poruke, *probni, probniListing, opcije, beleske);
  }
  if (rezultat != 0) return false;
  if (CurrentDialogs().Question(this,
                                QStringLiteral("Model nije ispravan u klasicnom GPSS-u, ali jeste "
                                               "u prosirenom. Da li zelite da ga ubuduce "
                                               "pokrecete kao prosireni GPSS?"),
                                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    neNudiProsireni_ = true;  // asked once per model, not at every run
    return false;
  }
  ProsireniGPSS1->setChecked(true);
  ZapamtiDijalekt(AM->Tekuci_naziv);
  return true;
}

void TAForm::ProsireniGPSS1Click(bool) {
  // The choice is kept beside the model, not in its text: the model is not modified. Its
  // listing and report came from the other dialect, so Save does not pair them with it.
  KodIzmenjen = true;
  ZapamtiDijalekt(AM->Tekuci_naziv);
}

void TAForm::PostaviDijalekt(const QString& naziv) {
  ProsireniGPSS1->setChecked(ProsireniIzPostavki(folderi_.SettingsFile(), naziv));
  neNudiProsireni_ = false;
}

void TAForm::ZapamtiDijalekt(const QString& naziv) {
  // A model without a name keeps its choice in the item until it is saved.
  QString greska;
  if (!ZapisiProsireni(folderi_.SettingsFile(), naziv, ProsireniGPSS1->isChecked(), greska))
    CurrentDialogs().Error(this, greska);
}

void TAForm::ZavrsiPrevod(const TMSLst& listing) {
  QStringList linije = ToQStringList(listing.Lines);
  if (!linije.isEmpty() && linije.last().isEmpty()) linije.removeLast();
  greske->setPlainText(linije.join(QLatin1Char('\n')));
  OsveziSpisakTabela();
  KodIzmenjen = false;
  Grafikoni->ShowFirstTable();
}

void TAForm::Simuliraj1Click() {
  if (simulacijaUToku_) return;  // a run never starts inside another
  RunGuard guard(this);

  TMSLst listing;
  int rezultat = 0;
  QString scratch;
  if (!PrevediModel(listing, rezultat, scratch)) return;
  if (rezultat != 1) {
    UnistiStraniceRezultata();
    SimulationOutput output;
    QStringList izlazModela;
    {
      GuiHost host(this);
      host.ProgressDelayMs = KasnjenjeNapretkaMs;
      host.StartCounts = StartTerminationCounts(*prevedeniModel_);
      host.ModelFolder = FolderModela();
      host.StanjeModela = prozorStanja_;
      RunSimulation(*prevedeniModel_,
                    MessageFile::Read(LocalPath(FolderPrograma), kProcessorMessageFile), host,
                    output);
      izlazModela = host.UserLines();
    }
    PrikaziIshod(output);
    PrikaziIzlazModela(izlazModela);
    QFile::remove(scratch);
    PageControl->setCurrentWidget(TabRezultati);
  }
  ZavrsiPrevod(listing);
  // The progress and message windows are gone; the keyboard belongs here again.
  activateWindow();
}

void TAForm::PrikaziIshod(const SimulationOutput& output) {
  // The hidden host page is never laid out; its page control carries the window's width.
  straniceRezultata_ = CreateResultGridPages(TabSenka, output.ResultTables, pcSenka->width());
  QStringList linije = ToQStringList(output.Report.Lines);
  // After the report, the error stop that ended the run and where it happened.
  if (const QStringList greska = RunErrorLines(output); !greska.isEmpty()) {
    if (!linije.isEmpty() && linije.last().isEmpty()) linije.removeLast();
    if (!linije.isEmpty()) linije << QString();
    linije << greska;
  }
  PostaviRezultate(linije);
}

std::string TAForm::FolderModela() const {
  // A model without a name writes its files in the current folder.
  return AM->Tekuci_naziv.isEmpty() ? std::string()
                                    : LocalPath(QFileInfo(AM->Tekuci_naziv).absolutePath());
}

void TAForm::PrikaziIzlazModela(const QStringList& linije) {
  const int strana = PageControl->indexOf(TabIzlazModela);
  if (linije.isEmpty()) {
    IzlazModela->clear();
    if (strana >= 0) PageControl->removeTab(strana);
    return;
  }
  IzlazModela->setPlainText(linije.join(QLatin1Char('\n')));
  if (strana < 0)
    PageControl->insertTab(PageControl->indexOf(TabRezultati) + 1, TabIzlazModela,
                           QStringLiteral("Izlaz modela"));
}

StepWindow* TAForm::ProzorKoraka() const {
  return prozorKoraka_.data();
}

void TAForm::KorakPoKorak1Click() {
  if (simulacijaUToku_) return;
  if (prozorKoraka_ && !prozorKoraka_->Zavrseno()) {
    // A run half stepped through is the user's work: it goes only when they say so.
    if (CurrentDialogs().Question(this,
                                  QStringLiteral("Simulacija korak po korak je u toku. Da li "
                                                 "zelite da je napustite i pocnete iz pocetka?"),
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
      prozorKoraka_->show();
      prozorKoraka_->raise();
      prozorKoraka_->activateWindow();
      return;
    }
    prozorKoraka_->close();
  }
  TMSLst listing;
  int rezultat = 0;
  QString scratch;
  if (!PrevediModel(listing, rezultat, scratch)) return;
  if (rezultat == 1) {
    ZavrsiPrevod(listing);
    return;
  }
  QFile::remove(scratch);
  UnistiStraniceRezultata();
  ZavrsiPrevod(listing);
  if (prozorKoraka_) prozorKoraka_->close();
  prozorKoraka_ = new StepWindow(
      *prevedeniModel_, MessageFile::Read(LocalPath(FolderPrograma), kProcessorMessageFile),
      ToQStringList(listing.Lines), this, FolderModela());
  prozorKoraka_->Domacin().StanjeModela = prozorStanja_;
  prozorKoraka_->OnFinished = [this](const SimulationOutput& output) {
    UnistiStraniceRezultata();
    PrikaziIshod(output);
    PrikaziIzlazModela(prozorKoraka_->Domacin().UserLines());
    PageControl->setCurrentWidget(TabRezultati);
    OsveziSpisakTabela();
    Grafikoni->ShowFirstTable();
  };
  prozorKoraka_->show();
  prozorKoraka_->raise();
  prozorKoraka_->activateWindow();
}

BlockDiagramWindow* TAForm::ProzorDijagrama() const {
  return prozorDijagrama_.data();
}

ModelStateWindow* TAForm::ProzorStanja() const {
  return prozorStanja_.data();
}

void TAForm::StanjeModelaClick() {
  if (!prozorStanja_) prozorStanja_ = new ModelStateWindow(this);
  // A stepped run feeds it too, from its next long stretch or its end.
  if (prozorKoraka_) prozorKoraka_->Domacin().StanjeModela = prozorStanja_;
  prozorStanja_->show();
  prozorStanja_->raise();
  prozorStanja_->activateWindow();
}

bool TAForm::PrevediNaStrani(ModelImage& slika, TMSLst& listing, bool trebaDuzina,
                             const QString& zaSta) {
  // Assembled on the side: the listing and results of the last run stay as they are.
  const QByteArray izvor = JoinCrLf(LinijeKoda());
  const DecodedText tekst =
      ModelFileText(std::string_view(izvor.constData(), static_cast<size_t>(izvor.size())));
  const MessageFile poruke = MessageFile::Read(LocalPath(FolderPrograma), kAssemblerMessageFile);
  AssemblerOptions opcije;
  opcije.Language = ProsireniGPSS1->isChecked() ? Dialect::kExtended : Dialect::kClassic;
  if (!trebaDuzina) opcije.StartCount = 1;
  AssemblyNotes beleske;
  int rezultat = Prevodilac(tekst.Text, poruke, slika, listing, opcije, beleske);
  if (trebaDuzina && beleske.MissingStart) {
    int broj = brojZavrsenih_;
    if (!CurrentDialogs().ChooseStartCount(this, broj)) return false;
    brojZavrsenih_ = broj;
    opcije.StartCount = broj;
    rezultat = Prevodilac(tekst.Text, poruke, slika, listing, opcije, beleske);
  }
  if (rezultat != 0) {
    CurrentDialogs().Information(
        this,
        QStringLiteral("U modelu ima gresaka: %1 se crta samo za ispravan model.").arg(zaSta));
    return false;
  }
  return true;
}

void TAForm::BlokDijagramModelaClick() {
  if (simulacijaUToku_) return;
  if (prozorKoraka_ && !prozorKoraka_->Zavrseno()) {
    prozorKoraka_->OtvoriDijagram();
    return;
  }
  ModelImage slika;
  TMSLst listing;
  // The run's length does not change the diagram.
  if (!PrevediNaStrani(slika, listing, false, QStringLiteral("blok dijagram"))) return;
  if (prozorDijagrama_) prozorDijagrama_->close();
  prozorDijagrama_ = new BlockDiagramWindow(slika, ToQStringList(listing.Lines), this);
  prozorDijagrama_->show();
  prozorDijagrama_->raise();
  prozorDijagrama_->activateWindow();
}

void TAForm::AnimacijaModelaClick() {
  if (simulacijaUToku_) return;
  KorakPoKorak1Click();
  if (!prozorKoraka_ || prozorKoraka_->Zavrseno()) return;
  BlockDiagramWindow* dijagram = prozorKoraka_->OtvoriDijagram();
  // The queues' contents draw themselves as the customers move.
  PlotWindow* grafik = prozorKoraka_->OtvoriGrafik();
  // Side by side, none hiding another: the diagram down the left, the stepping window and the
  // plot on the right.
  const QRect mesto = screen()->availableGeometry();
  const QRect g = geometry();
  const QRect f = frameGeometry();
  QMargins okvir(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                 f.bottom() - g.bottom());
  if (okvir.isNull()) okvir = QMargins(4, 28, 4, 4);
  const int levo = mesto.width() * 2 / 5;
  const int gore = mesto.height() * 11 / 20;
  const auto smesti = [&okvir](QWidget* w, const QRect& spolja) {
    if (w == nullptr) return;
    w->resize(spolja.marginsRemoved(okvir).size().expandedTo(w->minimumSizeHint()));
    w->move(spolja.topLeft());
  };
  smesti(dijagram, QRect(mesto.left(), mesto.top(), levo, mesto.height()));
  smesti(prozorKoraka_, QRect(mesto.left() + levo, mesto.top(), mesto.width() - levo, gore));
  smesti(grafik, QRect(mesto.left() + levo, mesto.top() + gore, mesto.width() - levo,
                       mesto.height() - gore));
  prozorKoraka_->raise();
  prozorKoraka_->activateWindow();
  prozorKoraka_->PokreniAnimaciju();
}

PlotWindow* TAForm::ProzorGrafika() const {
  return prozorGrafika_.data();
}

void TAForm::GrafikTokomVremenaClick() {
  if (simulacijaUToku_) return;
  if (prozorKoraka_ && !prozorKoraka_->Zavrseno()) {
    prozorKoraka_->OtvoriGrafik();
    return;
  }
  auto slika = std::make_unique<ModelImage>();
  TMSLst listing;
  // The plot runs the model: its user says how long a model without START runs.
  if (!PrevediNaStrani(*slika, listing, true, QStringLiteral("grafik"))) return;
  if (prozorGrafika_) prozorGrafika_->close();
  prozorGrafika_ = new PlotWindow(
      *slika, MessageFile::Read(LocalPath(FolderPrograma), kProcessorMessageFile), this);
  prozorGrafika_->show();
  prozorGrafika_->raise();
  prozorGrafika_->activateWindow();
}

void TAForm::PonavljanjaClick() {
  if (simulacijaUToku_) return;
  ReplicationChoice izbor = izborPonavljanja_;
  if (!CurrentDialogs().ChooseReplications(this, izbor)) return;
  if (!(izbor == izborPonavljanja_)) {
    // Kept at once, so the next start offers it too.
    QString greska;
    if (!ZapisiIzborPonavljanja(folderi_.SettingsFile(), izbor, greska))
      CurrentDialogs().Error(this, greska);
  }
  izborPonavljanja_ = izbor;
  RunGuard guard(this);

  TMSLst listing;
  int rezultat = 0;
  QString scratch;
  if (!PrevediModel(listing, rezultat, scratch)) return;
  if (rezultat != 1) {
    UnistiStraniceRezultata();
    BatchSettings settings;
    settings.Replications = izbor.Replications;
    settings.Seed = izbor.Seed;
    settings.Confidence = izbor.Confidence;
    BatchResult batch;
    {
      BatchRunner runner(this);
      runner.ProgressDelayMs = KasnjenjeNapretkaMs;
      batch =
          runner.Run(*prevedeniModel_,
                     MessageFile::Read(LocalPath(FolderPrograma), kProcessorMessageFile), settings);
    }
    PrikaziPonavljanja(batch, izbor);
    QFile::remove(scratch);
    PageControl->setCurrentWidget(TabGraph);
    Grafikoni->PageControl1->setCurrentWidget(Grafikoni->TabSheet1);
  }
  ZavrsiPrevod(listing);
  activateWindow();
}

namespace {

/// The name a model file is remembered by (its dialect, the recent list): without ".gps".
QString NazivModela(const QString& fajl) {
  return fajl.endsWith(QStringLiteral(".gps"), Qt::CaseInsensitive) ? fajl.chopped(4) : fajl;
}

}  // namespace

ComparisonWindow* TAForm::ProzorPoredjenja() const {
  return prozorPoredjenja_.data();
}

void TAForm::PoredjenjeClick() {
  if (simulacijaUToku_) return;
  ComparisonChoice izbor = izborPoredjenja_;
  if (!poredjenjeIzabrano_) {
    izbor.Replications = izborPonavljanja_.Replications;
    izbor.Confidence = izborPonavljanja_.Confidence;
    izbor.Seed = izborPonavljanja_.Seed;
  }
  // The model being worked on is the first one offered: the others are compared with it.
  const QString tekuci =
      AM->Tekuci_naziv.isEmpty()
          ? QString()
          : QFileInfo(AM->Tekuci_naziv + QStringLiteral(".gps")).absoluteFilePath();
  if (!tekuci.isEmpty() && !izbor.Files.contains(tekuci)) izbor.Files.prepend(tekuci);
  const QString ini = folderi_.SettingsFile();
  if (!CurrentDialogs().ChooseComparison(this, izbor, [ini](const QString& fajl) {
        return ProsireniIzPostavki(ini, NazivModela(fajl));
      }))
    return;
  izborPoredjenja_ = izbor;
  poredjenjeIzabrano_ = true;
  if (izbor.Files.size() < 2) return;  // the dialog lets no fewer through
  RunGuard guard(this);

  // Every model is assembled before anything runs, each in its own remembered dialect.
  const MessageFile porukePrevodioca =
      MessageFile::Read(LocalPath(FolderPrograma), kAssemblerMessageFile);
  std::vector<std::unique_ptr<ModelImage>> slike;
  std::vector<Design> modeli;
  QStringList imena;
  QStringList neispravni;
  for (const QString& fajl : izbor.Files) {
    QByteArray podaci;
    // The current model as the editor holds it, saved or not; the others as saved.
    if (fajl == tekuci)
      podaci = JoinCrLf(LinijeKoda());
    else if (!ProcitajFajl(fajl, podaci))
      return;
    const DecodedText tekst =
        ModelFileText(std::string_view(podaci.constData(), static_cast<size_t>(podaci.size())));
    AssemblerOptions opcije;
    opcije.Language = fajl == tekuci
                          ? (ProsireniGPSS1->isChecked() ? Dialect::kExtended : Dialect::kClassic)
                      : ProsireniIzPostavki(ini, NazivModela(fajl)) ? Dialect::kExtended
                                                                    : Dialect::kClassic;
    AssemblyNotes beleske;
    TMSLst listing;
    auto slika = std::make_unique<ModelImage>();
    int rezultat = Prevodilac(tekst.Text, porukePrevodioca, *slika, listing, opcije, beleske);
    if (beleske.MissingStart) {
      // As for a run: its user says how long a model without START runs.
      int broj = brojZavrsenih_;
      if (!CurrentDialogs().ChooseStartCount(this, broj)) return;
      brojZavrsenih_ = broj;
      opcije.StartCount = broj;
      rezultat = Prevodilac(tekst.Text, porukePrevodioca, *slika, listing, opcije, beleske);
    }
    const QString ime = QFileInfo(fajl).fileName();
    if (rezultat == 1) {
      neispravni << ime;
      continue;
    }
    // Two files of one name in different folders are told apart by their folder.
    imena << (imena.contains(ime) ? QDir::toNativeSeparators(fajl) : ime);
    slike.push_back(std::move(slika));
  }
  if (!neispravni.isEmpty()) {
    CurrentDialogs().Information(
        this, QStringLiteral("U modelu ima gresaka, pa poredjenje nije pokrenuto:\n") +
                  neispravni.join(QLatin1Char('\n')));
    return;
  }
  for (size_t i = 0; i < slike.size(); ++i)
    modeli.push_back(Design{imena[static_cast<qsizetype>(i)].toStdString(), slike[i].get()});

  BatchSettings settings;
  settings.Replications = izbor.Replications;
  settings.Seed = izbor.Seed;
  settings.Confidence = izbor.Confidence;
  settings.KeepReports = false;
  ComparisonResult rezultat;
  {
    BatchRunner runner(this);
    runner.ProgressDelayMs = KasnjenjeNapretkaMs;
    rezultat =
        runner.Compare(modeli, MessageFile::Read(LocalPath(FolderPrograma), kProcessorMessageFile),
                       settings, izbor.Joint, Poredi);
  }
  if (!prozorPoredjenja_) prozorPoredjenja_ = new ComparisonWindow(this);
  prozorPoredjenja_->Show(rezultat);
  prozorPoredjenja_->show();
  prozorPoredjenja_->raise();
  prozorPoredjenja_->activateWindow();
  if (rezultat.Paired == 0)
    CurrentDialogs().Information(
        this, QStringLiteral("Nijedno ponavljanje nije zavrseno bez greske u svim modelima."));
}

SweepWindow* TAForm::ProzorPromene() const {
  return prozorPromene_.data();
}

void TAForm::PromenaFaktoraClick() {
  if (simulacijaUToku_) return;
  SweepChoice izbor = izborPromene_;
  if (!promenaIzabrana_) {
    izbor.Replications = izborPonavljanja_.Replications;
    izbor.Confidence = izborPonavljanja_.Confidence;
    izbor.Seed = izborPonavljanja_.Seed;
  }
  if (!CurrentDialogs().ChooseSweep(this, izbor)) return;
  izborPromene_ = izbor;
  promenaIzabrana_ = true;
  std::vector<double> vrednosti;
  const QString neispravno = SweepChoiceError(izbor, vrednosti);
  if (!neispravno.isEmpty()) {
    CurrentDialogs().Information(this, neispravno);
    return;
  }
  RunGuard guard(this);

  // The model as the editor holds it, saved or not, in the editor's dialect.
  const MessageFile porukePrevodioca =
      MessageFile::Read(LocalPath(FolderPrograma), kAssemblerMessageFile);
  const QByteArray podaci = JoinCrLf(LinijeKoda());
  const DecodedText tekst =
      ModelFileText(std::string_view(podaci.constData(), static_cast<size_t>(podaci.size())));
  AssemblerOptions opcije;
  opcije.Language = ProsireniGPSS1->isChecked() ? Dialect::kExtended : Dialect::kClassic;
  AssemblyNotes beleske;
  TMSLst listing;
  ModelImage slika;
  int rezultat = Prevodilac(tekst.Text, porukePrevodioca, slika, listing, opcije, beleske);
  if (beleske.MissingStart) {
    int broj = brojZavrsenih_;
    if (!CurrentDialogs().ChooseStartCount(this, broj)) return;
    brojZavrsenih_ = broj;
    opcije.StartCount = broj;
    rezultat = Prevodilac(tekst.Text, porukePrevodioca, slika, listing, opcije, beleske);
  }
  if (rezultat == 1) {
    CurrentDialogs().Information(
        this, QStringLiteral("U modelu ima gresaka, pa promena faktora nije pokrenuta."));
    return;
  }
  SweepModel model;
  model.Image = &slika;
  model.Text = tekst.Text;
  // An EQU's value is in the text, assembled again for each value as the model was.
  model.Assemble = [&](const std::string& izvor, ModelImage& image, std::string& greska) {
    TMSLst l;
    AssemblyNotes b;
    if (Prevodilac(izvor, porukePrevodioca, image, l, opcije, b) != 1) return true;
    greska = "model sa ovom vrednoscu ima gresaka";
    return false;
  };
  const std::string faktor = izbor.Factor.toStdString();
  std::string greska;
  if (!CheckSweep(model, faktor, vrednosti, greska)) {
    CurrentDialogs().Information(
        this, QStringLiteral("Faktor %1 se ne moze menjati ovim vrednostima:\n%2")
                  .arg(izbor.Factor, QString::fromStdString(greska)));
    return;
  }
  BatchSettings settings;
  settings.Replications = izbor.Replications;
  settings.Seed = izbor.Seed;
  settings.Confidence = izbor.Confidence;
  settings.KeepReports = false;
  SweepResult promena;
  bool uspelo = false;
  {
    BatchRunner runner(this);
    runner.ProgressDelayMs = KasnjenjeNapretkaMs;
    uspelo = runner.Sweep(model, faktor, vrednosti,
                          MessageFile::Read(LocalPath(FolderPrograma), kProcessorMessageFile),
                          settings, promena, greska);
  }
  if (!uspelo) {
    CurrentDialogs().Information(this, QString::fromStdString(greska));
    return;
  }
  if (!prozorPromene_) prozorPromene_ = new SweepWindow(this);
  prozorPromene_->Show(promena, izbor.Replications, izbor.Confidence);
  prozorPromene_->show();
  prozorPromene_->raise();
  prozorPromene_->activateWindow();
}

void TAForm::PrikaziPonavljanja(const BatchResult& batch, const ReplicationChoice& izbor) {
  std::vector<std::vector<ResultTable>> runs;
  QStringList greskePonavljanja;
  for (const ReplicationRun& run : batch.Runs) {
    if (run.Output.ErrorNumber == 0) {
      runs.push_back(run.Output.ResultTables);
      continue;
    }
    // The error stop as a plain run shows it: its number, then its line of GPSS.ERR.
    QString text = QStringLiteral("**** Error %1").arg(run.Output.ErrorNumber);
    const QString line = QString::fromStdString(run.ErrorText).simplified();
    if (!line.isEmpty()) text += QStringLiteral(" - ") + line;
    greskePonavljanja << QStringLiteral("Ponavljanje %1: %2").arg(run.Replication).arg(text);
  }
  std::vector<ResultTable> tables;
  tables.push_back(ReplicationsTable(batch.Summary));
  for (ResultTable& t : MeanTables(runs)) tables.push_back(std::move(t));
  straniceRezultata_ = CreateResultGridPages(TabSenka, tables, pcSenka->width());

  const int clean = static_cast<int>(runs.size());
  QStringList linije;
  linije << QStringLiteral(
                "Ponavljanja: %1 od %2 zavrseno, %3 bez greske; seme %4, nivo "
                "poverenja %5")
                .arg(batch.Runs.size())
                .arg(izbor.Replications)
                .arg(clean)
                .arg(izbor.Seed)
                .arg(izbor.Confidence);
  linije << QString();
  linije << TableAsText(tables.front());
  if (!greskePonavljanja.isEmpty()) {
    linije << QString() << QStringLiteral("Izostavljena ponavljanja (zavrsena greskom):");
    linije << greskePonavljanja;
  }
  PostaviRezultate(linije);
  Grafikoni->SetReplications(std::move(runs), izbor.Confidence);

  QStringList poruke;
  if (batch.Cancelled)
    poruke << QStringLiteral(
                  "Ponavljanja su prekinuta: zadrzano je %1 od %2 ponavljanja (redom od prvog; "
                  "izostavljeno %3 zavrsenih posle prvog nezavrsenog).")
                  .arg(batch.Kept)
                  .arg(izbor.Replications)
                  .arg(batch.Dropped);
  if (!greskePonavljanja.isEmpty()) {
    // A long list would not fit on the screen; the Results view holds all of it.
    constexpr int kShown = 10;
    QStringList prve = greskePonavljanja.mid(0, kShown);
    if (greskePonavljanja.size() > kShown)
      prve << QStringLiteral("... i jos %1 (svi su navedeni u rezultatima)")
                  .arg(greskePonavljanja.size() - kShown);
    poruke << QStringLiteral("Ponavljanja zavrsena greskom nisu uzeta u obzir:\n") +
                  prve.join(QLatin1Char('\n'));
  }
  if (clean == 0 && !batch.Runs.empty())
    poruke << QStringLiteral("Nijedno ponavljanje nije zavrseno bez greske.");
  if (!poruke.isEmpty()) CurrentDialogs().Information(this, poruke.join(QStringLiteral("\n\n")));
}

QString TAForm::NaslovStampe() const {
  return QStringLiteral("Rezultati simulacije : (%1)").arg(AM->Tekuci_naziv);
}

void TAForm::Stampajrezlutate1Click() {
  if (BrojRedovaRezultata() < 2) {
    CurrentDialogs().Information(this,
                                 QStringLiteral("Nema rezultata koji bi mogli da se stampaju!"));
    return;
  }
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    CurrentDialogs().Information(
        this, QStringLiteral("Nije instaliran nijedan stampac, pa rezultati ne mogu da se "
                             "stampaju."));
    return;
  }
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setDocName(NaslovStampe());
  printer.setPageMargins(QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter);
  // The view's text laid out for paper: its on-screen pixel font would print microscopic.
  if (!PrintTextPages(printer, SplitLines(Rezultati->toPlainText()), NaslovStampe()) ||
      printer.printerState() == QPrinter::Error)
    CurrentDialogs().Error(this, QStringLiteral("Stampanje rezultata nije uspelo."));
}

void TAForm::SacuvajRezultatePdfClick() {
  if (BrojRedovaRezultata() < 2) {
    CurrentDialogs().Information(this,
                                 QStringLiteral("Nema rezultata koji bi mogli da se sacuvaju!"));
    return;
  }
  QString path = CurrentDialogs().SaveFileName(this, QStringLiteral("Sacuvaj rezultate kao PDF"),
                                               ExportFolder(), QStringLiteral("PDF (*.pdf)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
  RememberExportFolder(path);
  if (!SaveReportPdf(SplitLines(Rezultati->toPlainText()), NaslovStampe(), path))
    Greska(path, QStringLiteral("PDF ne moze da se zapise"));
}

void TAForm::IskopirajrezultatenaClipboard1Click() {
  Rezultati->selectAll();
  auto* mime = new QMimeData();
  const QByteArray rtf = WriteRtf(*Rezultati->document());
  mime->setData(QStringLiteral("text/rtf"), rtf);
  mime->setData(QStringLiteral("application/rtf"), rtf);
  mime->setText(Rezultati->toPlainText());
  QApplication::clipboard()->setMimeData(mime);
  QTextCursor c = Rezultati->textCursor();
  c.movePosition(QTextCursor::Start);
  Rezultati->setTextCursor(c);
}

void TAForm::AMNovi(QObject*) {
  kod->clear();
  kod->document()->setModified(false);
  KodiranjeModela = TextEncoding{};
  Rezultati->clear();
  PrikaziIzlazModela({});
  greske->clear();
  UnistiStraniceRezultata();
  OsveziSpisakTabela();
  PageControl->setCurrentWidget(TabKod);
  AM->Modifikovan = false;
  PostaviNaslov(QString());
  PostaviDijalekt(QString());  // a new model is classic GPSS
  KodIzmenjen = false;
  oporavak_->Discard();
}

bool TAForm::AMUcitaj(const QString& naziv) {
  if (!NazivIspravan(naziv)) {
    CurrentDialogs().Error(this, PorukaNeispravanNaziv());
    return false;
  }
  const QString gps = naziv + QStringLiteral(".gps");
  if (!QFileInfo::exists(gps)) {
    CurrentDialogs().Information(this, QStringLiteral("Izabrana datoteka ne postoji!"));
    return false;
  }
  // Every file is read before the window changes, so a file that cannot be read leaves the
  // window (and the model it holds) as it was.
  QByteArray izvor;
  if (!ProcitajFajl(gps, izvor)) return false;
  const QString lst = naziv + QStringLiteral(".lst");
  const QString rez = naziv + QStringLiteral(".rez");
  QByteArray listing;
  QByteArray izvestaj;
  const bool imaListing = QFileInfo::exists(lst);
  const bool imaIzvestaj = QFileInfo::exists(rez);
  if (imaListing && !ProcitajFajl(lst, listing)) return false;
  if (imaIzvestaj && !ProcitajFajl(rez, izvestaj)) return false;

  kod->setPlainText(SplitLines(DecodeModel(izvor, &KodiranjeModela)).join(QLatin1Char('\n')));
  kod->document()->setModified(false);
  Rezultati->clear();
  PrikaziIzlazModela({});
  greske->clear();
  if (imaListing) greske->setPlainText(SplitLines(DecodeText(listing)).join(QLatin1Char('\n')));
  if (imaIzvestaj) {
    if (!IsRtf(izvestaj) && izvestaj.contains('\0')) {
      // Neither RTF nor text: say so instead of showing the bytes as letters.
      CurrentDialogs().Error(this, QDir::toNativeSeparators(rez) +
                                       QStringLiteral(": nije ni RTF ni tekst; rezultati nisu "
                                                      "ucitani."));
    } else {
      LoadReport(izvestaj, *Rezultati->document());
      if (!IsRtf(izvestaj)) PostaviUvlacenje();
    }
  }
  UnistiStraniceRezultata();
  OsveziSpisakTabela();
  PageControl->setCurrentWidget(TabKod);
  KodIzmenjen = false;
  AM->Modifikovan = false;
  PostaviNaslov(naziv);
  PostaviDijalekt(naziv);
  oporavak_->Discard();
  return true;
}

bool TAForm::AMSnimi(const QString& naziv) {
  if (!NazivIspravan(naziv)) {
    CurrentDialogs().Error(this, PorukaNeispravanNaziv());
    return false;
  }
  // The model stays modified, and its recovery copy stays, until the source is written.
  const EncodedText gps = JoinCrLf(LinijeKoda(), KodiranjeModela);
  if (!ZapisiFajl(naziv + QStringLiteral(".gps"), Bytes(gps))) return false;
  ZadrziKodiranje(gps);
  ZapamtiDijalekt(naziv);  // a model saved under a new name keeps its dialect
  oporavak_->Discard();
  const QString lst = naziv + QStringLiteral(".lst");
  const QString rez = naziv + QStringLiteral(".rez");
  // The source is safe; a listing or report that cannot follow it is reported, and the save
  // still counts.
  if (KodIzmenjen) {
    // The listing and report belong to the old text.
    for (const QString& p : {lst, rez}) {
      QFile f(p);
      if (f.exists() && !f.remove()) {
        CurrentDialogs().Error(this, PorukaOGresci(f, Radnja::Brisanje));
        break;
      }
    }
  } else {
    // Each replaced whole or not at all, so a failed write keeps the previous file.
    QStringList linije = SplitLines(greske->toPlainText());
    if (ZapisiFajl(lst, Bytes(JoinCrLf(linije, KodiranjeModela))))
      ZapisiFajl(rez, WriteRtf(*Rezultati->document()));
  }
  UnistiStraniceRezultata();
  OsveziSpisakTabela();
  KodIzmenjen = false;
  AM->Modifikovan = false;
  PostaviNaslov(naziv);
  return true;
}

void TAForm::AMOProgramu(bool& dozvoli) {
  dozvoli = false;
  if (!oProgramu_) oProgramu_ = new TfAbout(FolderPrograma + QStringLiteral("about.jpg"), this);
  oProgramu_->exec();
}

void TAForm::UnosGPSSprogramaprekografickogblokdijagrama1Click() {
  if (!dijagram_)
    dijagram_ = new TFormDijagram(this, kod, [this] { PageControl->setCurrentWidget(TabKod); });
  dijagram_->exec();
}

void TAForm::PageControlChange() {
  switch (PageControl->currentIndex()) {
    case 0:
      kod->setFocus();
      break;
    case 1:
      greske->setFocus();
      break;
    case 2:
      Rezultati->setFocus();
      break;
    default:
      break;
  }
}

void TAForm::NapraviMeniUredi() {
  // Our own addition, after the menus the program always had.
  Uredi1 = menuBar()->addMenu(QStringLiteral("&Uredi"));
  Pronadji1 = Uredi1->addAction(QStringLiteral("&Pronadji..."));
  Pronadji1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  Zameni1 = Uredi1->addAction(QStringLiteral("&Zameni..."));
  Zameni1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  PronadjiSledece1 = Uredi1->addAction(QStringLiteral("Pronadji &sledece"));
  PronadjiSledece1->setShortcut(QKeySequence(Qt::Key_F3));
  Uredi1->addSeparator();
  IdiNaGresku1 = Uredi1->addAction(QStringLiteral("&Idi na gresku iz listinga"));
  IdiNaGresku1->setShortcut(QKeySequence(Qt::Key_F8));
  // The text of the editor, listing, report and help larger or smaller, for a projector.
  Uredi1->addSeparator();
  Uvecaj1 = Uredi1->addAction(QStringLiteral("U&vecaj tekst"));
  Uvecaj1->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  Umanji1 = Uredi1->addAction(QStringLiteral("U&manji tekst"));
  Umanji1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
  NormalnaVelicina1 = Uredi1->addAction(QStringLiteral("&Normalna velicina teksta"));
  NormalnaVelicina1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  const auto naIzvor = [this] {
    PageControl->setCurrentWidget(TabKod);
    kod->setFocus();
  };
  connect(Pronadji1, &QAction::triggered, this, [this, naIzvor] {
    naIzvor();
    Pronadji->ShowFind();
  });
  connect(Zameni1, &QAction::triggered, this, [this, naIzvor] {
    naIzvor();
    Pronadji->ShowReplace();
  });
  connect(PronadjiSledece1, &QAction::triggered, this, [this, naIzvor] {
    naIzvor();
    if (Pronadji->FindText->text().isEmpty())
      Pronadji->ShowFind();
    else
      Pronadji->FindNext();
  });
  connect(IdiNaGresku1, &QAction::triggered, this, &TAForm::IdiNaGreskuClick);
}

void TAForm::IdiNaGreskuClick() {
  QString poruka = ShowListingError(greske->toPlainText().split(QLatin1Char('\n')), kod);
  // A clean listing: the error stop of the run, as the Results view reports it.
  const QStringList rezultati = Rezultati->toPlainText().split(QLatin1Char('\n'));
  if (RunError izvodjenje; poruka.isEmpty() && FindRunError(rezultati, izvodjenje)) {
    poruka = ShowRunError(rezultati, kod);
    if (izvodjenje.Card == 0) {
      CurrentDialogs().Information(this, poruka);
      return;
    }
  }
  if (poruka.isEmpty()) {
    CurrentDialogs().Information(this, QStringLiteral("Listing ne prijavljuje nijednu gresku."));
    return;
  }
  PageControl->setCurrentWidget(TabKod);
  kod->setFocus();
  statusBar()->showMessage(poruka);
}

void TAForm::kodKeyUp() {
  if (kod->document()->isModified()) {
    const bool bio = AM->Modifikovan;
    AM->Modifikovan = true;
    KodIzmenjen = true;
    if (!bio) OsveziNaslov();
  }
}

bool TAForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == kod && event->type() == QEvent::KeyRelease) kodKeyUp();
  // The event's type first: other events also come while the views are being destroyed.
  if (event->type() == QEvent::MouseButtonDblClick && greske && watched == greske->viewport()) {
    // A double-click on the error report goes to the card it is about.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int line = greske->cursorForPosition(mouse->position().toPoint()).blockNumber();
    if (IsListingErrorLine(greske->toPlainText().split(QLatin1Char('\n')), line)) {
      IdiNaGreskuClick();
      return true;
    }
  }
  if (event->type() == QEvent::MouseButtonDblClick && Rezultati &&
      watched == Rezultati->viewport()) {
    // ... and one on the error stop under the report goes to the card of its block.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int line = Rezultati->cursorForPosition(mouse->position().toPoint()).blockNumber();
    if (IsRunErrorLine(Rezultati->toPlainText().split(QLatin1Char('\n')), line)) {
      IdiNaGreskuClick();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TAForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  pcSenka->setGeometry(centralWidget()->rect());
}

bool TAForm::event(QEvent* event) {
  const bool result = QMainWindow::event(event);
  if (event->type() == QEvent::WindowActivate && PrviPut) {
    PrviPut = false;
    // Shown once the activation has been handled, so the splash is not opened inside it.
    QTimer::singleShot(0, this, &TAForm::FormActivate);
  }
  return result;
}

void TAForm::FormActivate() {
  if (uvodniProzor_) {
    // Out of sight by hiding: a window manager may clamp a move off the screen, and a moved
    // window loses its maximised state.
    const Qt::WindowStates state = windowState();
    hide();
    uvodniProzor_->exec();
    setWindowState(state);
    show();
    raise();
    activateWindow();
  }
  PonudiOporavak();
}

void TAForm::PonudiOporavak() {
  std::vector<RecoveryCopy::Broken> neispravne;
  const std::vector<RecoveryCopy::Found> kopije = oporavak_->Orphans(neispravne);
  for (const RecoveryCopy::Broken& b : neispravne)
    CurrentDialogs().Error(this,
                           QStringLiteral("Kopija za oporavak %1 ne moze da se procita (%2); "
                                          "sklonjena je pod nazivom %3.")
                               .arg(QDir::toNativeSeparators(b.path), b.reason,
                                    QFileInfo(b.path).fileName() + QStringLiteral(".neispravna")));
  bool vracena = false;
  for (const RecoveryCopy::Found& k : kopije) {
    if (k.model.isEmpty() ? k.text.isEmpty() : k.text == SnimljeniTekst(k.model)) {
      RecoveryCopy::Remove(k.path);  // nothing was lost
      continue;
    }
    if (vracena) continue;  // one model at a time; the rest are offered at the next start
    const QString kada =
        QDateTime::fromMSecsSinceEpoch(k.written).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    const QString pitanje =
        k.model.isEmpty()
            ? QStringLiteral(
                  "Pronadjen je nesnimljen model bez naziva (%1). Da li zelite da ga "
                  "vratite?")
                  .arg(kada)
            : QStringLiteral(
                  "Pronadjene su nesnimljene izmene modela %1 (%2). Da li zelite da ih "
                  "vratite?")
                  .arg(QDir::toNativeSeparators(k.model) + QStringLiteral(".gps"), kada);
    if (CurrentDialogs().Question(this, pitanje, QMessageBox::Yes | QMessageBox::No) ==
        QMessageBox::Yes) {
      AM->Tekuci_naziv = k.model;
      KodiranjeModela = TextEncoding{};
      if (!k.model.isEmpty()) SnimljeniTekst(k.model, &KodiranjeModela);  // saved as it was
      kod->setPlainText(k.text);
      kod->document()->setModified(true);
      AM->Modifikovan = true;
      KodIzmenjen = true;
      PostaviNaslov(k.model);
      PostaviDijalekt(k.model);
      PageControl->setCurrentWidget(TabKod);
      vracena = true;
    }
    // Restored text gets a copy of this program's own at once.
    RecoveryCopy::Remove(k.path);
    if (vracena) oporavak_->WriteNow();
  }
}

QString TAForm::SnimljeniTekst(const QString& naziv, TextEncoding* kodiranje) const {
  QFile f(naziv + QStringLiteral(".gps"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return SplitLines(DecodeModel(f.readAll(), kodiranje)).join(QLatin1Char('\n'));
}

void TAForm::ZadrziKodiranje(const EncodedText& snimljen) {
  if (snimljen.Encoding == KodiranjeModela) return;
  // The code page cannot hold a character the user typed: UTF-8 keeps it, and says so.
  CurrentDialogs().Information(
      this, QStringLiteral("Kodna strana %1 u kojoj je model bio zapisan nema znak \"%2\"; da se "
                           "nista ne izgubi, model je snimljen u kodu UTF-8.")
                .arg(QString::fromStdString(KodiranjeModela.Name),
                     QString::fromStdString(snimljen.Unrepresentable)));
  KodiranjeModela = snimljen.Encoding;
}

}  // namespace orvela
