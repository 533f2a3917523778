/*
 * Tests the page that lists result tables in a selector, copies the chosen table's grid and draws
 * one of its columns as a bar chart. A Fixture builds result grid pages under a host widget from
 * ResultTable data. It hands them to TablesChartsPage through SetGridPages and then calls
 * OsveziSpisakTabela to fill TabelaCB. Choose and ChooseKind set a combo index and call its change
 * handler directly; only userChoicesRunTheHandlers goes through the activated signal. ProbeTable
 * values encode their own column, so each data kind can be matched to the column it charts. The
 * last few tests drive BarChart alone to check paging and axis categories.
 */
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "results/bar_chart.h"
#include "results/result_grid_pages.h"
#include "results/string_grid.h"
#include "results/tables_charts_page.h"
#include "support/sample_results.h"

using namespace orvela;

namespace {
// Result tables whose value cells tell their own column and row: column c, row r holds
// c * 100 + r, so a bar's value shows which column was drawn.
ResultTable ProbeTable(const std::string& caption, int columns, int rows) {
  // The table starts with only its caption; the loops below fill the titles and rows.
  ResultTable t{caption, {}, {}};
  // Column 0 holds the row labels, so an 8-column probe gets titles T0 to T7 and seven value
  // columns.
  for (int c = 0; c < columns; ++c) t.ColumnTitles.push_back("T" + std::to_string(c));
  for (int r = 1; r <= rows; ++r) {
    // Rows are numbered from 1, so with 8 columns and 3 rows, row 2 reads L2, 102, 202, up to 702.
    std::vector<std::string> row{"L" + std::to_string(r)};
    // Values stay distinct only while rows stay below 100; the 2000-row test checks counts only,
    // never values.
    for (int c = 1; c < columns; ++c) row.push_back(std::to_string(c * 100 + r));
    t.Rows.push_back(row);
  }
  return t;
}

// Members are destroyed in reverse order, so page goes before host and the grid pages made under
// it.
struct Fixture {
  QWidget host;
  TablesChartsPage page;
  QTabWidget* pages = nullptr;

  // CreateResultGridPages returns null for an empty table list, which
  // runWithoutTablesLeavesTheGridHidden relies on; width is passed on to the grids' layout.
  explicit Fixture(const std::vector<ResultTable>& tables, int width = 800) {
    pages = CreateResultGridPages(&host, tables, width);
    page.SetGridPages(pages);
    // The refill lists the captions but selects nothing, so nothing is drawn until Choose or
    // ShowFirstTable.
    page.OsveziSpisakTabela();
  }
  // setCurrentIndex never emits activated, so the handler is called by hand to make the page
  // react.
  void Choose(int table) {
    page.TabelaCB->setCurrentIndex(table);
    page.TabelaCBChange();
  }
  void ChooseKind(int kind) {
    page.VrstaCB->setCurrentIndex(kind);
    page.VrstaCBChange();
  }
  QStringList Kinds() const {
    QStringList list;
    for (int i = 0; i < page.VrstaCB->count(); ++i) list << page.VrstaCB->itemText(i);
    return list;
  }
  // Reads every bar of the chart in axis order, including empty slots, which read as 0.
  QList<double> Values() const {
    QList<double> v;
    for (int i = 0; i < page.chart->Count(); ++i) v << page.chart->Value(i);
    return v;
  }
  QStringList Labels() const {
    QStringList l;
    for (int i = 0; i < page.chart->Count(); ++i) l << page.chart->Label(i);
    return l;
  }
};
}  // namespace

class TablesChartsTest : public QObject {
  Q_OBJECT

 private slots:
  // A page with no grid pages has a hidden grid, an empty chart with 30 bars per page, and neither
  // legend nor title.
  void pageHasItsControls() {
    TablesChartsPage page;
    QCOMPARE(page.Label1->text(), QString("Odaberite tabelu:"));
    QCOMPARE(page.PageControl1->count(), 2);
    QCOMPARE(page.PageControl1->tabText(0), QString("Tabelarni prikaz"));
    QCOMPARE(page.PageControl1->tabText(1), QString("Grafikon"));
    QCOMPARE(page.Kopiraj->text(), QString("Kopiraj na \"clipboard\""));
    QCOMPARE(page.Stampaj->text(), QString("Stampaj"));
    QVERIFY(page.sgTabela->isHidden());
    QCOMPARE(page.chart->Count(), 0);
    QCOMPARE(page.chart->MaxPointsPerPage(), 30);
    QVERIFY(!page.chart->Chart()->legend()->isVisible());
    QVERIFY(page.chart->Chart()->title().isEmpty());
  }

