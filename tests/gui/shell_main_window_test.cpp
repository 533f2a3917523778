// The main window: layout, config.dat, New / Load / Save, modified tracking, print and copy.
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "results/tables_charts_page.h"
#include "shell/auto_menu.h"
#include "shell/main_window.h"
#include "shell/rtf.h"
#include "support/fake_dialogs.h"
#include "support/file_bytes.h"

using namespace orvela;

namespace {

QByteArray ConfigBytes(const QByteArray& name, char bold, char italic) {
  QByteArray out;
  const auto n = static_cast<quint32>(name.size());
  for (int i = 0; i < 4; ++i) out += char((n >> (8 * i)) & 0xFF);
  return out + name + bold + italic;
}

}  // namespace

class ShellMainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("prog")));
    prog_ = dir_->filePath(QStringLiteral("prog")) + QLatin1Char('/');
    models_ = dir_->path() + QLatin1Char('/');
  }

  void layoutAndCaptions() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvela"));
    QCOMPARE(w.FolderPrograma, prog_);
    QStringList menus;
    for (QAction* a : w.menuBar()->actions()) menus << a->text();
    QCOMPARE(menus, QStringList({"&Program", "Blok dijagram", "&Simulacija", "&Uredi"}));
    QStringList sim;
    for (QAction* a : w.Simulacija1->actions()) sim << (a->isSeparator() ? "-" : a->text());
    QCOMPARE(sim, QStringList({"&Zapocni simulaciju", "&Korak po korak", "&Blok dijagram modela",
                               "&Animacija modela", "&Stanje modela", "&Grafik tokom vremena",
                               "&Ponavljanja...", "P&oredjenje...", "Promena &faktora...", "-",
                               "Stampaj rezultate", "Kopiraj rezultate na \"clipboard\"",
                               "Sacuvaj rezultate kao PDF..."}));
    QCOMPARE(w.Blokdijagram1->actions().first()->text(),
             QStringLiteral("Unos GPSS programa preko grafickog blok dijagrama"));
    QCOMPARE(w.Program1->actions().size(), 11);  // with "Prosireni GPSS" and its separator
    QStringList pages;
    for (int i = 0; i < w.PageControl->count(); ++i) pages << w.PageControl->tabText(i);
    QCOMPARE(pages, QStringList(
                        {"Izvorni kod", "Listing", "Rezultati", "Tabele i grafikoni", "Uputstvo"}));
    QCOMPARE(w.PageControl->currentWidget(), w.TabKod);
    QVERIFY(w.pcSenka->isHidden());
    QCOMPARE(w.kod->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(w.kod->font().pixelSize(), 12);
    QCOMPARE(w.Rezultati->font().pixelSize(), 13);
    QCOMPARE(w.font().family(), QStringLiteral("Ottawa YU"));
    QVERIFY(w.Pomoc->toPlainText().startsWith(QStringLiteral("Orvela - pomoćne informacije\n")));
    for (const char* item :
         {"1.1 Novi", "1.3 Ponovo ucitaj", "ORVELA.ini", "1.8 Kraj", "2.2 Korak po korak",
          "2.4 Kopiraj rezultate", "2.7 Poredjenje", "2.8 Promena faktora"})
      QVERIFY2(w.Pomoc->toPlainText().contains(QLatin1String(item)), item);
    QVERIFY(w.PrviPut);
    QVERIFY(!w.KodIzmenjen);
  }

  void menuKeys_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("keys");
    QTest::newRow("new") << "Novi"
                         << "Ctrl+N";
    QTest::newRow("open") << "&Ucitaj"
                          << "Ctrl+O";
    QTest::newRow("save") << "&Snimi"
                          << "Ctrl+S";
    QTest::newRow("save as") << "Snimi pod &drugim nazivom"
                             << "Ctrl+Shift+S";
    QTest::newRow("run") << "&Zapocni simulaciju"
                         << "F9";
    QTest::newRow("step") << "&Korak po korak"
                          << "F7";
    QTest::newRow("animate") << "&Animacija modela"
                             << "F5";
    QTest::newRow("error") << "&Idi na gresku iz listinga"
                           << "F8";
    QTest::newRow("larger") << "U&vecaj tekst"
                            << "Ctrl++";
    QTest::newRow("smaller") << "U&manji tekst"
                             << "Ctrl+-";
    QTest::newRow("normal") << "&Normalna velicina teksta"
                            << "Ctrl+0";
  }

  void menuKeys() {
    // The menus show the keys, and no two commands share one.
    QFETCH(QString, item);
    QFETCH(QString, keys);
    FakeDialogs dialogs;
    TAForm w(prog_);
    QMap<QString, QString> byKey;
    QString shown;
    for (QAction* top : w.menuBar()->actions()) {
      for (QAction* a : top->menu()->actions()) {
        if (a->text() == item) shown = a->shortcut().toString(QKeySequence::PortableText);
        for (const QKeySequence& k : a->shortcuts()) {
          const QString key = k.toString(QKeySequence::PortableText);
          QVERIFY2(!byKey.contains(key), qPrintable(key + " " + a->text() + " " + byKey[key]));
          byKey[key] = a->text();
        }
      }
    }
    QCOMPARE(shown, keys);
  }

  void configRoundTrip() {
    FakeDialogs dialogs;
    {
      TAForm w(prog_);
      QFont f = w.font();
      f.setFamily(QStringLiteral("DejaVu Serif"));
      f.setBold(true);
      f.setPixelSize(20);
      w.setFont(f);
      bool canClose = true;
      w.AMKraj(nullptr, canClose);
      QVERIFY(canClose);
    }
    QCOMPARE(ReadAll(prog_ + "config.dat"), ConfigBytes("DejaVu Serif", 1, 0));
    TAForm again(prog_);
    QCOMPARE(again.font().family(), QStringLiteral("DejaVu Serif"));
    QVERIFY(again.font().bold());
    QVERIFY(!again.font().italic());
    QCOMPARE(again.font().pixelSize(), 14);  // the size is not stored
    QVERIFY(dialogs.errors.isEmpty());
  }

  void configBoldRule() {
    FakeDialogs dialogs;
    WriteAll(prog_ + "config.dat", ConfigBytes("Liberation Sans", 0, 7));
    TAForm w(prog_);
    QCOMPARE(w.font().family(), QStringLiteral("Liberation Sans"));
    QVERIFY(!w.font().bold());
    QVERIFY(w.font().italic());        // any non-zero byte adds the style
    QVERIFY(!w.kod->font().italic());  // the views keep their own fonts
    QCOMPARE(w.kod->font().family(), QStringLiteral("Courier New"));
    // A style already present is never removed.
    QFont bold = w.font();
    bold.setBold(true);
    w.setFont(bold);
    w.ProcitajConfig();
    QVERIFY(w.font().bold());
  }

  void configShorterThanItClaims_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("half a length") << QByteArray("\x05\x00", 2);
    QTest::newRow("name cut") << ConfigBytes("Arial", 1, 1).left(7);
    QTest::newRow("no style bytes") << ConfigBytes("Arial", 1, 1).left(9);
    QTest::newRow("negative length") << QByteArray(
        "\xff\xff\xff\xff"
        "ab\x01\x01",
        8);
  }
  void configShorterThanItClaims() {
    QFETCH(QByteArray, data);
    FakeDialogs dialogs;
    WriteAll(prog_ + "config.dat", data);
    TAForm w(prog_);
    QCOMPARE(w.font().family(), QStringLiteral("Ottawa YU"));
    QVERIFY(!w.font().bold());
    QVERIFY(dialogs.errors.isEmpty());
  }

  void closingWritesSettingsThenAsks() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    int terminations = 0;
    w.AM->Terminate = [&] { ++terminations; };
    QTest::keyClicks(w.kod, QStringLiteral("x"));
    dialogs.answers.push_back(QMessageBox::Cancel);
    QCloseEvent close;
    QApplication::sendEvent(&w, &close);
    QVERIFY(!close.isAccepted());
    QVERIFY(QFile::exists(prog_ + "config.dat"));
    QCOMPARE(dialogs.questions.size(), 1);
    QCOMPARE(terminations, 0);
    dialogs.answers.push_back(QMessageBox::No);
    QApplication::sendEvent(&w, &close);
    QCOMPARE(terminations, 1);
  }

  void keyReleaseMarksModified() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    QTest::keyClick(w.kod, Qt::Key_Right);
    QVERIFY(!w.KodIzmenjen);  // nothing edited yet
    QVERIFY(!w.AM->Modifikovan);
    QTest::keyClicks(w.kod, QStringLiteral("GENERATE"));
    QVERIFY(w.KodIzmenjen);
    QVERIFY(w.AM->Modifikovan);
    w.AMSnimi(models_ + "m");
    w.AM->Modifikovan = false;
    QVERIFY(!w.KodIzmenjen);
    // The editor keeps its changed mark through Save: a cursor key marks it modified again.
    QTest::keyClick(w.kod, Qt::Key_Left);
    QVERIFY(w.KodIzmenjen);
    QVERIFY(w.AM->Modifikovan);
    // Tab types a tab character.
    QTest::keyClick(w.kod, Qt::Key_Tab);
    QVERIFY(w.kod->toPlainText().contains(QLatin1Char('\t')));
  }

  void saveNeverRunModel() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.AMSnimi(models_ + "prazan");
    QCOMPARE(ReadAll(models_ + "prazan.gps"), QByteArray());
    QVERIFY(QFile::exists(models_ + "prazan.lst"));
    QCOMPARE(ReadAll(models_ + "prazan.lst"), QByteArray());
    QTextDocument rez;
    QVERIFY(ReadRtf(ReadAll(models_ + "prazan.rez"), rez));
    QVERIFY(rez.toPlainText().isEmpty());
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvela : prazan"));
  }

  void saveAfterEditingWritesOnlySource() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    WriteAll(models_ + "m.lst", "old listing");
    WriteAll(models_ + "m.rez", "old report");
    w.greske->setPlainText(QStringLiteral("listing"));
    w.kod->setPlainText(QStringLiteral(" GENERATE 10\n TERMINATE 1"));
    w.kod->moveCursor(QTextCursor::End);
    QTest::keyClicks(w.kod, QStringLiteral(" "));
    QVERIFY(w.KodIzmenjen);
    w.AMSnimi(models_ + "m");
    QCOMPARE(ReadAll(models_ + "m.gps"), QByteArray(" GENERATE 10\r\n TERMINATE 1 \r\n"));
    QVERIFY(!QFile::exists(models_ + "m.lst"));
    QVERIFY(!QFile::exists(models_ + "m.rez"));
    QVERIFY(!w.KodIzmenjen);
    // Saved again without edits, the listing and report belong to the text.
    w.AMSnimi(models_ + "m");
    QCOMPARE(ReadAll(models_ + "m.lst"), QByteArray("listing\r\n"));
    QVERIFY(dialogs.errors.isEmpty());
  }

  void loadBringsBackListingAndReport() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    {
      TAForm writer(prog_);
      writer.kod->setPlainText(QStringLiteral("* model\n GENERATE 10"));
      writer.greske->setPlainText(QStringLiteral("   1|* model\n   2| GENERATE 10"));
      writer.Rezultati->setPlainText(QStringLiteral("RELATIVE CLOCK 10\n{x}"));
      writer.AMSnimi(models_ + "par");
    }
    w.PageControl->setCurrentWidget(w.TabRezultati);
    w.AM->Modifikovan = true;
    w.KodIzmenjen = true;
    w.AMUcitaj(models_ + "par");
    QCOMPARE(w.kod->toPlainText(), QStringLiteral("* model\n GENERATE 10"));
    QCOMPARE(w.greske->toPlainText(), QStringLiteral("   1|* model\n   2| GENERATE 10"));
    QCOMPARE(w.Rezultati->toPlainText(), QStringLiteral("RELATIVE CLOCK 10\n{x}"));
    QCOMPARE(w.PageControl->currentWidget(), w.TabKod);
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvela : par"));
    QVERIFY(!w.KodIzmenjen);
    QVERIFY(!w.AM->Modifikovan);
    QVERIFY(!w.kod->document()->isModified());
    QCOMPARE(w.Grafikoni->TabelaCB->count(), 0);
    QVERIFY(w.StraniceRezultata() == nullptr);
  }

  void loadPlainTextReportAndMissingParts() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    WriteAll(models_ + "p.gps", "a\r\nb\r\n");
    WriteAll(models_ + "p.rez", "plain report\r\nline 2\r\n");
    w.greske->setPlainText(QStringLiteral("stale"));
    w.AMUcitaj(models_ + "p");
    QCOMPARE(w.kod->toPlainText(), QStringLiteral("a\nb"));
    QCOMPARE(w.greske->toPlainText(), QString());  // no .lst: the view is cleared
    QCOMPARE(w.Rezultati->toPlainText(), QStringLiteral("plain report\nline 2\n"));
  }

  void modelFileRoundTripsByteForByte_data() {
    // Every Serbian Latin letter outside ASCII, small and capital.
    const QByteArray cp1250 =
        "* \xE8\xE6\x9A\x9E\xF0 \xC8\xC6\x8A\x8E\xD0\r\n"
        "       GENERATE 10 dolazak \xE8"
        "ete\r\n";
    const QByteArray utf8 =
        QStringLiteral("* čćšžđ ČĆŠŽĐ\r\n       GENERATE 10 dolazak čete\r\n").toUtf8();
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("windows-1250") << cp1250 << cp1250;
    QTest::newRow("utf-8") << utf8 << utf8;
    QTest::newRow("utf-8 with BOM") << "\xEF\xBB\xBF" + utf8 << "\xEF\xBB\xBF" + utf8;
    // Line ends are CR LF on every save; the code page stays.
    QTest::newRow("windows-1250, LF") << QByteArray(cp1250).replace("\r\n", "\n") << cp1250;
  }

  void modelFileRoundTripsByteForByte() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    FakeDialogs dialogs;
    TAForm w(prog_);
    WriteAll(models_ + "m.gps", file);
    w.AMUcitaj(models_ + "m");
    QCOMPARE(w.kod->toPlainText(),
             QStringLiteral("* čćšžđ ČĆŠŽĐ\n       GENERATE 10 dolazak čete"));
    w.AMSnimi(models_ + "m");
    QCOMPARE(ReadAll(models_ + "m.gps"), saved);
    w.AMSnimi(models_ + "drugi");  // "Snimi pod drugim nazivom"
    QCOMPARE(ReadAll(models_ + "drugi.gps"), saved);
    QVERIFY(dialogs.informations.isEmpty());
    QVERIFY(dialogs.errors.isEmpty());
  }

  void rtfModelFileOpensAsItsPlainText() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    // A Windows GPSS editor's file: binary header, then RTF in Windows-1250.
    WriteAll(models_ + "r.gps",
             QByteArray("GPS\0\x01\0\xFF", 7) +
                 "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil Courier New;}}\r\n"
                 "\\pard\\f0\\fs20 * \\'e8ekaonica\\par\r\n\\tab GENERATE\\tab 10\\par\r\n}");
    w.AMUcitaj(models_ + "r");
    QCOMPARE(w.kod->toPlainText(), QStringLiteral("* čekaonica\n\tGENERATE\t10"));
    QVERIFY(!w.AM->Modifikovan);
    // Saving writes the plain text, in UTF-8.
    w.AMSnimi(models_ + "r");
    QCOMPARE(ReadAll(models_ + "r.gps"),
             QStringLiteral("* čekaonica\r\n\tGENERATE\t10\r\n").toUtf8());
    QVERIFY(dialogs.informations.isEmpty());
    QVERIFY(dialogs.errors.isEmpty());
  }

  void windows1250ModelListsItsLetters() {
    FakeDialogs dialogs;
    QVERIFY(QFile::copy(QStringLiteral(ORVELA_RESOURCES_DIR "/GPSSASM.ERR"),
                        prog_ + QStringLiteral("GPSSASM.ERR")));
    TAForm w(prog_);
    WriteAll(models_ + "c.gps",
             "* \xE8\xE6\x9A\x9E\xF0 \xC8\xC6\x8A\x8E\xD0\r\n"
             "       SIMULATE\r\n"
             "\xC8"
             "EKAJ  ADVANCE 5\r\n");
    w.AMUcitaj(models_ + "c");
    w.Simuliraj1Click();
    // A label cannot start with "Č" (error 18); the mark shows the letter, not half of it.
    const QString listing = QStringLiteral(
        "GPSS/ZUK - Assembler  Ver. 4.0, 2003\n"
        "-------------------------------------\n"
        "   1|* čćšžđ ČĆŠŽĐ   \n"
        "   2|            SIMULATE   \n"
        "   3|***  Č\n"
        "         ^ Error   18\n"
        "------------------------------------\n"
        "Error detected\n"
        "Neispravan znak na pocetku kartice ili operanda");
    QCOMPARE(w.greske->toPlainText(), listing);
    // Saved with the model, the listing is in the model's code page too.
    w.AMSnimi(models_ + "c");
    QCOMPARE(ReadAll(models_ + "c.lst"),
             QByteArray("GPSS/ZUK - Assembler  Ver. 4.0, 2003\r\n"
                        "-------------------------------------\r\n"
                        "   1|* \xE8\xE6\x9A\x9E\xF0 \xC8\xC6\x8A\x8E\xD0   \r\n"
                        "   2|            SIMULATE   \r\n"
                        "   3|***  \xC8\r\n"
                        "         ^ Error   18\r\n"
                        "------------------------------------\r\n"
                        "Error detected\r\n"
                        "Neispravan znak na pocetku kartice ili operanda\r\n"));
  }

  void characterOutsideTheCodePageSavesUtf8AndSaysSo() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    WriteAll(models_ + "z.gps", "* \xE8\r\n");
    w.AMUcitaj(models_ + "z");
    w.kod->setPlainText(QStringLiteral("* č ж"));  // Cyrillic zhe: not in Windows-1250
    w.AMSnimi(models_ + "z");
    QCOMPARE(ReadAll(models_ + "z.gps"), QStringLiteral("* č ж\r\n").toUtf8());
    QCOMPARE(dialogs.informations,
             QStringList({"Kodna strana Windows-1250 u kojoj je model bio zapisan nema znak "
                          "\"ж\"; da se nista ne izgubi, model je snimljen u kodu UTF-8."}));
    QVERIFY(w.KodiranjeModela.IsUtf8());
    // From then on the model is UTF-8, without a word more.
    w.AMSnimi(models_ + "z");
    QCOMPARE(dialogs.informations.size(), 1);
    QCOMPARE(ReadAll(models_ + "z.gps"), QStringLiteral("* č ж\r\n").toUtf8());
  }

  void loadMissingModelChangesNothing() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(QStringLiteral("keep"));
    w.setWindowTitle(QStringLiteral("Orvela : x"));
    w.AMUcitaj(models_ + "nema");
    QCOMPARE(dialogs.informations, QStringList({"Izabrana datoteka ne postoji!"}));
    QCOMPARE(w.kod->toPlainText(), QStringLiteral("keep"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvela : x"));
  }

  void newClearsEverything() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(QStringLiteral("x"));
    w.greske->setPlainText(QStringLiteral("y"));
    w.Rezultati->setPlainText(QStringLiteral("z"));
    w.setWindowTitle(QStringLiteral("Orvela : m"));
    w.KodIzmenjen = true;
    w.PageControl->setCurrentWidget(w.TabPomoc);
    w.AMNovi(w.AM);
    QVERIFY(w.kod->toPlainText().isEmpty());
    QVERIFY(w.greske->toPlainText().isEmpty());
    QVERIFY(w.Rezultati->toPlainText().isEmpty());
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvela"));
    QCOMPARE(w.PageControl->currentWidget(), w.TabKod);
    QVERIFY(!w.KodIzmenjen);
  }

  void newThroughTheMenuAsksFirst() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    QTest::keyClicks(w.kod, QStringLiteral("x"));
    dialogs.answers.push_back(QMessageBox::Cancel);
    w.AM->Stavka(1)->trigger();
    QCOMPARE(w.kod->toPlainText(), QStringLiteral("x"));
    dialogs.answers.push_back(QMessageBox::No);
    w.AM->Stavka(1)->trigger();
    QVERIFY(w.kod->toPlainText().isEmpty());
  }

  void failedSaveReportsTheError() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(QStringLiteral("x"));
    w.AMSnimi(models_ + "nema/folder/m");
    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY(dialogs.errors.first().contains(QStringLiteral("m.gps")));
  }

  void saveKeepsTheOldFileUntilTheNewIsComplete() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    WriteAll(models_ + "s.gps", "old\r\n");
    // A read-only folder: the new file cannot be made beside the old one.
    QFile::setPermissions(models_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    w.kod->setPlainText(QStringLiteral("new"));
    w.AMSnimi(models_ + "s");
    QFile::setPermissions(models_,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (dialogs.errors.isEmpty()) QSKIP("running as a user who may write anywhere");
    QCOMPARE(ReadAll(models_ + "s.gps"), QByteArray("old\r\n"));
  }

  void printNeedsTwoLines_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("one line") << QStringLiteral("one");
  }
  void printNeedsTwoLines() {
    QFETCH(QString, text);
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.Rezultati->setPlainText(text);
    w.Stampajrezlutate1->trigger();
    QCOMPARE(dialogs.informations, QStringList({"Nema rezultata koji bi mogli da se stampaju!"}));
  }

  void printWithoutPrinterSaysSo() {
    if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("a printer is installed here");
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.Rezultati->setPlainText(QStringLiteral("a\nb"));
    w.Stampajrezlutate1->trigger();
    QCOMPARE(dialogs.informations.size(), 1);
    QVERIFY(dialogs.informations.first().contains(QStringLiteral("stampac")));
  }

  void printTitle() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    QCOMPARE(w.NaslovStampe(), QStringLiteral("Rezultati simulacije : ()"));
    w.AM->Tekuci_naziv = QStringLiteral("/m/model");
    QCOMPARE(w.NaslovStampe(), QStringLiteral("Rezultati simulacije : (/m/model)"));
  }

  void copyPutsRichAndPlainText() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.Rezultati->setPlainText(QStringLiteral("REPORT\n  line {2}"));
    w.IskopirajrezultatenaClipboard1->trigger();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    QVERIFY(mime);
    QCOMPARE(mime->text(), QStringLiteral("REPORT\n  line {2}"));
    QTextDocument back;
    QVERIFY(ReadRtf(mime->data(QStringLiteral("text/rtf")), back));
    QCOMPARE(back.toPlainText(), QStringLiteral("REPORT\n  line {2}"));
    QVERIFY(!w.Rezultati->textCursor().hasSelection());
    QCOMPARE(w.Rezultati->textCursor().position(), 0);
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString prog_;
  QString models_;
};

QTEST_MAIN(ShellMainWindowTest)
#include "shell_main_window_test.moc"
