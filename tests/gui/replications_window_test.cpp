// Replications in the main window: the dialog, the batch on worker threads, the summary page
// and the spread on the chart.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <algorithm>

#include "assembler/assembler.h"
#include "gui_common/replications_dialog.h"
#include "replications/batch.h"
#include "results/bar_chart.h"
#include "results/replication_results.h"
#include "results/result_grid_pages.h"
#include "results/string_grid.h"
#include "results/tables_charts_page.h"
#include "shell/batch_progress.h"
#include "shell/main_window.h"
#include "support/fake_dialogs.h"

using namespace orvela;

namespace {

// One barber: arrivals and service both random, so every replication differs.
const QString kBarber = QStringLiteral(
    " SIMULATE\n"
    " GENERATE 10,6\n"
    " QUEUE 1\n"
    " SEIZE 1\n"
    " DEPART 1\n"
    " ADVANCE 8,5\n"
    " RELEASE 1\n"
    " TERMINATE 1\n"
    " START 50\n"
    " END");

// Half of the replications take the branch whose ADVANCE time is negative (an error stop).
const QString kSometimesFails = QStringLiteral(
    " SIMULATE\n"
    " GENERATE 10\n"
    " TRANSFER .5,,BAD\n"
    " TERMINATE 1\n"
    "BAD ADVANCE X1\n"
    " TERMINATE 1\n"
    " INITIAL X1,-5\n"
    " START 1\n"
    " END");

// Each replication takes a while; a thousand of them far longer than anyone waits.
const QString kLongBatch = QStringLiteral(
    " SIMULATE\n"
    " GENERATE 1,1\n"
    " TERMINATE 1\n"
    " START 20000\n"
    " END");

QString Resources() {
  return QStringLiteral(ORVELA_RESOURCES_DIR "/");
}

ModelImage AssembleText(const QString& text) {
  ModelImage image;
  TMSLst listing;
  const MessageFile messages = MessageFile::Read(Resources().toStdString(), kAssemblerMessageFile);
  if (Assemble(text.toStdString(), messages, image, listing) != 0) qFatal("model has errors");
  return image;
}

BatchResult DirectBatch(const QString& text, const ReplicationChoice& choice) {
  const ModelImage image = AssembleText(text);
  BatchSettings settings;
  settings.Replications = choice.Replications;
  settings.Seed = choice.Seed;
  settings.Confidence = choice.Confidence;
  BatchObserver observer;
  return RunBatch(image, MessageFile::Read(Resources().toStdString(), kProcessorMessageFile),
                  settings, observer);
}

QTableWidget* Page(TAForm& w, int index) {
  return ResultGridOfPage(w.StraniceRezultata(), index);
}

}  // namespace

class ReplicationsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
    prog_ = dir_->path() + QLatin1Char('/');
    for (const char* f : {"GPSSASM.ERR", "GPSS.ERR"})
      QVERIFY(QFile::copy(Resources() + QLatin1String(f), prog_ + QLatin1String(f)));
  }

  void dialogKeepsItsValuesWithinLimits_data() {
    QTest::addColumn<int>("replications");
    QTest::addColumn<double>("confidence");
    QTest::addColumn<qlonglong>("seed");
    QTest::addColumn<int>("wantReplications");
    QTest::addColumn<double>("wantConfidence");
    QTest::newRow("defaults") << 10 << 0.95 << 1LL << 10 << 0.95;
    QTest::newRow("too few") << 0 << 0.95 << 0LL << 2 << 0.95;
    QTest::newRow("too many") << 1000000 << 0.99 << 7LL << 1000 << 0.99;
    QTest::newRow("certainty") << 20 << 1.0 << 4294967295LL << 20 << 0.999;
    QTest::newRow("a coin") << 20 << 0.1 << 123456789LL << 20 << 0.5;
  }
  void dialogKeepsItsValuesWithinLimits() {
    QFETCH(int, replications);
    QFETCH(double, confidence);
    QFETCH(qlonglong, seed);
    QFETCH(int, wantReplications);
    QFETCH(double, wantConfidence);
    ReplicationsDialog d(ReplicationChoice{replications, confidence, uint32_t(seed)});
    const ReplicationChoice c = d.Choice();
    QCOMPARE(c.Replications, wantReplications);
    QCOMPARE(c.Confidence, wantConfidence);
    QCOMPARE(qlonglong(c.Seed), seed);  // every seed the command line takes, 2^32 - 1 too
  }

  void dialogStartsWithTheDefaultsThenTheLastChoice() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    QCOMPARE(ReplicationChoice{}, (ReplicationChoice{10, 0.95, 1}));
    w.kod->setPlainText(kBarber);
    w.Ponavljanja1->trigger();  // cancelled: nothing happens
    QCOMPARE(dialogs.offered.size(), 1);
    QCOMPARE(dialogs.offered.last(), ReplicationChoice{});
    QVERIFY(w.StraniceRezultata() == nullptr);
    QCOMPARE(w.PageControl->currentWidget(), w.TabKod);
    dialogs.replicationChoices = {ReplicationChoice{3, 0.9, 5}};
    w.PonavljanjaClick();
    w.PonavljanjaClick();
    QCOMPARE(dialogs.offered.last(), (ReplicationChoice{3, 0.9, 5}));
  }

  void pageHoldsTheBatchSummary() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(kBarber);
    const ReplicationChoice choice{5, 0.9, 7};
    dialogs.replicationChoices = {choice};
    w.Ponavljanja1->trigger();
    QVERIFY(dialogs.informations.isEmpty());  // no replication stopped on an error
    QCOMPARE(w.PageControl->currentWidget(), w.TabGraph);
    QVERIFY(!QFile::exists(prog_ + ".gps"));
    QVERIFY(!w.KodIzmenjen);
    QVERIFY(w.Simuliraj1->isEnabled() && w.Ponavljanja1->isEnabled());

    // The same numbers as the batch itself gives for the dialog's values.
    const BatchResult direct = DirectBatch(kBarber, choice);
    QCOMPARE(int(direct.Runs.size()), 5);
    QVERIFY(!direct.Summary.empty());
    QCOMPARE(w.Grafikoni->TabelaCB->itemText(0), QStringLiteral("Ponavljanja"));
    QCOMPARE(w.Grafikoni->TabelaCB->currentIndex(), 0);
    QTableWidget* grid = Page(w, 0);
    QVERIFY(grid);
    const QStringList titles = {"Statistika",
                                "Srednja vrednost",
                                "\u00b1 polusirina intervala",
                                "Standardna devijacija",
                                "Minimum",
                                "Maksimum",
                                "n"};
    for (int c = 0; c < titles.size(); ++c) QCOMPARE(StringGridCell(grid, 0, c), titles[c]);
    QCOMPARE(grid->rowCount(), int(direct.Summary.size()) + 1);
    bool spread = false;
    for (int r = 1; r < grid->rowCount(); ++r) {
      const StatisticSummary& s = direct.Summary[size_t(r - 1)];
      QCOMPARE(StringGridCell(grid, r, 0), QString::fromStdString(StatisticLabel(s.Id)));
      QCOMPARE(StringGridCell(grid, r, 1).toDouble(), std::stod(SummaryCell(s.Mean)));
      QVERIFY(s.HalfWidth && s.StdDev);
      QCOMPARE(StringGridCell(grid, r, 2), QString::fromStdString(SummaryCell(*s.HalfWidth)));
      QCOMPARE(StringGridCell(grid, r, 3), QString::fromStdString(SummaryCell(*s.StdDev)));
      QCOMPARE(StringGridCell(grid, r, 4), QString::fromStdString(SummaryCell(s.Min)));
      QCOMPARE(StringGridCell(grid, r, 5), QString::fromStdString(SummaryCell(s.Max)));
      QCOMPARE(StringGridCell(grid, r, 6), QStringLiteral("5"));
      spread = spread || s.Max > s.Min;
    }
    QVERIFY(spread);  // the replications really differ
    // The shown grid copies like every other one.
    w.Grafikoni->KopirajTabeluClick();
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("Statistika\t")));
    // The Results view holds the same table as text, so that print and copy take it.
    QVERIFY(w.Rezultati->toPlainText().contains(QStringLiteral("Srednja vrednost")));
    QVERIFY(w.Rezultati->toPlainText().contains(
        QString::fromStdString(StatisticLabel(direct.Summary.front().Id))));
  }

  void chartShowsTheSpreadOfTheChosenTable() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(kBarber);
    const ReplicationChoice choice{6, 0.95, 3};
    dialogs.replicationChoices = {choice};
    w.PonavljanjaClick();
    TablesChartsPage* page = w.Grafikoni;
    QCOMPARE(page->ReplicationCount(), 6);
    const int facilities = page->TabelaCB->findText(QStringLiteral("Uredjaji"));
    QVERIFY(facilities > 0);
    page->TabelaCB->setCurrentIndex(facilities);
    page->TabelaCBChange();  // draws "Prosecna iskoriscenost"
    BarChart* chart = page->chart;
    QCOMPARE(chart->Count(), 1);
    const std::optional<BarChart::Spread> s = chart->SpreadOf(0);
    QVERIFY(s);
    // Each replication's own utilisation, as its report gives it.
    const BatchResult direct = DirectBatch(kBarber, choice);
    std::vector<double> own;
    for (const ReplicationRun& run : direct.Runs)
      for (const ResultTable& t : run.Output.ResultTables)
        if (t.Caption == "Uredjaji") own.push_back(std::stod(t.Rows[0][1]));
    QCOMPARE(int(own.size()), 6);
    QCOMPARE(s->Min, *std::min_element(own.begin(), own.end()));
    QCOMPARE(s->Max, *std::max_element(own.begin(), own.end()));
    // The bar is the mean, the box its confidence interval.
    const StatisticSummary expected = Summarize(StatisticId{}, own, choice.Confidence);
    QVERIFY(qAbs(chart->Value(0) - expected.Mean) < 0.0005);
    QVERIFY(expected.HalfWidth && *expected.HalfWidth > 0);
    QVERIFY(qAbs(s->Low - (expected.Mean - *expected.HalfWidth)) < 1e-9);
    QVERIFY(qAbs(s->High - (expected.Mean + *expected.HalfWidth)) < 1e-9);
    QVERIFY(chart->Chart()->title().contains(QStringLiteral("6 ponavljanja")));
    // A plain run afterwards draws bars without spread.
    w.Simuliraj1Click();
    QCOMPARE(page->ReplicationCount(), 0);
    page->TabelaCB->setCurrentIndex(page->TabelaCB->findText(QStringLiteral("Uredjaji")));
    page->TabelaCBChange();
    QVERIFY(!chart->SpreadOf(0));
    QVERIFY(chart->Chart()->title().isEmpty());
  }

  // A second batch starts on the summary, which has no chart: the chart is blank and says
  // nothing of the first batch; copying it says it is blank.
  void aNewBatchLeavesNoStaleCaption() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(kBarber);
    dialogs.replicationChoices = {ReplicationChoice{3, 0.95, 1}, ReplicationChoice{5, 0.95, 1}};
    w.PonavljanjaClick();
    TablesChartsPage* page = w.Grafikoni;
    page->TabelaCB->setCurrentIndex(page->TabelaCB->findText(QStringLiteral("Uredjaji")));
    page->TabelaCBChange();
    QVERIFY(page->chart->Chart()->title().contains(QStringLiteral("3 ponavljanja")));
    w.PonavljanjaClick();
    QCOMPARE(page->TabelaCB->currentText(), QStringLiteral("Ponavljanja"));
    QCOMPARE(page->chart->Count(), 0);
    QVERIFY2(page->chart->Chart()->title().isEmpty(), qPrintable(page->chart->Chart()->title()));
    QVERIFY(page->chart->PictureTitle().isEmpty());
    QApplication::clipboard()->setText(QStringLiteral("ranije"));
    page->KopirajClick();
    QCOMPARE(dialogs.informations, QStringList({"Grafikon je prazan."}));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ranije"));
    // Back on a table with a chart: the caption counts this batch.
    page->TabelaCB->setCurrentIndex(page->TabelaCB->findText(QStringLiteral("Uredjaji")));
    page->TabelaCBChange();
    QVERIFY(page->chart->Chart()->title().contains(QStringLiteral("5 ponavljanja")));
  }

  void errorStopsAreNamedAndLeftOut() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(kSometimesFails);
    const ReplicationChoice choice{20, 0.95, 1};
    dialogs.replicationChoices = {choice};
    w.PonavljanjaClick();
    const BatchResult direct = DirectBatch(kSometimesFails, choice);
    QStringList failed;
    int clean = 0;
    for (const ReplicationRun& run : direct.Runs) {
      if (run.Output.ErrorNumber == 0) {
        ++clean;
        continue;
      }
      QCOMPARE(run.Output.ErrorNumber, 23);
      failed << QStringLiteral("Ponavljanje %1: ").arg(run.Replication);
    }
    QVERIFY(clean > 0 && !failed.isEmpty());  // both kinds, or the model proves nothing
    QCOMPARE(dialogs.informations.size(), 1);
    const QString message = dialogs.informations.first();
    for (const QString& f : failed) {
      QVERIFY2(message.contains(
                   f + QStringLiteral("**** Error 23 - ADVANCE: negativno vreme zadrzavanja")),
               qPrintable(message));
    }
    // The Results view names them too.
    for (const QString& f : failed) QVERIFY(w.Rezultati->toPlainText().contains(f));
    // Left out: every statistic counts only the clean replications.
    QTableWidget* grid = Page(w, 0);
    QVERIFY(grid && grid->rowCount() > 1);
    for (int r = 1; r < grid->rowCount(); ++r) QCOMPARE(StringGridCell(grid, r, 6).toInt(), clean);
  }

  void assemblerErrorOpensNoBatch() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(kBarber);
    dialogs.replicationChoices = {ReplicationChoice{3, 0.95, 1}, ReplicationChoice{3, 0.95, 1}};
    w.PonavljanjaClick();
    QCOMPARE(w.Grafikoni->ReplicationCount(), 3);
    const int pages = w.StraniceRezultata()->count();
    bool sawProgress = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        sawProgress = sawProgress || qobject_cast<BatchProgressDialog*>(top);
    });
    poll.start(1);
    w.kod->setPlainText(QStringLiteral(" SIMULATE\n GENERATE 10\n SEIZ 1\n START 1\n END"));
    w.PonavljanjaClick();
    poll.stop();
    QVERIFY(!sawProgress);
    QCOMPARE(dialogs.informations, QStringList({"U modelu ima gresaka!!!"}));
    QCOMPARE(w.PageControl->currentWidget(), w.TabGreske);
    QVERIFY(w.greske->toPlainText().contains(QStringLiteral("SEIZ")));
    QVERIFY(w.Rezultati->toPlainText().isEmpty());
    QVERIFY(QFile::exists(prog_ + ".gps"));  // kept, as after a run with errors
    // As after a run with errors, the last results stay.
    QCOMPARE(w.StraniceRezultata()->count(), pages);
    QVERIFY(w.Ponavljanja1->isEnabled());
  }

  void prekiniStopsALongBatch_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("clickAfter");  // replications finished before "Prekini"
    QTest::newRow("between replications") << kLongBatch << 2;
    // Replications that never end on their own: "Prekini" must reach into the running ones.
    QTest::newRow("inside replications")
        << QStringLiteral(" SIMULATE\n GENERATE 1\n TERMINATE 1\n START 999999999\n END") << 0;
  }
  void prekiniStopsALongBatch() {
    QFETCH(QString, model);
    QFETCH(int, clickAfter);
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.KasnjenjeNapretkaMs = 0;
    w.kod->setPlainText(model);
    dialogs.replicationChoices = {ReplicationChoice{1000, 0.95, 1}};
    int maximum = 0;
    int seen = -1;
    bool runDisabled = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<BatchProgressDialog*>(top);
        if (!d || !d->isVisible() || d->StopRequested()) continue;
        maximum = d->Bar->maximum();
        seen = d->Bar->value();
        runDisabled = !w.Simuliraj1->isEnabled() && !w.Ponavljanja1->isEnabled();
        w.Simuliraj1Click();  // nothing starts inside the batch
        if (seen >= clickAfter) QTest::mouseClick(d->Prekini, Qt::LeftButton);
      }
    });
    poll.start(20);
    QElapsedTimer clock;
    clock.start();
    w.PonavljanjaClick();
    poll.stop();
    QVERIFY(clock.elapsed() < 60000);
    QCOMPARE(maximum, 1000);  // replications finished of N
    QVERIFY(seen >= clickAfter);
    QVERIFY(runDisabled);
    QCOMPARE(dialogs.informations.size(), 1);
    QVERIFY2(dialogs.informations.first().startsWith(QStringLiteral("Ponavljanja su prekinuta")),
             qPrintable(dialogs.informations.first()));
    // The replications that finished are summarised.
    QTableWidget* grid = Page(w, 0);
    QVERIFY(grid);
    const int n = StringGridCell(grid, 1, 6).toInt();
    QVERIFY2(n >= clickAfter && n < 1000, qPrintable(QString::number(n)));
    QCOMPARE(w.Grafikoni->ReplicationCount(), n);
    QVERIFY(w.Simuliraj1->isEnabled() && w.Ponavljanja1->isEnabled());
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString prog_;
};

QTEST_MAIN(ReplicationsWindowTest)
#include "replications_window_test.moc"
