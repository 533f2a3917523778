// config.dat's bytes: the window font's name and styles, read and written.
#include <QFont>
#include <QtTest>

#include "shell/config_file.h"

using namespace orvela;

class ShellConfigFileTest : public QObject {
  Q_OBJECT

 private slots:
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
