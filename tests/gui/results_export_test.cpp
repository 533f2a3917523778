// Results that leave the program: grids as CSV and tab-separated text, the chart as PNG and
// SVG, the report as a paged PDF. Every file is opened again and checked.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "results/bar_chart.h"
#include "results/export.h"
#include "results/result_grid_pages.h"
#include "results/tables_charts_page.h"
#include "results/text_pages.h"
#include "shell/main_window.h"
#include "support/fake_dialogs.h"
#include "support/file_bytes.h"
#include "support/pdf_text.h"

using namespace orvela;

namespace {

// A queue table whose entity names hold a comma and a quote, with an empty row between.
std::vector<ResultTable> Tables() {
  ResultTable t{"Redovi",
                {"Red", "Maksimalni sadrzaj", "Prosecni sadrzaj", "Ukupno ulazaka"},
                {{"RED \"A\", prvi", "3", "1,25", "40"}, {"", "", "", ""}, {"3", "7", ".5", "25"}}};
  return {t};
}

QString Run(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(30000) || p.exitCode() != 0)
    return QStringLiteral("<%1 failed>").arg(tool);
  return QString::fromUtf8(p.readAllStandardOutput());
}

int BluePixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == QColor(0, 0, 255);
  return n;
}

struct Pixels {
  int boxOnWhite = 0;  // the see-through interval box where no bar is behind it
  int boxOnBar = 0;    // the box with the blue bar showing through it
};

Pixels CountPixels(const QImage& image) {
  Pixels n;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      n.boxOnWhite +=
          c.red() > 220 && c.green() > 190 && c.green() < 240 && c.blue() > 110 && c.blue() < 180;
      n.boxOnBar += c.red() > 80 && c.red() < 140 && c.green() > 40 && c.green() < 100 &&
                    c.blue() > 120 && c.blue() < 175;
    }
  }
  return n;
}

QImage Drawn(const QString& file, QSize size) {
  if (!file.endsWith(".svg")) return QImage(file).convertToFormat(QImage::Format_RGB32);
  QSvgRenderer svg(file);
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  svg.render(&painter);
  return image;
}

bool Dark(const QColor& c) {
  // Also a thin line drawn smooth across two columns of pixels (not the grey grid lines).
  return c.red() < 160 && c.green() < 160 && c.blue() < 160;
}

/// The longest run of pixels down column x that `is` accepts: its first row and length.
template <typename Is>
std::pair<int, int> LongestRun(const QImage& image, int x, Is is) {
  std::pair<int, int> best{0, 0};
  for (int y = 0, start = 0; y <= image.height(); ++y) {
    if (y < image.height() && is(image.pixelColor(x, y))) continue;
    if (y - start > best.second) best = {start, y - start};
    start = y + 1;
  }
  return best;
}

/// Where the bars and the axis lie in a picture of the spread chart, measured from its pixels:
/// the plot's height (the value axis line, the longest dark line), the second bar's height as
/// a share of it, and the longest dark line down the middle of the first bar (its whisker).
struct Measured {
  double plot = 0;
  double secondBar = 0;
  double firstWhisker = 0;
};

Measured Measure(const QImage& image) {
  Measured m;
  std::pair<int, int> axis{0, 0};
  for (int x = 0; x < image.width(); ++x) {
    const auto run = LongestRun(image, x, Dark);
    if (run.second > axis.second) axis = run;
  }
  m.plot = axis.second;
  // The bars' runs of blue along a row just above the plot's bottom.
  const int row = axis.first + axis.second * 19 / 20;
  QList<std::pair<int, int>> bars;
  for (int x = 0, start = -1; x <= image.width(); ++x) {
    const bool blue = x < image.width() && image.pixelColor(x, row) == QColor(0, 0, 255);
    if (blue && start < 0) start = x;
    if (!blue && start >= 0) {
      bars.push_back({start, x - 1});
      start = -1;
    }
  }
  if (bars.size() != 2 || m.plot == 0) return m;
  const int side = bars[1].first + (bars[1].second - bars[1].first) / 5;  // off the whisker
  m.secondBar =
      LongestRun(image, side, [](const QColor& c) { return c == QColor(0, 0, 255); }).second /
      m.plot;
  const int middle = (bars[0].first + bars[0].second) / 2;
  for (int x = middle - 2; x <= middle + 2; ++x)
    m.firstWhisker = std::max(m.firstWhisker, LongestRun(image, x, Dark).second / m.plot);
  return m;
}

/// The texts an SVG drawing holds, one per text element.
QStringList SvgTexts(const QString& file) {
  QStringList texts;
  const QRegularExpression text("<text[^>]*>([^<]*)</text>");
  for (auto it = text.globalMatch(QString::fromUtf8(ReadAll(file))); it.hasNext();)
    texts << it.next().captured(1).trimmed();
  return texts;
}

