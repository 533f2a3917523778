// Translating a block diagram into GPSS source in the main window's editor.

#include <QTextDocument>
#include <QtTest>

#include "diagram_support.h"

using namespace orvela;

namespace {
// Seven blanks fill the label field of a card that has no label. A labelled card starts with its
// label padded to seven columns, so "A" is followed by six spaces.
const QString B7(7, QLatin1Char(' '));
}

class DiagramTranslateTest : public QObject {
  Q_OBJECT

 private slots:
  // Each diagram entry is "kind:arguments", and a transfer's arguments are "fraction:target". In
  // every row, the symbol right after a TRANSFER becomes that TRANSFER's labelled target. The
  // target is held out of the main sequence and written just before the next START.
  void translation_data() {
    QTest::addColumn<QStringList>("dijagram");
    QTest::addColumn<QStringList>("program");

    // Here "terminate:1" follows "transfer:.3:A", so it becomes "A      TERMINATE 1". It is
    // written after the main line's ADVANCE 5 and TERMINATE 1, right before START 100.
    QTest::newRow("example") << QStringList{"generate:10,5", "transfer:.3:A", "terminate:1",
                                            "advance:5",     "terminate:1",   "start:100"}
                             << QStringList{"SIMULATE",           B7 + "GENERATE 10,5",
                                            B7 + "TRANSFER .3,A", B7 + "ADVANCE 5",
                                            B7 + "TERMINATE 1",   "A      TERMINATE 1",
                                            B7 + "START 100",     "END"};
    // Even with no symbols, the program still gets its SIMULATE and END cards.
    QTest::newRow("empty diagram") << QStringList{} << QStringList{"SIMULATE", "END"};
    // The held "terminate:1" has no START after it to release it, so ADVANCE 2 is followed
    // directly by END.
    QTest::newRow("targets without a later START are dropped")
        << QStringList{"generate:1", "transfer:.5:X", "terminate:1", "advance:2"}
        << QStringList{"SIMULATE", B7 + "GENERATE 1", B7 + "TRANSFER .5,X", B7 + "ADVANCE 2",
                       "END"};
    // "start:1" follows the TRANSFER, so it is held as target X. It is released by the later
    // "start:2" as "X      START 1".
    QTest::newRow("START after a TRANSFER is held back")
        << QStringList{"generate:1", "transfer:.5:X", "start:1", "terminate:1", "start:2"}
        << QStringList{"SIMULATE",
                       B7 + "GENERATE 1",
                       B7 + "TRANSFER .5,X",
                       B7 + "TERMINATE 1",
                       "X      START 1",
                       B7 + "START 2",
                       "END"};
    // Held targets come out in diagram order, A before B, even though B's TRANSFER is written
    // later in the main line.
    QTest::newRow("several targets in position order")
        << QStringList{"generate:1",    "transfer:.2:A", "terminate:1", "advance:3",
                       "transfer:.5:B", "advance:4",     "terminate:2", "start:10"}
        << QStringList{"SIMULATE",           B7 + "GENERATE 1",
                       B7 + "TRANSFER .2,A", B7 + "ADVANCE 3",
                       B7 + "TRANSFER .5,B", B7 + "TERMINATE 2",
                       "A      TERMINATE 1", "B      ADVANCE 4",
                       B7 + "START 10",      "END"};
    // The second TRANSFER is itself the first one's target. Its own target, "terminate:1", is
    // written after it as Y.
    QTest::newRow("two TRANSFERs in a row")
        << QStringList{"generate:1", "transfer:.5:X", "transfer:.5:Y", "terminate:1",
                       "advance:3",  "terminate:4",   "start:1"}
        << QStringList{"SIMULATE",           B7 + "GENERATE 1",  B7 + "TRANSFER .5,X",
                       B7 + "ADVANCE 3",     B7 + "TERMINATE 4", "X      TRANSFER .5,Y",
                       "Y      TERMINATE 1", B7 + "START 1",     "END"};
    // P is released before START 1. Q is held afresh and released before START 2, so no target
    // crosses a START.
    QTest::newRow("each START releases its own targets")
        << QStringList{"generate:1", "transfer:.5:P", "terminate:1", "terminate:2",
                       "start:1",    "transfer:.5:Q", "advance:7",   "start:2"}
        << QStringList{"SIMULATE",           B7 + "GENERATE 1",
                       B7 + "TRANSFER .5,P", B7 + "TERMINATE 2",
                       "P      TERMINATE 1", B7 + "START 1",
                       B7 + "TRANSFER .5,Q", "Q      ADVANCE 7",
                       B7 + "START 2",       "END"};
    // A TRANSFER with no symbol after it has no target line.
    QTest::newRow("TRANSFER last")
        << QStringList{"generate:1", "transfer:.5:X"}
        << QStringList{"SIMULATE", B7 + "GENERATE 1", B7 + "TRANSFER .5,X", "END"};
    // "DUGACKA" has seven letters and fills the whole label field, so TERMINATE follows it with no
    // blank.
    QTest::newRow("long target label runs on")
        << QStringList{"generate:1", "transfer:.5:DUGACKA", "terminate:1", "start:1"}
        << QStringList{"SIMULATE",           B7 + "GENERATE 1", B7 + "TRANSFER .5,DUGACKA",
                       "DUGACKATERMINATE 1", B7 + "START 1",    "END"};
  }

  void translation() {
    QFETCH(QStringList, dijagram);
    QFETCH(QStringList, program);
    DijagramFixture f;
    // The old text proves that translation replaces the editor's content instead of appending to
    // it.
    f.kod->setPlainText("stari tekst");
    f.Sastavi(dijagram);
    f.forma->SpeedButton1Click();
    // Splitting on '\n' compares card by card. A trailing newline would add an empty last element
    // and fail the comparison.
    QCOMPARE(f.kod->toPlainText().split(QLatin1Char('\n')), program);
    QCOMPARE(f.izvorPrikazan, 1);
    QCOMPARE(f.forma->result(), int(QDialog::Accepted));
  }

