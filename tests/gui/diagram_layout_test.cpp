// The diagram window: its controls, adding and clearing, and where the layout puts symbols.

#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "diagram_support.h"

using namespace orvela;

namespace {

// Expected place of one symbol: its top-left corner in the drawing area's inner widget, and
// whether it should be in its side-column form (compared with PrikazanLevo).
struct Mesto {
  int left;
  int top;
  bool levo;
};

}  // namespace

// Builds diagrams through DijagramFixture and checks where the layout puts each symbol, what
// Rasporedi replaces, and how the toolbar, the Clear button and the window behave.
class DiagramLayoutTest : public QObject {
  Q_OBJECT

  /// Checks every symbol's place; the window is 767 wide, so the main column is at
  /// (767 - 140) div 2 = 313 and the side column at 453.
  static void ProveriMesta(const TFormDijagram& forma, const std::vector<Mesto>& mesta) {
    // The counts must match first; QCOMPARE returns on failure, so the loop never indexes past the
    // shorter list.
    QCOMPARE(forma.Simboli().size(), qsizetype(mesta.size()));
    // Symbols must be children of the scroll area's inner widget, because the positions below are
    // in that widget's coordinates.
    QWidget* platno = forma.Povrsina()->widget();
    for (size_t i = 0; i < mesta.size(); ++i) {
      const TSimbol* s = forma.Simboli()[int(i)];
      QVERIFY2(s->parentWidget() == platno, qPrintable(QString("symbol %1").arg(i)));
      // isVisibleTo is relative to the canvas, so this holds even while the window itself was
      // never shown.
      QVERIFY(s->isVisibleTo(platno));
      QCOMPARE(s->pos(), QPoint(mesta[i].left, mesta[i].top));
      QCOMPARE(s->PrikazanLevo(), mesta[i].levo);
    }
  }

 private slots:
  void windowAndToolbar() {
    DijagramFixture f;
    TFormDijagram& w = *f.forma;
    QCOMPARE(w.windowTitle(), QString("Blok dijagram"));
    QCOMPARE(w.size(), QSize(767, 567));
    QCOMPARE(w.font().family(), QString("MS Sans Serif"));
    QCOMPARE(w.font().pixelSize(), 11);
    auto* panVrh = w.findChild<QFrame*>("panVrh");
    QVERIFY(panVrh);
    QCOMPARE(panVrh->height(), 57);

    // Positions of the four tool buttons; the gaps after Save (ends at 81) and after Clear (ends
    // at 169) leave room for the two separators checked below.
    const struct {
      const char* ime;
      QRect mesto;
      const char* hint;
    } mala[] = {{"SpeedButton3", {8, 8, 33, 41}, "Otvori postojeci blok dijagram"},
                {"SpeedButton4", {48, 8, 33, 41}, "Snimi blok dijagram"},
                {"SpeedButton1", {96, 8, 31, 41}, "Prevedi blok dijagram u  GPSS/ZUK program"},
                {"SpeedButton2", {136, 8, 33, 41}, "Obrisi blok dijagram"}};
    for (const auto& m : mala) {
      auto* b = panVrh->findChild<QToolButton*>(m.ime);
      QVERIFY2(b, m.ime);
      QCOMPARE(b->geometry(), m.mesto);
      QCOMPARE(b->toolTip(), QString(m.hint));
      // A button may keep text only if the icon-only style hides it.
      QVERIFY(b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly);
      QVERIFY(!b->icon().isNull());
    }
    for (int n = 1; n <= 5; ++n) {
      auto* b = panVrh->findChild<QPushButton*>(QString("BitBtn%1").arg(n));
      QVERIFY(b);
      // Add buttons are 112 apart: n = 1 gives x 192 and n = 5 gives 192 + 4 * 112 = 640, so the
      // last one ends at 743 inside the 767 window.
      QCOMPARE(b->geometry(), QRect(192 + (n - 1) * 112, 8, 103, 43));
      QVERIFY(b->text().isEmpty());
      QVERIFY(b->toolTip().isEmpty());
      QVERIFY(!b->icon().isNull());
    }
    // Two separator lines: one between Save and Translate, one before the add buttons.
    QList<int> crte;
    // Separators are found by their vertical-line shape, not by name, so every VLine frame on the
    // panel counts.
    for (auto* fr : panVrh->findChildren<QFrame*>()) {
      if (fr->frameShape() == QFrame::VLine) crte << fr->x();
    }
    std::sort(crte.begin(), crte.end());
    QCOMPARE(crte.size(), 2);
    // Each separator is assumed 2 px wide and must fit in a gap: here between x 81 and x 96.
    QVERIFY(crte[0] > 48 + 33 && crte[0] + 2 <= 96);
    QVERIFY(crte[1] > 136 + 33 && crte[1] + 2 <= 192);

    QScrollArea* area = w.Povrsina();
    QVERIFY(area);
    QCOMPARE(area->parentWidget(), &w);
    // The drawing area's inner widget paints white, matching the white symbol background checked
    // in the symbols test.
    QCOMPARE(area->widget()->palette().color(QPalette::Window), QColor(Qt::white));
  }

