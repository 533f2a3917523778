// The scan that skips parked transactions must give exactly what retrying every waiting
// transaction gives: the same reports, clocks, counts and savevalues, on every golden model
// and on a corpus of generated ones. A run taken step by step must give the same again.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "assembler/assembler.h"
#include "core/differential/model_generator.h"
#include "core/shipped_messages.h"
#include "processor/simulation_driver.h"
#include "processor/stepper.h"

namespace orvela::test {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kCorpusSeed = 20261215;
constexpr int kCorpusSize = 300;
/// A run still going after this many progress calls is stopped (it never should be).
constexpr int kProgressLimit = 200;

class QuietHost : public Host {
 public:
  void Beep() override { ++Beeps; }
  void ShowMessage(const std::string& text) override { Messages += text + "\n"; }
  bool Progress(int, int) override { return ++ProgressCalls < kProgressLimit; }
  int Beeps = 0;
  int ProgressCalls = 0;
  std::string Messages;
};

struct ScanRun {
  SimulationOutput Output;
  QuietHost Host;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RunBothWays(const ModelImage& image, ScanRun& skipping, ScanRun& straightforward) {
  const MessageFile& messages = ProcessorMessages();
  RunSimulationWith(image, messages, skipping.Host, skipping.Output, false);
  RunSimulationWith(image, messages, straightforward.Host, straightforward.Output, true);
}

/// Every kind of pause in turn, so that each way of going on is taken somewhere.
void RunStepped(const ModelImage& image, ScanRun& run) {
  Stepper stepper(image, ProcessorMessages(), run.Host, run.Output);
  for (int i = 0; !stepper.Finished(); ++i) {
    switch (i % 4) {
      case 0:
        stepper.Step();
        break;
      case 1:
        stepper.NextClock();
        break;
      case 2: {
        Breakpoints b;
        b.Blocks = {1, 3};
        stepper.RunTo(b, 17);
        break;
      }
      default:
        stepper.RunToEnd(29);
        break;
    }
  }
}

void ExpectSame(const ScanRun& a, const ScanRun& b) {
  EXPECT_FALSE(b.Output.Cancelled) << "the model did not end";
  EXPECT_EQ(a.Output.Report.Text("\n"), b.Output.Report.Text("\n"));
  EXPECT_EQ(a.Output.ErrorNumber, b.Output.ErrorNumber);
  EXPECT_EQ(a.Output.Cancelled, b.Output.Cancelled);
  EXPECT_EQ(a.Output.RelativeClock, b.Output.RelativeClock);
  EXPECT_EQ(a.Output.AbsoluteClock, b.Output.AbsoluteClock);
  ASSERT_EQ(a.Output.BlockCounts.size(), b.Output.BlockCounts.size());
  for (size_t i = 0; i < a.Output.BlockCounts.size(); ++i) {
    EXPECT_EQ(a.Output.BlockCounts[i].Block, b.Output.BlockCounts[i].Block);
    EXPECT_EQ(a.Output.BlockCounts[i].Current, b.Output.BlockCounts[i].Current) << i;
    EXPECT_EQ(a.Output.BlockCounts[i].Total, b.Output.BlockCounts[i].Total) << i;
  }
  ASSERT_EQ(a.Output.Savevalues.size(), b.Output.Savevalues.size());
  for (size_t i = 0; i < a.Output.Savevalues.size(); ++i) {
    EXPECT_EQ(a.Output.Savevalues[i].Number, b.Output.Savevalues[i].Number);
    EXPECT_EQ(a.Output.Savevalues[i].Value, b.Output.Savevalues[i].Value);
  }
  ASSERT_EQ(a.Output.ResultTables.size(), b.Output.ResultTables.size());
  for (size_t i = 0; i < a.Output.ResultTables.size(); ++i) {
    EXPECT_EQ(a.Output.ResultTables[i].Caption, b.Output.ResultTables[i].Caption);
    EXPECT_EQ(a.Output.ResultTables[i].Rows, b.Output.ResultTables[i].Rows);
  }
  EXPECT_EQ(a.Host.Messages, b.Host.Messages);
  EXPECT_EQ(a.Host.Beeps, b.Host.Beeps);
}

/// Runs the model with the parking scan and with the straightforward one (and, when
/// `stepped`, step by step too) and expects the same results; the error number the runs
/// ended with.
int ExpectSameEveryWay(const ModelImage& image, bool stepped) {
  ScanRun skipping, straightforward;
  RunBothWays(image, skipping, straightforward);
  ExpectSame(skipping, straightforward);
  if (stepped) {
    ScanRun steps;
    RunStepped(image, steps);
    ExpectSame(skipping, steps);
  }
  return straightforward.Output.ErrorNumber;
}

std::vector<std::string> GoldenModels() {
  std::vector<std::string> bases;
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(ORVELA_TESTS_DIR) / "golden")) {
    if (entry.path().extension() == ".gps") {
      bases.push_back((entry.path().parent_path() / entry.path().stem()).string());
    }
  }
  std::sort(bases.begin(), bases.end());
  return bases;
}

TEST(DifferentialScan, GoldenModelsGiveTheSameResults) {
  int compared = 0;
  for (const std::string& base : GoldenModels()) {
    SCOPED_TRACE(base);
    ModelImage image;
    TMSLst listing;
    if (Assemble(ReadFile(base + ".gps"), AssemblerMessages(), image, listing) != 0) continue;
    ExpectSameEveryWay(image, true);
    ++compared;
  }
  EXPECT_GT(compared, 5);
}

