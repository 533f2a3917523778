// The source editor's helps: card numbers, field colours, the jump to an error, find and
// replace. None of them changes the text that is saved.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>
#include <QtTest>

#include "shell/auto_menu.h"
#include "shell/code_editor.h"
#include "shell/find_replace.h"
#include "shell/gps_highlighter.h"
#include "shell/main_window.h"
#include "support/fake_dialogs.h"
#include "support/file_bytes.h"

using namespace orvela;

namespace {

/// The colour of every character of a block, as a string of field letters:
/// L label, O operation, U unknown operation, A operands, C comment, N not read, '.' none.
QString Fields(const QTextBlock& block) {
  QString out(block.text().size(), QLatin1Char('.'));
  const char letters[] = "LOUACN";
  for (const QTextLayout::FormatRange& r : block.layout()->formats()) {
    for (int f = 0; f < GpsHighlighter::kFieldCount; ++f) {
      if (r.format != GpsHighlighter::Format(GpsHighlighter::Field(f))) continue;
      for (int i = r.start; i < r.start + r.length; ++i) out[i] = QLatin1Char(letters[f]);
    }
  }
  return out;
}

}  // namespace

class EditorHelpsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(dir_->path()));
    prog_ = dir_->path() + QLatin1Char('/');
    for (const char* f : {"GPSSASM.ERR", "GPSS.ERR"})
      QVERIFY(QFile::copy(QStringLiteral(ORVELA_RESOURCES_DIR "/") + QLatin1String(f),
                          prog_ + QLatin1String(f)));
  }

  void fieldColours_data() {
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("fields");
    QTest::newRow("comment card") << "* arrivals"
                                  << "CCCCCCCCCC";
    QTest::newRow("label") << "LOOP SEIZE MACH x"
                           << "LLLL.OOOOO.AAAA.C";
    QTest::newRow("one blank rule") << " SEIZE  MACH"
                                    << ".OOOOO..CCCC";
    QTest::newRow("tab after operation") << " SEIZE\tMACH"
                                         << ".OOOOO.CCCC";
    // The first word is the label exactly when it is no statement name.
    QTest::newRow("unknown operation") << " SEIZ MACH"
                                       << ".LLLL.UUUU";
    QTest::newRow("lower case") << " seize m1"
                                << ".OOOOO.AA";
  }

  void fieldColours() {
    QFETCH(QString, card);
    QFETCH(QString, fields);
    // As the editor does it: a model loaded into the window's editor.
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(card);
    QTextDocument& doc = *w.kod->document();
    QCOMPARE(Fields(doc.firstBlock()), fields);
    QCOMPARE(doc.toPlainText(), card);  // colouring only
  }

  void pointCardsAndTheCardsAfterEnd() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText("T FUNCTION RN1,C2\n0,0/1,5 points\n END\n* never read");
    QTextDocument& doc = *w.kod->document();
    QCOMPARE(Fields(doc.findBlockByNumber(1)), QString("AAAAAAA.CCCCCC"));
    QCOMPARE(Fields(doc.findBlockByNumber(3)), QString("NNNNNNNNNNNN"));
    // Typing a FUNCTION later recolours the cards after it.
    QTextCursor c(doc.findBlockByNumber(0));
    c.movePosition(QTextCursor::EndOfBlock);
    c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 3);
    c.removeSelectedText();  // "T FUNCTION RN1": no points follow
    QCOMPARE(Fields(doc.findBlockByNumber(1)), QString("LLLLLLL.UUUUUU"));
  }

  void cardNumbersInTheMargin() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(QString("x\n").repeated(1500));
    QVERIFY(w.kod->LineNumberAreaWidth() >=
            w.kod->fontMetrics().horizontalAdvance(QStringLiteral("1500")));
    QCOMPARE(w.kod->LineNumberArea()->width(), w.kod->LineNumberAreaWidth());
    // The text starts right of the margin.
    QCOMPARE(w.kod->viewport()->geometry().left(),
             w.kod->contentsRect().left() + w.kod->LineNumberAreaWidth());
  }

  void jumpToTheErroneousCard_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("card");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("atCursor");
    // SEIZE with two blanks has no operand: error 27, marked after the operation.
    QTest::newRow("error mark")
        << "* model\n SIMULATE\n GENERATE 10\n\tSEIZE  MACH\n TERMINATE 1\n START 5\n END" << 4
        << "Greska 27 u kartici 4, kolona 12"
        << "";  // the TAB counts five
    QTest::newRow("unresolved name")
        << " SIMULATE\n GENERATE 10\n SEIZE MACH\n RELEASE DOOR\n TERMINATE 1\n START 5\n END" << 4
        << "Naziv DOOR nije definisan"
        << "DOOR";
  }

  void jumpToTheErroneousCard() {
    QFETCH(QString, model);
    QFETCH(int, card);
    QFETCH(QString, message);
    QFETCH(QString, atCursor);
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.resize(500, 300);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.kod->setPlainText(model);
    w.Simuliraj1Click();
    QCOMPARE(dialogs.informations, QStringList({"U modelu ima gresaka!!!"}));
    QCOMPARE(w.PageControl->currentWidget(), w.TabGreske);
    // A double-click on the error report's line goes to the card.
    const QStringList lines = w.greske->toPlainText().split('\n');
    int errorLine = 0;
    while (errorLine < lines.size() && !lines[errorLine].contains("***")) ++errorLine;
    QVERIFY(errorLine < lines.size());
    QTextCursor at(w.greske->document()->findBlockByNumber(errorLine));
    w.greske->setTextCursor(at);
    w.greske->ensureCursorVisible();
    QTest::mouseDClick(w.greske->viewport(), Qt::LeftButton, {},
                       w.greske->cursorRect(at).center() + QPoint(4, 0));
    QCOMPARE(w.PageControl->currentWidget(), w.TabKod);
    const QTextCursor c = w.kod->textCursor();
    QCOMPARE(c.blockNumber() + 1, card);
    QVERIFY2(w.statusBar()->currentMessage().startsWith(message),
             qPrintable(w.statusBar()->currentMessage()));
    if (atCursor.isEmpty()) {
      // The whole card is selected and the message carries the error text.
      QCOMPARE(c.selectedText(), c.block().text());
      QVERIFY(w.statusBar()->currentMessage().size() > message.size() + 3);
    } else {
      QCOMPARE(c.selectedText(), c.block().text());
      QVERIFY(c.block().text().contains(atCursor));
    }
    // The same from the menu, with its shortcut, from any page.
    w.PageControl->setCurrentWidget(w.TabGraph);
    w.statusBar()->clearMessage();
    QCOMPARE(w.IdiNaGresku1->shortcut(), QKeySequence(Qt::Key_F8));
    w.IdiNaGresku1->trigger();
    QCOMPARE(w.PageControl->currentWidget(), w.TabKod);
    QCOMPARE(w.kod->textCursor().blockNumber() + 1, card);
    QVERIFY(w.statusBar()->currentMessage().startsWith(message));
    QCOMPARE(w.kod->toPlainText(), model);
  }

  void theMarkedColumnIsInView() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.resize(400, 300);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A long card whose mark lies far to the right.
    const QString longCard = " GENERATE 10" + QString(150, ' ') + "comment";
    w.kod->setPlainText(longCard);
    QVERIFY(w.kod->ShowCard(1, 120));
    QTextCursor mark(w.kod->document());
    mark.setPosition(119);
    const QRect r = w.kod->cursorRect(mark);
    QVERIFY(r.left() >= 0);
    QVERIFY(r.right() <= w.kod->viewport()->width());
    QCOMPARE(w.kod->textCursor().selectedText(), longCard);
    QVERIFY(!w.kod->ShowCard(5, 1));
  }

  void findAndReplace() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.kod->setPlainText(" SEIZE MACH\n RELEASE MACH\n* mach");
    w.kod->document()->setModified(false);
    w.kod->setFocus();
    QTest::keyClick(w.kod, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(w.Pronadji->isVisible());
    QVERIFY(!w.Pronadji->ReplaceText->isVisible());
    w.Pronadji->FindText->setText("mach");
    QVERIFY(w.Pronadji->FindNext());
    QCOMPARE(w.kod->textCursor().blockNumber(), 0);
    QVERIFY(w.Pronadji->FindNext());
    QVERIFY(w.Pronadji->FindNext());
    QCOMPARE(w.kod->textCursor().blockNumber(), 2);
    QVERIFY(w.Pronadji->FindNext());  // round the end
    QCOMPARE(w.kod->textCursor().blockNumber(), 0);
    w.Pronadji->MatchCase->setChecked(true);
    QVERIFY(w.Pronadji->FindNext());
    QCOMPARE(w.kod->textCursor().blockNumber(), 2);
    w.Pronadji->FindText->setText("none");
    QVERIFY(!w.Pronadji->FindNext());
    QVERIFY(w.Pronadji->Note->text().contains("nije pronadjen"));

    QTest::keyClick(w.kod, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(w.Pronadji->ReplaceText->isVisible());
    w.Pronadji->MatchCase->setChecked(false);
    w.Pronadji->FindText->setText("MACH");
    w.Pronadji->ReplaceText->setText("STROJ");
    QCOMPARE(w.Pronadji->ReplaceAll(), 3);
    QCOMPARE(w.kod->toPlainText(), QString(" SEIZE STROJ\n RELEASE STROJ\n* STROJ"));
    QVERIFY(w.AM->Modifikovan);  // a replace is an edit like typing
    w.kod->undo();               // one step undoes them all
    QCOMPARE(w.kod->toPlainText(), QString(" SEIZE MACH\n RELEASE MACH\n* mach"));
    QVERIFY(w.Pronadji->ReplaceOne());
    QCOMPARE(w.kod->toPlainText(), QString(" SEIZE STROJ\n RELEASE MACH\n* mach"));
    QTest::keyClick(w.Pronadji->FindText, Qt::Key_Escape);
    QVERIFY(!w.Pronadji->isVisible());
  }

  void replaceSaysWhatItDid() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(" GENERATE 1\n TERMINATE 1");
    w.Pronadji->ShowReplace();
    w.Pronadji->FindText->setText("1");
    w.Pronadji->ReplaceText->setText("2");
    QVERIFY(w.Pronadji->ReplaceOne());
    QCOMPARE(w.Pronadji->Note->text(), QString("Zamenjeno."));
    QCOMPARE(w.kod->textCursor().blockNumber(), 1);  // the next one is selected
    QVERIFY(w.Pronadji->ReplaceOne());
    QCOMPARE(w.kod->toPlainText(), QString(" GENERATE 2\n TERMINATE 2"));
    QCOMPARE(w.Pronadji->Note->text(), QString("Zamenjeno; tekst \"1\" se vise ne pojavljuje."));
    QVERIFY(!w.Pronadji->ReplaceOne());
    QVERIFY(w.Pronadji->Note->text().contains("nije pronadjen"));
  }

  void findBarLeavesTheMenuKeysAlone() {
    // Alt with a menu's letter must open the menu while the bar is open: no button, box or
    // label of the bar may take it, nor two of them the same letter.
    FakeDialogs dialogs;
    TAForm w(prog_);
    QString menuKeys;
    for (QAction* a : w.menuBar()->actions()) {
      const qsizetype amp = a->text().indexOf('&');
      if (amp >= 0) menuKeys += a->text().at(amp + 1).toUpper();
    }
    QCOMPARE(menuKeys, QString("PSU"));
    QStringList texts;
    for (QAbstractButton* b : w.Pronadji->findChildren<QAbstractButton*>()) texts << b->text();
    for (QLabel* l : w.Pronadji->findChildren<QLabel*>()) texts << l->text();
    QString barKeys;
    for (const QString& t : texts) {
      const qsizetype amp = t.indexOf('&');
      if (amp < 0) continue;
      const QChar key = t.at(amp + 1).toUpper();
      QVERIFY2(!menuKeys.contains(key), qPrintable(t));
      QVERIFY2(!barKeys.contains(key), qPrintable(t));
      barKeys += key;
    }
    QCOMPARE(barKeys.size(), 7);  // find, next, previous, case, replace with, replace, all
  }

  void viewsZoomTogether() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.kod->setFocus();
    const auto sizes = [&w] {
      return QList<int>({w.kod->font().pixelSize(), w.greske->font().pixelSize(),
                         w.Rezultati->font().pixelSize()});
    };
    QCOMPARE(sizes(), QList<int>({12, 12, 13}));
    // Each step is a tenth of the size: 12 * 1.1 = 13.2, 13 * 1.1 = 14.3.
    QWheelEvent notch(QPointF(5, 5), w.greske->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.greske->viewport(), &notch);
    QCOMPARE(sizes(), QList<int>({13, 13, 14}));
    QTest::keyClick(w.kod, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(sizes(), QList<int>({14, 14, 16}));  // 14.4, 15.6
    QTest::keyClick(w.kod, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(w.Zum->Steps(), 3);
    QTest::keyClick(w.kod, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(w.kod, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(sizes(), QList<int>({13, 13, 14}));
    QTest::keyClick(w.kod, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(sizes(), QList<int>({12, 12, 13}));
    // The wheel alone still scrolls, and never zooms; the face stays fixed-width.
    QWheelEvent plain(QPointF(5, 5), w.kod->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.kod->viewport(), &plain);
    QCOMPARE(w.Zum->Steps(), 0);
    QCOMPARE(w.kod->font().styleHint(), QFont::Monospace);
  }

  void savedTextIsTheTypedText() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    const QString text = "LOOP\tSEIZE MACH  comment\n* card\n END";
    w.kod->setPlainText(text);
    w.AMSnimi(prog_ + "model");
    QCOMPARE(ReadAll(prog_ + "model.gps"),
             QByteArray("LOOP\tSEIZE MACH  comment\r\n* card\r\n END\r\n"));
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString prog_;
};

QTEST_MAIN(EditorHelpsTest)
#include "editor_helps_test.moc"
