// Results that leave the program: grids as CSV and tab-separated text, the chart as PNG and
// SVG, the report as a paged PDF. Every file is opened again and checked.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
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
#include "shell/main_window.h"
#include "support/fake_dialogs.h"
#include "support/file_bytes.h"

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
    QCOMPARE(atShown, p.page.chart->ToImage().convertToFormat(atShown.format()));
    const QImage large(dir_->filePath("v.png"));
    QCOMPARE(large.size(), QSize(1200, 800));
    QVERIFY(BluePixels(large) > BluePixels(atShown));  // laid out afresh, not cut

    // A cancelled size question writes nothing.
    dialogs.saveNames = {dir_->filePath("x.png")};
    dialogs.imageSizes = {QSize()};
    p.page.SacuvajSliku->click();
    QVERIFY(!QFile::exists(dir_->filePath("x.png")));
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
