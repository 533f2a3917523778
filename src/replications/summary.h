#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvela {

/// One numeric statistic of a run, named so that the same statistic of other replications
/// can be found: the kind of entity, its number and name, and the statistic's own name.
struct StatisticId {
  std::string Entity;  ///< facility, storage, queue, chain, table, savevalue, block, clock
  int Number = 0;
  std::string Name;       ///< the model's symbolic name, empty when it has none
  std::string Statistic;  ///< e.g. "utilization", "entries", "mean"

  friend bool operator==(const StatisticId&, const StatisticId&) = default;
};

/// One numeric statistic of one run, read from the processor's state at the end of the run.
struct NumericStatistic {
  StatisticId Id;
  double Value = 0;
};

/// The kinds of entity and the statistics of each, in the order a run lists them. A run
/// leaves out an entity that never came to exist and the savevalues that are 0: either way
/// every statistic of it is 0.
struct StatisticKind {
  std::string_view Entity;
  std::array<std::string_view, 7> Statistics;  ///< empty names after the last
};
inline constexpr std::array<StatisticKind, 8> kStatisticKinds = {{
    {"clock", {"relative", "absolute"}},
    {"block", {"current", "total"}},
    {"facility", {"utilization", "entries", "averageTime"}},
    {"storage",
     {"averageContents", "utilization", "entries", "averageTime", "currentContents",
      "maximumContents"}},
    {"queue",
     {"maximumContents", "averageContents", "entries", "zeroEntries", "percentZeros", "averageTime",
      "currentContents"}},
    {"chain", {"entries", "averageTime", "currentContents", "averageContents", "maximumContents"}},
    {"table", {"entries", "mean", "stdDev"}},
    {"savevalue", {"value"}},
}};

/// Where a statistic stands in the order above: (kind, statistic); nullopt for a statistic
/// no run lists.
std::optional<std::pair<int, int>> StatisticRank(const StatisticId& id);

/// What the replications say about one statistic.
struct StatisticSummary {
  StatisticId Id;
  int N = 0;
  double Mean = 0;
  double Min = 0;
  double Max = 0;
  /// Sample standard deviation and the confidence interval's half-width; none for one value.
  std::optional<double> StdDev;
  std::optional<double> HalfWidth;
};

/// Mean, sample standard deviation, Student's t half-width at `confidence`, min and max of
/// `values` (at least one).
StatisticSummary Summarize(const StatisticId& id, const std::vector<double>& values,
                           double confidence);

/// The two-sided Student's t quantile for `confidence` with `degrees` degrees of freedom.
double StudentT(double confidence, int degrees);

}  // namespace orvela
