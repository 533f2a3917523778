// Batches of replications: the same replication whatever the batch and threads, the statistics
// with the model's names, error stops left out, and intervals that cover the truth.
#include "replications/batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>

#include "assembler/assembler.h"
#include "common/message_file.h"
#include "common/ms_lst.h"
#include "core/replications/models.h"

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
using test_models::kShop;
using test_models::kSometimesDivides;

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

// Matrix savevalues are statistics too, an element each (left out while 0). Every
// replication of this model is the same by hand: three transactions at 0 wait 5, each adds
// 1 to GRID(1,2) and sets GRID(2,3) to C1 = 5; so over 3 replications r1c2 has the mean 3 and
// r2c3 the mean 5, both with no spread, and the other four elements are never listed.
TEST(BatchTest, MatrixElementsAreSummarisedByRowAndColumn) {
  ModelImage image;
  TMSLst listing;
  ASSERT_EQ(Assemble("GRID MATRIX X,2,3\n GENERATE ,,0,3\n ADVANCE 5\n"
                     " MSAVEVALUE GRID+,1,2,1\n MSAVEVALUE GRID,2,3,C1\n TERMINATE 1\n"
                     " START 3\n",
                     MessageFile::Read(ORVELA_RESOURCES_DIR, kAssemblerMessageFile), image, listing,
                     AssemblerOptions{Dialect::kExtended}),
            0)
      << listing.Text("\n");
  BatchSettings settings;
  settings.Replications = 3;
  const BatchResult result = Batch(image, settings);
  ASSERT_EQ(result.Runs.size(), 3u);
  std::map<std::string, std::pair<double, double>> elements;  // mean and spread by statistic
  for (const StatisticSummary& s : result.Summary) {
    if (s.Id.Entity != "matrix") continue;
    EXPECT_EQ(s.Id.Number, 1);
    EXPECT_EQ(s.Id.Name, "GRID");
    EXPECT_EQ(s.N, 3);
    elements[s.Id.Statistic] = {s.Mean, s.StdDev.value_or(-1)};
  }
  EXPECT_EQ(elements,
            (std::map<std::string, std::pair<double, double>>{{"r1c2", {3, 0}}, {"r2c3", {5, 0}}}));
  // The matrix comes after the savevalues, the last kind.
  EXPECT_EQ(result.Summary.back().Id.Statistic, "r2c3");
}

TEST(BatchTest, AnErrorStopIsReportedAndLeftOutOfTheSummary) {
  const ModelImage image = Compile(kSometimesDivides);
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

void ExpectSameSummary(const std::vector<StatisticSummary>& a,
                       const std::vector<StatisticSummary>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].Id, b[i].Id) << i;
    EXPECT_EQ(a[i].N, b[i].N) << i;
    EXPECT_EQ(a[i].Mean, b[i].Mean) << i;
    EXPECT_EQ(a[i].Min, b[i].Min) << i;
    EXPECT_EQ(a[i].Max, b[i].Max) << i;
    EXPECT_EQ(a[i].StdDev, b[i].StdDev) << i;
    EXPECT_EQ(a[i].HalfWidth, b[i].HalfWidth) << i;
  }
}

// Replications whose first draw is high never end on their own (the transaction circles
// ADVANCE 1 forever); the others end at once.
const char* const kEndlessWhenHigh =
    " SIMULATE\n GENERATE 1,,,1\n TEST L RN1,500,LONG\n TERMINATE 1\n"
    "LONG ADVANCE 1\n TRANSFER ,LONG\n START 1\n END\n";
// The same first draw, but the high ones set X1 and end too: which replications are long.
const char* const kMarkWhenHigh =
    " SIMULATE\n GENERATE 1,,,1\n TEST L RN1,500,LONG\n TERMINATE 1\n"
    "LONG SAVEVALUE 1,1\n TERMINATE 1\n START 1\n END\n";

TEST(BatchTest, AStopKeepsTheUnbrokenRunFromTheFirstReplication) {
  // Find a seed where replication j >= 1 is the first endless one and j+1, j+2 end at once.
  const ModelImage marker = Compile(kMarkWhenHigh);
  uint32_t seed = 0;
  int j = -1;
  for (uint32_t candidate = 1; candidate < 200 && j < 0; ++candidate) {
    BatchSettings settings;
    settings.Replications = 12;
    settings.Seed = candidate;
    settings.Jobs = 1;
    const BatchResult marks = Batch(marker, settings);
    std::vector<bool> endless;
    for (const ReplicationRun& run : marks.Runs) endless.push_back(!run.Output.Savevalues.empty());
    for (int r = 1; r + 2 < 12; ++r) {
      if (endless[r] && !endless[r + 1] && !endless[r + 2]) {
        if (std::find(endless.begin(), endless.begin() + r, true) == endless.begin() + r) {
          seed = candidate;
          j = r;
        }
        break;
      }
    }
  }
  ASSERT_GE(j, 1);

  // Two workers: one is held by replication j; the other finishes j+1 and j+2, and then the
  // observer stops the batch, which ends j. Runs j+1 and j+2 finished after a gap: dropped.
  const ModelImage image = Compile(kEndlessWhenHigh);
  BatchSettings settings;
  settings.Replications = 12;
  settings.Seed = seed;
  settings.Jobs = 2;
  StopAfter observer(j + 2);
  const BatchResult stopped = RunBatch(image, Messages(), settings, observer);
  EXPECT_TRUE(stopped.Cancelled);
  EXPECT_EQ(stopped.Kept, j);
  EXPECT_EQ(stopped.Dropped, 2);
  ASSERT_EQ(stopped.Runs.size(), static_cast<size_t>(j));
  for (int r = 0; r < j; ++r) EXPECT_EQ(stopped.Runs[r].Replication, r);

  // The summary is the one of a whole batch of j.
  settings.Replications = j;
  const BatchResult fresh = Batch(image, settings);
  EXPECT_FALSE(fresh.Cancelled);
  EXPECT_EQ(fresh.Kept, j);
  EXPECT_EQ(fresh.Dropped, 0);
  ExpectSameSummary(stopped.Summary, fresh.Summary);
}

