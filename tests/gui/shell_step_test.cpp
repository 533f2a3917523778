// "Korak po korak": the stepping window on a real model, offscreen.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "shell/main_window.h"
#include "shell/step_window.h"
#include "support/fake_dialogs.h"
#include "support/file_bytes.h"
#include "views/block_diagram_window.h"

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

/// Transaction 1 arrives at 10 and goes round TRANSFER for ever: the clock stays at 10.
const QString kPetlja = QStringLiteral(
    "         SIMULATE\n"
    "         GENERATE 10,,,1\n"
    "PETLJA   TRANSFER ,PETLJA\n"
    "         TERMINATE 1\n"
    "         START 1\n"
    "         END");

/// The same between two blocks, so that each step counts an entry into one of them.
const QString kDvePetlje = QStringLiteral(
    "         SIMULATE\n"
    "         GENERATE 10,,,1\n"
    "PETLJA   TRANSFER ,DRUGA\n"
    "DRUGA    TRANSFER ,PETLJA\n"
    "         TERMINATE 1\n"
    "         START 1\n"
    "         END");

/// A LINK and an UNLINK: transaction 1 waits on chain 1 from 10 until transaction 2 comes
/// at 20 and sends it to OUT.
const QString kLanac = QStringLiteral(
    "         SIMULATE\n"
    "         GENERATE 10,,,1\n"
    "         LINK 1,FIFO\n"
    "         GENERATE 20,,,1\n"
    "         UNLINK 1,OUT,ALL\n"
    "         TERMINATE 1\n"
    "OUT      TERMINATE\n"
    "         START 1\n"
    "         END");

QString Zastoj(int vreme, int koraka) {
  return QStringLiteral(
             "Vreme ne napreduje: model se vrti u vremenu %1 (%2 koraka bez promene vremena). "
             "Mozete ici korak po korak, nastaviti ili prekinuti simulaciju.")
      .arg(vreme)
      .arg(koraka);
}

