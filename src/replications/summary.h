#pragma once

#include <optional>
#include <string>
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
