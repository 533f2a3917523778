// The rough edges a daily user meets: window state, the progress window, tabs, empty charts,
// result grids at any font size.
#include <QAbstractAxis>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include "gui_common/font_dialog.h"
#include "results/bar_chart.h"
#include "results/result_grid_pages.h"
#include "results/string_grid.h"
#include "results/tables_charts_page.h"
#include "shell/auto_menu.h"
#include "shell/main_window.h"
#include "support/fake_dialogs.h"
#include "support/sample_results.h"

using namespace orvela;

namespace {

/// Notes, at every message, whether a progress window was still on the screen.
class WatchingDialogs : public FakeDialogs {
 public:
  int shownWithProgress = 0;
  void Information(QWidget* parent, const QString& text) override {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (qobject_cast<QProgressDialog*>(top) && top->isVisible()) ++shownWithProgress;
    FakeDialogs::Information(parent, text);
  }
};

int WidestTitleWord(const QTableWidget* grid, int column) {
  const QFontMetrics metrics(grid->horizontalHeader()->font());
  int widest = 0;
  for (const QString& w : grid->horizontalHeaderItem(column)->text().split(QLatin1Char(' ')))
    widest = std::max(widest, metrics.horizontalAdvance(w));
  return widest;
}

}  // namespace

class DesktopEdgesTest : public QObject {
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

