// Hostile config.dat, ORVELA.ini and .rez files, and saves that cannot be written.
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QtTest>
#include <cerrno>
#include <memory>

#include "shell/auto_menu.h"
#include "shell/config_file.h"
#include "shell/file_errors.h"
#include "shell/main_window.h"
#include "shell/precica.h"
#include "shell/recovery_copy.h"
#include "shell/rtf.h"
#include "support/fake_dialogs.h"

using namespace orvela;

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<cannot open>");
  return f.readAll();
}

bool WriteAll(const QString& path, const QByteArray& data) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

QByteArray Le32(qint64 n) {
  QByteArray out;
  for (int i = 0; i < 4; ++i) out += char((quint64(n) >> (8 * i)) & 0xFF);
  return out;
}

/// Each paragraph as its first-line indent, ":" and its text, bold runs between stars.
QString Shown(const QTextDocument& doc) {
  QStringList paragraphs;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    QString p = QString::number(b.blockFormat().textIndent()) + QLatin1Char(':');
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const QString star = f.charFormat().fontWeight() >= QFont::Bold ? QStringLiteral("*") : "";
      p += star + f.text() + star;
    }
    paragraphs << p;
  }
  return paragraphs.join(QLatin1Char('|'));
}

QByteArray Binary(int size) {
  QByteArray out;
  quint32 x = 12345;
  for (int i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    out += char(x >> 23);
  }
  out[7] = '\0';  // at least one NUL
  return out;
}

}  // namespace

class ReliabilityShellFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("prog")));
    prog_ = dir_->filePath(QStringLiteral("prog")) + QLatin1Char('/');
    models_ = dir_->path() + QLatin1Char('/');
  }

  void shortConfigDatIsNoSettings_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("3 bytes") << QByteArray("\x05\x00\x00", 3);
    QTest::newRow("length only") << Le32(5);
    QTest::newRow("name cut") << Le32(5) + "Ari";
    QTest::newRow("no style bytes") << Le32(5) + "Arial";
    QTest::newRow("one style byte") << Le32(5) + "Arial" + '\1';
    QTest::newRow("huge length") << Le32(0x7fffffff) + "Arial\1\1";
    QTest::newRow("negative length") << Le32(0xfffffffe) + "Arial\1\1";
    QTest::newRow("length 2^32-6") << Le32(0xfffffffa) + "Arial\1\1";
  }
  void shortConfigDatIsNoSettings() {
    QFETCH(QByteArray, data);
    QFont font(QStringLiteral("Courier"));
    const QFont before = font;
    QVERIFY(!FontIzConfig(data, font));
    QCOMPARE(font, before);

    FakeDialogs dialogs;
    const QFont plain = TAForm(prog_).font();
    QVERIFY(WriteAll(prog_ + "config.dat", data));
    TAForm w(prog_);
    QCOMPARE(w.font(), plain);
    QVERIFY(dialogs.errors.isEmpty());
  }

  void completeConfigDatStillReads() {
    QFont font;
    QVERIFY(FontIzConfig(Le32(5) + "Arial" + '\1' + '\0' + "trailing", font));
    QCOMPARE(font.family(), QStringLiteral("Arial"));
    QVERIFY(font.bold());
    QVERIFY(!font.italic());
  }

  void iniWithTenThousandLinesKeepsTheRest() {
    FakeDialogs dialogs;
    QByteArray data;
    for (int i = 0; i < 5000; ++i) data += "other " + QByteArray::number(i) + "\r\n";
    data += "[Spisak precica]\r\n";
    for (int i = 0; i < 5000; ++i) data += "/m/model" + QByteArray::number(i) + "\r\n";
    data += "[Kraj spiska precica]\r\nlast\r\n";
    const QString ini = models_ + "ORVELA.ini";
    QVERIFY(WriteAll(ini, data));
    QElapsedTimer timer;
    timer.start();
    QMenu holder;
    {
      TPrecica p;
      p.SetNadredjena_stavka(&holder);
      p.SetNaziv_Fajla(ini);
      QCOMPARE(p.BrojStavki(), TPrecica::kMaxStavki);
      QCOMPARE(p.Stavka(10), QStringLiteral("/m/model9"));
      QCOMPARE(holder.actions().size(), 5);
    }
    QVERIFY2(timer.elapsed() < 20000, "reading and writing back must not crawl");
    QVERIFY(dialogs.errors.isEmpty());
    // Written back: the other text whole, the block shortened to the ten kept.
    const QStringList back = LinijePrecica(ReadAll(ini));
    QCOMPARE(back.size(), 5000 + 12 + 1);
    QCOMPARE(back.first(), QStringLiteral("other 0"));
    QCOMPARE(back[4999], QStringLiteral("other 4999"));
    QCOMPARE(back[5000], QStringLiteral("[Spisak precica]"));
    QCOMPARE(back[5011], QStringLiteral("[Kraj spiska precica]"));
    QCOMPARE(back.last(), QStringLiteral("last"));
  }

  void iniWithVeryLongLine() {
    FakeDialogs dialogs;
    const QByteArray longLine(100000, 'x');
    const QString ini = models_ + "ORVELA.ini";
    QVERIFY(WriteAll(ini, longLine + "\r\n[Spisak precica]\r\n" + longLine +
                              "\r\n/m/a\r\n[Kraj spiska precica]\r\n" + longLine));
    QMenu holder;
    {
      TPrecica p;
      p.SetNadredjena_stavka(&holder);
      p.SetNaziv_Fajla(ini);
      QCOMPARE(p.BrojStavki(), 2);
      QCOMPARE(p.Stavka(1).size(), 100000);
      QCOMPARE(p.Stavka(2), QStringLiteral("/m/a"));
    }
    const QStringList back = LinijePrecica(ReadAll(ini));
    QCOMPARE(back.size(), 6);
    QCOMPARE(back.first().toLatin1(), longLine);
    QCOMPARE(back.last().toLatin1(), longLine);
  }

  void iniMarkersAndLineEnds_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("no block") << QByteArray("a\r\nb") << QStringList();
    QTest::newRow("no end marker")
        << QByteArray("[Spisak precica]\n/a\n/b") << QStringList{"/a", "/b"};
    QTest::newRow("bare CR kept in line")
        << QByteArray("[Spisak precica]\r\n/a\r/b\r\n") << QStringList{"/a\r/b"};
    QTest::newRow("NUL and invalid UTF-8")
        << QByteArray("[Spisak precica]\n\0\xff\xfe\n", 21)
        << QStringList{QString(QChar(0)) + QChar(0xFFFD) + QChar(0xFFFD)};
    QTest::newRow("only markers") << QByteArray("[Spisak precica]\n[Kraj spiska precica]\n")
                                  << QStringList();
  }
  void iniMarkersAndLineEnds() {
    QFETCH(QByteArray, data);
    QFETCH(QStringList, entries);
    QCOMPARE(PreciceIzLinija(LinijePrecica(data), QStringLiteral("[Spisak precica]"),
                             QStringLiteral("[Kraj spiska precica]")),
             entries);
  }

  void iniInMissingFolderTellsTheUser() {
    FakeDialogs dialogs;
    {
      TPrecica p;
      p.SetNaziv_Fajla(models_ + "nema/ORVELA.ini");
      p.Dodaj(QStringLiteral("/m/a"));
    }
    QCOMPARE(dialogs.errors, QStringList({QDir::toNativeSeparators(models_ + "nema/ORVELA.ini") +
                                          " ne moze da se zapise: fajl ili folder ne postoji."}));
  }

  void iniWhoseTemporaryCannotBeMadeStaysIntact() {
    FakeDialogs dialogs;
    const QString ini = models_ + "ORVELA.ini";
    const QByteArray old("x\r\n[Spisak precica]\r\n/m/a\r\n[Kraj spiska precica]\r\n");
    QVERIFY(WriteAll(ini, old));
    QVERIFY(QDir(models_).mkdir(QStringLiteral("prectemp.tmp")));
    {
      TPrecica p;
      p.SetNaziv_Fajla(ini);
      p.Dodaj(QStringLiteral("/m/b"));
    }
    QCOMPARE(ReadAll(ini), old);
    QCOMPARE(dialogs.informations,
             QStringList{QStringLiteral("Prectemp.tmp exists. Please remove if not needed!")});
  }

  void rezNeitherRtfNorTextIsRefused() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    QVERIFY(WriteAll(models_ + "b.gps", " GENERATE 10\r\n"));
    QVERIFY(WriteAll(models_ + "b.rez", Binary(70000)));
    w.Rezultati->setPlainText(QStringLiteral("stale"));
    w.AMUcitaj(models_ + "b");
    QCOMPARE(w.kod->toPlainText(), QStringLiteral(" GENERATE 10"));
    QVERIFY(w.Rezultati->toPlainText().isEmpty());
    QCOMPARE(dialogs.errors,
             QStringList{QDir::toNativeSeparators(models_ + "b.rez") +
                         QStringLiteral(": nije ni RTF ni tekst; rezultati nisu ucitani.")});
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvela : b"));
  }

  void rezBrokenRtfStillLoads_data() {
    // What the report view shows: per paragraph its first-line indent, then its text with bold
    // runs in stars. A null text: any text will do, as long as it survives a save.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("shown");
    QTest::newRow("header only") << QByteArray("{\\rtf") << QStringLiteral("0:");
    QTest::newRow("unclosed groups")
        << QByteArray("{\\rtf1{{{{{{{{\\b text") << QStringLiteral("0:*text*");
    QTest::newRow("stray closers") << QByteArray("{\\rtf1 a}}}}}} b") << QStringLiteral("0:a");
    // "\'" takes the next two characters whatever they are, here the "\u" that follows; an
    // indent beyond the int range is no indent.
    QTest::newRow("bad escapes") << QByteArray(
                                        "{\\rtf1 \\'zz\\'\\u-99999999999? \\fi999999999999\\")
                                 << QStringLiteral("0:-99999999999? ");
    QTest::newRow("binary body") << QByteArray("{\\rtf1 ") + Binary(5000) << QString();
  }
  void rezBrokenRtfStillLoads() {
    QFETCH(QByteArray, data);
    QFETCH(QString, shown);
    // Read as RTF: the markup never shows as text.
    QVERIFY(IsRtf(data));
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("stale"));
    LoadReport(data, doc);
    QVERIFY(!doc.toPlainText().contains(QStringLiteral("rtf")));
    QVERIFY(!doc.toPlainText().contains(QStringLiteral("stale")));
    if (!shown.isNull()) QCOMPARE(Shown(doc), shown);
    // Saved again, it reads back as the same report.
    const QByteArray saved = WriteRtf(doc);
    QTextDocument again;
    QVERIFY(ReadRtf(saved, again));
    QCOMPARE(Shown(again), Shown(doc));
  }

  void saveIntoMissingFolderTellsTheUser() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(QStringLiteral(" GENERATE 10"));
    QVERIFY(!w.AMSnimi(models_ + "nema/m"));
    QCOMPARE(dialogs.errors, QStringList({QDir::toNativeSeparators(models_ + "nema/m.gps") +
                                          " ne moze da se zapise: fajl ili folder ne postoji."}));
    QVERIFY(!QFileInfo::exists(models_ + "nema"));
  }

  // Serbian reasons for file errors, whatever text the system gave.
  void fileErrorsInSerbian_data() {
    QTest::addColumn<QString>("path");  // relative to the models folder
    QTest::addColumn<QString>("qtText");
    QTest::addColumn<QString>("expected");
    QTest::newRow("permission") << "x" << qt_error_string(EACCES) << "pristup nije dozvoljen";
    QTest::newRow("no space") << "x" << qt_error_string(ENOSPC) << "na disku nema mesta";
    QTest::newRow("read-only disk") << "x" << qt_error_string(EROFS) << "disk je samo za citanje";
    QTest::newRow("not a folder") << "x" << qt_error_string(ENOTDIR)
                                  << "deo putanje nije folder nego fajl";
    // No system error behind the text: the path tells.
    QTest::newRow("folder in the file's place") << "folder"
                                                << "Filename refers to a directory"
                                                << "na tom mestu je folder";
    QTest::newRow("file in a folder's place") << "file/m.gps"
                                              << "Unknown error"
                                              << "deo putanje nije folder nego fajl";
    QTest::newRow("missing folder") << "nema/m.gps"
                                    << "Unknown error"
                                    << "fajl ili folder ne postoji";
    QTest::newRow("nothing known") << "x"
                                   << "Unknown error"
                                   << "greska pri pisanju";
  }
  void fileErrorsInSerbian() {
    QFETCH(QString, path);
    QFETCH(QString, qtText);
    QFETCH(QString, expected);
    QVERIFY(QDir(models_).mkdir(QStringLiteral("folder")));
    QVERIFY(WriteAll(models_ + "file", "x"));
    QCOMPARE(OpisGreske(models_ + path, qtText, QFileDevice::WriteError), expected);
    QCOMPARE(PorukaOGresci(models_ + path, Radnja::Pisanje, expected),
             QDir::toNativeSeparators(models_ + path) + " ne moze da se zapise: " + expected + ".");
  }

  // A model whose file cannot be written any more (root included: its folder has become a
  // file), edited, and then left every way there is. The failed save must not lose the text.
  void failedSaveOnLeavingLosesNothing_data() {
    QTest::addColumn<int>("path");  // 0 Kraj, 1 window close, 2 Novi, 3 Ucitaj, 4 recent model
    QTest::newRow("Kraj") << 0;
    QTest::newRow("window close") << 1;
    QTest::newRow("Novi") << 2;
    QTest::newRow("Ucitaj") << 3;
    QTest::newRow("recent model") << 4;
  }
  void failedSaveOnLeavingLosesNothing() {
    QFETCH(int, path);
    FakeDialogs dialogs;
    QVERIFY(QDir(models_).mkdir(QStringLiteral("ro")));
    QVERIFY(WriteAll(models_ + "ro/m.gps", " SIMULATE\r\n"));
    QVERIFY(WriteAll(models_ + "drugi.gps", " END\r\n"));
    TAForm w(prog_);
    int terminations = 0;
    w.AM->Terminate = [&terminations] { ++terminations; };
    QVERIFY(w.AM->OtvoriFajl(models_ + "drugi.gps"));
    QVERIFY(w.AM->OtvoriFajl(models_ + "ro/m.gps"));
    QTest::keyClicks(w.kod, QStringLiteral("X"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvela : m*"));
    QVERIFY(w.Oporavak()->WriteNow());
    const QString copy = w.Oporavak()->Path();
    QVERIFY(QFile::exists(copy));
    QVERIFY(QDir(models_ + "ro").removeRecursively());
    QVERIFY(WriteAll(models_ + "ro", "now a file"));

    dialogs.answers = {QMessageBox::Yes, QMessageBox::No};  // save: yes; another name: no
    dialogs.openNames.push_back(models_ + "drugi.gps");
    switch (path) {
      case 0:
        w.AM->Stavka(9)->trigger();
        break;
      case 1: {
        QCloseEvent close;
        QApplication::sendEvent(&w, &close);
        break;
      }
      case 2:
        w.AM->Stavka(1)->trigger();
        break;
      case 3:
        w.AM->Stavka(2)->trigger();
        break;
      default:
        w.AM->PonovoUcitajMeni()->actions().at(1)->trigger();
        break;
    }
    QCOMPARE(dialogs.errors,
             QStringList({QDir::toNativeSeparators(models_ + "ro/m.gps") +
                          " ne moze da se zapise: deo putanje nije folder nego fajl."}));
    QCOMPARE(dialogs.questions.size(), 2);
    QCOMPARE(dialogs.questions[1],
             QStringLiteral("Model nije snimljen. Da li zelite da ga snimite pod drugim nazivom?"));
    // Nothing went on: the program runs, the text, name, mark and recovery copy stay.
    QCOMPARE(terminations, 0);
    QVERIFY(dialogs.captions.isEmpty());  // no open dialog after the failed save
    QCOMPARE(w.kod->toPlainText(), QStringLiteral("X SIMULATE"));
    QVERIFY(w.AM->Modifikovan);
    QCOMPARE(w.AM->Tekuci_naziv, models_ + "ro/m");
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvela : m*"));
    QVERIFY(QFile::exists(copy));

    // Saved under another name, the action goes on.
    dialogs.answers = {QMessageBox::Yes, QMessageBox::Yes};
    dialogs.saveNames = {models_ + "spasen.gps"};
    dialogs.openNames = {models_ + "drugi.gps"};
    w.AM->Stavka(2)->trigger();
    QCOMPARE(ReadAll(models_ + "spasen.gps"), QByteArray("X SIMULATE\r\n"));
    QCOMPARE(w.kod->toPlainText(), QStringLiteral(" END"));
    QCOMPARE(w.AM->Precica()->Stavke().mid(0, 2),
             QStringList({models_ + "drugi", models_ + "spasen"}));
    QVERIFY(!QFile::exists(copy));
  }

  void failedLoadKeepsTheModel() {
    FakeDialogs dialogs;
    QVERIFY(WriteAll(models_ + "a.gps", " SIMULATE\r\n"));
    QVERIFY(QDir(models_).mkdir(QStringLiteral("dir.gps")));  // exists, cannot be read
    QVERIFY(WriteAll(models_ + "b.gps", " END\r\n"));
    QVERIFY(QDir(models_).mkdir(QStringLiteral("b.lst")));
    TAForm w(prog_);
    QVERIFY(w.AM->OtvoriFajl(models_ + "a.gps"));
    QVERIFY(!w.AM->OtvoriFajl(models_ + "dir.gps"));
    QVERIFY(!w.AM->OtvoriFajl(models_ + "b.gps"));  // its listing cannot be read
    QCOMPARE(dialogs.errors, QStringList({QDir::toNativeSeparators(models_ + "dir.gps") +
                                              " ne moze da se procita: na tom mestu je folder.",
                                          QDir::toNativeSeparators(models_ + "b.lst") +
                                              " ne moze da se procita: na tom mestu je folder."}));
    // The window still holds a: its text, name, caption and the recent list's top.
    QCOMPARE(w.kod->toPlainText(), QStringLiteral(" SIMULATE"));
    QCOMPARE(w.AM->Tekuci_naziv, models_ + "a");
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvela : a"));
    QCOMPARE(w.AM->Precica()->Stavke(), QStringList({models_ + "a"}));
    // So Snimi writes a's text under a's name.
    QTest::keyClicks(w.kod, QStringLiteral("*"));
    QVERIFY(w.AM->Snimi());
    QCOMPARE(ReadAll(models_ + "a.gps"), QByteArray("* SIMULATE\r\n"));
  }

  void nameWithNulIsRefused() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(QStringLiteral(" SIMULATE"));
    const QString bad = models_ + "a" + QChar(0) + "b";
    QVERIFY(!w.AMSnimi(bad));
    QVERIFY(!w.AMUcitaj(bad));
    QCOMPARE(dialogs.errors.size(), 2);
    QCOMPARE(dialogs.errors[0], QStringLiteral("Naziv fajla sadrzi nedozvoljen znak (NUL), pa ne "
                                               "moze da se upotrebi. Izaberite drugi naziv."));
    QVERIFY(!QFileInfo::exists(models_ + "a"));  // not cut at the NUL
    QCOMPARE(w.kod->toPlainText(), QStringLiteral(" SIMULATE"));
  }

  void captionMarksUnsavedChanges() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvela"));
    QTest::keyClicks(w.kod, QStringLiteral(" SIMULATE"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvela*"));
    dialogs.saveNames = {models_ + "m.gps"};
    QVERIFY(w.AM->Snimi());
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvela : m"));
    QTest::keyClicks(w.kod, QStringLiteral("X"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvela : m*"));
    QVERIFY(w.AM->OtvoriFajl(models_ + "m.gps"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvela : m"));
    QTest::keyClicks(w.kod, QStringLiteral("X"));
    dialogs.answers = {QMessageBox::No};
    w.AM->Novi();
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvela"));
  }

  void saveOverDirectoryKeepsPreviousFiles() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    // The source cannot be written: the old listing and report stay.
    QVERIFY(QDir(models_).mkdir(QStringLiteral("d.gps")));
    QVERIFY(WriteAll(models_ + "d.lst", "old listing"));
    QVERIFY(WriteAll(models_ + "d.rez", "old report"));
    w.kod->setPlainText(QStringLiteral(" GENERATE 10"));
    w.AMSnimi(models_ + "d");
    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY(QFileInfo(models_ + "d.gps").isDir());
    QCOMPARE(ReadAll(models_ + "d.lst"), QByteArray("old listing"));
    QCOMPARE(ReadAll(models_ + "d.rez"), QByteArray("old report"));
  }

  void saveWithUnwritableReportKeepsTheListing() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    QVERIFY(WriteAll(models_ + "r.gps", "old source"));
    QVERIFY(WriteAll(models_ + "r.lst", "old listing"));
    QVERIFY(QDir(models_).mkdir(QStringLiteral("r.rez")));
    w.kod->setPlainText(QStringLiteral(" GENERATE 10"));
    w.greske->setPlainText(QStringLiteral("new listing"));
    w.KodIzmenjen = false;
    w.AMSnimi(models_ + "r");
    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY(dialogs.errors.first().startsWith(QDir::toNativeSeparators(models_ + "r.rez")));
    QCOMPARE(ReadAll(models_ + "r.gps"), QByteArray(" GENERATE 10\r\n"));
    QCOMPARE(ReadAll(models_ + "r.lst"), QByteArray("new listing\r\n"));
    QVERIFY(QFileInfo(models_ + "r.rez").isDir());
  }

  void configOverDirectoryTellsTheUser() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    QVERIFY(QDir(prog_).mkdir(QStringLiteral("config.dat")));
    bool canClose = true;
    w.AMKraj(nullptr, canClose);
    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY(QFileInfo(prog_ + "config.dat").isDir());
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString prog_;
  QString models_;
};

QTEST_MAIN(ReliabilityShellFilesTest)
#include "reliability_shell_files_test.moc"
