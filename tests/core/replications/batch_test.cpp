// Batches of replications: the same replication whatever the batch and threads, the statistics
// with the model's names, error stops left out, and intervals that cover the truth.
#include "replications/batch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>

#include "assembler/assembler.h"
#include "common/message_file.h"
#include "common/ms_lst.h"

namespace orvela {
namespace {

ModelImage Compile(const std::string& text) {
  ModelImage image;
  TMSLst listing;
  const int errors = Assemble(text, MessageFile::Read(ORVELA_RESOURCES_DIR, kAssemblerMessageFile),
                              image, listing);
  EXPECT_EQ(errors, 0) << listing.Text("\n");
  return image;
}

const MessageFile& Messages() {
  static const MessageFile messages =
      MessageFile::Read(ORVELA_RESOURCES_DIR, kProcessorMessageFile);
  return messages;
}

// A one-server shop with named entities.
const char* const kShop =
    " SIMULATE\n"
    "TAB TABLE M1,10,10,10\n"
    " INITIAL X$DONE,0\n"
    " GENERATE 18,6\n"
    " QUEUE WAIT\n"
    " SEIZE JOE\n"
    " DEPART WAIT\n"
    " ADVANCE 16,4\n"
    " RELEASE JOE\n"
    " TABULATE TAB\n"
    " SAVEVALUE DONE+,1\n"
    " TERMINATE 1\n"
    " START 100\n"
    " END\n";

BatchResult Batch(const ModelImage& image, BatchSettings settings) {
  BatchObserver observer;
  return RunBatch(image, Messages(), settings, observer);
}

const StatisticSummary* Find(const std::vector<StatisticSummary>& summary,
                             const std::string& entity, const std::string& statistic) {
  for (const StatisticSummary& s : summary)
    if (s.Id.Entity == entity && s.Id.Statistic == statistic) return &s;
  return nullptr;
}

TEST(BatchTest, ReplicationAloneEqualsReplicationInABatchForAnyJobs) {
  const ModelImage image = Compile(kShop);
  BatchSettings alone;
  alone.Only = 3;
  alone.Seed = 7;
  const BatchResult one = Batch(image, alone);
  ASSERT_EQ(one.Runs.size(), 1u);
  for (int jobs : {1, 3}) {
    BatchSettings batch;
    batch.Replications = 6;
    batch.Seed = 7;
    batch.Jobs = jobs;
    const BatchResult many = Batch(image, batch);
    ASSERT_EQ(many.Runs.size(), 6u);
    for (int r = 0; r < 6; ++r) EXPECT_EQ(many.Runs[r].Replication, r);
    EXPECT_EQ(many.Runs[3].Output.Report.Lines, one.Runs[0].Output.Report.Lines) << jobs;
    EXPECT_NE(many.Runs[2].Output.Report.Lines, one.Runs[0].Output.Report.Lines);
    ASSERT_EQ(many.Runs[3].Output.Statistics.size(), one.Runs[0].Output.Statistics.size());
    for (size_t i = 0; i < one.Runs[0].Output.Statistics.size(); ++i)
      EXPECT_EQ(many.Runs[3].Output.Statistics[i].Value, one.Runs[0].Output.Statistics[i].Value);
  }
}

TEST(BatchTest, StatisticsCarryTheModelsNamesInTheStableOrder) {
  const BatchResult result = Batch(Compile(kShop), BatchSettings{});
  const std::vector<NumericStatistic>& stats = result.Runs.at(0).Output.Statistics;
  std::vector<std::string> seen;
  for (const NumericStatistic& s : stats) {
    if (seen.empty() || seen.back() != s.Id.Entity) seen.push_back(s.Id.Entity);
    const std::map<std::string, std::string> names = {
        {"facility", "JOE"}, {"queue", "WAIT"}, {"table", "TAB"}, {"savevalue", "DONE"}};
    if (names.count(s.Id.Entity)) {
      EXPECT_EQ(s.Id.Name, names.at(s.Id.Entity));
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"clock", "block", "facility", "queue", "table",
                                            "savevalue"}));
  const StatisticSummary* done = Find(result.Summary, "savevalue", "value");
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->Mean, 100);
  EXPECT_EQ(done->N, 1);
  EXPECT_FALSE(done->HalfWidth.has_value());
}

