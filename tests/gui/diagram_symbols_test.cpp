// The five diagram symbols: pictures, edit boxes, statement lines and diagram file lines.

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "diagram_support.h"

using namespace orvela;

// Checks each symbol kind on its own: sizes, edit box places, its picture in normal and
// side-column form, its statement line and its diagram file line, and how failures to load
// pictures are reported.
class DiagramSymbolsTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls init before each test function and each data row; the picture folder is global
  // and several tests point it at temporary directories, so it is set back to the source tree
  // every time.
  void init() { KoristiSlikeIzIzvora(); }

  // For each kind: the keyword in the statement line, the operand box geometry, and whether the
  // side-column picture differs from the normal one (it does not for GENERATE and START).
  void kinds_data() {
    QTest::addColumn<QString>("vrsta");
    QTest::addColumn<QString>("kljucnaRec");
    QTest::addColumn<QRect>("operand");
    QTest::addColumn<bool>("drugaSlikaLevo");
    QTest::newRow("generate") << "generate"
                              << "GENERATE " << QRect(27, 35, 87, 21) << false;
    QTest::newRow("advance") << "advance"
                             << "ADVANCE " << QRect(27, 30, 90, 21) << true;
    QTest::newRow("transfer") << "transfer"
                              << "TRANSFER " << QRect(55, 35, 35, 21) << true;
    QTest::newRow("terminate") << "terminate"
                               << "TERMINATE " << QRect(107, 35, 30, 21) << true;
    QTest::newRow("start") << "start"
                           << "START " << QRect(30, 55, 80, 21) << false;
  }

  void kinds() {
    QFETCH(QString, vrsta);
    QFETCH(QString, kljucnaRec);
    QFETCH(QRect, operand);
    QFETCH(bool, drugaSlikaLevo);
    QWidget owner;
    // s is declared after owner, so it is destroyed first and leaves its parent before the owner
    // deletes its children.
    std::unique_ptr<TSimbol> s(TSimbol::Napravi(vrsta, &owner));
    QVERIFY(s);
    QCOMPARE(s->parentWidget(), &owner);
    QCOMPARE(s->Vrsta(), vrsta);
    // 141 x 91 is one pixel more than the layout's 140 column step and 90 row step, so
    // neighbouring symbols overlap by one pixel.
    QCOMPARE(s->size(), QSize(141, 91));
    QCOMPARE(s->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(s->frameShape(), QFrame::NoFrame);
    QCOMPARE(s->Labela(), QString());
    QCOMPARE(s->Operand()->geometry(), operand);
    QCOMPARE(s->Operand()->text(), QString());
    // With no label and empty boxes: seven blanks, then the keyword and a space; TRANSFER adds the
    // comma that separates operand and target, as in "       TRANSFER ,".
    QCOMPARE(s->TekstBloka(), QString(7, QLatin1Char(' ')) + kljucnaRec +
                                  (vrsta == "transfer" ? QStringLiteral(",") : QString()));

    // The picture is the symbol's QLabel, covering the whole 141 x 91 area.
    auto* slika = s->findChild<QLabel*>();
    QVERIFY(slika);
    QCOMPARE(slika->geometry(), QRect(0, 0, 141, 91));
    const QImage normalna = slika->pixmap().toImage();
    QCOMPARE(normalna.size(), QSize(141, 91));
    QVERIFY(!s->PrikazanLevo());
    s->PrikaziLevo();
    QVERIFY(s->PrikazanLevo());
    // Only ADVANCE, TRANSFER and TERMINATE switch to a different picture in the side column.
    QCOMPARE(slika->pixmap().toImage() != normalna, drugaSlikaLevo);
    s->PrikaziNormalno();
    // Going back must restore exactly the normal picture, not leave the side-column one.
    QCOMPARE(slika->pixmap().toImage(), normalna);
  }

  void transferHasTargetBox() {
    QWidget owner;
    TSimbolTransfer t(&owner);
    // The target box sits in the top-right area of the TRANSFER symbol, 62 px wide.
    QCOMPARE(t.Cilj()->geometry(), QRect(76, 8, 62, 21));
    QCOMPARE(t.Cilj()->text(), QString());
    // A name of the usual length shows whole.
    t.Cilj()->setText(QStringLiteral("DRUGI"));
    // The text advance plus 8 px of margin must be less than 62, so a five-letter name is not cut
    // off.
    QVERIFY(t.Cilj()->fontMetrics().horizontalAdvance(QStringLiteral("DRUGI")) + 8 <
            t.Cilj()->width());
    // The tooltip repeats the current target text.
    QCOMPARE(t.Cilj()->toolTip(), QStringLiteral("DRUGI"));
  }

  // The side column is entered from the TRANSFER on the left, never from above.
  void branchTargetsAreEnteredFromTheLeft() {
    QWidget owner;
    for (const char* vrsta : {"advance", "transfer", "terminate"}) {
      std::unique_ptr<TSimbol> s(TSimbol::Napravi(vrsta, &owner));
      s->PrikaziLevo();
      const QImage slika = s->findChild<QLabel*>()->pixmap().toImage();
      // x 70 is the middle of the 141 px width: its top 8 rows must stay white, so no line comes
      // in from above.
      for (int y = 0; y < 8; ++y) QCOMPARE(slika.pixelColor(70, y), QColor(Qt::white));
      int najtamnije = 255;
      // Among the first 4 columns of row 45 at least one pixel must have a gray value below 100,
      // the line coming in from the left.
      for (int x = 0; x < 4; ++x) najtamnije = std::min(najtamnije, qGray(slika.pixel(x, 45)));
      QVERIFY2(najtamnije < 100, vrsta);  // something arrives at the left edge
    }
  }

  // Each edit box lies inside its symbol's outline, which stays visible around it.
  void boxesLeaveTheOutlineVisible() {
    // Scanning right from the operand box along its centre row must hit a dark pixel before the
    // image edge: for GENERATE the box 27,35,87,21 ends at x 113, so the scan starts at x 114 on
    // row 45.
    QWidget owner;
    std::unique_ptr<TSimbol> g(TSimbol::Napravi("generate", &owner));
    const QImage slika = g->findChild<QLabel*>()->pixmap().toImage();
    const QRect box = g->Operand()->geometry();
    int outline = box.right() + 1;
    while (outline < slika.width() && qGray(slika.pixel(outline, box.center().y())) > 100)
      ++outline;
    QVERIFY(outline < slika.width());  // the right side of the outline beside the box
  }

  // The TERMINATE operand box moves from 107 to 72 and back, keeping its text.
  void terminateBoxMovesWithTheColumn() {
    QWidget owner;
    TSimbolTerminate t(&owner);
    t.Operand()->setText("1");
    t.PrikaziLevo();
    QCOMPARE(t.Operand()->pos(), QPoint(72, 35));
    t.PrikaziNormalno();
    QCOMPARE(t.Operand()->pos(), QPoint(107, 35));
    QCOMPARE(t.Operand()->text(), QString("1"));
  }

  // For the other four kinds PrikaziLevo leaves the operand box where it was.
  void otherBoxesNeverMove() {
    QWidget owner;
    for (const char* vrsta : {"generate", "advance", "transfer", "start"}) {
      std::unique_ptr<TSimbol> s(TSimbol::Napravi(vrsta, &owner));
      const QPoint pos = s->Operand()->pos();
      s->PrikaziLevo();
      QCOMPARE(s->Operand()->pos(), pos);
    }
  }

  // The label fills a 7-character column before the keyword: "A" gets six blanks and "ABCDEF" one,
  // while seven or eight letters run straight into the keyword with no blank.
  void statementLine_data() {
    QTest::addColumn<QString>("vrsta");
    QTest::addColumn<QString>("labela");
    QTest::addColumn<QString>("operand");
    QTest::addColumn<QString>("cilj");
    QTest::addColumn<QString>("tekst");
    QTest::newRow("no label") << "generate"
                              << ""
                              << "10,5"
                              << ""
                              << "       GENERATE 10,5";
    QTest::newRow("one letter") << "transfer"
                                << "A"
                                << ".3"
                                << "B"
                                << "A      TRANSFER .3,B";
    QTest::newRow("six letters") << "advance"
                                 << "ABCDEF"
                                 << "5"
                                 << ""
                                 << "ABCDEF ADVANCE 5";
    QTest::newRow("seven letters run on") << "terminate"
                                          << "ABCDEFG"
                                          << "1"
                                          << ""
                                          << "ABCDEFGTERMINATE 1";
    QTest::newRow("eight letters run on") << "start"
                                          << "ABCDEFGH"
                                          << "100"
                                          << ""
                                          << "ABCDEFGHSTART 100";
    QTest::newRow("empty transfer") << "transfer"
                                    << ""
                                    << ""
                                    << ""
                                    << "       TRANSFER ,";
  }

  // The label is set before the boxes are filled; TekstBloka is read only after both are set.
  void statementLine() {
    QFETCH(QString, vrsta);
    QFETCH(QString, labela);
    QFETCH(QString, operand);
    QFETCH(QString, cilj);
    QFETCH(QString, tekst);
    QWidget owner;
    std::unique_ptr<TSimbol> s(TSimbol::Napravi(vrsta, &owner));
    s->SetLabela(labela);
    Upisi(s.get(), operand, cilj);
    QCOMPARE(s->TekstBloka(), tekst);
  }

  // A file line is kind~label~operand~ and, for TRANSFER only, target~ as well; every field ends
  // with ~, even when it is empty.
  void fileLine_data() {
    QTest::addColumn<QString>("vrsta");
    QTest::addColumn<QString>("labela");
    QTest::addColumn<QString>("operand");
    QTest::addColumn<QString>("cilj");
    QTest::addColumn<QString>("zapis");
    QTest::newRow("generate") << "generate"
                              << ""
                              << "10,5"
                              << ""
                              << "generate~~10,5~";
    QTest::newRow("transfer") << "transfer"
                              << ""
                              << ".3"
                              << "B"
                              << "transfer~~.3~B~";
    QTest::newRow("labelled") << "advance"
                              << "PETLJA"
                              << "5"
                              << ""
                              << "advance~PETLJA~5~";
    QTest::newRow("terminate") << "terminate"
                               << "A"
                               << "1"
                               << ""
                               << "terminate~A~1~";
    QTest::newRow("start") << "start"
                           << ""
                           << "100"
                           << ""
                           << "start~~100~";
    QTest::newRow("empty transfer") << "transfer"
                                    << ""
                                    << ""
                                    << ""
                                    << "transfer~~~~";
  }

  // Round trip: the line written by Zapis, read back by IzZapisa, must give the same kind, label,
  // operand and the same line again.
  void fileLine() {
    QFETCH(QString, vrsta);
    QFETCH(QString, labela);
    QFETCH(QString, operand);
    QFETCH(QString, cilj);
    QFETCH(QString, zapis);
    QWidget owner;
    std::unique_ptr<TSimbol> s(TSimbol::Napravi(vrsta, &owner));
    s->SetLabela(labela);
    Upisi(s.get(), operand, cilj);
    QCOMPARE(s->Zapis(), zapis);

    std::unique_ptr<TSimbol> procitan(TSimbol::IzZapisa(zapis, &owner));
    QVERIFY(procitan);
    QCOMPARE(procitan->Vrsta(), vrsta);
    QCOMPARE(procitan->Labela(), labela);
    QCOMPARE(procitan->Operand()->text(), operand);
    QCOMPARE(procitan->Zapis(), zapis);
  }

  // A field counts only when a ~ closes it: "transfer~~.3~B" loses the target and "advance~~5" the
  // operand; a ~ inside an operand splits it, so "x" becomes the target; fields after the last
  // expected one are ignored.
  void readingFewerFields_data() {
    QTest::addColumn<QString>("linija");
    QTest::addColumn<QString>("labela");
    QTest::addColumn<QString>("operand");
    QTest::addColumn<QString>("cilj");
    QTest::newRow("kind only") << "transfer~"
                               << ""
                               << ""
                               << "";
    QTest::newRow("no target") << "transfer~L~.3~"
                               << "L"
                               << ".3"
                               << "";
    QTest::newRow("target without ~") << "transfer~~.3~B"
                                      << ""
                                      << ".3"
                                      << "";
    QTest::newRow("tilde in operand") << "transfer~~.3~x~B~"
                                      << ""
                                      << ".3"
                                      << "x";
    QTest::newRow("extra fields ignored") << "generate~~1~2~3~"
                                          << ""
                                          << "1"
                                          << "";
    QTest::newRow("no tilde after operand") << "advance~~5"
                                            << ""
                                            << ""
                                            << "";
  }

  void readingFewerFields() {
    QFETCH(QString, linija);
    QFETCH(QString, labela);
    QFETCH(QString, operand);
    QFETCH(QString, cilj);
    QWidget owner;
    std::unique_ptr<TSimbol> s(TSimbol::IzZapisa(linija, &owner));
    QVERIFY(s);
    QCOMPARE(s->Labela(), labela);
    QCOMPARE(s->Operand()->text(), operand);
    // The target is checked only when the line made a TRANSFER.
    if (auto* t = qobject_cast<TSimbolTransfer*>(s.get())) QCOMPARE(t->Cilj()->text(), cilj);
  }

  // The kind must match exactly, in lower case, with no leading blank, and be closed by ~;
  // otherwise nothing is made.
  void unknownKindMakesNothing_data() {
    QTest::addColumn<QString>("linija");
    QTest::newRow("empty") << "";
    QTest::newRow("upper case") << "GENERATE~~1~";
    QTest::newRow("other block") << "queue~~Q~";
    QTest::newRow("no tilde") << "generate";
    QTest::newRow("leading blank") << " advance~~5~";
  }

  void unknownKindMakesNothing() {
    QFETCH(QString, linija);
    QWidget owner;
    QCOMPARE(TSimbol::IzZapisa(linija, &owner), nullptr);
    // A rejected line must not leave any widget behind under the owner.
    QVERIFY(owner.children().isEmpty());
  }

  // SledecePolje returns the text before the first ~ and removes it together with that ~: "a~b~~c"
  // gives "a", "b", then "" with "c" left; with no ~ left it returns empty and leaves "c" as it
  // is.
  void fieldReading() {
    QString line = "a~b~~c";
    QCOMPARE(SledecePolje(line), QString("a"));
    QCOMPARE(line, QString("b~~c"));
    QCOMPARE(SledecePolje(line), QString("b"));
    QCOMPARE(SledecePolje(line), QString(""));
    QCOMPARE(line, QString("c"));
    QCOMPARE(SledecePolje(line), QString());
    QCOMPARE(line, QString("c"));
  }

  void relativeFolderIsAlsoLookedForBesideTheProgram() {
    // The build places Slicice beside the test executables; the current directory of a
    // test run has none.
    QVERIFY(!QFileInfo::exists("Slicice/Generate.bmp") ||
            QDir::currentPath() == QCoreApplication::applicationDirPath());
    // The relative name resolves even though the current directory has no Slicice, so it is also
    // searched beside the program.
    PostaviFolderSlicica("Slicice");
    QWidget owner;
    TSimbolGenerate g(&owner);
    QCOMPARE(g.size(), QSize(141, 91));
    PostaviFolderSlicica("NemaTakvihSlicica");
    // A folder that exists nowhere makes the constructor throw TGreskaSlike.
    QVERIFY_THROWS_EXCEPTION(TGreskaSlike, TSimbolGenerate drugi(&owner));
  }

  // A missing picture throws from the constructor, and the owner ends with no children, so no
  // half-made symbol is left.
  void missingPictureMakesNoSymbol() {
    QTemporaryDir prazan;
    PostaviFolderSlicica(prazan.path());
    QWidget owner;
    try {
      TSimbolTerminate t(&owner);
      // Reached only if the constructor did not throw.
      QFAIL("a symbol was made without its picture");
    } catch (const TGreskaSlike& e) {
      QVERIFY2(QString::fromStdString(e.what()).contains("Terminate.bmp"), e.what());
    }
    QVERIFY(owner.children().isEmpty());
  }

  // With only Terminate.bmp in the folder the TERMINATE constructor still throws, so it needs
  // another picture besides that one.
  void missingSideColumnPicture() {
    QTemporaryDir folder;
    QVERIFY(QFile::copy(ORVELA_RESOURCES_DIR "/Slicice/Terminate.bmp",
                        folder.filePath("Terminate.bmp")));
    PostaviFolderSlicica(folder.path());
    QWidget owner;
    QVERIFY_THROWS_EXCEPTION(TGreskaSlike, TSimbolTerminate t(&owner));
    QVERIFY(owner.children().isEmpty());
  }

  // A file named Start.bmp that cannot be decoded as an image also throws TGreskaSlike.
  void brokenPicture() {
    QTemporaryDir folder;
    QVERIFY(Upisifajl(folder.filePath("Start.bmp"), "not a picture"));
    PostaviFolderSlicica(folder.path());
    QWidget owner;
    QVERIFY_THROWS_EXCEPTION(TGreskaSlike, TSimbolStart s(&owner));
  }
};

// QTEST_MAIN makes the application object and runs the private slots in the order declared,
// calling init before each.
QTEST_MAIN(DiagramSymbolsTest)
#include "diagram_symbols_test.moc"
