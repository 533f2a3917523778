// The model file menu: entries, the save prompt and its paths, open, save, font, exit.
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/auto_menu.h"
#include "support/fake_dialogs.h"

using namespace orvela;

namespace {

// An unreadable file yields a marker rather than empty bytes, so the comparison fails with a
// visible reason.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<cannot open>");
  return f.readAll();
}

// kPrompt is asked before leaving a modified model; kOtherName after a save fails; kBadName
// reports a name with a NUL in it.
const QString kPrompt =
    QStringLiteral("Dosadašnji podaci su bili modifikovani! Da li zelite da ih snimite?");
const QString kOtherName =
    QStringLiteral("Model nije snimljen. Da li zelite da ga snimite pod drugim nazivom?");
const QString kBadName = QStringLiteral(
    "Naziv fajla sadrzi nedozvoljen znak (NUL), pa ne moze da se upotrebi. Izaberite drugi "
    "naziv.");

/// A document window with a file menu that records the events it gets.
struct Harness {
  QMainWindow window;
  QMenu* program = nullptr;
  TAutoMenu* am = nullptr;
  QStringList events;
  // Counts Terminate calls; the window never closes on its own, so this is the only sign of exit.
  int terminations = 0;
  QStringList failingSaves;  ///< names whose save fails
  QStringList failingLoads;  ///< names whose load fails

  // recent turns the recent models list on or off. The settings, the menu and the list file are
  // set before Izgradi builds the entries.
  explicit Harness(bool recent = true) {
    program = window.menuBar()->addMenu(QStringLiteral("&Program"));
    am = new TAutoMenu(&window);
    am->SetUkljuci_precicu(recent);
    am->SetMeni(program);
    // The list file is relative, so it lands in the current directory that init points at the
    // temporary folder.
    am->SetFajlPrecice(QStringLiteral("ORVELA.ini"));
    // The handlers get names without extension: opening /d/nema.gps records "load /d/nema".
    am->OnUcitaj = [this](const QString& n) {
      events << "load " + n;
      return !failingLoads.contains(n);
    };
    am->OnSnimi = [this](const QString& n) {
      events << "save " + n;
      return !failingSaves.contains(n);
    };
    am->OnNovi = [this](QObject*) { events << QStringLiteral("new"); };
    // The exit hook records its call but leaves the flag alone, so exit goes on.
    am->OnKraj = [this](QObject*, bool&) { events << QStringLiteral("exit hook"); };
    am->Terminate = [this] { ++terminations; };
    am->Izgradi();
  }
};

}  // namespace

class ShellAutoMenuTest : public QObject {
  Q_OBJECT

