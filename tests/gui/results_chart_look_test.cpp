/*
 * Tests how the results chart looks and behaves: colour versus monochrome, 3D versus flat, the
 * interval box, value axis label formats, copying to the clipboard and printing. Most tests build
 * a ShownPage, which loads the sample tables plus an extra forty-row table into a
 * TablesChartsPage. It then selects a table, switches to the chart tab and waits until the window
 * is exposed. The tests then render the chart with ToImage and judge it by counting pixels by
 * colour. Screenshots are written only when ORVELA_SCREENSHOT_DIR is set.
 */
#include <QBarSeries>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>

#include "results/bar_chart.h"
#include "results/result_grid_pages.h"
#include "results/tables_charts_page.h"
#include "support/fake_dialogs.h"
#include "support/sample_results.h"

using namespace orvela;

namespace {
struct PixelCounts {
  int blue = 0;      // the bars' own colour
  int deepBlue = 0;  // the shaded side faces of coloured 3D bars
  int coloured = 0;  // anything that is not a shade of grey
};

// Each pixel can land in several counts at once. Pure (0,0,255) counts as blue and coloured but
// not deepBlue, since 255 is not below 200. (0,0,150) counts as deepBlue and coloured. A grey such
// as (200,205,200) has a spread of 5, so it is not coloured, which lets anti-aliased grey edges
// pass the monochrome check.
PixelCounts Count(const QImage& image) {
  PixelCounts n;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c == QColor(0, 0, 255)) ++n.blue;
      if (c.red() == 0 && c.green() == 0 && c.blue() > 100 && c.blue() < 200) ++n.deepBlue;
      // Coloured means the largest and smallest channels differ by more than 12.
      if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 12)
        ++n.coloured;
    }
  }
  return n;
}

// Shows the page with the sample results; ORVELA_SCREENSHOT_DIR, when set, receives a
// picture of the page in every look (for a person to look at).
std::vector<ResultTable> TablesWithFortyClasses() {
  // Adds a table with forty classes labelled 5, 10 … 200 plus an "Overflow" row with empty
  // trailing cells. It reuses the column titles of the second sample table, so the sample must
  // hold at least two tables.
  auto tables = SampleResultTables();
  ResultTable forty{"Tabela9", tables[1].ColumnTitles, {}};
  for (int k = 1; k <= 40; ++k) {
    // The integer division gives a symmetric hump. For example, k=1 gives 40/8=5, k=20 gives
    // 420/8=52, and k=40 gives 5 again.
    const int frequency = (k * (41 - k)) / 8;
    forty.Rows.push_back(
        {std::to_string(k * 5), std::to_string(frequency), "1", "1", "1", "1", "1"});
  }
  forty.Rows.push_back({"Overflow", "12", "1", "1", "", "", ""});
  tables.push_back(forty);
  return tables;
}

// host is declared before page, so it is destroyed after page and outlives the grid pages parented
// to it.
struct ShownPage {
  QWidget host;
  TablesChartsPage page;
  explicit ShownPage(int table = 0) {
    page.SetGridPages(CreateResultGridPages(&host, TablesWithFortyClasses(), 1000));
    page.OsveziSpisakTabela();
    page.ShowFirstTable();
    page.TabelaCB->setCurrentIndex(table);
    // The change handler is called directly after the index is set, as in the other tests, instead
    // of relying on a signal.
    page.TabelaCBChange();
    // Index 1 is the chart tab; tableLook switches to 0 to see the grid.
    page.PageControl1->setCurrentIndex(1);
    page.resize(1000, 640);
    page.show();
    // If this fails, the macro records the failure and returns from the constructor, so Settle is
    // skipped.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    Settle();
  }
  void Settle() {
    // Several passes of the event loop let layout and repaint events queued by the previous steps
    // run.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  void Save(const QString& name) {
    const QString dir = qEnvironmentVariable("ORVELA_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    page.grab().save(QDir(dir).filePath(name + ".png"));
    // On a real X server (Xvfb), the screen as a user sees it.
    if (QGuiApplication::platformName() == "xcb") {
      QTest::qWait(200);
      // On xcb this waits briefly, then runs the external import command to capture the whole root
      // window.
      QProcess::execute("import", {"-window", "root", QDir(dir).filePath(name + "-screen.png")});
    }
  }
};
}  // namespace

class ChartLookTest : public QObject {
  Q_OBJECT

 private slots:
  // A bare page with no tables already starts in colour and in 3D, and the chart agrees with the
  // check boxes.
  void optionsStartAsColourIn3D() {
    TablesChartsPage page;
    QVERIFY(!page.mono->isChecked());
    QVERIFY(page.CB3d->isChecked());
    QVERIFY(!page.chart->Monochrome());
    QVERIFY(page.chart->View3D());
  }

