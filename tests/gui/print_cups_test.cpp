// Printing on a real print server: run by scripts/print_test.sh, which starts CUPS with the
// cups-pdf printer as the default printer and names the folder its PDFs land in.
#include <QDir>
#include <QElapsedTimer>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "results/tables_charts_page.h"
#include "shell/auto_menu.h"
#include "shell/main_window.h"
#include "support/fake_dialogs.h"
#include "support/file_bytes.h"
#include "support/pdf_text.h"

using namespace orvela;

namespace {

QString Run(const QString& tool, const QStringList& args) {
  return RunTool(tool, args);
}

/// A printed report is read as a document: type of 8 to 10 points (letters 2.5 to 5 mm
/// high), every page numbered "Strana n od N" with the print title at its foot.
void CheckReadablePages(const QString& pdf, const QString& title, int leastPages) {
  const QList<PdfWord> words = PdfWords(pdf);
  int measured = 0;
  for (const PdfWord& w : words) {
    if (w.Text.size() < 3) continue;
    ++measured;
    QVERIFY2(LetterHeight(w) > 2.5 && LetterHeight(w) < 5,
             qPrintable(QStringLiteral("%1: %2 mm").arg(w.Text).arg(LetterHeight(w))));
  }
  QVERIFY(measured > 20);
  const int pages = PdfPages(pdf);
  QVERIFY2(pages >= leastPages, qPrintable(QString::number(pages)));
  for (int n = 1; n <= pages; ++n) {
    const QString text = PdfPageWords(words, n);
    QVERIFY2(text.contains(QStringLiteral("Strana %1 od %2").arg(n).arg(pages)), qPrintable(text));
    QVERIFY2(text.contains(title), qPrintable(text));
  }
}

/// Waits until `count` finished PDFs lie in `folder` (cups-pdf writes them a while after the
/// job was handed over) and returns them, oldest first.
QStringList WaitForPdfs(const QString& folder, int count) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 90000) {
    const QFileInfoList files =
        QDir(folder).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed);
    bool complete = files.size() >= count;
    for (const QFileInfo& f : files) complete = complete && ReadAll(f.filePath()).contains("%%EOF");
    if (complete) {
      QStringList paths;
      for (const QFileInfo& f : files) paths << f.filePath();
      return paths;
    }
    QTest::qWait(250);
  }
  return {};
}

}  // namespace

class PrintCupsTest : public QObject {
  Q_OBJECT

 private slots:
  void reportAndChartOnTheDefaultPrinter() {
    const QString out = qEnvironmentVariable("ORVELA_CUPS_PDF_DIR");
    if (out.isEmpty()) QSKIP("run by scripts/print_test.sh, against a CUPS server");
    QVERIFY(!QPrinterInfo::defaultPrinter().isNull());

    QTemporaryDir dir;
    const QString prog = dir.path() + "/";
    for (const char* f : {"GPSSASM.ERR", "GPSS.ERR"})
      QVERIFY(QFile::copy(QStringLiteral(ORVELA_RESOURCES_DIR "/") + f, prog + f));
    FakeDialogs dialogs;
    TAForm w(prog);
    w.kod->setPlainText(QString::fromUtf8(ReadAll(ORVELA_RESOURCES_DIR "/models/barber.gps")));
    // Four report sections make more than one page.
    w.kod->setPlainText(
        w.kod->toPlainText().replace(" END", QString(" RESET\n START 100\n").repeated(3) + " END"));
    w.AM->Tekuci_naziv = "berber";
    w.Simuliraj1Click();
    QCOMPARE(dialogs.informations, QStringList({"Simulacija je uspesno zavrsena"}));

    // "Stampaj rezultate": the report, with its job title.
    w.Stampajrezlutate1->trigger();
    QCOMPARE(dialogs.informations.size(), 1);
    QVERIFY(dialogs.errors.isEmpty());
    const QStringList first = WaitForPdfs(out, 1);
    QCOMPARE(first.size(), 1);
    QVERIFY2(QFileInfo(first[0]).fileName().contains("Rezultati_simulacije"), qPrintable(first[0]));
    QVERIFY(QFileInfo(first[0]).fileName().contains("berber"));
    const QString text = Run("pdftotext", {"-layout", first[0], "-"});
    for (const QString& line : w.Rezultati->toPlainText().split('\n'))
      if (!line.trimmed().isEmpty())
        QVERIFY2(text.simplified().contains(line.simplified()), qPrintable(line));
    CheckReadablePages(first[0], "Rezultati simulacije : (berber)", 2);
    if (QTest::currentTestFailed()) return;

    // The tables-and-charts page's "Stampaj": the chart, on a landscape page.
    w.resize(1000, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.PageControl->setCurrentWidget(w.TabGraph);
    w.Grafikoni->PageControl1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    w.Grafikoni->StampajClick();
    QVERIFY(dialogs.errors.isEmpty());
    QCOMPARE(dialogs.informations.size(), 1);
    const QStringList both = WaitForPdfs(out, 2);
    QCOMPARE(both.size(), 2);
    const QString chart = both[1];
    QVERIFY(QFileInfo(chart).fileName().contains("Grafikon"));
    // Landscape: a landscape page, or a portrait sheet with the drawing turned a quarter
    // (the way a printer puts a landscape page on its paper); the axis numbers tell which.
    const QString info = Run("pdfinfo", {chart});
    const QStringList size =
        info.section("Page size:", 1).section('\n', 0, 0).simplified().split(' ');
    const bool wideSheet = size.value(0).toDouble() > size.value(2).toDouble();
    const int rotation = info.section("Page rot:", 1).section('\n', 0, 0).trimmed().toInt();
    const QString boxes = Run("pdftotext", {"-bbox", chart, "-"});
    const QRegularExpression word(
        "xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]{2,})<");
    int upright = 0, turned = 0;
    for (auto m = word.globalMatch(boxes); m.hasNext();) {
      const auto w = m.next();
      const double width = w.captured(3).toDouble() - w.captured(1).toDouble();
      const double height = w.captured(4).toDouble() - w.captured(2).toDouble();
      (height > width ? turned : upright) += 1;
    }
    QVERIFY2(upright + turned > 0, "the chart's axis numbers are text");
    const bool landscape = (wideSheet != (rotation % 180 == 90)) != (turned > upright);
    QVERIFY2(landscape, qPrintable(info));

    // A batch's summary prints the same way.
    w.AM->Tekuci_naziv = "ponavljanja";
    dialogs.replicationChoices = {ReplicationChoice{4, 0.95, 1}};
    w.PonavljanjaClick();
    QCOMPARE(dialogs.informations.size(), 1);
    w.Stampajrezlutate1->trigger();
    QVERIFY(dialogs.errors.isEmpty());
    const QStringList three = WaitForPdfs(out, 3);
    QCOMPARE(three.size(), 3);
    QVERIFY2(QFileInfo(three[2]).fileName().contains("ponavljanja"), qPrintable(three[2]));
    const QString summary = Run("pdftotext", {three[2], "-"});
    QVERIFY2(summary.contains("Srednja vrednost"), qPrintable(summary));
    CheckReadablePages(three[2], "Rezultati simulacije : (ponavljanja)", 1);
  }
};

QTEST_MAIN(PrintCupsTest)
#include "print_cups_test.moc"