/// A replications chart: two flat bars, 2 and 3, whose spreads reach up to 9.
void FillSpreadChart(BarChart& chart, bool spreads) {
  chart.Add(2, "1", QColor(0, 0, 255));
  chart.Add(3, "2", QColor(0, 0, 255));
  if (spreads) {
    chart.SetSpread(0, {1, 9, 1.5, 2.5});
    chart.SetSpread(1, {2, 4, 2.8, 3.2});
    chart.SetCaption("Srednja vrednost za 5 ponavljanja\ncrta: od najmanje do najvece");
  }
  chart.SetSeriesTitle("Broj ulazaka");
  chart.SetAxisTitles("Uredjaj", "Broj ulazaka");
  chart.SetPictureTitle("Uredjaji: Broj ulazaka");
  chart.SetView3D(false);
  chart.SetMaxPointsPerPage(2);
}

/// ORVELA_SCREENSHOT_DIR, when set, receives a copy of the file, for a person to look at.
void KeepForALook(const QString& file, const QString& name) {
  const QString dir = qEnvironmentVariable("ORVELA_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QFile::remove(QDir(dir).filePath(name));
  QFile::copy(file, QDir(dir).filePath(name));
}

struct Page {
  QWidget host;
  TablesChartsPage page;
  Page() {
    page.SetGridPages(CreateResultGridPages(&host, Tables(), 600));
    page.OsveziSpisakTabela();
    page.ShowFirstTable();
    page.resize(700, 500);
    page.show();
  }
};

}  // namespace

class ResultsExportTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(dir_->path()));
  }

  void gridAsCsvAndTsv() {
    FakeDialogs dialogs;
    Page p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    dialogs.saveNames.push_back(dir_->filePath("redovi"));
    p.page.SacuvajCsv->click();
    QCOMPARE(ReadAll(dir_->filePath("redovi.csv")),
             QByteArray("Red,Maksimalni sadrzaj,Prosecni sadrzaj,Ukupno ulazaka\r\n"
                        "\"RED \"\"A\"\", prvi\",3,\"1,25\",40\r\n"
                        "3,7,.5,25\r\n"));
    p.page.KopirajTabelu->click();
    QCOMPARE(QApplication::clipboard()->text(),
             QString("Red\tMaksimalni sadrzaj\tProsecni sadrzaj\tUkupno ulazaka\n"
                     "\"RED \"\"A\"\", prvi\"\t3\t1,25\t40\n"
                     "3\t7\t.5\t25\n"));
    // Ctrl+C in the grid copies the whole table the same way.
    QApplication::clipboard()->clear();
    p.page.sgTabela->setFocus();
    QTest::keyClick(p.page.sgTabela, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QApplication::clipboard()->text().startsWith("Red\tMaksimalni sadrzaj\t"));
    QVERIFY(dialogs.errors.isEmpty());
    // Cancelled: nothing written.
    p.page.SacuvajCsv->click();
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList({"redovi.csv"}));
  }

  void chartAsSvgAndPng() {
    FakeDialogs dialogs;
    Page p;
    p.page.PageControl1->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    QCoreApplication::processEvents();
    const QSize shown = p.page.chart->viewport()->size();

    dialogs.saveNames = {dir_->filePath("g.svg"), dir_->filePath("g"), dir_->filePath("v.png")};
    dialogs.imageSizes = {QSize(640, 400), shown, QSize(1200, 800)};
    for (int i = 0; i < 3; ++i) p.page.SacuvajSliku->click();
    QVERIFY(dialogs.errors.isEmpty());

    QSvgRenderer svg(dir_->filePath("g.svg"));
    QVERIFY(svg.isValid());
    QCOMPARE(svg.viewBox(), QRect(0, 0, 640, 400));
    QImage drawn(640, 400, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    svg.render(&painter);
    painter.end();
    QVERIFY(BluePixels(drawn) > 500);                           // the bars are there
    QVERIFY(ReadAll(dir_->filePath("g.svg")).contains("RED"));  // and their labels, as text

    const QImage atShown(dir_->filePath("g.png"));  // no extension given: PNG
    QCOMPARE(atShown.size(), shown);
    QVERIFY(BluePixels(atShown) > 500);
    const QImage large(dir_->filePath("v.png"));
    QCOMPARE(large.size(), QSize(1200, 800));
    QVERIFY(BluePixels(large) > BluePixels(atShown));  // laid out afresh, not cut

    // A cancelled size question writes nothing.
    dialogs.saveNames = {dir_->filePath("x.png")};
    dialogs.imageSizes = {QSize()};
    p.page.SacuvajSliku->click();
    QVERIFY(!QFile::exists(dir_->filePath("x.png")));
  }

  // Printed text is a document: 8 to 10 points whatever the screen shows, as many pages as
  // the lines need, each with the title and its number. Sizes worked out for A4 with margins
  // of 20/15 mm (175 x 267 mm, landscape 262 x 180 mm) and a face 0.6 em wide.
  void textPagesAreReadable_data() {
    QTest::addColumn<bool>("printer");  // QPrinter's PDF output, else SaveReportPdf
    QTest::addColumn<int>("length");    // characters per line
    QTest::addColumn<int>("count");     // lines
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("pieces");  // printed lines per line
    // 10 pt: 82 characters across; 64 lines a page above the foot.
    QTest::newRow("printer, 10 pt, three pages") << true << 60 << 150 << false << 1;
    QTest::newRow("pdf, 10 pt, three pages") << false << 60 << 150 << false << 1;
    // 120 characters need 6.9 pt on a portrait page, 10 pt fits landscape (123).
    QTest::newRow("printer, wide lines turn the page") << true << 120 << 60 << true << 1;
    QTest::newRow("pdf, wide lines turn the page") << false << 120 << 60 << true << 1;
    // 300 characters fit nowhere: 8 pt landscape holds 154, so each line is printed as two.
    QTest::newRow("printer, longer lines go on") << true << 300 << 10 << true << 2;
  }
  void textPagesAreReadable() {
    QFETCH(bool, printer);
    QFETCH(int, length);
    QFETCH(int, count);
    QFETCH(bool, landscape);
    QFETCH(int, pieces);
    QStringList lines;
    for (int i = 1; i <= count; ++i)
      lines << QStringLiteral("R%1 ").arg(i, 3, 10, QLatin1Char('0')) +
                   QString(length - 5, QLatin1Char('x'));
    const QString title = QStringLiteral("Rezultati simulacije : (/tmp/modeli/berber)");
    const QString pdf = dir_->filePath("tekst.pdf");
    if (printer) {
      QPrinter device(QPrinter::HighResolution);
      device.setOutputFormat(QPrinter::PdfFormat);
      device.setOutputFileName(pdf);
      device.setPageSize(QPageSize(QPageSize::A4));
      device.setPageMargins(QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter);
      QVERIFY(PrintTextPages(device, lines, title));
    } else {
      QVERIFY(SaveReportPdf(lines, title, pdf));
    }

    KeepForALook(pdf, QString(QTest::currentDataTag()).replace(' ', '-') + ".pdf");
    const QList<PdfWord> words = PdfWords(pdf);
    QStringList numbers;
    int xs = 0;
    for (const PdfWord& w : words) {
      if (w.Text.startsWith('R') && w.Text.size() == 4) numbers << w.Text;
      if (!w.Text.startsWith('x')) continue;
      xs += w.Text.size();
      // Glyphs as tall as 8 to 10 point type; advance of 0.6 em per character.
      QVERIFY2(w.Height > 2.5 && w.Height < 5, qPrintable(QString::number(w.Height)));
      const double points = w.Width / w.Text.size() / 0.6 / (25.4 / 72);
      QVERIFY2(points > 7.9 && points < 10.1, qPrintable(QString::number(points)));
    }
    QCOMPARE(numbers.size(), count);  // every line, in order
    for (int i = 0; i < count; ++i)
      QCOMPARE(numbers[i], QStringLiteral("R%1").arg(i + 1, 3, 10, QLatin1Char('0')));
    QCOMPARE(xs, count * (length - 5));  // nothing cut off
    QCOMPARE(PdfLandscape(pdf), landscape);
    const double perPage = landscape ? 42 : 64;
    const int pages = int(std::ceil(count * pieces / perPage));
    QCOMPARE(PdfPages(pdf), pages);
    for (int n = 1; n <= pages; ++n) {
      const QString text = PdfPageText(pdf, n);
      QVERIFY2(text.contains(QStringLiteral("Strana %1 od %2").arg(n).arg(pages)),
               qPrintable(text));
      QVERIFY(text.contains(title));
    }
  }

  // A picture of any size and format draws what the screen draws: the whiskers, the see-through
  // interval boxes, the caption, the same value axis (0 to 10 in steps of 2: the whisker of
  // the first bar reaches 9, so the second bar, 3, is 0.3 of the plot high, and the first
  // whisker, from 2.5 above the box to 9, 0.65), and carries the picture's title and the axes'
  // titles.
  void chartPicturesDrawWhatTheScreenDraws_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::newRow("png 800x400") << "g.png" << QSize(800, 400);
    QTest::newRow("svg 800x400") << "g.svg" << QSize(800, 400);
    QTest::newRow("png 1200x800") << "g.png" << QSize(1200, 800);
    QTest::newRow("svg 500x350") << "g.svg" << QSize(500, 350);
    QTest::newRow("png at the shown size") << "g.png" << QSize(600, 450);
  }
  void chartPicturesDrawWhatTheScreenDraws() {
    QFETCH(QString, file);
    QFETCH(QSize, size);
    BarChart chart, plain;
    FillSpreadChart(chart, true);
    FillSpreadChart(plain, false);
    for (BarChart* c : {&chart, &plain}) {
      c->resize(600, 450);
      c->show();
      QVERIFY(QTest::qWaitForWindowExposed(c));
    }
    QCoreApplication::processEvents();
    const QString with = dir_->filePath("with-" + file);
    const QString without = dir_->filePath("without-" + file);
    const bool svg = file.endsWith(".svg");
    QVERIFY(svg ? SaveChartSvg(&chart, with, size) : SaveChartPng(&chart, with, size));
    QVERIFY(svg ? SaveChartSvg(&plain, without, size) : SaveChartPng(&plain, without, size));
    const QImage image = Drawn(with, size);
    QCOMPARE(image.size(), size);
    KeepForALook(with,
                 QString(QTest::currentDataTag()).replace(' ', '-') + "." + file.section('.', -1));
    const Pixels n = CountPixels(image);
    const Pixels bare = CountPixels(Drawn(without, size));
    QVERIFY2(n.boxOnWhite > 20, qPrintable(QString::number(n.boxOnWhite)));
    QVERIFY2(n.boxOnBar > 20, qPrintable(QString::number(n.boxOnBar)));
    QCOMPARE(bare.boxOnWhite + bare.boxOnBar, 0);
    // The first whisker alone is most of the plot's height.
    const Measured m = Measure(image);
    const QString measured =
        QString("plot %1, bar %2, whisker %3").arg(m.plot).arg(m.secondBar).arg(m.firstWhisker);
    QVERIFY2(m.plot > size.height() / 3, qPrintable(measured));
    QVERIFY2(qAbs(m.secondBar - 0.3) < 0.03, qPrintable(measured));
    QVERIFY2(qAbs(m.firstWhisker - 0.65) < 0.04, qPrintable(measured));
    if (!svg) return;
    const QStringList texts = SvgTexts(with);
    for (const char* tick : {"0", "2", "4", "6", "8", "10"})
      QVERIFY2(texts.contains(tick), qPrintable(texts.join('|')));
    for (const char* title :
         {"Uredjaji: Broj ulazaka", "Uredjaj", "Broj ulazaka", "Srednja vrednost za 5 ponavljanja"})
      QVERIFY2(texts.join('|').contains(title),
               qPrintable(QString(title) + ": " + texts.join('|')));
    // Without spreads the axis fits the bars, 0 to 3.
    QVERIFY(!SvgTexts(without).contains("8") && !SvgTexts(without).contains("10"));
  }

  void reportAsPdf() {
    FakeDialogs dialogs;
    const QString prog = dir_->path() + "/";
    for (const char* f : {"GPSSASM.ERR", "GPSS.ERR"})
      QVERIFY(QFile::copy(QStringLiteral(ORVELA_RESOURCES_DIR "/") + f, prog + f));
    TAForm w(prog);
    w.kod->setPlainText(QString::fromUtf8(ReadAll(ORVELA_RESOURCES_DIR "/models/barber.gps")));
    // Four report sections make more than one page.
    w.kod->setPlainText(
        w.kod->toPlainText().replace(" END", QString(" RESET\n START 100\n").repeated(3) + " END"));
    w.Simuliraj1Click();
    QVERIFY(w.BrojRedovaRezultata() > 40);
    dialogs.saveNames.push_back(dir_->filePath("izvestaj"));
    w.SacuvajRezultatePdf1->trigger();
    QVERIFY(dialogs.errors.isEmpty());
    const QString pdf = dir_->filePath("izvestaj.pdf");
    QVERIFY(ReadAll(pdf).startsWith("%PDF"));
    KeepForALook(pdf, "izvestaj.pdf");
    const QString text = Run("pdftotext", {"-layout", pdf, "-"});
    const QStringList report = w.Rezultati->toPlainText().split('\n');
    // Every report line is one line of the PDF, in order (pdftotext guesses the blanks
    // between words, so they are compared without them).
    QStringList expected, found;
    for (const QString& line : report)
      if (!line.trimmed().isEmpty()) expected << line.simplified();
    for (const QString& line : text.split('\n'))
      if (!line.trimmed().isEmpty() && !line.contains("Strana ")) found << line.simplified();
    QCOMPARE(found, expected);
    const int pages =
        Run("pdfinfo", {pdf}).section("Pages:", 1).trimmed().section('\n', 0, 0).toInt();
    QVERIFY(pages >= 2);
    for (int n = 1; n <= pages; ++n)
      QVERIFY(text.contains(QString("Strana %1 od %2").arg(n).arg(pages)));
    QVERIFY(text.contains("Rezultati simulacije"));
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(ResultsExportTest)
#include "results_export_test.moc"