  // The chosen options must survive both a table change and a fresh run (OsveziSpisakTabela plus
  // ShowFirstTable), and they must still reach the chart at once afterwards.
  void optionsSurviveAChangeOfTable() {
    QWidget host;
    TablesChartsPage page;
    page.SetGridPages(CreateResultGridPages(&host, SampleResultTables(), 800));
    page.OsveziSpisakTabela();
    page.ShowFirstTable();
    page.mono->setChecked(true);
    page.CB3d->setChecked(false);
    QVERIFY(page.chart->Monochrome());
    QVERIFY(!page.chart->View3D());
    page.TabelaCB->setCurrentIndex(3);
    page.TabelaCBChange();
    page.OsveziSpisakTabela();  // and a new run
    page.ShowFirstTable();
    QVERIFY(page.mono->isChecked() && page.chart->Monochrome());
    QVERIFY(!page.CB3d->isChecked() && !page.chart->View3D());
    page.mono->setChecked(false);
    page.CB3d->setChecked(true);
    QVERIFY(!page.chart->Monochrome());
    QVERIFY(page.chart->View3D());
  }

  // The table column selects the table shown: 0 is the default, 2 and 6 are other sample tables,
  // and 8 is the forty-class table named by its rows.
  void looks_data() {
    QTest::addColumn<bool>("monochrome");
    QTest::addColumn<bool>("view3D");
    QTest::addColumn<int>("table");
    QTest::newRow("colour-3d") << false << true << 0;
    QTest::newRow("colour-flat") << false << false << 0;
    QTest::newRow("mono-3d") << true << true << 0;
    QTest::newRow("mono-flat") << true << false << 0;
    QTest::newRow("overflow-3d") << false << true << 2;
    QTest::newRow("queues-mono-3d") << true << true << 6;
    QTest::newRow("forty-3d") << false << true << 8;
    QTest::newRow("forty-mono-flat") << true << false << 8;
  }
  // In monochrome, not one pixel may be coloured. In colour, there must be over 500 pure-blue
  // pixels, and deep-blue side faces must appear in 3D and be absent when flat.
  void looks() {
    QFETCH(bool, monochrome);
    QFETCH(bool, view3D);
    QFETCH(int, table);
    ShownPage shown(table);
    shown.page.mono->setChecked(monochrome);
    shown.page.CB3d->setChecked(view3D);
    shown.Settle();
    shown.Save(QTest::currentDataTag());
    const QImage image = shown.page.chart->ToImage();
    const PixelCounts n = Count(image);
    if (monochrome) {
      QCOMPARE(n.coloured, 0);
    } else {
      QVERIFY2(n.blue > 500, qPrintable(QString::number(n.blue)));
      if (view3D) {
        QVERIFY2(n.deepBlue > 50, qPrintable(QString::number(n.deepBlue)));
      } else {
        QCOMPARE(n.deepBlue, 0);
      }
    }
  }

  void tableLook() {
    ShownPage shown(2);
    shown.page.PageControl1->setCurrentIndex(0);
    shown.Settle();
    shown.Save("table");
    QVERIFY(shown.page.sgTabela->isVisible());
  }

  // Monochrome is set first so that only the depth setting differs between the two renders.
  void depthChangesThePicture() {
    ShownPage shown;
    shown.page.mono->setChecked(true);
    const QImage deep = shown.page.chart->ToImage();
    shown.page.CB3d->setChecked(false);
    shown.Settle();
    const QImage flat = shown.page.chart->ToImage();
    QVERIFY(deep != flat);
  }