  void maximisedWithItsRestoredBounds() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    QCOMPARE(w.normalGeometry(), QRect(52, 223, 812, 350));
    w.showNormal();
    QTRY_COMPARE(w.geometry(), QRect(52, 223, 812, 350));
  }

  void progressWindowGoneBeforeTheFinalMessage() {
    WatchingDialogs dialogs;
    TAForm w(prog_);
    w.KasnjenjeNapretkaMs = 0;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.kod->setPlainText(" SIMULATE\n GENERATE 1\n TERMINATE 1\n START 300000\n END");
    w.Simuliraj1Click();
    QCOMPARE(dialogs.informations, QStringList({"Simulacija je uspesno zavrsena"}));
    QCOMPARE(dialogs.shownWithProgress, 0);
    for (QWidget* top : QApplication::topLevelWidgets())
      QVERIFY(!(qobject_cast<QProgressDialog*>(top) && top->isVisible()));
    QTRY_COMPARE(QApplication::activeWindow(), &w);
  }

  void tabStopsAreFiveColumns() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    const QFontMetricsF metrics(w.kod->font());
    QCOMPARE(w.kod->tabStopDistance(), 5 * metrics.horizontalAdvance(QLatin1Char(' ')));
    // A TAB at the start of a card stands where five blanks do, as in the listing.
    w.kod->setPlainText("\tSEIZE\n     SEIZE");
    w.resize(600, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTextCursor tab(w.kod->document()->findBlockByNumber(0));
    tab.setPosition(1);
    QTextCursor blanks(w.kod->document()->findBlockByNumber(1));
    blanks.setPosition(blanks.block().position() + 5);
    QCOMPARE(w.kod->cursorRect(tab).x(), w.kod->cursorRect(blanks).x());
  }

  void emptyChartDrawsNothing() {
    TablesChartsPage page;
    page.resize(700, 500);
    page.PageControl1->setCurrentIndex(1);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.ObrisiGrafikon();  // what a stopped run with no tables leaves
    QCoreApplication::processEvents();
    for (QAbstractAxis* axis : page.chart->Chart()->axes()) QVERIFY(!axis->isVisible());
    const QImage image = page.chart->ToImage();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        QVERIFY2(image.pixel(x, y) == qRgb(255, 255, 255), "an empty chart is all white");
  }

  void gridFillsItsWidthWithReadableTitles_data() {
    QTest::addColumn<int>("pixels");
    QTest::newRow("window font") << 0;
    QTest::newRow("largest font") << 33;  // 25 points
  }

  void gridFillsItsWidthWithReadableTitles() {
    QFETCH(int, pixels);
    QWidget host;
    TablesChartsPage page;
    if (pixels > 0) {
      QFont f = page.font();
      f.setPixelSize(pixels);
      page.setFont(f);
    }
    page.SetGridPages(CreateResultGridPages(&host, SampleResultTables(), 900));
    page.OsveziSpisakTabela();
    page.resize(900, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    for (int table : {0, 1, 3}) {
      page.TabelaCB->setCurrentIndex(table);
      page.TabelaCBChange();
      QCoreApplication::processEvents();
      QTableWidget* grid = page.sgTabela;
      int total = 0;
      for (int c = 0; c < grid->columnCount(); ++c) {
        total += grid->columnWidth(c);
        QVERIFY2(WidestTitleWord(grid, c) <= grid->columnWidth(c) - 8,
                 qPrintable(grid->horizontalHeaderItem(c)->text()));
      }
      if (pixels == 0) {
        // Everything fits: the last column ends at the edge and nothing scrolls.
        QCOMPARE(total, grid->viewport()->width());
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
      }
      // Every title line shows: the header is as tall as the longest wrapped title.
      const QFontMetrics metrics(grid->horizontalHeader()->font());
      for (int c = 0; c < grid->columnCount(); ++c) {
        const QRect box = metrics.boundingRect(QRect(0, 0, grid->columnWidth(c) - 8, 1000),
                                               Qt::TextWordWrap | Qt::AlignCenter,
                                               grid->horizontalHeaderItem(c)->text());
        QVERIFY(grid->horizontalHeader()->height() >= box.height());
      }
    }
  }

  void fontDialogKeepsATypedSize_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("size");
    QTest::newRow("a size in the list") << "20" << 20;
    QTest::newRow("a size not in the list") << "19" << 19;
    QTest::newRow("the largest") << "25" << 25;
  }

  void fontDialogKeepsATypedSize() {
    QFETCH(QString, typed);
    QFETCH(int, size);
    FontDialog dialog(QFont(QStringLiteral("DejaVu Sans"), 10), 25);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.Size->setFocus();
    dialog.Size->selectAll();
    QTest::keyClicks(dialog.Size, typed);
    // Tab takes the focus on to the list of sizes, whose first row becomes current.
    QTest::keyClick(dialog.Size, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog.Sizes);
    QCOMPARE(dialog.Size->value(), size);
    QCOMPARE(dialog.SelectedFont().pointSize(), size);
    // A size picked in the list still counts.
    dialog.Sizes->setCurrentRow(0);
    QCOMPARE(dialog.Size->value(), dialog.Sizes->item(0)->text().toInt());
  }

  void fontCommandReachesEveryWindow() {
    FakeDialogs dialogs;
    const QFont appFont = QApplication::font();
    const auto restore = qScopeGuard([&] { QApplication::setFont(appFont); });
    TAForm w(prog_);
    const QString editorFace = w.kod->font().family();
    QMenu* recent = w.AM->PonovoUcitajMeni();
    dialogs.fontAnswers.push_back(true);
    dialogs.fontToChoose = QFont(QStringLiteral("DejaVu Serif"), 20);
    w.AM->Stavka(7)->trigger();
    // The window with its menu bar and tabs, the drop-down menus and dialogs take it whole...
    QCOMPARE(w.font().pointSize(), 20);
    QCOMPARE(w.menuBar()->font().family(), QStringLiteral("DejaVu Serif"));
    for (QMenu* menu : {w.Program1, w.Simulacija1, w.Uredi1, recent}) {
      QCOMPARE(menu->font().family(), QStringLiteral("DejaVu Serif"));
      QCOMPARE(menu->font().pointSize(), 20);
    }
    QDialog dialog(&w);
    QCOMPARE(dialog.font().pointSize(), 20);
    QProgressDialog progress(&w);
    QCOMPARE(progress.font().pointSize(), 20);
    // ...the views its size, in their own faces.
    for (QWidget* view : {static_cast<QWidget*>(w.kod), static_cast<QWidget*>(w.greske),
                          static_cast<QWidget*>(w.Rezultati)}) {
      QCOMPARE(view->font().pointSize(), 20);
      QCOMPARE(view->font().family(), editorFace);
    }
    // Zoom goes on from the chosen size: 20 * 1.1 = 22.
    w.Zum->ZoomIn();
    QCOMPARE(w.kod->font().pointSizeF(), 22.0);
  }

  void fontDialogOffersOnlySizesThatApply() {
    FontDialog dialog(QFont(QStringLiteral("DejaVu Sans"), 40), 25);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Font"));
    QCOMPARE(dialog.Size->maximum(), 25);
    QCOMPARE(dialog.Size->value(), 25);
    QVERIFY(dialog.Sizes->count() > 5);
    for (int i = 0; i < dialog.Sizes->count(); ++i)
      QVERIFY(dialog.Sizes->item(i)->text().toInt() <= 25);
    QCOMPARE(dialog.Sizes->item(dialog.Sizes->count() - 1)->text(), QStringLiteral("25"));
    dialog.Size->setValue(40);
    QCOMPARE(dialog.SelectedFont().pointSize(), 25);
    QStringList buttons;
    for (QAbstractButton* b : dialog.findChild<QDialogButtonBox*>()->buttons())
      buttons << b->text();
    buttons.sort();
    QCOMPARE(buttons, QStringList({"Otkazi", "U redu"}));
    // The Font command asks for the main window's limit.
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.AM->Stavka(7)->trigger();
    QCOMPARE(dialogs.fontMaxSizes, QList<int>({25}));
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString prog_;
};

QTEST_MAIN(DesktopEdgesTest)
#include "desktop_edges_test.moc"
