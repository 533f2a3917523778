// A batch of replications on a small pool of threads, and the summary over its runs.

#include "replications/batch.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

namespace orvela {

namespace {

/// A replication's host: no beeps, no boxes; the error stop's line is kept, and the
/// observer may stop the run.
class BatchHost : public Host {
 public:
  explicit BatchHost(BatchObserver& observer) : observer_(observer) {}
  void Beep() override {}
  void ShowMessage(const std::string& text) override {
    if (errorText_.empty()) errorText_ = ErrorStopLine(text);
  }
  bool Progress(int, int) override { return observer_.KeepGoing(); }
  const std::string& ErrorText() const { return errorText_; }

 private:
  BatchObserver& observer_;
  std::string errorText_;
};

}  // namespace

BatchResult RunBatch(const ModelImage& image, const MessageFile& messages,
                     const BatchSettings& settings, BatchObserver& observer) {
  std::vector<int> numbers;
  if (settings.Only) {
    numbers.push_back(*settings.Only);
  } else {
    for (int r = 0; r < settings.Replications; ++r) numbers.push_back(r);
  }
  const int total = static_cast<int>(numbers.size());
  // Every worker fills only its own slots; nothing else is shared but the counters.
  std::vector<ReplicationRun> slots(numbers.size());
  std::vector<char> done(numbers.size(), 0);
  std::atomic<int> next{0};
  std::atomic<bool> stopped{false};
  std::mutex progressLock;
  int finished = 0;

  auto work = [&] {
    for (;;) {
      if (!observer.KeepGoing()) {
        stopped = true;
        return;
      }
      const int i = next++;
      if (i >= total) return;
      ReplicationRun& run = slots[static_cast<size_t>(i)];
      run.Replication = numbers[static_cast<size_t>(i)];
      BatchHost host(observer);
      RunReplication(image, messages, host, run.Output,
                     StreamKey{settings.Seed, static_cast<uint32_t>(run.Replication)});
      if (run.Output.Cancelled) {
        stopped = true;
        return;
      }
      if (run.Output.ErrorNumber != 0) run.ErrorText = host.ErrorText();
      if (!settings.KeepReports) {
        run.Output.Report = TMSLst{};
        run.Output.ResultTables = {};
        run.Output.BlockCounts = {};
        run.Output.Savevalues = {};
      }
      done[static_cast<size_t>(i)] = 1;
      std::lock_guard lock(progressLock);
      observer.ReplicationFinished(++finished, total);
    }
  };

  unsigned jobs = settings.Jobs > 0 ? static_cast<unsigned>(settings.Jobs)
                                    : std::max(1u, std::thread::hardware_concurrency());
  jobs = std::min<unsigned>(jobs, static_cast<unsigned>(std::max(total, 1)));
  if (jobs <= 1) {
    work();
  } else {
    std::vector<std::thread> pool;
    for (unsigned j = 0; j < jobs; ++j) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
  }

  BatchResult result;
  result.Cancelled = stopped && finished < total;
  std::vector<const std::vector<NumericStatistic>*> clean;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (!done[i]) continue;
    result.Runs.push_back(std::move(slots[i]));
  }
  for (const ReplicationRun& run : result.Runs)
    if (run.Output.ErrorNumber == 0) clean.push_back(&run.Output.Statistics);
  result.Summary = SummarizeRuns(clean, settings.Confidence);
  return result;
}

std::vector<StatisticSummary> SummarizeRuns(
    const std::vector<const std::vector<NumericStatistic>*>& runs, double confidence) {
  struct Column {
    StatisticId Id;
    std::vector<double> Values;
  };
  std::map<std::tuple<int, int, int>, Column> columns;
  for (size_t r = 0; r < runs.size(); ++r) {
    for (const NumericStatistic& stat : *runs[r]) {
      const auto rank = StatisticRank(stat.Id);
      if (!rank) continue;
      Column& column = columns[{rank->first, stat.Id.Number, rank->second}];
      if (column.Values.empty()) {
        column.Id = stat.Id;
        column.Values.assign(runs.size(), 0.0);
      }
      column.Values[r] = stat.Value;
    }
  }
  std::vector<StatisticSummary> out;
  out.reserve(columns.size());
  for (const auto& [key, column] : columns)
    out.push_back(Summarize(column.Id, column.Values, confidence));
  return out;
}

}  // namespace orvela
