// "Grafik tokom vremena": the points of a run against values worked out by hand, the step
// lines, the exports, a bad name, the mean over replications, and the window opened from the
// stepping window and the menu, offscreen.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

#include "assembler/assembler.h"
#include "common/message_file.h"
#include "processor/stepper.h"
#include "shell/main_window.h"
#include "shell/step_window.h"
#include "support/fake_dialogs.h"
#include "support/file_bytes.h"
#include "views/plot_window.h"

using namespace orvela;

namespace {

ModelImage AssembleText(const QString& text, QStringList* listing = nullptr) {
  const MessageFile messages = MessageFile::Read(ORVELA_RESOURCES_DIR, std::string("GPSSASM.ERR"));
  ModelImage image;
  TMSLst lines;
  const int result = Assemble(text.toStdString(), messages, image, lines);
  if (result != 0) qWarning("the test model does not assemble");
  if (listing != nullptr)
    for (const std::string& line : lines.Lines) *listing << QString::fromStdString(line);
  return image;
}

MessageFile ProcessorMessages() {
  return MessageFile::Read(ORVELA_RESOURCES_DIR, std::string("GPSS.ERR"));
}

/// A barber's queue worked out by hand. Customers come at 3, 6, 9, 12 (every 3); each is
/// served 5. A timer ends the run at 14, when nothing else moves.
///  3: T1 enters LINE (Q 1), seizes MAN (F 1), departs (Q 0); served until 8.
///  6: T2 waits (Q 1).
///  8: T1 releases (F 0) and leaves; T2 seizes (F 1) and departs (Q 0); served until 13.
///  9: T3 waits (Q 1).  12: T4 waits (Q 2).
/// 13: T2 releases (F 0); T3 seizes (F 1) and departs (Q 1).  14: the end.
/// Every step is watched, so a value that changes and changes back at one time is a row.
const QString kBrijac = QStringLiteral(
    "         SIMULATE\n"
    "         GENERATE 3\n"
    "         QUEUE LINE\n"
    "         SEIZE MAN\n"
    "         DEPART LINE\n"
    "         ADVANCE 5\n"
    "         RELEASE MAN\n"
    "         TERMINATE\n"
    "         GENERATE 14\n"
    "         TERMINATE 1\n"
    "         START 1\n"
    "         END\n");

/// Random arrivals and service, for the mean over replications.
const QString kSlucajni = QStringLiteral(
    "         SIMULATE\n"
    "         GENERATE 5,4\n"
    "         QUEUE LINE\n"
    "         SEIZE MAN\n"
    "         DEPART LINE\n"
    "         ADVANCE 4,3\n"
    "         RELEASE MAN\n"
    "         TERMINATE 1\n"
    "         START 20\n"
    "         END\n");

}  // namespace

class ViewsPlotTest : public QObject {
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

