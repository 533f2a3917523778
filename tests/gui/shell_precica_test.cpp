// The recent models list and its file.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/precica.h"
#include "support/fake_dialogs.h"
#include "support/file_bytes.h"

using namespace orvela;

namespace {

// Collects each action's caption in menu order, so one QCOMPARE can check the whole visible menu,
// numbering prefix included.
QStringList Captions(QMenu* menu) {
  QStringList out;
  for (QAction* a : menu->actions()) out << a->text();
  return out;
}

}  // namespace

// Every test uses a single temporary folder that is also made the current folder, and the list
// file ORVELA.ini lives in it.
class ShellPrecicaTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test and deletes the list and any prectemp.tmp, so no test sees files left by
  // an earlier one.
  void init() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
    list_ = dir_.filePath(QStringLiteral("ORVELA.ini"));
    QFile::remove(list_);
    QFile::remove(dir_.filePath(QStringLiteral("prectemp.tmp")));
  }

  // With no list file, the list starts empty and the holder menu is disabled. Destroying p at the
  // end of the scope writes an empty block with CRLF line endings.
  void firstStartCreatesTheBlockAtExit() {
    FakeDialogs dialogs;
    QMenu holder(QStringLiteral("Ponovo ucitaj ..."));
    {
      TPrecica p;
      p.SetNadredjena_stavka(&holder);
      p.SetNaziv_Fajla(list_);
      QCOMPARE(p.BrojStavki(), 0);
      QVERIFY(!holder.menuAction()->isEnabled());
      QVERIFY(holder.actions().isEmpty());
    }
    QCOMPARE(ReadAll(list_), QByteArray("[Spisak precica]\r\n[Kraj spiska precica]\r\n"));
  }

  // Eleven additions keep only the newest ten, so model1 drops out. Item 1 is model11 and item 10
  // is model2, while the menu shows just the first five as "n: path".
  void elevenModelsKeepTenShowFive() {
    FakeDialogs dialogs;
    QMenu holder;
    {
      TPrecica p;
      p.SetNadredjena_stavka(&holder);
      p.SetNaziv_Fajla(list_);
      for (int i = 1; i <= 11; ++i) p.Dodaj(QStringLiteral("/m/model%1").arg(i));
      QCOMPARE(p.BrojStavki(), 10);
      QCOMPARE(p.Stavka(1), QStringLiteral("/m/model11"));
      QCOMPARE(p.Stavka(10), QStringLiteral("/m/model2"));
      QCOMPARE(Captions(&holder), QStringList({"1: /m/model11", "2: /m/model10", "3: /m/model9",
                                               "4: /m/model8", "5: /m/model7"}));
      // Each action's object name and data carry its 1-based position; the fifth action holds 5.
      QCOMPARE(holder.actions().at(0)->objectName(), QStringLiteral("Stavka_Precice1"));
      QCOMPARE(holder.actions().at(4)->data().toInt(), 5);
      QVERIFY(holder.menuAction()->isEnabled());

      // An entry already third moves to the top; the count stays.
      p.Dodaj(QStringLiteral("/m/model9"));
      QCOMPARE(p.BrojStavki(), 10);
      QCOMPARE(p.Stavke().mid(0, 4),
               QStringList({"/m/model9", "/m/model11", "/m/model10", "/m/model8"}));
    }
    // After model9 moves to the top, the file holds model9, model11, model10 and then model8 down
    // to model2, which is seven more lines and ten in all.
    QByteArray expected = "[Spisak precica]\r\n/m/model9\r\n/m/model11\r\n/m/model10\r\n";
    for (int i = 8; i >= 2; --i) expected += "/m/model" + QByteArray::number(i) + "\r\n";
    expected += "[Kraj spiska precica]\r\n";
    QCOMPARE(ReadAll(list_), expected);
    // ...and the next start reads them back in order.
    TPrecica again;
    again.SetNaziv_Fajla(list_);
    QCOMPARE(again.BrojStavki(), 10);
    QCOMPARE(again.Stavka(1), QStringLiteral("/m/model9"));
  }

  // "/m/A" and "/m/a" differ only in case, yet both are kept as separate entries.
  void comparisonIsCaseSensitive() {
    TPrecica p;
    p.Dodaj(QStringLiteral("/m/A"));
    p.Dodaj(QStringLiteral("/m/a"));
    QCOMPARE(p.BrojStavki(), 2);
  }

  // Lines outside the block survive the rewrite, and the bare LF after "before 2" comes back as
  // CRLF. The blank entry line is dropped, and no prectemp.tmp remains afterwards.
  void textAroundTheBlockIsKept() {
    FakeDialogs dialogs;
    WriteAll(list_,
             "before 1\r\nbefore 2\n[Spisak precica]\r\n/old/one\r\n\r\n/old/two\r\n"
             "[Kraj spiska precica]\r\nafter\r\n");
    {
      TPrecica p;
      p.SetNaziv_Fajla(list_);
      QCOMPARE(p.Stavke(), QStringList({"/old/one", "/old/two"}));  // the empty line dropped
      p.Dodaj(QStringLiteral("/new"));
    }
    QCOMPARE(ReadAll(list_),
             QByteArray("before 1\r\nbefore 2\r\n[Spisak precica]\r\n/new\r\n/old/one\r\n"
                        "/old/two\r\n[Kraj spiska precica]\r\nafter\r\n"));
    QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("prectemp.tmp"))));
  }

  // When the file has no block, the block is appended after the existing text rather than
  // replacing it.
  void fileWithoutBlockGetsItAppended() {
    FakeDialogs dialogs;
    WriteAll(list_, "[Other]\r\nkey=value\r\n");
    {
      TPrecica p;
      p.SetNaziv_Fajla(list_);
      QCOMPARE(p.BrojStavki(), 0);
      p.Dodaj(QStringLiteral("/x"));
    }
    QCOMPARE(ReadAll(list_), QByteArray("[Other]\r\nkey=value\r\n[Spisak precica]\r\n/x\r\n"
                                        "[Kraj spiska precica]\r\n"));
  }

  // Twelve entries with no end marker: reading runs to the end of the file but keeps only the
  // first ten, so item 10 is /e10.
  void blockWithoutEndMarkerReadsToTheEnd() {
    FakeDialogs dialogs;
    QByteArray data = "[Spisak precica]\r\n";
    for (int i = 1; i <= 12; ++i) data += "/e" + QByteArray::number(i) + "\r\n";
    WriteAll(list_, data);
    TPrecica p;
    p.SetNaziv_Fajla(list_);
    QCOMPARE(p.BrojStavki(), 10);
    QCOMPARE(p.Stavka(10), QStringLiteral("/e10"));
  }

  // Neither the lowercase marker nor the one with a leading space counts as a start marker, so /a
  // and /b are both ignored.
  void markersMustMatchExactly() {
    FakeDialogs dialogs;
    WriteAll(list_, "[spisak precica]\r\n/a\r\n [Spisak precica]\r\n/b\r\n");
    TPrecica p;
    p.SetNaziv_Fajla(list_);
    QCOMPARE(p.BrojStavki(), 0);
  }

  // A prectemp.tmp that already exists blocks the save: the user gets one information message, and
  // neither the list nor the junk file changes.
  void leftoverTempFileStopsTheWrite() {
    FakeDialogs dialogs;
    const QByteArray old = "[Spisak precica]\r\n/a\r\n[Kraj spiska precica]\r\n";
    WriteAll(list_, old);
    WriteAll(dir_.filePath(QStringLiteral("prectemp.tmp")), "junk");
    {
      TPrecica p;
      p.SetNaziv_Fajla(list_);
      p.Dodaj(QStringLiteral("/b"));
    }
    QCOMPARE(dialogs.informations,
             QStringList({"Prectemp.tmp exists. Please remove if not needed!"}));
    QCOMPARE(ReadAll(list_), old);
    QCOMPARE(ReadAll(dir_.filePath(QStringLiteral("prectemp.tmp"))), QByteArray("junk"));
  }

  // Each row gives the missing-entry mode, the answer the fake dialog returns, the list expected
  // after loading and how many questions were asked.
  void missingEntriesByMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("questions");
    // Ignorisi keeps /p/gone silently and AutomatskiIzbaci drops it silently. Pitaj asks once,
    // where Yes drops the entry and No keeps it.
    QTest::newRow("ignore") << int(TANP_Ignorisi) << 0 << QStringList({"/p/here", "/p/gone"}) << 0;
    QTest::newRow("drop") << int(TANP_AutomatskiIzbaci) << 0 << QStringList({"/p/here"}) << 0;
    QTest::newRow("ask yes") << int(TANP_Pitaj) << int(QMessageBox::Yes) << QStringList({"/p/here"})
                             << 1;
    QTest::newRow("ask no") << int(TANP_Pitaj) << int(QMessageBox::No)
                            << QStringList({"/p/here", "/p/gone"}) << 1;
  }

  void missingEntriesByMode() {
    QFETCH(int, mode);
    QFETCH(int, answer);
    QFETCH(QStringList, expected);
    QFETCH(int, questions);
    FakeDialogs dialogs;
    dialogs.answers.push_back(QMessageBox::StandardButton(answer));
    // Only here.gps is created, and the rows expect /p/here to stay while only /p/gone is reported
    // missing.
    WriteAll(dir_.filePath(QStringLiteral("here.gps")), "x");
    WriteAll(list_, "[Spisak precica]\r\n/p/here\r\n/p/gone\r\n[Kraj spiska precica]\r\n");
    TPrecica p;
    p.SetAko_nema_precice(TANP(mode));
    p.SetNaziv_Fajla(list_);
    QCOMPARE(p.Stavke(), expected);
    QCOMPARE(dialogs.questions.size(), questions);
    if (questions)
      QCOMPARE(dialogs.questions.first(),
               QStringLiteral("Precica : \"/p/gone\" ne postoji. Da li zelite da ignorisem ovu "
                              "precicu?"));
  }

  // /b was added last and so comes first; action index 1 is therefore /a. Triggering it passes
  // "/a" to OnSelect but reorders the list only once Auto_Ubaci is true.
  void choosingAnEntryRaisesOnSelect() {
    QMenu holder;
    TPrecica p;
    p.SetNadredjena_stavka(&holder);
    p.Dodaj(QStringLiteral("/a"));
    p.Dodaj(QStringLiteral("/b"));
    QString chosen;
    p.OnSelect = [&](TPrecica*, const QString& n) { chosen = n; };
    holder.actions().at(1)->trigger();
    QCOMPARE(chosen, QStringLiteral("/a"));
    QCOMPARE(p.Stavka(1), QStringLiteral("/b"));  // Auto_Ubaci is off
    p.Auto_Ubaci = true;
    holder.actions().at(1)->trigger();
    QCOMPARE(p.Stavka(1), QStringLiteral("/a"));
  }

  // With eight entries present, a request for 11 reads back as 5. Zero empties the menu but leaves
  // the holder enabled, and 10 shows all eight.
  void maxEntriesSetter() {
    QMenu holder;
    TPrecica p;
    p.SetNadredjena_stavka(&holder);
    for (int i = 0; i < 8; ++i) p.Dodaj(QString::number(i));
    p.SetMax_Broj_Stavki(11);
    QCOMPARE(p.Max_Broj_Stavki(), 5);
    p.SetMax_Broj_Stavki(0);
    QVERIFY(holder.actions().isEmpty());
    QVERIFY(holder.menuAction()->isEnabled());
    p.SetMax_Broj_Stavki(10);
    QCOMPARE(holder.actions().size(), 8);
  }

 private:
  // Holds the temporary folder for every test in this object, and list_ is the list file's path
  // inside it.
  QTemporaryDir dir_;
  QString list_;
};

QTEST_MAIN(ShellPrecicaTest)
#include "shell_precica_test.moc"