  // Captions keep their order and duplicates: Redovi and Uredjaji each appear twice, once per
  // report section.
  void refillListsCaptionsAndSelectsNothing() {
    Fixture f(SampleResultTables());
    QStringList captions;
    for (int i = 0; i < f.page.TabelaCB->count(); ++i) captions << f.page.TabelaCB->itemText(i);
    QCOMPARE(captions, QStringList({"Skladista", "Tabela1", "Tabela4", "Redovi", "Uredjaji",
                                    "Korisnicki redovi", "Redovi", "Uredjaji"}));
    QCOMPARE(f.page.TabelaCB->currentIndex(), -1);
    QCOMPARE(f.page.VrstaCB->count(), 0);
    QCOMPARE(f.page.chart->Count(), 0);
  }

  // ShowFirstTable picks index 0, shows the grid and draws the first data kind of Skladista.
  void firstTableIsShownAfterARun() {
    Fixture f(SampleResultTables());
    f.page.ShowFirstTable();
    QCOMPARE(f.page.TabelaCB->currentIndex(), 0);
    QVERIFY(!f.page.sgTabela->isHidden());
    QCOMPARE(f.Kinds(), QStringList({"Prosecni sadrzaj", "Prosecna iskoriscenost", "Broj ulazaka",
                                     "Prosecno zadrzavanje"}));
    QCOMPARE(f.page.VrstaCB->currentIndex(), 0);
    // Storages 1 and 3: three bars, the middle one empty.
    QCOMPARE(f.Values(), QList<double>({2.5, 0, 0.12}));
    // The empty label belongs to the zero-valued middle bar.
    QCOMPARE(f.Labels(), QStringList({"1", "", "3"}));
    // The empty row keeps its own slot on the axis.
    const auto axes = f.page.chart->Chart()->axes(Qt::Horizontal);
    QCOMPARE(axes.size(), 1);
    // Three categories for three bars: the empty label is not merged away.
    QCOMPARE(qobject_cast<QBarCategoryAxis*>(axes[0])->count(), 3);
    QCOMPARE(f.page.chart->SeriesTitle(), QString("Prosecni sadrzaj"));
    for (int i = 0; i < f.page.chart->Count(); ++i)
      QCOMPARE(f.page.chart->Color(i), QColor(0, 0, 255));
    QVERIFY(f.page.chart->Active());
  }

  // With a width of 1003 the source grid's default column width is 140, and the copy must match it
  // cell by cell.
  void tableGridIsCopied() {
    Fixture f(SampleResultTables(), 1003);
    f.Choose(2);  // Tabela4, with overflow
    QTableWidget* source = ResultGridOfPage(f.pages, 2);
    QTableWidget* copy = f.page.sgTabela;
    // Five rows are one heading row plus four data rows: classes 5, 10 and 15 and the overflow
    // row.
    QCOMPARE(copy->rowCount(), 5);
    QCOMPARE(copy->columnCount(), 7);
    QCOMPARE(StringGridDefaultWidth(copy), 140);
    for (int c = 0; c < 7; ++c) QCOMPARE(copy->columnWidth(c), 140);
    for (int r = 0; r < copy->rowCount(); ++r)
      for (int c = 0; c < copy->columnCount(); ++c)
        QCOMPARE(StringGridCell(copy, r, c), StringGridCell(source, r, c));
    // Column 1's heading is the frequency column, which the first data kind of a Tabela charts.
    QCOMPARE(copy->horizontalHeaderItem(1)->text(), QString("Frekvencija"));
    // The first column is fixed: it cannot be selected.
    QVERIFY(!(copy->item(1, 0)->flags() & Qt::ItemIsSelectable));
    // A smaller table replaces it entirely.
    f.Choose(5);
    QCOMPARE(copy->rowCount(), 2);
    QCOMPARE(copy->columnCount(), 6);
    QCOMPARE(StringGridCell(copy, 1, 0), QString("1"));
  }