TEST(BatchTest, AnErrorStopIsReportedAndLeftOutOfTheSummary) {
  // Replications whose first draw is high divide by zero.
  const ModelImage image = Compile(
      " SIMULATE\n GENERATE 1,,,1\n TEST L RN1,500,ERR\n SAVEVALUE 1,1\n TERMINATE 1\n"
      "ERR SAVEVALUE 2,V1\n TERMINATE 1\n"
      "1 VARIABLE 1/0\n START 1\n END\n");
  BatchSettings settings;
  settings.Replications = 12;
  settings.Jobs = 2;
  const BatchResult result = Batch(image, settings);
  ASSERT_EQ(result.Runs.size(), 12u);
  int errors = 0;
  for (const ReplicationRun& run : result.Runs) {
    if (run.Output.ErrorNumber == 0) continue;
    ++errors;
    EXPECT_FALSE(run.ErrorText.empty());
  }
  ASSERT_GT(errors, 0);
  ASSERT_LT(errors, 12);
  const StatisticSummary* x1 = Find(result.Summary, "savevalue", "value");
  ASSERT_NE(x1, nullptr);
  EXPECT_EQ(x1->N, 12 - errors);
  EXPECT_EQ(x1->Mean, 1);
}

class StopAfter : public BatchObserver {
 public:
  explicit StopAfter(int n) : n_(n) {}
  void ReplicationFinished(int finished, int) override { finished_ = finished; }
  bool KeepGoing() override { return finished_ < n_; }

 private:
  int n_;
  std::atomic<int> finished_{0};
};

TEST(BatchTest, AStoppedBatchSummarisesWhatFinished) {
  const ModelImage image = Compile(kShop);
  BatchSettings settings;
  settings.Replications = 50;
  settings.Jobs = 1;
  StopAfter observer(4);
  const BatchResult result = RunBatch(image, Messages(), settings, observer);
  EXPECT_TRUE(result.Cancelled);
  ASSERT_EQ(result.Runs.size(), 4u);
  EXPECT_EQ(Find(result.Summary, "clock", "absolute")->N, 4);
}

TEST(BatchTest, IntervalsCoverTheTrueMeanAsOftenAsTheyClaim) {
  // TRANSFER .300 sends a transaction on to the next block when its draw is at least 300, so
  // of 100 transactions the next block takes 100 * (2^31 - 300 * 2147483) / 2^31 on average.
  const ModelImage image = Compile(
      " SIMULATE\n GENERATE 1\n TRANSFER .300,,AWAY\n TERMINATE 1\nAWAY TERMINATE 1\n"
      " START 100\n END\n");
  const double truth = 100.0 * (2147483648.0 - 300.0 * 2147483) / 2147483648.0;
  const int batches = 200;
  int covered = 0;
  for (int seed = 1; seed <= batches; ++seed) {
    BatchSettings settings;
    settings.Replications = 5;
    settings.Seed = static_cast<uint32_t>(seed);
    settings.Jobs = 1;
    const BatchResult result = Batch(image, settings);
    const StatisticSummary* taken = nullptr;
    for (const StatisticSummary& s : result.Summary)
      if (s.Id.Entity == "block" && s.Id.Number == 3 && s.Id.Statistic == "total") taken = &s;
    ASSERT_NE(taken, nullptr);
    ASSERT_EQ(taken->N, 5);
    if (std::fabs(taken->Mean - truth) <= *taken->HalfWidth) ++covered;
  }
  const double coverage = static_cast<double>(covered) / batches;
  EXPECT_GE(coverage, 0.91);
  EXPECT_LE(coverage, 0.98);
}

}  // namespace
}  // namespace orvela