  // Each add button appends one symbol at the end of the list: BitBtn n gives kind vrste[n - 1].
  void addButtonsAddTheirKinds() {
    DijagramFixture f;
    const char* vrste[] = {"generate", "advance", "transfer", "terminate", "start"};
    for (int n = 1; n <= 5; ++n) {
      f.forma->findChild<QPushButton*>(QString("BitBtn%1").arg(n))->click();
      QCOMPARE(f.forma->Simboli().size(), n);
      QCOMPARE(f.forma->Simboli().last()->Vrsta(), QString(vrste[n - 1]));
    }
  }

  // With no symbol after it, the TRANSFER has nothing to put in the side column, so all three
  // symbols stay in the main column, rows 90 apart: 0, 90, 180.
  void mainColumnAndTransferLast() {
    DijagramFixture f;
    // Each entry is "kind:operand[:target]", split by Sastavi in diagram_support.h.
    f.Sastavi({"generate:1", "advance:2", "transfer:.5:X"});
    ProveriMesta(*f.forma, {{313, 0, false}, {313, 90, false}, {313, 180, false}});
  }

  // The symbol right after a TRANSFER goes to the side column (x 453) on the TRANSFER's own row
  // and takes no row of its own, so the next symbol continues at row 180.
  void branchTargetBesideItsTransfer() {
    DijagramFixture f;
    f.Sastavi(
        {"generate:10,5", "transfer:.3:A", "terminate:1", "advance:5", "terminate:1", "start:100"});
    ProveriMesta(*f.forma, {{313, 0, false},
                            {313, 90, false},
                            {453, 90, true},
                            {313, 180, false},
                            {313, 270, false},
                            {313, 360, false}});
    const auto& s = f.forma->Simboli();
    // The side-column symbol gets the TRANSFER's target as its label; every other symbol keeps an
    // empty one.
    QCOMPARE(s[2]->Labela(), QString("A"));
    // In the side column the TERMINATE operand box shifts 35 px left, from 107 to 72.
    QCOMPARE(s[2]->Operand()->pos(), QPoint(72, 35));
    QCOMPARE(s[4]->Operand()->pos(), QPoint(107, 35));
    for (int i : {0, 1, 3, 4, 5}) QCOMPARE(s[i]->Labela(), QString());
    // The drawing area's range covers the side column and the last row.
    QWidget* platno = f.forma->Povrsina()->widget();
    // A symbol is 141 x 91, so the canvas needs at least 453 + 141 = 594 wide and 360 + 91 = 451
    // high for scrolling to reach both.
    QVERIFY(platno->minimumWidth() >= 453 + 141);
    QVERIFY(platno->minimumHeight() >= 360 + 91);
  }

