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

using namespace orvela;

namespace {

QString Run(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(30000) || p.exitCode() != 0)
    return QStringLiteral("<%1 failed>").arg(tool);
  return QString::fromUtf8(p.readAllStandardOutput());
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
  }
};

QTEST_MAIN(PrintCupsTest)
#include "print_cups_test.moc"