TEST(BatchTest, ValuesLineUpByStatisticAndMatchTheRunsLists) {
  // Facility LATE and queue LINE exist only in replications whose first draw is high: the
  // runs' lists differ.
  const ModelImage image = Compile(
      " SIMULATE\n GENERATE 1,,,1\n TEST L RN1,500,LONG\n TERMINATE 1\n"
      "LONG QUEUE LINE\n SEIZE LATE\n DEPART LINE\n ADVANCE 3\n RELEASE LATE\n TERMINATE 1\n"
      " START 1\n END\n");
  BatchSettings settings;
  settings.Replications = 16;
  settings.Jobs = 3;
  const BatchResult full = Batch(image, settings);
  ASSERT_EQ(full.Runs.size(), 16u);
  ASSERT_EQ(full.Values.Rows.size(), 16u);
  std::vector<const std::vector<NumericStatistic>*> lists;
  size_t shortest = SIZE_MAX;
  size_t longest = 0;
  for (const ReplicationRun& run : full.Runs) {
    lists.push_back(&run.Output.Statistics);
    shortest = std::min(shortest, run.Output.Statistics.size());
    longest = std::max(longest, run.Output.Statistics.size());
  }
  ASSERT_LT(shortest, longest);
  EXPECT_EQ(full.Values.Ids.size(), longest);
  // Every value sits under its own id; a statistic a run does not list is 0 there.
  for (size_t r = 0; r < 16; ++r) {
    const std::vector<double>& row = full.Values.Rows[r];
    ASSERT_EQ(row.size(), full.Values.Ids.size());
    size_t listed = 0;
    for (size_t c = 0; c < row.size(); ++c) {
      const StatisticId& id = full.Values.Ids[c];
      double expected = 0;
      for (const NumericStatistic& stat : full.Runs[r].Output.Statistics) {
        if (stat.Id.Entity == id.Entity && stat.Id.Number == id.Number &&
            stat.Id.Statistic == id.Statistic) {
          expected = stat.Value;
          ++listed;
        }
      }
      EXPECT_EQ(row[c], expected) << r << " " << id.Entity << " " << id.Statistic;
    }
    EXPECT_EQ(listed, full.Runs[r].Output.Statistics.size());
  }
  ExpectSameSummary(full.Summary, SummarizeRuns(lists, settings.Confidence));

  // Without reports a clean run keeps nothing but its row, and the rows are the same.
  settings.KeepReports = false;
  const BatchResult lean = Batch(image, settings);
  EXPECT_TRUE(lean.Runs.empty());
  EXPECT_EQ(lean.Kept, 16);
  EXPECT_EQ(lean.Values.Ids, full.Values.Ids);
  EXPECT_EQ(lean.Values.Rows, full.Values.Rows);
  ExpectSameSummary(lean.Summary, full.Summary);
}

TEST(BatchTest, WithoutReportsAnErrorStopKeepsItsErrorAndNoRow) {
  const ModelImage image = Compile(kSometimesDivides);
  BatchSettings settings;
  settings.Replications = 12;
  settings.Jobs = 2;
  settings.KeepReports = false;
  const BatchResult result = Batch(image, settings);
  ASSERT_FALSE(result.Runs.empty());
  ASSERT_EQ(result.Values.Rows.size(), 12u);
  for (const ReplicationRun& run : result.Runs) {
    EXPECT_EQ(run.Output.ErrorNumber, 45);
    EXPECT_FALSE(run.ErrorText.empty());
    EXPECT_TRUE(run.Output.Statistics.empty());
    EXPECT_TRUE(run.Output.Report.Lines.empty());
    EXPECT_TRUE(result.Values.Rows[static_cast<size_t>(run.Replication)].empty());
  }
  const StatisticSummary* x1 = Find(result.Summary, "savevalue", "value");
  ASSERT_NE(x1, nullptr);
  EXPECT_EQ(x1->N, 12 - static_cast<int>(result.Runs.size()));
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