  void ownRunDrawsHandWorkedSteps() {
    FakeDialogs dialogs;
    PlotWindow w(AssembleText(kBrijac), ProcessorMessages());
    // Nothing chosen: every queue's contents.
    QCOMPARE(w.Izabrano(), QStringList{QStringLiteral("Q$LINE")});
    for (const char* a : {"Q$LINE", "QM$LINE", "QA$LINE", "F$MAN", "FR$MAN"})
      QVERIFY2(w.Ponuda().contains(QLatin1String(a)), a);
    QString greska;
    QVERIFY(w.Izaberi({QStringLiteral("Q$LINE"), QStringLiteral("F$MAN")}, greska));
    QTest::mouseClick(w.Pokreni, Qt::LeftButton);
    QTRY_VERIFY(!w.UToku());

    // Q$LINE by the hand timeline: 0 from 0, 1 and back to 0 at 3, 1 at 6, 0 at 8, 1 at 9,
    // 2 at 12, 1 at 13, held to the end at 14. Each change goes across, then up or down.
    const QList<QPointF> red = {{0, 0},  {3, 0},  {3, 1},  {3, 1}, {3, 0}, {6, 0},
                                {6, 1},  {8, 1},  {8, 0},  {9, 0}, {9, 1}, {12, 1},
                                {12, 2}, {13, 2}, {13, 1}, {14, 1}};
    QCOMPARE(w.Tacke(0), red);
    // F$MAN: 0 from 0, 1 at 3, down and up again at 8 and at 13, to the end.
    const QList<QPointF> uredjaj = {{0, 0}, {3, 0},  {3, 1},  {8, 1},  {8, 0},  {8, 0},
                                    {8, 1}, {13, 1}, {13, 0}, {13, 0}, {13, 1}, {14, 1}};
    QCOMPARE(w.Tacke(1), uredjaj);
    // The CSV as orvela-cli --series writes it: the rows in the order they happened.
    QCOMPARE(QString::fromStdString(w.Csv()), QStringLiteral("clock,name,value\n"
                                                             "0,Q$LINE,0\n"
                                                             "0,F$MAN,0\n"
                                                             "3,Q$LINE,1\n"
                                                             "3,F$MAN,1\n"
                                                             "3,Q$LINE,0\n"
                                                             "6,Q$LINE,1\n"
                                                             "8,F$MAN,0\n"
                                                             "8,F$MAN,1\n"
                                                             "8,Q$LINE,0\n"
                                                             "9,Q$LINE,1\n"
                                                             "12,Q$LINE,2\n"
                                                             "13,F$MAN,0\n"
                                                             "13,F$MAN,1\n"
                                                             "13,Q$LINE,1\n"));

    // Fitted: the clock from 0 to 14, the values from 0 to the highest, 2, and a twentieth of
    // the height above it. The wheel zooms in; "Uklopi" fits again.
    auto* osaX = qobject_cast<QValueAxis*>(w.Grafik->chart()->axes(Qt::Horizontal).first());
    auto* osaY = qobject_cast<QValueAxis*>(w.Grafik->chart()->axes(Qt::Vertical).first());
    QVERIFY(osaX != nullptr && osaY != nullptr);
    QCOMPARE(osaX->min(), 0.0);
    QCOMPARE(osaX->max(), 14.0);
    QCOMPARE(osaY->min(), 0.0);
    QCOMPARE(osaY->max(), 2.1);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWheelEvent wheel(QPointF(w.Grafik->width() / 2, w.Grafik->height() / 2),
                      w.Grafik->mapToGlobal(QPointF(w.Grafik->width() / 2, w.Grafik->height() / 2)),
                      QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(w.Grafik->viewport(), &wheel);
    QVERIFY(osaX->max() - osaX->min() < 14.0);
    QTest::keyClick(w.Grafik, Qt::Key_Right);
    QTest::mouseClick(w.UklopiDugme, Qt::LeftButton);
    QCOMPARE(osaX->min(), 0.0);
    QCOMPARE(osaX->max(), 14.0);
    QCOMPARE(osaY->max(), 2.1);

    // Exports through the buttons: a PNG, an SVG Qt reads back, the CSV above.
    const QString png = dir_->filePath(QStringLiteral("g.png"));
    const QString svg = dir_->filePath(QStringLiteral("g.svg"));
    const QString csv = dir_->filePath(QStringLiteral("g.csv"));
    dialogs.saveNames = {png, svg, csv};
    QTest::mouseClick(w.SacuvajSliku, Qt::LeftButton);
    QTest::mouseClick(w.SacuvajSliku, Qt::LeftButton);
    QTest::mouseClick(w.SacuvajCsvDugme, Qt::LeftButton);
    QVERIFY(dialogs.errors.isEmpty());
    QVERIFY(ReadAll(png).startsWith("\x89PNG"));
    QVERIFY(ReadAll(svg).contains("<svg"));
    QVERIFY(QSvgRenderer(svg).isValid());
    QCOMPARE(ReadAll(csv), QByteArray(w.Csv().c_str()));
    // Printed to a PDF printer: one page.
    const QString pdf = dir_->filePath(QStringLiteral("g.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QVERIFY(w.Stampaj(printer));
    QVERIFY(ReadAll(pdf).startsWith("%PDF-"));
  }

  void badNameIsRefusedInSerbian() {
    FakeDialogs dialogs;
    PlotWindow w(AssembleText(kBrijac), ProcessorMessages());
    const struct {
      QString Naziv, Poruka;
    } slucajevi[] = {
        {QStringLiteral("Q$NEMA"),
         QStringLiteral("'Q$NEMA' nije ispravno: model nema red sa imenom NEMA.")},
        {QStringLiteral("F7"), QStringLiteral("'F7' nije ispravno: model nema uredjaj broj 7.")},
        {QStringLiteral("P1"), QStringLiteral("'P1' ne moze da se prati: pripada transakciji.")},
    };
    for (const auto& c : slucajevi) {
      QString greska;
      QVERIFY(!w.Izaberi({QStringLiteral("F$MAN"), c.Naziv}, greska));
      QCOMPARE(greska, c.Poruka);
      QCOMPARE(w.Izabrano(), QStringList{QStringLiteral("Q$LINE")});
    }
    // Typed into the field, "Primeni" says it in a box.
    w.Nazivi->setText(QStringLiteral("Q$NEMA"));
    QTest::mouseClick(w.Primeni, Qt::LeftButton);
    QCOMPARE(dialogs.informations,
             QStringList{QStringLiteral("'Q$NEMA' nije ispravno: model nema red sa imenom NEMA.")});
  }

  void welchMeanIsTheMeanOfTheReplications() {
    FakeDialogs dialogs;
    const ModelImage image = AssembleText(kSlucajni);
    const MessageFile messages = ProcessorMessages();
    PlotWindow w(image, messages);
    ReplicationChoice izbor;
    izbor.Replications = 3;
    izbor.Seed = 7;
    izbor.Confidence = 0.9;
    dialogs.replicationChoices = {izbor};
    dialogs.seriesSteps = {10.0};
    QTest::mouseClick(w.Welch, Qt::LeftButton);

    // Each replication on its own, sampled at 0, 10, 20, ...: the mean at a time is the sum
    // of the replications that reached it over their number.
    std::vector<SeriesProbe> probes;
    ModelImage copy = image;
    std::string error;
    QVERIFY(ReadSeriesProbes(copy, {"Q$LINE"}, probes, error));
    std::vector<std::vector<SeriesRow>> runs;
    for (uint32_t r = 0; r < 3; ++r) {
      struct Quiet : Host {
        void Beep() override {}
        void ShowMessage(const std::string&) override {}
      } host;
      SimulationOutput out;
      const StreamKey key{7, r};
      Stepper stepper(copy, messages, host, out, &key);
      SeriesRecorder recorder(probes, 10);
      recorder.Observe(stepper);
      while (stepper.Step() != Pause::kFinished) recorder.Observe(stepper);
      recorder.Finish(stepper);
      runs.push_back(recorder.Rows());
    }
    size_t longest = 0;
    for (const auto& rows : runs) longest = std::max(longest, rows.size());
    QVERIFY(longest >= 3);
    QList<QPointF> expected;
    for (size_t i = 0; i < longest; ++i) {
      double sum = 0;
      int n = 0;
      for (const auto& rows : runs) {
        if (i >= rows.size()) continue;
        QCOMPARE(rows[i].Clock, 10.0 * static_cast<double>(i));
        sum += rows[i].Value;
        ++n;
      }
      expected.append(QPointF(10.0 * static_cast<double>(i), sum / n));
    }
    QCOMPARE(w.Sredina(0), expected);
    // The band holds the mean; where all three agree it has no width.
    const QList<QPointF> low = w.DonjaGranica(0), high = w.GornjaGranica(0);
    QCOMPARE(low.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
      QVERIFY(low[i].y() <= expected[i].y() + 1e-12);
      QVERIFY(high[i].y() >= expected[i].y() - 1e-12);
    }
    QCOMPARE(low[0], QPointF(0, 0));  // every queue is empty at 0
    QCOMPARE(high[0], QPointF(0, 0));
    QVERIFY(QString::fromStdString(w.Csv()).startsWith(
        QStringLiteral("clock,name,mean,low,high,n\n0,Q$LINE,0,0,0,3\n")));
  }

  void steppingWindowFeedsThePlot() {
    FakeDialogs dialogs;
    QStringList listing;
    const ModelImage image = AssembleText(kBrijac, &listing);
    // Deleted when closed, as the main window's is.
    auto* s = new StepWindow(image, ProcessorMessages(), listing);
    s->show();
    QApplication::setActiveWindow(s);
    QVERIFY(QTest::qWaitForWindowActive(s));
    QTest::keyClick(s->windowHandle(), Qt::Key_F4);
    PlotWindow* p = s->OtvoriGrafik();
    QVERIFY(p != nullptr);
    QVERIFY(p->Posmatra());
    QVERIFY(!p->Pokreni->isVisible());
    // Step after step, each watched, up to the clock 12: the rows of the hand timeline so far.
    for (int i = 0; i < 200 && s->Pogled().AbsoluteClock < 12; ++i)
      QTest::mouseClick(s->Korak, Qt::LeftButton);
    QVERIFY(
        QString::fromStdString(p->Csv()).startsWith(QStringLiteral("clock,name,value\n"
                                                                   "0,Q$LINE,0\n"
                                                                   "3,Q$LINE,1\n"
                                                                   "3,Q$LINE,0\n"
                                                                   "6,Q$LINE,1\n"
                                                                   "8,Q$LINE,0\n"
                                                                   "9,Q$LINE,1\n")));
    QPointer<PlotWindow> grafik(p);
    s->close();
    QTRY_VERIFY(grafik.isNull());
  }

  void menuOpensThePlot() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(kBrijac);
    QAction* a = w.findChild<QAction*>(QStringLiteral("GrafikTokomVremena1"));
    QVERIFY(a != nullptr);
    QCOMPARE(a->shortcut(), QKeySequence(Qt::Key_F4));
    a->trigger();
    QVERIFY(w.ProzorGrafika() != nullptr);
    QCOMPARE(w.ProzorGrafika()->windowTitle(), QStringLiteral("Grafik tokom vremena"));
    QCOMPARE(w.ProzorGrafika()->Izabrano(), QStringList{QStringLiteral("Q$LINE")});
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString prog_;
};

QTEST_MAIN(ViewsPlotTest)
#include "views_plot_test.moc"
