/*
 * Checks CreateResultGridPages, which adds to a host a tab widget holding one page per result
 * table, each with a read-only string grid, and the helpers around it. ResultGridOfPage gives back
 * the grid of a page, and DestroyResultGridPages removes the pages from the host. The sample
 * tables drive the tests of caption order, copied cells, rows placed by entity number and default
 * column widths. Other tests cover a table with no rows, no tables at all, and out-of-range
 * indexes.
 */
#include <QHeaderView>
#include <QLayout>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "results/result_grid_pages.h"
#include "results/string_grid.h"
#include "support/sample_results.h"

using namespace orvela;

class ResultGridPagesTest : public QObject {
  Q_OBJECT

 private slots:
  // Captions repeat table names as they stand, so two tables of the same name give two tabs of the
  // same caption.
  void pagesFollowTheTablesInOrder() {
    QWidget host;
    const auto tables = SampleResultTables();
    QTabWidget* pages = CreateResultGridPages(&host, tables, 800);
    QVERIFY(pages);
    QCOMPARE(pages->parentWidget(), &host);
    QVERIFY(host.layout() && host.layout()->indexOf(pages) >= 0);  // fills the host page
    const QStringList captions = {"Skladista", "Tabela1",           "Tabela4", "Redovi",
                                  "Uredjaji",  "Korisnicki redovi", "Redovi",  "Uredjaji"};
    QCOMPARE(pages->count(), captions.size());
    for (int i = 0; i < pages->count(); ++i) QCOMPARE(pages->tabText(i), captions[i]);
  }

  void everyGridCopiesItsTable() {
    QWidget host;
    const auto tables = SampleResultTables();
    QTabWidget* pages = CreateResultGridPages(&host, tables, 800);
    for (int i = 0; i < pages->count(); ++i) {
      QTableWidget* grid = ResultGridOfPage(pages, i);
      QVERIFY(grid);
      QCOMPARE(grid->parentWidget(), pages->widget(i));
      const ResultTable& table = tables[i];
      QCOMPARE(grid->columnCount(), int(table.ColumnTitles.size()));
      // One extra row because row 0 repeats the column titles as cells; it is hidden and the same
      // titles show in the horizontal header.
      QCOMPARE(grid->rowCount(), int(table.Rows.size()) + 1);
      for (int c = 0; c < grid->columnCount(); ++c) {
        const QString title = QString::fromStdString(table.ColumnTitles[c]);
        QCOMPARE(StringGridCell(grid, 0, c), title);
        QCOMPARE(grid->horizontalHeaderItem(c)->text(), title);  // the fixed row
      }
      for (int r = 1; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
          QCOMPARE(StringGridCell(grid, r, c), QString::fromStdString(table.Rows[r - 1][c]));
      // One fixed row, no fixed column, columns sizable, cells read-only.
      QVERIFY(grid->isRowHidden(0));
      QVERIFY(grid->verticalHeader()->isHidden());
      QVERIFY(!grid->horizontalHeader()->isHidden());
      QCOMPARE(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
      QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
  }

  void rowsFollowEntityNumbers() {
    QWidget host;
    QTabWidget* pages = CreateResultGridPages(&host, SampleResultTables(), 800);
    QTableWidget* storages = ResultGridOfPage(pages, 0);
    // Title row, storage 1, a blank row 2 for the unused number 2, then storage 3.
    QCOMPARE(storages->rowCount(), 4);  // storages 1 and 3
    QCOMPARE(StringGridCell(storages, 1, 0), QString("1"));
    for (int c = 0; c < 8; ++c) QVERIFY(StringGridCell(storages, 2, c).isEmpty());
    QCOMPARE(StringGridCell(storages, 3, 0), QString("3"));
    QCOMPARE(StringGridCell(storages, 3, 2), QString("0.12"));

    QCOMPARE(ResultGridOfPage(pages, 1)->rowCount(), 6);  // 5 classes, empty overflow
    QTableWidget* withOverflow = ResultGridOfPage(pages, 2);
    QCOMPARE(withOverflow->rowCount(), 5);  // 3 classes and the overflow row
    QCOMPARE(StringGridCell(withOverflow, 4, 0), QString("Overflow"));
    // The overflow row fills only the columns it has values for; columns 4 to 6 stay empty.
    QCOMPARE(StringGridCell(withOverflow, 4, 3), QString("100"));
    for (int c = 4; c < 7; ++c) QVERIFY(StringGridCell(withOverflow, 4, c).isEmpty());
  }

  void defaultColumnWidthSharesTheHostWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("expected");  // per page of the sample
    // The numbers follow width / columns - 3 in integer division. For 800, grids of 8, 7 and 6
    // columns give 97, 111 (114 - 3) and 130 (133 - 3). For 1003 they give 122, 140 and 164.
    QTest::newRow("800") << 800 << QList<int>{97, 111, 111, 97, 130, 130, 97, 130};
    QTest::newRow("1003") << 1003 << QList<int>{122, 140, 140, 122, 164, 164, 122, 164};
  }
  void defaultColumnWidthSharesTheHostWidth() {
    QFETCH(int, width);
    QFETCH(QList<int>, expected);
    QWidget host;
    QTabWidget* pages = CreateResultGridPages(&host, SampleResultTables(), width);
    for (int i = 0; i < pages->count(); ++i) {
      QTableWidget* grid = ResultGridOfPage(pages, i);
      QCOMPARE(StringGridDefaultWidth(grid), expected[i]);
      // The grid's own default width and the header's default section size must agree, and every
      // column starts at it.
      QCOMPARE(grid->horizontalHeader()->defaultSectionSize(), expected[i]);
      for (int c = 0; c < grid->columnCount(); ++c) QCOMPARE(grid->columnWidth(c), expected[i]);
    }
  }

  // With no rows the grid still keeps the title row and one empty row, so it has 2 rows.
  void aTableWithoutRowsStillHasTwoRows() {
    QWidget host;
    QTabWidget* pages =
        CreateResultGridPages(&host, {{"Uredjaji", {"Uredjaj", "Broj ulazaka"}, {}}}, 400);
    QCOMPARE(ResultGridOfPage(pages, 0)->rowCount(), 2);
  }

  // No tables give a null result and no tab widget in the host; ResultGridOfPage also accepts null
  // pages and returns null.
  void noTablesNoPages() {
    QWidget host;
    QVERIFY(!CreateResultGridPages(&host, {}, 800));
    QVERIFY(host.findChildren<QTabWidget*>().isEmpty());
    QVERIFY(!ResultGridOfPage(nullptr, 0));
  }

  void destroyRemovesThePages() {
    QWidget host;
    // A QPointer turns null once the tab widget is deleted, which shows that
    // DestroyResultGridPages really deleted it.
    QPointer<QTabWidget> pages = CreateResultGridPages(&host, SampleResultTables(), 800);
    // Indexes below 0 or at count and past it give null rather than a grid.
    QVERIFY(!ResultGridOfPage(pages, -1));
    QVERIFY(!ResultGridOfPage(pages, pages->count()));
    DestroyResultGridPages(&host);
    QVERIFY(pages.isNull());
    DestroyResultGridPages(&host);  // nothing left: no harm
    // The next run builds on the same host.
    QVERIFY(CreateResultGridPages(&host, SampleResultTables(), 800));
    // Only the new tab widget is left after building again, so destroying left no old widget
    // behind.
    QCOMPARE(host.findChildren<QTabWidget*>().size(), 1);
  }
};

QTEST_MAIN(ResultGridPagesTest)
#include "results_grid_pages_test.moc"
