#pragma once

// A batch of replications: independent runs of one compiled model, each drawing from its own
// random streams, on a few threads, and the summary over them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assembler/model_image.h"
#include "common/message_file.h"
#include "processor/processor.h"
#include "replications/summary.h"

namespace orvela {

struct BatchSettings {
  int Replications = 1;     ///< replications 0..N-1 (or only `Only` when set)
  std::optional<int> Only;  ///< one replication alone
  uint32_t Seed = 1;
  int Jobs = 0;  ///< 0: as many threads as the machine has cores
  double Confidence = 0.95;
  /// false: a finished run keeps only its statistics and error, not its report and tables
  /// (a long batch would otherwise hold every report in memory).
  bool KeepReports = true;
};

struct ReplicationRun {
  int Replication = 0;
  SimulationOutput Output;  ///< Output.ErrorNumber != 0: an error stop, left out of the summary
  std::string ErrorText;    ///< the error stop's message line, empty for a clean run
};

struct BatchResult {
  std::vector<ReplicationRun> Runs;       ///< the finished runs, ascending replication number
  std::vector<StatisticSummary> Summary;  ///< over the clean runs, in the Statistics order
  bool Cancelled = false;                 ///< stopped before every replication had run
};

/// Told about a batch's progress from the worker threads. ReplicationFinished calls never
/// overlap; KeepGoing may be called from several threads at once.
class BatchObserver {
 public:
  virtual ~BatchObserver() = default;
  virtual void ReplicationFinished(int finished, int total) {
    (void)finished;
    (void)total;
  }
  /// false: start no more replications, stop the running ones, summarise what finished.
  virtual bool KeepGoing() { return true; }
};

/// Runs the batch that `settings` describes. Each replication has its own processor state and
/// a silent host; replication K gives the same results whatever the number of jobs.
BatchResult RunBatch(const ModelImage& image, const MessageFile& messages,
                     const BatchSettings& settings, BatchObserver& observer);

/// The summary over runs given as statistic lists, in the given order. A statistic missing
/// from a run counts as 0 there (see kStatisticKinds).
std::vector<StatisticSummary> SummarizeRuns(
    const std::vector<const std::vector<NumericStatistic>*>& runs, double confidence);

}  // namespace orvela
