// Hostile .bd files and diagram saves that cannot be written.

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "diagram_support.h"

using namespace orvela;

namespace {

// Builds repeatable pseudo-random bytes with a linear congruential step: the same seed always
// gives the same data. Each byte keeps the low eight bits of the state shifted right by 23, so
// NULs and newlines can appear.
QByteArray Binary(int size, quint32 seed) {
  QByteArray out;
  quint32 x = seed;
  for (int i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    out += char(x >> 23);
  }
  return out;
}

// Lists each symbol's Zapis in diagram order, in the "kind~~args~" form the checks compare
// against.
QStringList Zapisi(const TFormDijagram& forma) {
  QStringList z;
  for (const TSimbol* s : forma.Simboli()) z << s->Zapis();
  return z;
}

}  // namespace

class ReliabilityDiagramFilesTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString Putanja(const QString& ime) const { return dir_.filePath(ime); }

  // The file name must be queued on the fake open dialog before the button is clicked, because the
  // click consumes it.
  void Otvori(DijagramFixture& f, const QString& ime) {
    f.dialogs.openNames.push_back(ime);
    f.forma->SpeedButton3Click();
  }
  // Like Otvori, but for the save dialog.
  void Snimi(DijagramFixture& f, const QString& ime) {
    f.dialogs.saveNames.push_back(ime);
    f.forma->SpeedButton4Click();
  }

 private slots:
  void binaryFileIsNoDiagram_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("random 64 KiB") << Binary(65536, 1);
    QTest::newRow("NULs") << QByteArray(4096, '\0');
    QTest::newRow("tildes and NULs") << QByteArray("~\0~\0\xff~", 6).repeated(1000);
    QTest::newRow("one 100000-byte line") << QByteArray(100000, 'g');
    QTest::newRow("invalid UTF-8") << QByteArray("\xc3\x28\xa0\xa1\n\xe2\x82\n\xf0\x28\x8c\x28");
  }
  // A diagram is built first. A rejected file must leave it as it was, with a single error that
  // names the native path.
  void binaryFileIsNoDiagram() {
    QFETCH(QByteArray, data);
    DijagramFixture f;
    f.Sastavi({"generate:1"});
    QVERIFY(Upisifajl(Putanja("bin.bd"), data));
    Otvori(f, Putanja("bin.bd"));
    QCOMPARE(f.dialogs.errors, QStringList{QStringLiteral("Fajl \"%1\" nije blok dijagram.")
                                               .arg(QDir::toNativeSeparators(Putanja("bin.bd")))});
    QVERIFY(f.dialogs.informations.isEmpty());
    QCOMPARE(Zapisi(*f.forma), QStringList{"generate~~1~"});
  }

  // Newlines in the junk are replaced by blanks so it stays one line. Only the CRLF-terminated
  // start line survives, stored as "start~~1~", with two informations and no error.
  void symbolLinesAmidBinaryAreRead() {
    DijagramFixture f;
    QVERIFY(Upisifajl(
        Putanja("mesano.bd"),
        Binary(300, 7).replace('\n', ' ') + "\r\nstart~~1~\x01\x02~~\r\n" + QByteArray(10, '\0')));
    Otvori(f, Putanja("mesano.bd"));
    QCOMPARE(Zapisi(*f.forma), QStringList{"start~~1~"});
    QCOMPARE(f.dialogs.informations.size(), 2);
    QVERIFY(f.dialogs.errors.isEmpty());
  }

  // A folder takes the save's name, so writing must fail: one error naming it, and the folder left
  // in place.
  void failedSaveKeepsThePreviousFile() {
    DijagramFixture f;
    f.Sastavi({"generate:2"});
    // The target is a folder: nothing can replace it, and the user is told.
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder.bd")));
    Snimi(f, Putanja("folder.bd"));
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.errors[0].contains("folder.bd"));
    QVERIFY(QFileInfo(Putanja("folder.bd")).isDir());
    QVERIFY(f.dialogs.informations.isEmpty());
  }
};

QTEST_MAIN(ReliabilityDiagramFilesTest)
#include "reliability_diagram_files_test.moc"