  // Labels that are empty, shorter than three characters, "MP" or seven characters long must draw
  // one message. Three- to six-character labels draw none.
  void labelsThatCannotAssembleAreNamed_data() {
    QTest::addColumn<QString>("labela");
    QTest::addColumn<bool>("dobra");
    QTest::newRow("one letter") << "A" << false;
    QTest::newRow("two letters") << "AB" << false;
    QTest::newRow("none") << "" << false;
    QTest::newRow("attribute") << "MP" << false;
    QTest::newRow("runs into the keyword") << "DUGACKA" << false;
    QTest::newRow("three letters") << "ABC" << true;
    QTest::newRow("letters and a digit") << "IZLAZ1" << true;
  }

  void labelsThatCannotAssembleAreNamed() {
    QFETCH(QString, labela);
    QFETCH(bool, dobra);
    DijagramFixture f;
    // The TRANSFER is placed third, so the message must call it "3. simbol dijagrama".
    f.Sastavi({"generate:1", "advance:2", QString("transfer:.5:%1").arg(labela), "terminate:1",
               "start:1"});
    f.forma->SpeedButton1Click();
    // The translation is the one it always was...
    QVERIFY(f.kod->toPlainText().contains(B7 + "TRANSFER .5," + labela + "\n"));
    QCOMPARE(f.forma->result(), int(QDialog::Accepted));
    // ...and a label the assembler would refuse is named with its symbol, and what a label
    // may be is said.
    if (dobra) {
      QVERIFY(f.dialogs.informations.isEmpty());
    } else {
      // Exactly one message is expected, even though the translation still goes ahead.
      QCOMPARE(f.dialogs.informations.size(), 1);
      const QString poruka = f.dialogs.informations[0];
      QVERIFY2(
          poruka.contains(QString("\"%1\" simbola TRANSFER (3. simbol dijagrama)").arg(labela)),
          qPrintable(poruka));
      QVERIFY(poruka.contains("od 3 do 6 znakova"));
    }
  }

  // One hundred fifty TRANSFERs each hold back the ADVANCE after them. All of them must be
  // released at START 5, in diagram order, after TERMINATE 1, with none dropped.
  void moreThanAHundredHeldBackTargets() {
    DijagramFixture f;
    QStringList dijagram{"generate:1"};
    QStringList glavni{"SIMULATE", B7 + "GENERATE 1"};
    QStringList grane;
    for (int n = 1; n <= 150; ++n) {
      const QString labela = QString("L%1").arg(n);
      dijagram << QString("transfer:.5:%1").arg(labela) << QString("advance:%1").arg(n);
      glavni << B7 + QString("TRANSFER .5,%1").arg(labela);
      // Padding gives "L1" five spaces and "L150" three, so ADVANCE starts at column eight.
      grane << labela.leftJustified(7, QLatin1Char(' ')) + QString("ADVANCE %1").arg(n);
    }
    dijagram << "terminate:1"
             << "start:5";
    f.Sastavi(dijagram);
    f.forma->SpeedButton1Click();
    const QStringList ocekivano =
        glavni + QStringList{B7 + "TERMINATE 1"} + grane + QStringList{B7 + "START 5", "END"};
    QCOMPARE(f.kod->toPlainText().split(QLatin1Char('\n')), ocekivano);
  }

  // The target is changed through the TRANSFER symbol's edit field after the diagram is built.
  // Index 1 is the TRANSFER because index 0 is the GENERATE.
  void translationUsesTheCurrentTargetText() {
    DijagramFixture f;
    f.Sastavi({"generate:1", "transfer:.5:STARO", "terminate:1", "start:1"});
    qobject_cast<TSimbolTransfer*>(f.forma->Simboli()[1])->Cilj()->setText("NOVO");
    f.forma->SpeedButton1Click();
    // "NOVO" plus three blanks fills the seven-column label field.
    QVERIFY(f.kod->toPlainText().contains("NOVO   TERMINATE 1"));
    QVERIFY(!f.kod->toPlainText().contains("STARO"));
  }

  // A shown diagram window must be hidden by translating, while its symbols stay in place.
  void translateClosesTheShownWindow() {
    DijagramFixture f;
    f.Sastavi({"generate:1", "terminate:1", "start:1"});
    f.forma->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.forma.get()));
    f.forma->SpeedButton1Click();
    QVERIFY(!f.forma->isVisible());
    QCOMPARE(f.izvorPrikazan, 1);
    QCOMPARE(f.forma->Simboli().size(), 3);  // the diagram stays for the next showing
  }

  // Prevedi is called directly, without the button. Clearing the modified flag first makes
  // isModified a proof that translation set it. A single undo must bring back the whole earlier
  // text.
  void generatedTextCountsAsChangedAndCanBeUndone() {
    DijagramFixture f;
    f.kod->setPlainText("       GENERATE 3\n       TERMINATE 1");
    f.kod->document()->setModified(false);
    f.Sastavi({"start:1"});
    f.forma->Prevedi();
    QCOMPARE(f.kod->toPlainText(), QString("SIMULATE\n" + B7 + "START 1\nEND"));
    QVERIFY(f.kod->document()->isModified());
    f.kod->undo();
    QCOMPARE(f.kod->toPlainText(), QString("       GENERATE 3\n       TERMINATE 1"));
  }
};

QTEST_MAIN(DiagramTranslateTest)
#include "diagram_translate_test.moc"