 private slots:
  // Every test starts in the same temporary folder with no list file, so the recent list starts
  // empty.
  void init() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
    QFile::remove(dir_.filePath(QStringLiteral("ORVELA.ini")));
  }

  // Nine entries, with the separator counted; names run from Auto_Stavka1 to Auto_Stavka9, and
  // each entry's data holds its number.
  void menuEntriesInOrder() {
    FakeDialogs dialogs;
    Harness h;
    QStringList captions;
    QStringList names;
    for (QAction* a : h.program->actions()) {
      captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
      names << a->objectName();
    }
    QCOMPARE(captions,
             QStringList({"Novi", "&Ucitaj", "Ponovo ucitaj ...", "&Snimi",
                          "Snimi pod &drugim nazivom", "-", "Font", "O programu", "&Kraj"}));
    QCOMPARE(names.first(), QStringLiteral("Auto_Stavka1"));
    QCOMPARE(names.last(), QStringLiteral("Auto_Stavka9"));
    QCOMPARE(h.am->Stavka(3)->data().toInt(), 3);
    // No recent models yet: "Ponovo ucitaj ..." is disabled.
    QVERIFY(!h.am->Stavka(3)->isEnabled());
    // Building again must not add a second set of entries.
    h.am->Izgradi();  // a second build changes nothing
    QCOMPARE(h.program->actions().size(), 9);
  }

  // Without the recent list, Precica is null and entry 3 stays disabled.
  void withoutRecentListEntryThreeIsDisabled() {
    FakeDialogs dialogs;
    Harness h(false);
    QVERIFY(h.am->Precica() == nullptr);
    QVERIFY(!h.am->Stavka(3)->isEnabled());
  }

  // Blanking entries 1 to 5 and moving to another menu drops the blank entries and the now-leading
  // separator: 9 minus 5 minus 1 leaves 3.
  void separatorRule() {
    FakeDialogs dialogs;
    Harness h;
    for (int n : {1, 2, 3, 4, 5}) h.am->Stavka(n)->setText(QString());
    QMenu other;
    h.am->SetMeni(&other);  // moves and refills the entries
    QVERIFY(h.program->actions().isEmpty());
    QCOMPARE(other.actions().size(), 3);
    QVERIFY(!other.actions().first()->isSeparator());
  }

  // Only the file name's last extension goes: a dot in a folder name, as in b.d, stays.
  void bezEkstenzije_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "/a/b/model.gps"
                           << "/a/b/model";
    QTest::newRow("two dots") << "/a/b/m.x.gps"
                              << "/a/b/m.x";
    QTest::newRow("no ext") << "/a/b.d/model"
                            << "/a/b.d/model";
    QTest::newRow("bare") << "model"
                          << "model";
  }
  void bezEkstenzije() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(TAutoMenu::BezEkstenzije(path), expected);
  }

  void filterMatchesEitherCase() {
    // The patterns are shown once, after the description.
    QCOMPARE(TAutoMenu::QtFilter(QStringLiteral("GPSS models(*.gps)|*.GPS")),
             QStringLiteral("GPSS models (*.gps *.GPS)"));
    // Pipe-separated description and pattern pairs become Qt filters joined by ";;". Semicolons
    // split patterns, each pattern gains an upper-case twin, and "*" stays alone.
    QCOMPARE(TAutoMenu::QtFilter(QStringLiteral("Tekst|*.txt;*.lst|Sve|*")),
             QStringLiteral("Tekst (*.txt *.TXT *.lst *.LST);;Sve (*)"));
  }

  // The save prompt's paths through New.
  void savePromptPaths_data() {
    // An answer of -1 means the model is unmodified, so no question is asked. An empty
    // saveAsChoice cancels the save-as dialog; the last two columns are the mark and name left
    // afterwards.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveAsChoice");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("tekuci");
    QTest::newRow("not modified") << "" << -1 << "" << QStringList({"new"}) << false << "";
    QTest::newRow("yes, named") << "/d/m" << int(QMessageBox::Yes) << ""
                                << QStringList({"save /d/m", "new"}) << false << "";
    // Yes with no name opens save-as; /d/x.gps is saved as /d/x before New goes on.
    QTest::newRow("yes, unnamed, save as chosen")
        << "" << int(QMessageBox::Yes) << "/d/x.gps" << QStringList({"save /d/x", "new"}) << false
        << "";
    // Cancelling save-as stops New: nothing is recorded and the mark stays.
    QTest::newRow("yes, unnamed, save as cancelled")
        << "" << int(QMessageBox::Yes) << "" << QStringList() << true << "";
    QTest::newRow("no") << "/d/m" << int(QMessageBox::No) << "" << QStringList({"new"}) << false
                        << "";
    // Only Cancel keeps the name; every row where New goes on clears it.
    QTest::newRow("cancel") << "/d/m" << int(QMessageBox::Cancel) << "" << QStringList() << true
                            << "/d/m";
  }
  void savePromptPaths() {
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(QString, saveAsChoice);
    QFETCH(QStringList, events);
    QFETCH(bool, modified);
    QFETCH(QString, tekuci);
    FakeDialogs dialogs;
    Harness h;
    h.am->Tekuci_naziv = name;
    // The model is marked modified exactly when a question is expected.
    h.am->Modifikovan = answer >= 0;
    if (answer >= 0) dialogs.answers.push_back(QMessageBox::StandardButton(answer));
    // A save name is always queued; it is only read if save-as opens.
    dialogs.saveNames.push_back(saveAsChoice);
    h.am->Stavka(1)->trigger();
    QCOMPARE(h.events, events);
    QCOMPARE(h.am->Modifikovan, modified);
    QCOMPARE(h.am->Tekuci_naziv, tekuci);
    QCOMPARE(dialogs.questions, answer >= 0 ? QStringList({kPrompt}) : QStringList());
  }

  // After No, the chosen file loads; its name without extension becomes current and goes on top of
  // the recent list, and entry 3 becomes enabled.
  void openAfterNoGoesToTheDialog() {
    FakeDialogs dialogs;
    Harness h;
    h.am->Modifikovan = true;
    dialogs.answers.push_back(QMessageBox::No);
    dialogs.openNames.push_back(QStringLiteral("/d/nema.gps"));
    h.am->Stavka(2)->trigger();
    QCOMPARE(dialogs.captions, QStringList({"Izaberite fajl koji zelite da ucitate"}));
    QCOMPARE(h.events, QStringList({"load /d/nema"}));
    QCOMPARE(h.am->Tekuci_naziv, QStringLiteral("/d/nema"));
    QVERIFY(!h.am->Modifikovan);
    QCOMPARE(h.am->Precica()->Stavka(1), QStringLiteral("/d/nema"));
    QVERIFY(h.am->Stavka(3)->isEnabled());
  }

  // Cancel at the prompt opens no dialog. An empty name from the open dialog also counts as a
  // cancel: nothing loads and the recent list stays empty.
  void openCancelledAtPromptOrDialog() {
    FakeDialogs dialogs;
    Harness h;
    h.am->Modifikovan = true;
    dialogs.answers.push_back(QMessageBox::Cancel);
    h.am->Stavka(2)->trigger();
    QVERIFY(dialogs.captions.isEmpty());
    h.am->Modifikovan = false;
    dialogs.openNames.push_back(QString());
    h.am->Stavka(2)->trigger();
    QVERIFY(h.events.isEmpty());
    QCOMPARE(h.am->Precica()->BrojStavki(), 0);
  }

  // Snimi with no name falls to save-as, and an empty name there leaves name and mark untouched;
  // entry 5 then saves under the chosen name.
  void saveWithoutNameOpensSaveAs() {
    FakeDialogs dialogs;
    Harness h;
    h.am->Modifikovan = true;
    dialogs.saveNames.push_back(QString());
    h.am->Stavka(4)->trigger();
    QCOMPARE(dialogs.captions, QStringList({"Izaberite naziv pod kojim ce fajl biti snimljen"}));
    QVERIFY(h.am->Tekuci_naziv.isEmpty());
    QVERIFY(h.am->Modifikovan);
    dialogs.saveNames.push_back(QStringLiteral("/d/novi.gps"));
    h.am->Stavka(5)->trigger();
    QCOMPARE(h.events, QStringList({"save /d/novi"}));
    QCOMPARE(h.am->Tekuci_naziv, QStringLiteral("/d/novi"));
    QVERIFY(!h.am->Modifikovan);
    QCOMPARE(h.am->Precica()->Stavka(1), QStringLiteral("/d/novi"));
  }

  // Dodaj puts each name on top, so after a then b the list is b, a, and action 1 is /d/a; loading
  // it moves it back to the top.
  void recentChoiceLoadsAndMovesToTop() {
    FakeDialogs dialogs;
    Harness h;
    h.am->Precica()->Dodaj(QStringLiteral("/d/a"));
    h.am->Precica()->Dodaj(QStringLiteral("/d/b"));
    h.am->Modifikovan = true;
    dialogs.answers.push_back(QMessageBox::No);
    h.am->PonovoUcitajMeni()->actions().at(1)->trigger();
    QCOMPARE(h.events, QStringList({"load /d/a"}));
    QCOMPARE(h.am->Tekuci_naziv, QStringLiteral("/d/a"));
    QCOMPARE(h.am->Precica()->Stavka(1), QStringLiteral("/d/a"));
    QVERIFY(h.am->Modifikovan);  // left to the owner's load handler
  }

  // The chosen size of 40 is cut to Max_velicina_fonta, 25, while family and bold are kept; a
  // cancelled font dialog changes nothing.
  void fontIsLimitedAndGoesToTheWindow() {
    FakeDialogs dialogs;
    Harness h;
    h.am->Max_velicina_fonta = 25;
    dialogs.fontAnswers.push_back(true);
    dialogs.fontToChoose = QFont(QStringLiteral("DejaVu Serif"), 40);
    dialogs.fontToChoose.setBold(true);
    h.am->Stavka(7)->trigger();
    QCOMPARE(h.window.font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(h.window.font().pointSize(), 25);
    QVERIFY(h.window.font().bold());
    dialogs.fontAnswers.push_back(false);
    h.am->Stavka(7)->trigger();
    QCOMPARE(h.window.font().family(), QStringLiteral("DejaVu Serif"));
  }

  void fontGoesToMenusAndDialogsWithTheWindow_data() {
    QTest::addColumn<bool>("autoFont");
    QTest::newRow("window's font changes") << true;
    QTest::newRow("window's font stays") << false;
  }

  // Auto_promena_fonta decides whether the application font, and so the menu's font, follow the
  // window's; the guard restores the application font for later tests.
  void fontGoesToMenusAndDialogsWithTheWindow() {
    // Menus and dialogs are windows of their own: they follow the application's font.
    QFETCH(bool, autoFont);
    const QFont appFont = QApplication::font();
    const auto restore = qScopeGuard([&] { QApplication::setFont(appFont); });
    FakeDialogs dialogs;
    Harness h;
    h.am->Auto_promena_fonta = autoFont;
    dialogs.fontAnswers.push_back(true);
    dialogs.fontToChoose = QFont(QStringLiteral("DejaVu Serif"), 18);
    h.am->Stavka(7)->trigger();
    QCOMPARE(h.window.font().pointSize(), 18);
    QCOMPARE(QApplication::font().pointSize() == 18, autoFont);
    QCOMPARE(h.program->font().pointSize() == 18, autoFont);
  }

  void fileCommandsHaveTheUsualKeys() {
    Harness h;
    // Entry 3 has no key; Snimi pod drugim nazivom uses Ctrl+Shift+S.
    const QKeySequence keys[] = {QKeySequence::New,
                                 QKeySequence::Open,
                                 {},
                                 QKeySequence::Save,
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)};
    for (int n = 1; n <= 5; ++n) QCOMPARE(h.am->Stavka(n)->shortcut(), keys[n - 1]);
    for (int n = 6; n <= 9; ++n) QVERIFY(h.am->Stavka(n)->shortcut().isEmpty());
  }

  // With no current name the start folder is empty, leaving the choice to the dialogs; afterwards
  // both open and save-as start in the model's folder.
  void dialogsStartInTheModelsFolder() {
    FakeDialogs dialogs;
    Harness h;
    h.am->Stavka(2)->trigger();  // no name yet: the dialogs' own work folder
    h.am->Tekuci_naziv = QStringLiteral("/d/modeli/a");
    h.am->Stavka(2)->trigger();
    h.am->Stavka(5)->trigger();
    QCOMPARE(dialogs.dirs, QStringList({"", "/d/modeli", "/d/modeli"}));
  }

  // No message without Naziv_programa; the text is the name, "\r", then the author. A hook that
  // clears its flag suppresses the message.
  void aboutMessageOnlyWithProgramName() {
    FakeDialogs dialogs;
    Harness h;
    h.am->Stavka(8)->trigger();
    QVERIFY(dialogs.informations.isEmpty());
    h.am->Naziv_programa = QStringLiteral("Prog");
    h.am->Autor = QStringLiteral("Autor");
    h.am->Stavka(8)->trigger();
    QCOMPARE(dialogs.informations, QStringList({"Prog\rAutor"}));
    h.am->OnOProgramu = [](bool& d) { d = false; };
    h.am->Stavka(8)->trigger();
    QCOMPARE(dialogs.informations.size(), 1);
  }

  // A close request is always ignored and runs the Kraj path instead: the exit hook, then the
  // prompt. Cancel stops it, No terminates, and a vetoing hook ends it before any question, so the
  // count stays at 2.
  void closeRequestGoesThroughExit() {
    FakeDialogs dialogs;
    Harness h;
    h.am->Modifikovan = true;
    dialogs.answers.push_back(QMessageBox::Cancel);
    QCloseEvent close;
    QApplication::sendEvent(&h.window, &close);
    QVERIFY(!close.isAccepted());  // the window never closes by itself
    QCOMPARE(h.events, QStringList({"exit hook"}));
    QCOMPARE(h.terminations, 0);
    dialogs.answers.push_back(QMessageBox::No);
    h.am->Stavka(9)->trigger();
    QCOMPARE(h.events, QStringList({"exit hook", "exit hook"}));
    QCOMPARE(h.terminations, 1);
    // A vetoing exit hook stops it before the question.
    h.am->OnKraj = [](QObject*, bool& c) { c = false; };
    h.am->Stavka(9)->trigger();
    QCOMPARE(dialogs.questions.size(), 2);
    QCOMPARE(h.terminations, 1);
  }

  // Every way of leaving the model, when the save asked for fails: the action stops, unless
  // the user saves under another name that works.
  void failedSaveStopsTheLeavingAction_data() {
    QTest::addColumn<int>("path");  // 0 Kraj, 1 window close, 2 Novi, 3 Ucitaj, 4 recent model
    QTest::addColumn<QString>("otherName");  // "" = "Ne" to the offer of another name
    QTest::addColumn<QStringList>("after");  // events after the failed save
    const char* names[] = {"Kraj", "close", "Novi", "Ucitaj", "recent"};
    // What follows a save under another name that works: Kraj and close only terminate, Novi
    // starts anew, Ucitaj loads the queued /d/b, and the recent choice loads /d/r, which is action
    // 1 since /d/m sits on top.
    const QStringList goesOn[] = {{}, {}, {"new"}, {"load /d/b"}, {"load /d/r"}};
    for (int path = 0; path < 5; ++path) {
      QTest::newRow(QByteArray(names[path]).append(", stopped").constData())
          << path << QString() << QStringList();
      QTest::newRow(QByteArray(names[path]).append(", another name").constData())
          << path << QStringLiteral("/e/drugi.gps")
          << (QStringList({"save /e/drugi"}) + goesOn[path]);
      // /d/m2 is also in failingSaves, so the offer comes a second time and is declined.
      QTest::newRow(QByteArray(names[path]).append(", another name fails too").constData())
          << path << QStringLiteral("/d/m2.gps") << QStringList({"save /d/m2"});
    }
  }
  void failedSaveStopsTheLeavingAction() {
    QFETCH(int, path);
    QFETCH(QString, otherName);
    QFETCH(QStringList, after);
    FakeDialogs dialogs;
    Harness h;
    h.failingSaves = QStringList({"/d/m", "/d/m2"});
    h.am->Precica()->Dodaj(QStringLiteral("/d/r"));
    h.am->Precica()->Dodaj(QStringLiteral("/d/m"));
    h.am->Tekuci_naziv = QStringLiteral("/d/m");
    h.am->Modifikovan = true;
    // The queue is read in order: Yes to saving, an optional Yes to another name, then No to any
    // further offer.
    dialogs.answers = {QMessageBox::Yes};  // save the changes
    if (!otherName.isEmpty()) {
      dialogs.answers.push_back(QMessageBox::Yes);  // under another name
      dialogs.saveNames.push_back(otherName);
    }
    dialogs.answers.push_back(QMessageBox::No);  // not a second time
    // Only the Ucitaj path reaches the open dialog.
    dialogs.openNames.push_back(QStringLiteral("/d/b.gps"));
    switch (path) {
      case 0:
        h.am->Stavka(9)->trigger();
        break;
      case 1: {
        QCloseEvent close;
        QApplication::sendEvent(&h.window, &close);
        break;
      }
      case 2:
        h.am->Stavka(1)->trigger();
        break;
      case 3:
        h.am->Stavka(2)->trigger();
        break;
      default:
        h.am->PonovoUcitajMeni()->actions().at(1)->trigger();
        break;
    }
    const bool saved = otherName == QStringLiteral("/e/drugi.gps");
    // Only Kraj and close run the exit hook, so its entries are dropped to compare the other paths
    // alike.
    h.events.removeAll(QStringLiteral("exit hook"));
    QCOMPARE(h.events, QStringList({"save /d/m"}) + after);
    QStringList asked({kPrompt, kOtherName});
    // A second failure asks about another name again.
    if (otherName == QStringLiteral("/d/m2.gps")) asked << kOtherName;
    QCOMPARE(dialogs.questions, asked);
    // Termination happens only on the Kraj or close path, and only after a save that worked.
    QCOMPARE(h.terminations, saved && path <= 1 ? 1 : 0);
    if (saved) {
      // On the Ucitaj and recent paths the loaded model then goes on top, pushing the saved name
      // to place 2.
      QCOMPARE(h.am->Precica()->Stavka(path >= 3 ? 2 : 1), QStringLiteral("/e/drugi"));
      return;
    }
    // Nothing went on: the text stays modified under its name, and no failed name took hold.
    QVERIFY(h.am->Modifikovan);
    QCOMPARE(h.am->Tekuci_naziv, QStringLiteral("/d/m"));
    QCOMPARE(h.am->Precica()->Stavke(), QStringList({"/d/m", "/d/r"}));
    // The only caption possible here is the save-as dialog's, so the open dialog never appeared.
    if (path == 3) QVERIFY(dialogs.captions.size() == (otherName.isEmpty() ? 0 : 1));
  }

  // Snimi and SnimiKao both report failure: the failed name /d/x is not taken, the recent list
  // stays empty, and a later Snimi writes under /d/m again.
  void failedSaveCommandsKeepNameAndMark() {
    FakeDialogs dialogs;
    Harness h;
    h.failingSaves = QStringList({"/d/m", "/d/x"});
    h.am->Tekuci_naziv = QStringLiteral("/d/m");
    h.am->Modifikovan = true;
    // Snimi fails; the offer of another name is declined.
    dialogs.answers = {QMessageBox::No};
    QVERIFY(!h.am->Snimi());
    // Snimi pod drugim nazivom fails: the failed name is not taken.
    dialogs.saveNames = {QStringLiteral("/d/x.gps")};
    dialogs.answers = {QMessageBox::No};
    QVERIFY(!h.am->SnimiKao());
    QCOMPARE(h.events, QStringList({"save /d/m", "save /d/x"}));
    QCOMPARE(dialogs.questions, QStringList({kOtherName, kOtherName}));
    QVERIFY(h.am->Modifikovan);
    QCOMPARE(h.am->Tekuci_naziv, QStringLiteral("/d/m"));
    QCOMPARE(h.am->Precica()->BrojStavki(), 0);
    // The next Snimi writes under the old name again.
    h.failingSaves.clear();
    QVERIFY(h.am->Snimi());
    QCOMPARE(h.events.last(), QStringLiteral("save /d/m"));
    QVERIFY(!h.am->Modifikovan);
  }

  // Each of the three loads is tried and fails; the name stays /d/a, and the failed name does not
  // move up the list.
  void failedLoadKeepsTheName() {
    FakeDialogs dialogs;
    Harness h;
    h.failingLoads = QStringList({"/d/los"});
    h.am->Precica()->Dodaj(QStringLiteral("/d/los"));
    h.am->Precica()->Dodaj(QStringLiteral("/d/a"));
    h.am->Tekuci_naziv = QStringLiteral("/d/a");
    // Through the open dialog, and through the recent list.
    dialogs.openNames.push_back(QStringLiteral("/d/los.gps"));
    h.am->Stavka(2)->trigger();
    QVERIFY(!h.am->OtvoriFajl(QStringLiteral("/d/los.gps")));
    h.am->PonovoUcitajMeni()->actions().at(1)->trigger();
    QCOMPARE(h.events, QStringList({"load /d/los", "load /d/los", "load /d/los"}));
    QCOMPARE(h.am->Tekuci_naziv, QStringLiteral("/d/a"));
    QCOMPARE(h.am->Precica()->Stavke(), QStringList({"/d/a", "/d/los"}));
  }

  // A name with a NUL in it is refused before any handler runs, in save-as, open and the recent
  // list. Each refusal shows kBadName once; only the failed save-as goes on to offer another name.
  void namesWithNulAreRefused() {
    FakeDialogs dialogs;
    Harness h;
    const QString bad = QStringLiteral("/d/a") + QChar(0) + QStringLiteral("b.gps");
    h.am->Modifikovan = true;
    dialogs.saveNames = {bad};
    dialogs.answers = {QMessageBox::No};
    QVERIFY(!h.am->SnimiKao());
    QVERIFY(!h.am->OtvoriFajl(bad));
    h.am->Precica()->Dodaj(QStringLiteral("/d/a") + QChar(0) + QStringLiteral("b"));
    h.am->Modifikovan = false;
    h.am->PonovoUcitajMeni()->actions().at(0)->trigger();
    QVERIFY(h.events.isEmpty());  // nothing was written or read under such a name
    QCOMPARE(dialogs.errors, QStringList({kBadName, kBadName, kBadName}));
    QCOMPARE(dialogs.questions, QStringList({kOtherName}));
    QVERIFY(h.am->Tekuci_naziv.isEmpty());
    QVERIFY(h.am->Modifikovan == false);
  }

  // The list is written with CRLF lines between its section markers, newest name first, right
  // after each change.
  void recentListIsWrittenAtEveryChange() {
    FakeDialogs dialogs;
    Harness h;
    dialogs.saveNames = {QStringLiteral("/d/novi.gps")};
    QVERIFY(h.am->SnimiKao());
    // Written while the program still runs: a killed program keeps it.
    QCOMPARE(ReadAll(dir_.filePath(QStringLiteral("ORVELA.ini"))),
             QByteArray("[Spisak precica]\r\n/d/novi\r\n[Kraj spiska precica]\r\n"));
    QVERIFY(h.am->OtvoriFajl(QStringLiteral("/d/a.gps")));
    QCOMPARE(ReadAll(dir_.filePath(QStringLiteral("ORVELA.ini"))),
             QByteArray("[Spisak precica]\r\n/d/a\r\n/d/novi\r\n[Kraj spiska precica]\r\n"));
  }

  // Destroying the menu writes the list too, even without a save or open.
  void recentListIsWrittenWhenTheMenuGoes() {
    {
      FakeDialogs dialogs;
      Harness h;
      h.am->Precica()->Dodaj(QStringLiteral("/d/a"));
    }
    QFile f(dir_.filePath(QStringLiteral("ORVELA.ini")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[Spisak precica]\r\n/d/a\r\n[Kraj spiska precica]\r\n"));
  }

 private:
  // Shared by every test; init makes it current and removes the list file.
  QTemporaryDir dir_;
};

QTEST_MAIN(ShellAutoMenuTest)
#include "shell_auto_menu_test.moc"
