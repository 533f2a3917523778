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

const QString kPrompt =
    QStringLiteral("Dosadašnji podaci su bili modifikovani! Da li zelite da ih snimite?");

/// A document window with a file menu that records the events it gets.
struct Harness {
  QMainWindow window;
  QMenu* program = nullptr;
  TAutoMenu* am = nullptr;
  QStringList events;
  int terminations = 0;

  explicit Harness(bool recent = true) {
    program = window.menuBar()->addMenu(QStringLiteral("&Program"));
    am = new TAutoMenu(&window);
    am->SetUkljuci_precicu(recent);
    am->SetMeni(program);
    am->SetFajlPrecice(QStringLiteral("ORVELA.ini"));
    am->OnUcitaj = [this](const QString& n) { events << "load " + n; };
    am->OnSnimi = [this](const QString& n) { events << "save " + n; };
    am->OnNovi = [this](QObject*) { events << QStringLiteral("new"); };
    am->OnKraj = [this](QObject*, bool&) { events << QStringLiteral("exit hook"); };
    am->Terminate = [this] { ++terminations; };
    am->Izgradi();
  }
};

}  // namespace

class ShellAutoMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
    QFile::remove(dir_.filePath(QStringLiteral("ORVELA.ini")));
  }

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
    h.am->Izgradi();  // a second build changes nothing
    QCOMPARE(h.program->actions().size(), 9);
  }

  void withoutRecentListEntryThreeIsDisabled() {
    FakeDialogs dialogs;
    Harness h(false);
    QVERIFY(h.am->Precica() == nullptr);
    QVERIFY(!h.am->Stavka(3)->isEnabled());
  }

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
    QCOMPARE(TAutoMenu::QtFilter(QStringLiteral("Tekst|*.txt;*.lst|Sve|*")),
             QStringLiteral("Tekst (*.txt *.TXT *.lst *.LST);;Sve (*)"));
  }

  // The save prompt's paths through New.
  void savePromptPaths_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveAsChoice");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("tekuci");
    QTest::newRow("not modified") << "" << -1 << "" << QStringList({"new"}) << false << "";
    QTest::newRow("yes, named") << "/d/m" << int(QMessageBox::Yes) << ""
                                << QStringList({"save /d/m", "new"}) << false << "";
    QTest::newRow("yes, unnamed, save as chosen")
        << "" << int(QMessageBox::Yes) << "/d/x.gps" << QStringList({"save /d/x", "new"}) << false
        << "";
    QTest::newRow("yes, unnamed, save as cancelled")
        << "" << int(QMessageBox::Yes) << "" << QStringList() << true << "";
    QTest::newRow("no") << "/d/m" << int(QMessageBox::No) << "" << QStringList({"new"}) << false
                        << "";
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
    h.am->Modifikovan = answer >= 0;
    if (answer >= 0) dialogs.answers.push_back(QMessageBox::StandardButton(answer));
    dialogs.saveNames.push_back(saveAsChoice);
    h.am->Stavka(1)->trigger();
    QCOMPARE(h.events, events);
    QCOMPARE(h.am->Modifikovan, modified);
    QCOMPARE(h.am->Tekuci_naziv, tekuci);
    QCOMPARE(dialogs.questions, answer >= 0 ? QStringList({kPrompt}) : QStringList());
  }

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
    const QKeySequence keys[] = {QKeySequence::New,
                                 QKeySequence::Open,
                                 {},
                                 QKeySequence::Save,
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)};
    for (int n = 1; n <= 5; ++n) QCOMPARE(h.am->Stavka(n)->shortcut(), keys[n - 1]);
    for (int n = 6; n <= 9; ++n) QVERIFY(h.am->Stavka(n)->shortcut().isEmpty());
  }

  void dialogsStartInTheModelsFolder() {
    FakeDialogs dialogs;
    Harness h;
    h.am->Stavka(2)->trigger();  // no name yet: the dialogs' own work folder
    h.am->Tekuci_naziv = QStringLiteral("/d/modeli/a");
    h.am->Stavka(2)->trigger();
    h.am->Stavka(5)->trigger();
    QCOMPARE(dialogs.dirs, QStringList({"", "/d/modeli", "/d/modeli"}));
  }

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
  QTemporaryDir dir_;
};

QTEST_MAIN(ShellAutoMenuTest)
#include "shell_auto_menu_test.moc"
