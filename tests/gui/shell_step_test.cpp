// "Korak po korak": the stepping window on a real model, offscreen.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "shell/main_window.h"
#include "shell/step_window.h"
#include "support/fake_dialogs.h"
#include "support/file_bytes.h"

using namespace orvela;

namespace {

QString Golden(const QString& name) {
  QString text = QString::fromUtf8(ReadAll(QStringLiteral(ORVELA_TESTS_DIR "/golden/") + name));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text;
}

void ClickCard(StepWindow& s, int block) {
  const int row = s.RedBloka(block);
  QVERIFY(row >= 0);
  QTableWidgetItem* item = s.Kartice->item(row, 4);
  const QRect rect = s.Kartice->visualItemRect(item);
  QTest::mouseClick(s.Kartice->viewport(), Qt::LeftButton, {}, rect.center());
}

}  // namespace

class ShellStepTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("prog")));
    prog_ = dir_->filePath(QStringLiteral("prog")) + QLatin1Char('/');
    for (const char* f : {"GPSSASM.ERR", "GPSS.ERR"})
      QVERIFY(QFile::copy(QStringLiteral(ORVELA_RESOURCES_DIR "/") + QLatin1String(f),
                          prog_ + QLatin1String(f)));
  }

  void steppedToTheEndFillsThePages() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(Golden(QStringLiteral("processor/facility_utilisation.gps")));
    w.KorakPoKorak1->trigger();
    StepWindow* s = w.ProzorKoraka();
    QVERIFY(s != nullptr);
    QApplication::setActiveWindow(s);
    QVERIFY(QTest::qWaitForWindowActive(s));
    QVERIFY(w.Rezultati->toPlainText().isEmpty());
    // Block numbers on the block cards only.
    QCOMPARE(s->Kartice->item(s->RedBloka(1), 4)->text().trimmed(),
             QStringLiteral("GENERATE 10,,,1"));
    QCOMPARE(s->Pogled().FutureEvents.size(), 2u);

    QTest::keyClick(s->windowHandle(), Qt::Key_F7);  // the first arrival enters GENERATE and SEIZE
    QVERIFY(!s->Trag->toPlainText().isEmpty());
    QCOMPARE(s->Pogled().RelativeClock, 10);
    QCOMPARE(s->Kartice->item(s->RedBloka(2), 3)->text(), QStringLiteral("1"));
    QCOMPARE(s->Kartice->item(s->RedBloka(2), 4)->background().color(), QColor(255, 236, 140));
    QVERIFY(!s->Entiteti->isTabVisible(1));                          // no storages in this model
    QVERIFY(s->Entiteti->isTabVisible(0));                           // facility 1
    QCOMPARE(s->Uredjaji->item(0, 2)->text(), QStringLiteral("1"));  // the owner

    s->SliceSteps = 3;  // several slices, as a long run would take
    QTest::mouseClick(s->DoKraja, Qt::LeftButton);
    QTRY_VERIFY(s->Zavrseno());
    QCOMPARE(dialogs.informations, QStringList({"Simulacija je uspesno zavrsena"}));
    QCOMPARE(w.Rezultati->toPlainText(),
             Golden(QStringLiteral("processor/facility_utilisation.rez")));
    QCOMPARE(w.PageControl->currentWidget(), w.TabRezultati);
    QVERIFY(w.StraniceRezultata() != nullptr);
    QCOMPARE(w.StraniceRezultata()->count(), 1);
    QVERIFY(!s->Korak->isEnabled());
    QVERIFY(!QFile::exists(prog_ + ".gps"));
  }

  void errorStopMarksItsBlock() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    // Transaction 1, made at the START for time 10, enters QUEUE and then divides by X1 = 0
    // in RACUN (block 3, card 6).
    w.kod->setPlainText(
        QStringLiteral("* A VARIABLE divides by zero.\n"
                       "         SIMULATE\n"
                       "KOL      VARIABLE 10/X1\n"
                       "         GENERATE 10\n"
                       "         QUEUE 1\n"
                       "RACUN    ASSIGN 1,V$KOL\n"
                       "         TERMINATE 1\n"
                       "         START 5\n"
                       "         END"));
    w.KorakPoKorak1Click();
    StepWindow* s = w.ProzorKoraka();
    QVERIFY(s != nullptr);
    const QString where = QStringLiteral(
        "Mesto greske: blok 3 (RACUN), kartica 6, transakcija 1, relativno vreme 10, apsolutno "
        "vreme 10");
    QTest::mouseClick(s->DoTackePrekida, Qt::LeftButton);  // no breakpoints: to the error stop
    QTRY_VERIFY(!s->UToku());
    QVERIFY(!s->Zavrseno());  // paused at the error, before the report
    QCOMPARE(dialogs.informations,
             QStringList(
                 {"**** Error 45\nDeljenje nulom u izrazu VARIABLE (operator / ili @)\n" + where}));
    QVERIFY2(s->Satovi->text().endsWith(QStringLiteral("Greska 45 - ") + where),
             qPrintable(s->Satovi->text()));
    QCOMPARE(s->Kartice->item(s->RedBloka(3), 4)->background().color(), QColor(255, 170, 170));
    QCOMPARE(s->Kartice->item(s->RedBloka(2), 4)->background().style(), Qt::NoBrush);
    QVERIFY2(s->Trag->toPlainText().endsWith(QStringLiteral("transakcija 1  2 -> 3  greska 45")),
             qPrintable(s->Trag->toPlainText()));
    QTest::mouseClick(s->DoKraja, Qt::LeftButton);
    QTRY_VERIFY(s->Zavrseno());
    // The Results view says it too, and F8 goes to the card.
    QCOMPARE(
        w.Rezultati->toPlainText(),
        QStringLiteral("**** Error 45\nDeljenje nulom u izrazu VARIABLE (operator / ili @)\n") +
            where);
    w.IdiNaGresku1->trigger();
    QCOMPARE(w.PageControl->currentWidget(), w.TabKod);
    QCOMPARE(w.kod->textCursor().blockNumber() + 1, 6);
  }

  void clickedBreakpointStopsThere() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(Golden(QStringLiteral("processor/facility_utilisation.gps")));
    w.KorakPoKorak1Click();
    StepWindow* s = w.ProzorKoraka();
    QVERIFY(s != nullptr);
    QApplication::setActiveWindow(s);
    QVERIFY(QTest::qWaitForWindowActive(s));
    ClickCard(*s, 4);  // RELEASE
    QCOMPARE(s->TackePrekida(), (std::set<int>{4}));
    QCOMPARE(s->Kartice->item(s->RedBloka(4), 0)->text(), QStringLiteral("\u25CF"));
    ClickCard(*s, 3);
    ClickCard(*s, 3);  // set and cleared again
    QCOMPARE(s->TackePrekida(), (std::set<int>{4}));
    QCOMPARE(s->Kartice->item(s->RedBloka(3), 0)->text(), QString());

    QTest::keyClick(s->windowHandle(), Qt::Key_F9);
    QTRY_VERIFY(!s->UToku());
    const RunView v = s->Pogled();
    QCOMPARE(v.RelativeClock, 30);
    QCOMPARE(v.Blocks[3].Total, 1);
    QVERIFY(s->Trag->toPlainText().endsWith(QStringLiteral("3 -> 4  usla")));
    QVERIFY(!s->Zavrseno());
    QVERIFY(w.Rezultati->toPlainText().isEmpty());

    // "Prekini" at a pause ends the run in order.
    QTest::mouseClick(s->Prekini, Qt::LeftButton);
    QVERIFY(s->Zavrseno());
    QCOMPARE(dialogs.informations, QStringList({"Simulacija je prekinuta"}));
  }

  void assemblerErrorsOpenNoWindow() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(Golden(QStringLiteral("assembler/error.gps")));
    w.KorakPoKorak1Click();
    QVERIFY(w.ProzorKoraka() == nullptr);
    QCOMPARE(dialogs.informations, QStringList({"U modelu ima gresaka!!!"}));
    QCOMPARE(w.PageControl->currentWidget(), w.TabGreske);
    QCOMPARE(w.greske->toPlainText(), Golden(QStringLiteral("assembler/error.lst")));
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString prog_;
};

QTEST_MAIN(ShellStepTest)
#include "shell_step_test.moc"