  // Each row gives a caption, the kinds VrstaCB must offer for it, and the column each kind
  // charts. The order need not be increasing: for Redovi, kind 0 charts column 3 and kind 2 charts
  // column 2. Tabela12 counts as a frequency table, while Savevalues and Redovi 2 get no kinds at
  // all.
  void dataKindsAndColumnsByTableKind_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QList<int>>("columns");
    QTest::newRow("Tabela") << "Tabela12"
                            << QStringList{"Frekvencije", "Procenti", "Kumulativni procenti"}
                            << QList<int>{1, 2, 3};
    QTest::newRow("Skladista") << "Skladista"
                               << QStringList{"Prosecni sadrzaj", "Prosecna iskoriscenost",
                                              "Broj ulazaka", "Prosecno zadrzavanje"}
                               << QList<int>{2, 3, 4, 5};
    QTest::newRow("Uredjaji") << "Uredjaji"
                              << QStringList{"Prosecna iskoriscenost", "Broj ulazaka",
                                             "Prosecno zadrzavanje"}
                              << QList<int>{1, 2, 3};
    QTest::newRow("Redovi") << "Redovi"
                            << QStringList{"Broj ulazaka", "Broj ulazaka bez zadrzavanja",
                                           "Prosecni sadrzaj", "Prosecno zadrzavanje"}
                            << QList<int>{3, 4, 2, 6};
    QTest::newRow("Korisnicki redovi") << "Korisnicki redovi"
                                       << QStringList{"Broj ulazaka", "Prosecno zadrzavanje",
                                                      "Prosecni sadrzaj", "Maksimalni sadrzaj"}
                                       << QList<int>{1, 2, 4, 5};
    QTest::newRow("unknown") << "Savevalues" << QStringList{} << QList<int>{};
    QTest::newRow("Redovi in part") << "Redovi 2" << QStringList{} << QList<int>{};
  }
  void dataKindsAndColumnsByTableKind() {
    QFETCH(QString, caption);
    QFETCH(QStringList, kinds);
    QFETCH(QList<int>, columns);
    // The probe is the second table, so the page must read grid page 1 and not page 0.
    Fixture f({ProbeTable("Uredjaji", 8, 2), ProbeTable(caption.toStdString(), 8, 3)});
    f.Choose(1);
    QVERIFY(!f.page.sgTabela->isHidden());
    // Four rows, a heading plus three data rows: the grid is copied even when the caption has no
    // chart kinds.
    QCOMPARE(f.page.sgTabela->rowCount(), 4);
    QCOMPARE(f.Kinds(), kinds);
    if (kinds.isEmpty()) {
      QCOMPARE(f.page.chart->Count(), 0);
      return;
    }
    for (int k = 0; k < kinds.size(); ++k) {
      f.ChooseKind(k);
      const int c = columns[k];
      // For Redovi kind 0, c is 3, so the bars read 301, 302 and 303, one per probe row.
      QCOMPARE(f.Values(), QList<double>({c * 100.0 + 1, c * 100.0 + 2, c * 100.0 + 3}));
      QCOMPARE(f.Labels(), QStringList({"L1", "L2", "L3"}));
      QCOMPARE(f.page.chart->SeriesTitle(), kinds[k]);
      QCOMPARE(f.page.chart->VisibleCount(), 3);
    }
  }

  // Index 2 is Tabela4; its overflow row comes last and keeps the label Overflow.
  void overflowIsTheLastBar() {
    Fixture f(SampleResultTables());
    f.Choose(2);
    QCOMPARE(f.Values(), QList<double>({3, 4, 1, 2}));
    QCOMPARE(f.Labels(), QStringList({"5", "10", "15", "Overflow"}));
    f.ChooseKind(2);
    // Kind 2 charts the cumulative column, which ends at 100.
    QCOMPARE(f.Values(), QList<double>({30, 70, 80, 100}));
    QCOMPARE(f.page.chart->SeriesTitle(), QString("Kumulativni procenti"));
  }

  // The page raises MaxPointsPerPage to the bar count, so forty bars show on one page, unlike
  // BarChart's default of 30.
  void fortyClassesAllShowAtOnce() {
    Fixture f({ProbeTable("Tabela2", 7, 40)});
    f.Choose(0);
    QCOMPARE(f.page.chart->Count(), 40);
    QCOMPARE(f.page.chart->MaxPointsPerPage(), 40);
    QCOMPARE(f.page.chart->VisibleCount(), 40);
    // Bar 39 is row 40 of column 1: 1 * 100 + 40 gives 140.
    QCOMPARE(f.page.chart->Value(39), 140.0);
    QCOMPARE(f.page.chart->Label(39), QString("L40"));
    auto* axis = qobject_cast<QBarCategoryAxis*>(f.page.chart->Chart()->axes(Qt::Horizontal)[0]);
    QCOMPARE(axis->min(), QString("L1"));
    QCOMPARE(axis->max(), QString("L40"));
  }

  // All 2000 bars go into one bar set and one axis with 2000 categories, with no paging.
  void aLargeTableDrawsAllItsBars() {
    Fixture f({ProbeTable("Tabela2", 7, 2000)});
    f.Choose(0);
    QCOMPARE(f.page.chart->Count(), 2000);
    QCOMPARE(f.page.chart->VisibleCount(), 2000);
    auto* axis = qobject_cast<QBarCategoryAxis*>(f.page.chart->Chart()->axes(Qt::Horizontal)[0]);
    QCOMPARE(axis->count(), 2000);
    QCOMPARE(f.page.chart->Series()->barSets()[0]->count(), 2000);
  }

  // Six bars share the labels "", "", "7", "7", "" and Overflow; each keeps its own axis slot. A
  // page size of 0 shows them all.
  void repeatedAndEmptyLabelsKeepTheirSlots() {
    BarChart chart;
    for (const char* label : {"", "", "7", "7", "", "Overflow"}) chart.Add(1, label, Qt::blue);
    chart.SetMaxPointsPerPage(0);
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart.Chart()->axes(Qt::Horizontal)[0]);
    QCOMPARE(axis->count(), 6);
    QCOMPARE(chart.Label(3), QString("7"));
    QCOMPARE(chart.VisibleCount(), 6);
  }

  // With the default page of 30, only bars 0 to 29 show, so the axis ends at "29". Raising the
  // page to 40 moves the end to "39" and shows every bar.
  void chartPagesHoldThirtyBarsByDefault() {
    BarChart chart;
    for (int i = 0; i < 40; ++i) chart.Add(i, QString::number(i), Qt::blue);
    chart.Refresh();
    QCOMPARE(chart.VisibleCount(), 30);
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart.Chart()->axes(Qt::Horizontal)[0]);
    QCOMPARE(axis->max(), QString("29"));
    chart.SetMaxPointsPerPage(40);
    QCOMPARE(axis->max(), QString("39"));
    QCOMPARE(chart.VisibleCount(), 40);
  }

  // Indexes 3 and 6 are both Redovi, from different sections, and give different values; the grid
  // page is chosen by index, not by caption.
  void eachReportSectionShowsItsOwnGrid() {
    Fixture f(SampleResultTables());
    f.Choose(3);
    QCOMPARE(f.Values(), QList<double>({20, 9}));
    f.Choose(6);
    QCOMPARE(f.page.TabelaCB->currentText(), QString("Redovi"));
    QCOMPARE(f.Values(), QList<double>({30, 12}));
    QCOMPARE(StringGridCell(f.page.sgTabela, 1, 1), QString("6"));
  }

  // Emitting activated checks that the combos' signals reach TabelaCBChange and VrstaCBChange;
  // Uredjaji offers three kinds, and kind 1 is Broj ulazaka.
  void userChoicesRunTheHandlers() {
    Fixture f(SampleResultTables());
    f.page.TabelaCB->setCurrentIndex(4);
    emit f.page.TabelaCB->activated(4);
    QCOMPARE(f.Kinds().size(), 3);
    QCOMPARE(f.Values(), QList<double>({0.667, 0.125}));
    f.page.VrstaCB->setCurrentIndex(1);
    emit f.page.VrstaCB->activated(1);
    QCOMPARE(f.Values(), QList<double>({20, 5}));
    QCOMPARE(f.page.chart->SeriesTitle(), QString("Broj ulazaka"));
  }

  // Without grid pages the refill empties both combos and the chart. The copied grid keeps its 4
  // rows until a table is chosen, and ShowFirstTable with nothing listed hides it.
  void refillClearsTheChartButKeepsTheGrid() {
    Fixture f(SampleResultTables());
    f.page.ShowFirstTable();
    f.page.SetGridPages(nullptr);  // New, Load and Save
    f.page.OsveziSpisakTabela();
    QCOMPARE(f.page.TabelaCB->count(), 0);
    QCOMPARE(f.page.VrstaCB->count(), 0);
    QCOMPARE(f.page.chart->Count(), 0);
    QCOMPARE(f.page.sgTabela->rowCount(), 4);  // the last copy stays until the next choice
    f.page.ShowFirstTable();
    QVERIFY(f.page.sgTabela->isHidden());
  }

  // An empty result leaves pages null, and ShowFirstTable then has nothing to show.
  void runWithoutTablesLeavesTheGridHidden() {
    Fixture f({});
    QVERIFY(!f.pages);
    f.page.ShowFirstTable();
    QCOMPARE(f.page.TabelaCB->count(), 0);
    QVERIFY(f.page.sgTabela->isHidden());
    QCOMPARE(f.page.chart->Count(), 0);
  }

  // Once DestroyResultGridPages runs, GridPages() reads null, and choosing a still-listed table
  // draws nothing instead of reading the destroyed grids.
  void destroyedPagesAreNotRead() {
    Fixture f(SampleResultTables());
    f.page.ShowFirstTable();
    DestroyResultGridPages(&f.host);
    QVERIFY(!f.page.GridPages());
    f.Choose(1);  // the selector still lists them until the next refill
    QCOMPARE(f.page.chart->Count(), 0);
  }
};

QTEST_MAIN(TablesChartsTest)
#include "results_tables_charts_test.moc"
