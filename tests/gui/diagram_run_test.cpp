// A diagram translated into GPSS source, assembled and simulated.

#include <QtTest>
#include <string>
#include <vector>

#include "assembler/assembler.h"
#include "diagram_support.h"
#include "processor/processor.h"

using namespace orvela;

namespace {

class TihiHost : public Host {
 public:
  std::vector<std::string> poruke;
  void Beep() override {}
  void ShowMessage(const std::string& text) override { poruke.push_back(text); }
};

}  // namespace

class DiagramRunTest : public QObject {
  Q_OBJECT

 private slots:
  void translatedDiagramAssemblesAndRuns() {
    DijagramFixture f;
    // The example diagram with a target label the assembler accepts as a name.
    f.Sastavi({"generate:10,5", "transfer:.3:IZLAZ", "terminate:1", "advance:5", "terminate:1",
               "start:100"});
    f.forma->SpeedButton1Click();

    // As the run command stores the editor text: every line ended by CR LF.
    QByteArray izvor;
    for (const QString& line : f.kod->toPlainText().split(QLatin1Char('\n')))
      izvor += line.toUtf8() + "\r\n";

    ModelImage image;
    TMSLst listing;
    const int rezultat =
        Assemble(izvor.toStdString(),
                 MessageFile::Read(ORVELA_RESOURCES_DIR, kAssemblerMessageFile), image, listing);
    QVERIFY2(rezultat == 0, listing.Text().c_str());

    TihiHost host;
    SimulationOutput out;
    RunSimulation(image, MessageFile::Read(ORVELA_RESOURCES_DIR, kProcessorMessageFile), host, out);
    QCOMPARE(out.ErrorNumber, 0);
    QVERIFY(!host.poruke.empty());
    QCOMPARE(host.poruke.back(), std::string("Simulacija je uspesno zavrsena"));

    // Blocks: 1 GENERATE, 2 TRANSFER, 3 ADVANCE, 4 TERMINATE, 5 IZLAZ TERMINATE.
    QCOMPARE(out.BlockCounts.size(), size_t(5));
    const auto total = [&](int block) { return out.BlockCounts[block - 1].Total; };
    QCOMPARE(total(4) + total(5), 100);  // START 100 with TERMINATE 1 on both exits
    QCOMPARE(total(2), total(3) + total(5) + out.BlockCounts[1].Current);
    // .3 keeps about 30% in the main column; the rest go to IZLAZ.
    QVERIFY2(total(5) > 50 && total(5) < 90, qPrintable(QString::number(total(5))));
    QVERIFY(total(1) >= total(2));
    QVERIFY(out.RelativeClock > 0);
    QVERIFY(!out.Report.Lines.empty());
  }
};

QTEST_MAIN(DiagramRunTest)
#include "diagram_run_test.moc"