  // The clipboard image must match the chart widget's size, have white corners and contain the
  // blue bar.
  void copyPutsTheChartOnTheClipboard() {
    ShownPage shown;
    QGuiApplication::clipboard()->clear();
    shown.page.KopirajClick();
    const QImage image = QGuiApplication::clipboard()->image();
    QCOMPARE(image.size(), shown.page.chart->size());
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::white));
    QVERIFY(Count(image).blue > 500);
  }

  // The interval box lies over the bar's top without hiding it: inside the box, below the
  // mean, the blue bar shows through; the mean is marked across the box.
  void intervalBoxLetsTheMeanShow_data() {
    QTest::addColumn<bool>("view3D");
    QTest::newRow("flat") << false;
    QTest::newRow("3d") << true;
  }
  // The bar's value is 5 and its spread is {1, 9, 3, 7}. Sampling at value 4 lies inside the box
  // below the mean, where blue must dominate. Sampling at 6 lies inside the box above the bar,
  // where blue must be weaker than red.
  void intervalBoxLetsTheMeanShow() {
    QFETCH(bool, view3D);
    BarChart chart;
    chart.Add(5, "1", QColor(0, 0, 255));
    chart.SetSpread(0, {1, 9, 3, 7});
    chart.SetView3D(view3D);
    chart.SetMaxPointsPerPage(1);
    chart.resize(600, 400);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    const QImage image = chart.ToImage();
    if (const QString dir = qEnvironmentVariable("ORVELA_SCREENSHOT_DIR"); !dir.isEmpty())
      image.save(
          QDir(dir).filePath(QStringLiteral("interval-%1.png").arg(QTest::currentDataTag())));
    // Maps a value at category x=0 to a pixel. This relies on ToImage drawing the scene at
    // one-to-one scale.
    const auto at = [&](double value) {
      const QPointF p = chart.Chart()->mapToPosition(QPointF(0, value), chart.Series());
      return chart.Chart()->mapToScene(p).toPoint();
    };
    // Ten pixels right of the bar's centre line, so the sample stays inside the box.
    const QPoint below = at(4) + QPoint(10, 0);  // inside the box, on the bar
    const QPoint above = at(6) + QPoint(10, 0);  // inside the box, over the background
    const QColor onBar = image.pixelColor(below);
    const QColor offBar = image.pixelColor(above);
    QVERIFY2(onBar.blue() > onBar.green() + 40 && onBar.blue() > onBar.red() + 20,
             qPrintable(onBar.name()));
    QVERIFY2(offBar.blue() < offBar.red(), qPrintable(offBar.name()));
    // The mean: a dark mark across the box at the bar's height.
    int dark = 0;
    // The mean mark only has to hit one of five rows within two pixels of value 5, which allows
    // for rounding.
    for (int dy = -2; dy <= 2; ++dy) {
      const QColor c = image.pixelColor(at(5) + QPoint(10, dy));
      dark += c.red() < 60 && c.green() < 60 && c.blue() < 60;
    }
    QVERIFY(dark >= 1);
  }

  // Value axis labels are plain numbers with the decimals their step needs.
  void valueAxisLabelsArePlainNumbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::newRow("millions") << 1.5e6 << "%.0f";  // 0 .. 1500000 (no 1.5e+06)
    QTest::newRow("tens") << 42.0 << "%.0f";       // steps of 10
    QTest::newRow("fractions") << 0.9 << "%.1f";   // steps of 0.2
    QTest::newRow("small") << 0.00042 << "%.4f";   // steps of 0.0001
  }
  void valueAxisLabelsArePlainNumbers() {
    QFETCH(double, value);
    QFETCH(QString, format);
    BarChart chart;
    chart.Add(value, "1", QColor(0, 0, 255));
    chart.Refresh();
    QValueAxis* axis = nullptr;
    // axis ends up as the cast of the last vertical axis, so the check fails if that axis is not a
    // QValueAxis.
    for (QAbstractAxis* a : chart.Chart()->axes(Qt::Vertical)) axis = qobject_cast<QValueAxis*>(a);
    QVERIFY(axis);
    QCOMPARE(axis->labelFormat(), format);
  }

  // On an empty chart, both copy and print only show the same message. The clipboard keeps its
  // earlier text and receives no image.
  void copyOrPrintOfABlankChartSaysSo() {
    FakeDialogs dialogs;
    TablesChartsPage page;
    QGuiApplication::clipboard()->setText("ranije");
    page.KopirajClick();
    page.StampajClick();
    QCOMPARE(dialogs.informations, QStringList({"Grafikon je prazan.", "Grafikon je prazan."}));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("ranije"));
    QVERIFY(QGuiApplication::clipboard()->image().isNull());
  }

  void printWithoutPrinterSaysSo() {
    // Skipped where a printer exists, since the message is expected only when none is available.
    if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("this machine has a printer");
    FakeDialogs dialogs;
    ShownPage shown;
    shown.page.StampajClick();
    QCOMPARE(dialogs.informations.size(), 1);
    QVERIFY(dialogs.informations[0].contains("stampac"));
  }

  void printDrawsTheChartOnOnePage() {
    ShownPage shown;
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("chart.pdf"));
    // Prints to a PDF in a temporary directory.
    QVERIFY(shown.page.chart->Print(printer));
    QFile pdf(dir.filePath("chart.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // The line ending after "/Type /Page" keeps "/Type /Pages" out of the count, so this counts
    // actual pages.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 1);
  }
};

// QTEST_MAIN supplies main and the application object that the widgets and clipboard need.
QTEST_MAIN(ChartLookTest)
#include "results_chart_look_test.moc"