/// The stepping window of the model in w's editor, open and active.
StepWindow* Otvori(TAForm& w, const QString& model) {
  w.kod->setPlainText(model);
  w.KorakPoKorak1Click();
  StepWindow* s = w.ProzorKoraka();
  if (s != nullptr) {
    QApplication::setActiveWindow(s);
    if (!QTest::qWaitForWindowActive(s)) return nullptr;
  }
  return s;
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
    // The attempt's line, then the error stop's own.
    QVERIFY2(s->Trag->toPlainText().endsWith(
                 QStringLiteral("transakcija 1  2 -> 3  greska 45\nvreme 10  greska 45 (blok 3, "
                                "transakcija 1): Deljenje nulom u izrazu VARIABLE (operator / "
                                "ili @)")),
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
    // RELEASE changed the facility: the scan starts again.
    QVERIFY2(s->Trag->toPlainText().endsWith(
                 QStringLiteral("3 -> 4  usla\nvreme 30  pregled tekucih dogadjaja ispocetka")),
             qPrintable(s->Trag->toPlainText()));
    QVERIFY(!s->Zavrseno());
    QVERIFY(w.Rezultati->toPlainText().isEmpty());

    // "Prekini" at a pause ends the run in order.
    QTest::mouseClick(s->Prekini, Qt::LeftButton);
    QVERIFY(s->Zavrseno());
    QCOMPARE(dialogs.informations, QStringList({"Simulacija je prekinuta"}));
  }

  void traceListShowsEveryEvent() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    StepWindow* s = Otvori(w, kLanac);
    QVERIFY(s != nullptr);
    // By hand: START 1 at 0. F7: the clock goes to 10; transaction 1 enters GENERATE 1 and
    // LINK 2, goes onto user chain 1, and the scan starts again (LINK changed the chain).
    // F7: nobody is left at 10; the clock goes to 20; transaction 2 enters GENERATE 3 and
    // UNLINK 4, which takes transaction 1 (still in block 2) off chain 1 and starts the scan
    // again. F7: transaction 2 (first: it was on the chain before 1 came back) TERMINATE 1
    // (block 5), restart. F7: transaction 1 to OUT (block 6), restart. Then the end, with
    // nothing left of the count.
    const QStringList svi = {"vreme 0  START 1",
                             "vreme 10  transakcija 1  nova -> 1  usla",
                             "vreme 10  transakcija 1  1 -> 2  usla",
                             "vreme 10  transakcija 1  u bloku 2  stavljena u korisnicki lanac 1",
                             "vreme 10  pregled tekucih dogadjaja ispocetka",
                             "vreme 20  transakcija 2  nova -> 3  usla",
                             "vreme 20  transakcija 2  3 -> 4  usla",
                             "vreme 20  transakcija 1  u bloku 2  izvadjena iz: korisnicki lanac 1",
                             "vreme 20  pregled tekucih dogadjaja ispocetka",
                             "vreme 20  transakcija 2  4 -> 5  usla",
                             "vreme 20  pregled tekucih dogadjaja ispocetka",
                             "vreme 20  transakcija 1  2 -> 6  usla",
                             "vreme 20  pregled tekucih dogadjaja ispocetka",
                             "vreme 20  kraj simulacije, preostalo do kraja 0"};
    QTest::keyClick(s->windowHandle(), Qt::Key_F7);
    QCOMPARE(s->Trag->toPlainText(), svi.mid(0, 5).join('\n'));
    QTest::keyClick(s->windowHandle(), Qt::Key_F7);
    // The list keeps the last eight lines.
    QCOMPARE(s->Trag->toPlainText(), svi.mid(1, 8).join('\n'));
    QTest::mouseClick(s->DoKraja, Qt::LeftButton);
    QTRY_VERIFY(s->Zavrseno());
    QCOMPARE(s->Trag->toPlainText(), svi.mid(6, 8).join('\n'));
  }

  void animationGoesOnAtItsSpeedAndStops() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    StepWindow* s = Otvori(w, Golden(QStringLiteral("processor/facility_utilisation.gps")));
    QVERIFY(s != nullptr);
    BlockDiagramWindow* d = s->OtvoriDijagram();
    // The diagram comes up active; the keys go to the stepping window.
    QVERIFY(QTest::qWaitForWindowActive(d));
    QApplication::setActiveWindow(s);
    QVERIFY(QTest::qWaitForWindowActive(s));
    // Speeds: 10^(position/20) steps a second. Position 0: 1 a second, a tick a second;
    // 20: 10, every 100 ms; 40: 100, every 20 ms with two steps; 60: 1000, 20 steps every 20 ms;
    // the top: at once, a slice each time.
    QCOMPARE(s->IntervalTika(0), 1000);
    QCOMPARE(s->IntervalTika(20), 100);
    QCOMPARE(s->KorakaPoTiku(20), int64_t{1});
    QCOMPARE(s->IntervalTika(40), 20);
    QCOMPARE(s->KorakaPoTiku(40), int64_t{2});
    QCOMPARE(s->KorakaPoTiku(60), int64_t{20});
    QCOMPARE(s->IntervalTika(StepWindow::kBrzinaNajbrze), 0);
    QCOMPARE(s->KorakaPoTiku(StepWindow::kBrzinaNajbrze), int64_t{s->SliceSteps});
    s->Brzina->setValue(0);
    QCOMPARE(s->BrzinaTekst->text(), QStringLiteral("1 koraka/s"));

    QTest::keyClick(s->windowHandle(), Qt::Key_F5);
    QVERIFY(s->Animira());
    QVERIFY(s->Animacija->isChecked());
    // Three ticks of one inner step, driven here (the timer's second has not passed): the
    // clock goes to 10; transaction 1 enters GENERATE and SEIZE 1; then ADVANCE 20 (block 3),
    // off to the future events chain until 30. The diagram follows every tick.
    for (int i = 0; i < 3; ++i) s->AnimacijaTik();
    QCOMPARE(s->Pogled().RelativeClock, 10);
    QVERIFY(d->View().has_value());
    QCOMPARE(d->View()->FutureEvents.front().Number, 1u);
    QCOMPARE(d->View()->FutureEvents.front().CurrentBlock, 3);
    QCOMPARE(d->View()->FutureEvents.front().MoveTime, 30);

    // F5 again pauses: ticks do nothing more (three more steps would have moved the clock
    // to 30 and transaction 1 into RELEASE).
    QTest::keyClick(s->windowHandle(), Qt::Key_F5);
    QVERIFY(!s->Animira());
    QVERIFY(!s->Animacija->isChecked());
    for (int i = 0; i < 3; ++i) s->AnimacijaTik();
    QCOMPARE(s->Pogled().RelativeClock, 10);
    QCOMPARE(s->Pogled().Blocks[3].Total, 0);

    // As fast as it goes, to the breakpoint at RELEASE (block 4): transaction 1 comes out of
    // ADVANCE at 30 and enters it.
    ClickCard(*s, 4);
    s->Brzina->setValue(StepWindow::kBrzinaNajbrze);
    QCOMPARE(s->BrzinaTekst->text(), QStringLiteral("najbrze"));
    QTest::keyClick(s->windowHandle(), Qt::Key_F5);
    QTRY_VERIFY(!s->Animira());
    QCOMPARE(s->Pogled().RelativeClock, 30);
    QCOMPARE(s->Pogled().Blocks[3].Total, 1);
    QCOMPARE(d->View()->RelativeClock, 30);

    // Any other step command pauses it: F7 makes its one step (transaction 1 into TERMINATE).
    s->Brzina->setValue(0);
    QTest::keyClick(s->windowHandle(), Qt::Key_F5);
    QVERIFY(s->Animira());
    QTest::keyClick(s->windowHandle(), Qt::Key_F7);
    QVERIFY(!s->Animira());
    QCOMPARE(s->Pogled().Blocks[4].Total, 1);

    // The speed is kept for the next window of the session.
    s->Brzina->setValue(33);
    QPointer<StepWindow> zatvoren(s);
    s->close();
    QTRY_VERIFY(zatvoren.isNull());
    StepWindow* t = Otvori(w, Golden(QStringLiteral("processor/facility_utilisation.gps")));
    QVERIFY(t != nullptr);
    QCOMPARE(t->Brzina->value(), 33);
  }

  void nextClockOnAZeroTimeLoopPausesAndSaysSo() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    StepWindow* s = Otvori(w, kPetlja);
    QVERIFY(s != nullptr);
    s->SliceSteps = 1000;
    s->KoraciUIstomTrenutku = 5000;
    QTest::keyClick(s->windowHandle(), Qt::Key_F8);  // the first arrival's clock
    QTRY_VERIFY(!s->UToku());
    QCOMPARE(s->Pogled().RelativeClock, 10);
    QVERIFY(dialogs.informations.isEmpty());

    // The transaction goes round at 10: the window keeps taking its events, then pauses.
    QTest::keyClick(s->windowHandle(), Qt::Key_F8);
    QVERIFY(s->UToku());
    QVERIFY(!s->Korak->isEnabled());
    QVERIFY(s->Prekini->isEnabled());
    QTRY_VERIFY(!s->UToku());
    QCOMPARE(dialogs.informations, QStringList({Zastoj(10, 5000)}));
    QVERIFY(!s->Zavrseno());
    QVERIFY(s->Korak->isEnabled());
    QVERIFY(s->SledeciTrenutak->isEnabled());

    // Going on goes as far again; "Prekini" halts it between two slices, and again ends it.
    QTest::keyClick(s->windowHandle(), Qt::Key_F8);
    QVERIFY(s->UToku());
    QTest::mouseClick(s->Prekini, Qt::LeftButton);
    QVERIFY(!s->UToku());
    QVERIFY(!s->Zavrseno());
    QCOMPARE(dialogs.informations.size(), 1);
    QTest::mouseClick(s->Prekini, Qt::LeftButton);
    QVERIFY(s->Zavrseno());
    QCOMPARE(dialogs.informations.last(), QStringLiteral("Simulacija je prekinuta"));
  }

  void countsShowWholeAndTheWindowFitsItsScreen() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    StepWindow* s = Otvori(w, kDvePetlje);
    QVERIFY(s != nullptr);
    const QRect ekran = s->screen()->availableGeometry();
    QVERIFY2(ekran.contains(s->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                .arg(s->frameGeometry().x())
                                                                .arg(s->frameGeometry().y())
                                                                .arg(s->frameGeometry().width())
                                                                .arg(s->frameGeometry().height())));
    // Room left for a window manager's frame on a 1024x700 screen.
    QVERIFY(s->minimumSizeHint().width() <= 1024 - 16);
    QVERIFY(s->minimumSizeHint().height() <= 700 - 48);

    // Two million steps at 10, one entry each: a million into each TRANSFER.
    s->KoraciUIstomTrenutku = 2000000;
    QTest::keyClick(s->windowHandle(), Qt::Key_F8);
    QTRY_VERIFY(!s->UToku());
    QTest::keyClick(s->windowHandle(), Qt::Key_F8);
    QTRY_VERIFY_WITH_TIMEOUT(!s->UToku(), 120000);
    QCOMPARE(dialogs.informations, QStringList({Zastoj(10, 2000000)}));
    for (int blok : {2, 3}) {
      QTableWidgetItem* ukupno = s->Kartice->item(s->RedBloka(blok), 3);
      QCOMPARE(ukupno->text(), QStringLiteral("1000000"));
      // The cell is as wide as its text needs: nothing cut off.
      const int potrebno = QFontMetrics(s->Kartice->font()).horizontalAdvance(ukupno->text());
      QVERIFY2(s->Kartice->visualItemRect(ukupno).width() >= potrebno + 4,
               qPrintable(QString::number(s->Kartice->visualItemRect(ukupno).width())));
    }
  }

  void timesShowAsTheReportWritesThem() {
    struct Slucaj {
      bool prosireni;
      QString model;
      QString satovi;   // the clocks at the first arrival
      QString trag;     // its first trace line
      QString sledece;  // its move time after one step
    };
    const QList<Slucaj> slucajevi = {
        // The real clock: arrival at 2.5, out of ADVANCE 1.25 at 3.75, three decimals.
        {true,
         QStringLiteral("         SIMULATE\n"
                        "         GENERATE 2.5\n"
                        "         ADVANCE 1.25\n"
                        "         TERMINATE 1\n"
                        "         START 2\n"
                        "         END"),
         QStringLiteral("Relativno vreme: 2.500    Apsolutno vreme: 2.500    "),
         QStringLiteral("vreme 2.500  transakcija 1  nova -> 1  usla"), QStringLiteral("3.750")},
        // The classic clock: whole numbers in full, past the six digits of %g; transaction 1
        // leaves ADVANCE just before the second arrival.
        {false,
         QStringLiteral("         SIMULATE\n"
                        "         GENERATE 999999999\n"
                        "         ADVANCE 999999998\n"
                        "         TERMINATE 1\n"
                        "         START 1\n"
                        "         END"),
         QStringLiteral("Relativno vreme: 999999999    Apsolutno vreme: 999999999    "),
         QStringLiteral("vreme 999999999  transakcija 1  nova -> 1  usla"),
         QStringLiteral("1999999997")},
    };
    for (const Slucaj& c : slucajevi) {
      FakeDialogs dialogs;
      TAForm w(prog_);
      if (c.prosireni) w.ProsireniGPSS1->trigger();
      QCOMPARE(w.ProsireniGPSS1->isChecked(), c.prosireni);
      StepWindow* s = Otvori(w, c.model);
      QVERIFY(s != nullptr);
      QTest::keyClick(s->windowHandle(), Qt::Key_F8);  // the clock to the first arrival
      QTRY_VERIFY(!s->UToku());
      QVERIFY2(s->Satovi->text().startsWith(c.satovi), qPrintable(s->Satovi->text()));
      QTest::keyClick(s->windowHandle(), Qt::Key_F7);  // into GENERATE and ADVANCE
      // The START's line comes first.
      QVERIFY2(s->Trag->toPlainText().split(QLatin1Char('\n')).value(1) == c.trag,
               qPrintable(s->Trag->toPlainText()));
      QCOMPARE(s->BuduciDogadjaji->item(0, 0)->text(), QStringLiteral("1"));
      QCOMPARE(s->BuduciDogadjaji->item(0, 4)->text(), c.sledece);  // the move time
    }
  }

  void aLongRunRefreshesTheTablesBetweenSlices() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    StepWindow* s = Otvori(w, Golden(QStringLiteral("processor/facility_utilisation.gps")));
    QVERIFY(s != nullptr);
    QCOMPARE(s->BuduciDogadjaji->rowCount(), 2);
    s->OsvezavanjeMs = 0;
    // The clock to 10, then transaction 1 out of GENERATE into SEIZE.
    s->SliceSteps = 2;
    QTest::mouseClick(s->DoKraja, Qt::LeftButton);
    QVERIFY(s->UToku());
    QCOMPARE(s->TekuciDogadjaji->rowCount(), 1);
    QCOMPARE(s->TekuciDogadjaji->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(s->BuduciDogadjaji->rowCount(), 1);
    QCOMPARE(s->Kartice->item(s->RedBloka(2), 3)->text(), QStringLiteral("1"));
    QVERIFY(s->Satovi->text().startsWith(QStringLiteral("Relativno vreme: 10 ")));
    QVERIFY(s->Satovi->text().endsWith(QStringLiteral("(u toku...)")));
    QTRY_VERIFY(s->Zavrseno());
  }

  void aWipedOutClockBreakpointIsNone() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    StepWindow* s = Otvori(w, Golden(QStringLiteral("processor/facility_utilisation.gps")));
    QVERIFY(s != nullptr);
    // The clock takes the values 10, 30 and 100.
    s->StaniNaVremenu->setFocus();
    s->StaniNaVremenu->selectAll();
    QTest::keyClicks(s->StaniNaVremenu, QStringLiteral("20"));
    QTest::keyClick(s->windowHandle(), Qt::Key_F9);
    QTRY_VERIFY(!s->UToku());
    QCOMPARE(s->Pogled().RelativeClock, 30);
    // A breakpoint at 50 typed, then wiped out, the field still in hand: none.
    s->StaniNaVremenu->selectAll();
    QTest::keyClicks(s->StaniNaVremenu, QStringLiteral("50"));
    s->StaniNaVremenu->selectAll();
    QTest::keyClick(s->StaniNaVremenu, Qt::Key_Backspace);
    QTest::keyClick(s->windowHandle(), Qt::Key_F9);
    QTRY_VERIFY(s->Zavrseno());
    QCOMPARE(s->StaniNaVremenu->value(), 0);
    QCOMPARE(s->StaniNaVremenu->text(), QStringLiteral("-"));
  }

  void choosingItAgainAsksBeforeAbandoningARun() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    QPointer<StepWindow> prvi =
        Otvori(w, Golden(QStringLiteral("processor/facility_utilisation.gps")));
    QVERIFY(prvi != nullptr);
    QTest::keyClick(prvi->windowHandle(), Qt::Key_F7);
    const QString pitanje = QStringLiteral(
        "Simulacija korak po korak je u toku. Da li zelite da je napustite i pocnete iz "
        "pocetka?");
    // "Ne" keeps the run where it is.
    dialogs.answers = {QMessageBox::No};
    w.KorakPoKorak1->trigger();
    QCOMPARE(dialogs.questions, QStringList({pitanje}));
    QCOMPARE(w.ProzorKoraka(), prvi.data());
    QVERIFY(prvi->isVisible());
    QCOMPARE(prvi->Pogled().RelativeClock, 10);
    // "Da" starts again from the beginning.
    dialogs.answers = {QMessageBox::Yes};
    w.KorakPoKorak1->trigger();
    QCOMPARE(dialogs.questions.size(), 2);
    QPointer<StepWindow> drugi = w.ProzorKoraka();
    QVERIFY(drugi != nullptr);
    QVERIFY(drugi != prvi);
    QTRY_VERIFY(prvi.isNull());
    QCOMPARE(drugi->Pogled().RelativeClock, 0);
    // A run that has ended goes without a question.
    QTest::mouseClick(drugi->Prekini, Qt::LeftButton);
    QVERIFY(drugi->Zavrseno());
    w.KorakPoKorak1->trigger();
    QCOMPARE(dialogs.questions.size(), 2);
    QVERIFY(w.ProzorKoraka() != drugi.data());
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
