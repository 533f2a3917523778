// The statistics of a batch of replications: mean, spread and confidence interval.
#include "replications/summary.h"

#include <algorithm>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <stdexcept>

namespace orvela {

std::optional<std::pair<int, int>> StatisticRank(const StatisticId& id) {
  for (size_t k = 0; k < kStatisticKinds.size(); ++k) {
    if (kStatisticKinds[k].Entity != id.Entity) continue;
    const auto& names = kStatisticKinds[k].Statistics;
    for (size_t i = 0; i < names.size() && !names[i].empty(); ++i) {
      if (names[i] == id.Statistic) return std::pair{static_cast<int>(k), static_cast<int>(i)};
    }
  }
  return std::nullopt;
}

double StudentT(double confidence, int degrees) {
  // Computed in double: promoting to long double gains nothing here, and its initialisers
  // fail under valgrind, whose long double is only 64 bits wide.
  using Policy = boost::math::policies::policy<boost::math::policies::promote_double<false>>;
  const boost::math::students_t_distribution<double, Policy> dist(degrees);
  return boost::math::quantile(dist, (1 + confidence) / 2);
}

StatisticSummary Summarize(const StatisticId& id, const std::vector<double>& values,
                           double confidence) {
  if (values.empty()) throw std::invalid_argument("no values to summarize");
  StatisticSummary out;
  out.Id = id;
  out.N = static_cast<int>(values.size());
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  out.Min = *lo;
  out.Max = *hi;
  // Welford's update: no loss of precision when the values are large and close together.
  double mean = 0;
  double m2 = 0;
  int k = 0;
  for (double v : values) {
    ++k;
    const double d = v - mean;
    mean += d / k;
    m2 += d * (v - mean);
  }
  out.Mean = mean;
  if (out.N >= 2) {
    const double sd = std::sqrt(m2 / (out.N - 1));
    out.StdDev = sd;
    out.HalfWidth = StudentT(confidence, out.N - 1) * sd / std::sqrt(static_cast<double>(out.N));
  }
  return out;
}

}  // namespace orvela
