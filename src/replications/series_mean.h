#pragma once

// Recorded time series as text, and their mean over replications at fixed times (a Welch
// plot): what orvela-cli --series writes and the plot window draws, from one computation.

#include <optional>
#include <string>
#include <vector>

#include "processor/series.h"

namespace orvela {

/// One point of the mean over replications: `n` replications reached `clock`; `low` and `high`
/// bound the interval at the batch's confidence (none for one replication).
struct SeriesMean {
  double Clock = 0;
  int Probe = 0;
  double Mean = 0;
  std::optional<double> Low, High;
  int N = 0;
};

/// The mean of each probe at each sample time over the replications' fixed-step rows.
std::vector<SeriesMean> MeanSeries(const std::vector<std::vector<SeriesRow>>& runs, size_t probes,
                                   double confidence);

/// The shortest text that reads back as the same double; empty for NaN.
std::string ExactNumber(double v);

/// The series as CSV: header clock,name,value (the clock whole unless `realClock`).
std::string SeriesCsv(const std::vector<SeriesRow>& rows, const std::vector<SeriesProbe>& probes,
                      bool realClock);
/// The mean as CSV: header clock,name,mean,low,high,n.
std::string MeanSeriesCsv(const std::vector<SeriesMean>& rows,
                          const std::vector<SeriesProbe>& probes, bool realClock);

}  // namespace orvela