  // Chained transfers: the second TRANSFER is the first one's side target (label X) and the
  // TERMINATE is the second's (label Y), and both land at the same spot (453, 90).
  void twoTransfersInARow() {
    DijagramFixture f;
    f.Sastavi({"generate:1", "transfer:.5:X", "transfer:.5:Y", "terminate:1", "advance:3"});
    ProveriMesta(
        *f.forma,
        {{313, 0, false}, {313, 90, false}, {453, 90, true}, {453, 90, true}, {313, 180, false}});
    QCOMPARE(f.forma->Simboli()[2]->Labela(), QString("X"));
    QCOMPARE(f.forma->Simboli()[3]->Labela(), QString("Y"));
    // The later one is drawn over the earlier one.
    QWidget* platno = f.forma->Povrsina()->widget();
    QVERIFY(platno->children().indexOf(f.forma->Simboli()[3]) >
            platno->children().indexOf(f.forma->Simboli()[2]));
  }

  // Expected column x is (width - 140) div 2 but never below 0: 143 gives 1, 400 gives 130, while
  // 141 gives 0 and 140 and 100 stay at 0.
  void narrowWindowKeepsTheColumnVisible_data() {
    QTest::addColumn<int>("sirina");
    QTest::addColumn<int>("levo");
    QTest::newRow("100") << 100 << 0;
    QTest::newRow("140") << 140 << 0;
    QTest::newRow("141") << 141 << 0;
    QTest::newRow("143") << 143 << 1;
    QTest::newRow("400") << 400 << 130;
  }

  void narrowWindowKeepsTheColumnVisible() {
    QFETCH(int, sirina);
    QFETCH(int, levo);
    DijagramFixture f;
    // The window is resized before the symbols are added, because positions are worked out when
    // symbols are added or Rasporedi runs, not on resize.
    f.forma->resize(sirina, 400);
    QCOMPARE(f.forma->frameGeometry().width(), sirina);
    f.Sastavi({"generate:1", "transfer:.5:X", "terminate:1"});
    // The side column stays 140 to the right of the main column, so at width 100 it sits at x 140.
    ProveriMesta(*f.forma, {{levo, 0, false}, {levo, 90, false}, {levo + 140, 90, true}});
  }

  // Resizing keeps the old x 313; only Rasporedi uses the new width: (500 - 140) div 2 = 180.
  void resizingAloneMovesNothing() {
    DijagramFixture f;
    f.Sastavi({"generate:1"});
    f.forma->resize(500, 400);
    QCOMPARE(f.forma->Simboli()[0]->pos(), QPoint(313, 0));
    f.forma->Rasporedi();
    QCOMPARE(f.forma->Simboli()[0]->pos(), QPoint(180, 0));
  }

  // Rasporedi deletes the old scroll area (the QPointer becomes null) and builds a new one, so the
  // scroll bar starts at 0 and every symbol moves to the new canvas.
  void everyLayoutReplacesTheDrawingArea() {
    DijagramFixture f;
    f.Sastavi({"generate:1", "terminate:1"});
    QPointer<QScrollArea> stara = f.forma->Povrsina();
    stara->verticalScrollBar()->setValue(10);
    f.forma->Rasporedi();
    QVERIFY(stara.isNull());
    QVERIFY(f.forma->Povrsina());
    QCOMPARE(f.forma->Povrsina()->verticalScrollBar()->value(), 0);
    // Exactly one scroll area remains, so the old one is not kept hidden beside the new one.
    QCOMPARE(f.forma->findChildren<QScrollArea*>().size(), 1);
    for (TSimbol* s : f.forma->Simboli())
      QCOMPARE(s->parentWidget(), f.forma->Povrsina()->widget());
  }

  // The side-column label is copied from the TRANSFER's target box at layout time: editing the
  // target leaves the old label "X" until Rasporedi runs again.
  void targetLabelFollowsTheCurrentTarget() {
    DijagramFixture f;
    f.Sastavi({"generate:1", "transfer:.5:X", "terminate:1"});
    auto* t = qobject_cast<TSimbolTransfer*>(f.forma->Simboli()[1]);
    t->Cilj()->setText("NOVI");
    QCOMPARE(f.forma->Simboli()[2]->Labela(), QString("X"));
    f.forma->Rasporedi();
    QCOMPARE(f.forma->Simboli()[2]->Labela(), QString("NOVI"));
  }