TEST(DifferentialScan, GeneratedModelsGiveTheSameResults) {
  int clean = 0;
  for (int i = 0; i < kCorpusSize; ++i) {
    const std::string text = GenerateModel(kCorpusSeed + static_cast<uint32_t>(i));
    SCOPED_TRACE("model " + std::to_string(i) + ":\n" + text);
    ModelImage image;
    TMSLst listing;
    ASSERT_EQ(Assemble(text, AssemblerMessages(), image, listing), 0) << listing.Text();
    if (ExpectSameEveryWay(image, true) == 0) ++clean;
  }
  // Most generated models must run to their end, so that the comparison covers whole runs.
  EXPECT_GT(clean, kCorpusSize / 2);
}

// Extended models with assembly sets, scan-order changes, preemption, unavailable facilities
// and storages, and the selection and flow blocks: members held at ASSEMBLE, GATHER and MATCH
// are on no chain the scans differ in, and parked transactions must wake exactly when a
// retried one would go on.
TEST(DifferentialScan, GeneratedExtendedModelsGiveTheSameResults) {
  int clean = 0;
  constexpr int kExtendedCorpus = 150;
  std::map<std::string, int> used = {{"SELECT NU", 0},    {"SELECT MIN", 0},    {"SELECT MAX", 0},
                                     {"COUNT GE", 0},     {"COUNT ", 0},        {"LOOP ", 0},
                                     {"INDEX ", 0},       {"TRANSFER PICK", 0}, {"TRANSFER ALL", 0},
                                     {"TRANSFER SIM", 0}, {"TRANSFER SBR", 0},  {"TRANSFER P,", 0},
                                     {"AC1", 0},          {"TG1", 0},           {"MSAVEVALUE", 0},
                                     {"MX1(", 0},         {"QTABLE", 0}};
  for (int i = 0; i < kExtendedCorpus; ++i) {
    const std::string text = GenerateModel(kCorpusSeed + 7000 + static_cast<uint32_t>(i), true);
    SCOPED_TRACE("extended model " + std::to_string(i) + ":\n" + text);
    ModelImage image;
    TMSLst listing;
    ASSERT_EQ(
        Assemble(text, AssemblerMessages(), image, listing, AssemblerOptions{Dialect::kExtended}),
        0)
        << listing.Text();
    if (ExpectSameEveryWay(image, true) == 0) ++clean;
    for (auto& [word, seen] : used)
      if (text.find(word) != std::string::npos) ++seen;
  }
  EXPECT_GT(clean, kExtendedCorpus / 2);
  // Every new block and mode is in the corpus, several times.
  for (const auto& [word, seen] : used) EXPECT_GE(seen, 5) << word;
}

// The entity blocks whose number the run settles at START against the same blocks reached
// through a parameter, at the numbers' extremes and for entities never defined; numbers
// beyond the tables can only come through a parameter.
TEST(DifferentialScan, EntityNumbersAtTheEdgesGiveTheSameResults) {
  const char* const kModels[] = {
      " SIMULATE\n GENERATE 5\n QUEUE 50\n SEIZE 50\n DEPART 50\n ADVANCE 7\n"
      " RELEASE 50\n TERMINATE 1\n START 20\n END\n",
      " SIMULATE\n GENERATE 5\n ASSIGN 1,50\n QUEUE P1\n SEIZE P1\n DEPART P1\n"
      " ADVANCE 7\n RELEASE P1\n TERMINATE 1\n START 20\n END\n",
      " SIMULATE\n GENERATE 5\n ASSIGN 1,101\n SEIZE P1\n TERMINATE 1\n START 5\n END\n",
      " SIMULATE\n GENERATE 5\n ASSIGN 1,101\n QUEUE P1\n TERMINATE 1\n START 5\n END\n",
      " SIMULATE\n GENERATE 5\n RELEASE 4\n TERMINATE 1\n START 5\n END\n",
      " SIMULATE\n GENERATE 5\n DEPART 4\n TERMINATE 1\n START 5\n END\n",
      " SIMULATE\n50 STORAGE 2\n GENERATE 3\n ENTER 50\n ADVANCE 8\n LEAVE 50\n"
      " TERMINATE 1\n START 20\n END\n",
      " SIMULATE\n GENERATE 3\n ENTER 7\n TERMINATE 1\n START 5\n END\n",
      " SIMULATE\n GENERATE 3\n LEAVE 7\n TERMINATE 1\n START 5\n END\n",
      " SIMULATE\n GENERATE 3\n ASSIGN 1,95\n ENTER P1\n TERMINATE 1\n START 5\n END\n",
      // Defined again between runs while transactions wait for it.
      " SIMULATE\n1 STORAGE 1\n GENERATE 2\n ENTER 1\n ADVANCE 10\n LEAVE 1\n TERMINATE 1\n"
      " START 5\n1 STORAGE 3\n RESET\n START 10\n END\n",
  };
  for (const char* text : kModels) {
    SCOPED_TRACE(text);
    ModelImage image;
    TMSLst listing;
    ASSERT_EQ(Assemble(text, AssemblerMessages(), image, listing), 0) << listing.Text();
    ExpectSameEveryWay(image, false);
  }
}

}  // namespace
}  // namespace orvela::test
