/*
 * Assembles a model file from the test data, runs it through the processor with a host that keeps
 * its messages, and builds the result grid pages and the chart page from the run's result tables.
 * Both steps must report no error before the grids are looked at. The grid checks hold only for
 * the tables this model produces. The chart checks then pick another table by setting the combo
 * box index and calling TabelaCBChange by hand, since setting the index alone is not relied on to
 * redraw the chart.
 */
#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "assembler/assembler.h"
#include "processor/processor.h"
#include "results/bar_chart.h"
#include "results/result_grid_pages.h"
#include "results/string_grid.h"
#include "results/tables_charts_page.h"

using namespace orvela;

namespace {
// A host for the run that makes no sound and keeps each message text in messages.
class QuietHost : public Host {
 public:
  void Beep() override {}
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};
}  // namespace

// A real model through assembler and processor into the grid pages and the chart page.
class ResultsFromRunTest : public QObject {
  Q_OBJECT

 private slots:
  void gridPagesOfARun() {
    const std::string base = std::string(ORVELA_TESTS_DIR) + "/gui/results_data/grids";
    ModelImage image;
    TMSLst listing;
    QCOMPARE(AssembleFile(base, MessageFile::Read(ORVELA_RESOURCES_DIR, kAssemblerMessageFile),
                          image, listing),
             0);
    QuietHost host;
    SimulationOutput output;
    RunSimulation(image, MessageFile::Read(ORVELA_RESOURCES_DIR, kProcessorMessageFile), host,
                  output);
    QCOMPARE(output.ErrorNumber, 0);

    QWidget tabSenka;
    // 900 is the width the columns of each grid share out.
    QTabWidget* pages = CreateResultGridPages(&tabSenka, output.ResultTables, 900);
    QVERIFY(pages);
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i) captions << pages->tabText(i);
    const QStringList section = {"Skladista", "Tabela1",  "Tabela4",
                                 "Redovi",    "Uredjaji", "Korisnicki redovi"};
    // The run's tables come as two sections of the same six tables, so each caption shows up
    // twice, in the same order.
    QCOMPARE(captions, section + section);

    QTableWidget* storages = ResultGridOfPage(pages, 0);
    QCOMPARE(storages->rowCount(), 4);
    // Row 0 holds the column titles; entity rows start at row 1.
    QCOMPARE(StringGridCell(storages, 1, 0), QString("1"));
    QCOMPARE(StringGridCell(storages, 1, 1), QString("2"));
    // Row 2 is left blank across all 8 columns, standing for an entity number the run did not use.
    for (int c = 0; c < 8; ++c) QVERIFY(StringGridCell(storages, 2, c).isEmpty());
    QCOMPARE(StringGridCell(storages, 3, 1), QString("4"));
    // The default width is the host width over the column count, less 3: 900 / 8 - 3 = 109.
    QCOMPARE(StringGridDefaultWidth(storages), 900 / 8 - 3);

    QCOMPARE(ResultGridOfPage(pages, 1)->rowCount(), 4);  // 3 classes, no overflow
    QTableWidget* overflow = ResultGridOfPage(pages, 2);
    QCOMPARE(overflow->rowCount(), 4);  // 2 classes and the overflow row
    QCOMPARE(StringGridCell(overflow, 3, 0), QString("Overflow"));

    QTableWidget* facilities = ResultGridOfPage(pages, 4);
    QCOMPARE(facilities->rowCount(), 3);  // facility 2 only
    for (int c = 0; c < 6; ++c) QVERIFY(StringGridCell(facilities, 1, c).isEmpty());
    QCOMPARE(StringGridCell(facilities, 2, 0), QString("2"));

    TablesChartsPage page;
    page.SetGridPages(pages);
    page.OsveziSpisakTabela();
    page.ShowFirstTable();
    // One combo entry per grid page: 6 tables twice.
    QCOMPARE(page.TabelaCB->count(), 12);
    // The chart shows the first table's rows after the title row; the blank grid row becomes a
    // point with an empty label and value 0.
    QCOMPARE(page.chart->Count(), 3);
    QCOMPARE(page.chart->Label(1), QString());
    QCOMPARE(page.chart->Value(1), 0.0);
    page.TabelaCB->setCurrentIndex(2);
    page.TabelaCBChange();
    QCOMPARE(page.chart->Count(), 3);
    QCOMPARE(page.chart->Label(2), QString("Overflow"));
    QVERIFY(page.chart->Value(2) > 0);
    page.TabelaCB->setCurrentIndex(10);  // the second section's facilities
    page.TabelaCBChange();
    QCOMPARE(page.chart->Count(), 2);
    QCOMPARE(page.chart->Label(1), QString("2"));
  }
};

QTEST_MAIN(ResultsFromRunTest)
#include "results_from_run_test.moc"
