// Hostile config.dat, ORVELA.ini and .rez files, and saves that cannot be written.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "shell/config_file.h"
#include "shell/main_window.h"
#include "shell/precica.h"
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
      QCOMPARE(p.Count(), TPrecica::kMaxStavki);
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
      QCOMPARE(p.Count(), 2);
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
    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY(dialogs.errors.first().startsWith(models_ + "nema/ORVELA.ini: "));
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
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("header only") << QByteArray("{\\rtf");
    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1{{{{{{{{\\b text");
    QTest::newRow("stray closers") << QByteArray("{\\rtf1 a}}}}}} b");
    QTest::newRow("bad escapes") << QByteArray(
        "{\\rtf1 \\'zz\\'\\u-99999999999? \\fi999999999999\\");
    QTest::newRow("binary body") << QByteArray("{\\rtf1 ") + Binary(5000);
  }
  void rezBrokenRtfStillLoads() {
    QFETCH(QByteArray, data);
    QTextDocument doc;
    LoadReport(data, doc);
    WriteRtf(doc);
  }

  void saveIntoMissingFolderTellsTheUser() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(QStringLiteral(" GENERATE 10"));
    w.AMSnimi(models_ + "nema/m");
    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY(dialogs.errors.first().startsWith(QDir::toNativeSeparators(models_ + "nema/m.gps")));
    QVERIFY(!QFileInfo::exists(models_ + "nema"));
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
