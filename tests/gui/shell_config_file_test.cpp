// config.dat's bytes: the window font's name and styles, read and written; postavke.ini's
// replication settings.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/config_file.h"

using namespace orvela;

class ShellConfigFileTest : public QObject {
  Q_OBJECT

 private slots:
  void replicationSettingsRead_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("replications");
    QTest::addColumn<double>("confidence");
    QTest::addColumn<qlonglong>("seed");
    QTest::newRow("no file") << QByteArray() << 10 << 0.95 << 1LL;
    QTest::newRow("all three") << QByteArray(
                                      "[Ponavljanja]\nBroj=25\nNivoPoverenja=0.99\nSeme=42\n")
                               << 25 << 0.99 << 42LL;
    QTest::newRow("largest seed") << QByteArray("[Ponavljanja]\nSeme=4294967295\n") << 10 << 0.95
                                  << 4294967295LL;
    // Values outside the dialog's limits, or no number at all: that field's default.
    QTest::newRow("out of range")
        << QByteArray("[Ponavljanja]\nBroj=1\nNivoPoverenja=1.5\nSeme=4294967296\n") << 10 << 0.95
        << 1LL;
    QTest::newRow("not numbers") << QByteArray("[Ponavljanja]\nBroj=x\nNivoPoverenja=\nSeme=-3\n")
                                 << 10 << 0.95 << 1LL;
    QTest::newRow("garbage") << QByteArray("\0\xff[[[\n=\n", 8) << 10 << 0.95 << 1LL;
  }
  void replicationSettingsRead() {
    QFETCH(QByteArray, file);
    QFETCH(int, replications);
    QFETCH(double, confidence);
    QFETCH(qlonglong, seed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("postavke.ini"));
    if (!file.isEmpty()) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(file);
    }
    const ReplicationChoice c = IzborPonavljanjaIzPostavki(path);
    QCOMPARE(c.Replications, replications);
    QCOMPARE(c.Confidence, confidence);
    QCOMPARE(qlonglong(c.Seed), seed);
  }

  void replicationSettingsWritten() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("postavke.ini"));
    QString error;
    const ReplicationChoice choice{500, 0.999, 4294967295u};
    QVERIFY(ZapisiIzborPonavljanja(path, choice, error));
    QCOMPARE(IzborPonavljanjaIzPostavki(path), choice);
    // A folder where the file should be: told in Serbian, with the path.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
    const QString blocked = dir.filePath(QStringLiteral("folder.ini"));
    QVERIFY(!ZapisiIzborPonavljanja(blocked, choice, error));
    QCOMPARE(error, QDir::toNativeSeparators(blocked) +
                        QStringLiteral(" ne moze da se zapise: na tom mestu je folder."));
  }

  void writtenBytes_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain") << "Arial" << false << false << QByteArray("\x05\0\0\0Arial\0\0", 11);
    QTest::newRow("bold italic") << "DejaVu Serif" << true << true
                                 << QByteArray("\x0c\0\0\0DejaVu Serif\1\1", 18);
    QTest::newRow("single-byte letters") << QString::fromLatin1("Ott\xe9") << true << false
                                         << QByteArray("\x04\0\0\0Ott\xe9\1\0", 10);
  }
  void writtenBytes() {
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QByteArray, bytes);
    QFont font(family);
    font.setBold(bold);
    font.setItalic(italic);
    QCOMPARE(ConfigIzFonta(font), bytes);
    QFont read(QStringLiteral("Courier New"));
    QVERIFY(FontIzConfig(bytes, read));
    QCOMPARE(read.family(), family);
    QCOMPARE(read.bold(), bold);
    QCOMPARE(read.italic(), italic);
  }

  void stylesAreOnlyAdded() {
    QFont font(QStringLiteral("Courier New"));
    font.setBold(true);
    font.setItalic(true);
    QVERIFY(FontIzConfig(QByteArray("\x05\0\0\0Arial\0\0", 11), font));
    QCOMPARE(font.family(), QStringLiteral("Arial"));
    QVERIFY(font.bold());
    QVERIFY(font.italic());
  }

  void shortDataChangesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("length cut") << QByteArray("\x05\0\0", 3);
    QTest::newRow("name cut") << QByteArray("\x05\0\0\0Ari", 7);
    QTest::newRow("no italic byte") << QByteArray("\x05\0\0\0Arial\1", 10);
    QTest::newRow("negative length") << QByteArray("\xff\xff\xff\xff\1\1", 6);
  }
  void shortDataChangesNothing() {
    QFETCH(QByteArray, bytes);
    QFont font(QStringLiteral("Courier New"));
    QVERIFY(!FontIzConfig(bytes, font));
    QCOMPARE(font.family(), QStringLiteral("Courier New"));
    QVERIFY(!font.bold());
  }
};

QTEST_MAIN(ShellConfigFileTest)
#include "shell_config_file_test.moc"