  void targetBackInTheMainColumn() {
    // A TERMINATE that was a branch target stands in the main column after a Clear and
    // re-open; here: the same symbol shown left, then normally again.
    DijagramFixture f;
    // A TRANSFER first and its target second puts the TERMINATE in the side column.
    f.Sastavi({"transfer:.5:X", "terminate:1"});
    TSimbol* term = f.forma->Simboli()[1];
    QVERIFY(term->PrikazanLevo());
    // PrikaziNormalno moves the operand box back from 72 to 107.
    term->PrikaziNormalno();
    QCOMPARE(term->Operand()->pos(), QPoint(107, 35));
  }

  // Clear (SpeedButton2) deletes every symbol and the drawing area, and asks no question.
  void clearDestroysTheSymbols() {
    DijagramFixture f;
    f.Sastavi({"generate:1", "transfer:.5:X", "terminate:1"});
    QList<QPointer<TSimbol>> stari;
    for (TSimbol* s : f.forma->Simboli()) stari << s;
    QPointer<QScrollArea> staraPovrsina = f.forma->Povrsina();
    f.forma->findChild<QToolButton*>("SpeedButton2")->click();
    QVERIFY(f.forma->Simboli().isEmpty());
    QVERIFY(staraPovrsina.isNull());
    for (const auto& s : stari) QVERIFY(s.isNull());
    // FakeDialogs recorded no confirmation question.
    QVERIFY(f.dialogs.questions.isEmpty());
    // After clearing, a new symbol starts again at the top of the main column.
    f.Sastavi({"start:1"});
    ProveriMesta(*f.forma, {{313, 0, false}});
  }

  // The picture folder is global state: it is pointed at an empty directory here and set back by
  // the next fixture's constructor.
  void missingPictureAddsNothing() {
    DijagramFixture f;
    f.Sastavi({"generate:1"});
    QTemporaryDir prazan;
    PostaviFolderSlicica(prazan.path());
    f.forma->findChild<QPushButton*>("BitBtn2")->click();
    QCOMPARE(f.forma->Simboli().size(), 1);
    // Clicking Advance reports one error naming the missing file and leaves the diagram at one
    // symbol.
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.errors[0].contains("Advance.bmp"));
  }

  void enterInAnEditBoxAddsNothing() {
    DijagramFixture f;
    f.Sastavi({"generate:1"});
    f.forma->show();
    // The window must be exposed so that focus and key presses reach the edit box.
    QVERIFY(QTest::qWaitForWindowExposed(f.forma.get()));
    QLineEdit* polje = f.forma->Simboli()[0]->Operand();
    polje->setFocus();
    // Return and Enter are both tried; neither may add a symbol nor close the window.
    QTest::keyClick(polje, Qt::Key_Return);
    QTest::keyClick(polje, Qt::Key_Enter);
    QCOMPARE(f.forma->Simboli().size(), 1);
    QVERIFY(f.forma->isVisible());
    f.forma->close();
  }

  // Closing only hides the window, so a second show still has both symbols and the typed operand
  // "1".
  void diagramKeptBetweenShowings() {
    DijagramFixture f;
    f.Sastavi({"generate:1", "terminate:1"});
    f.forma->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.forma.get()));
    f.forma->close();
    f.forma->show();
    QCOMPARE(f.forma->Simboli().size(), 2);
    QCOMPARE(f.forma->Simboli()[0]->Operand()->text(), QString("1"));
    f.forma->close();
  }
};

// QTEST_MAIN makes the application object and runs the private slots in the order declared.
QTEST_MAIN(DiagramLayoutTest)
#include "diagram_layout_test.moc"
