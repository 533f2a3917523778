// The statistics of a batch of replications: mean, spread and confidence interval.
#include "replications/summary.h"

#include <algorithm>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace orvela {

std::optional<std::pair<int, int>> StatisticRank(const StatisticId& id) {
  for (size_t k = 0; k < kStatisticKinds.size(); ++k) {
    if (kStatisticKinds[k].Entity != id.Entity) continue;
    if (id.Entity == "matrix") {
      // Row by row: an element's place among every one a matrix may have.
      const auto element = MatrixElement(id.Statistic);
      if (!element) return std::nullopt;
      return std::pair{static_cast<int>(k),
                       (element->first - 1) * kMaxMatrixIndex + element->second - 1};
    }
    const auto& names = kStatisticKinds[k].Statistics;
    for (size_t i = 0; i < names.size() && !names[i].empty(); ++i) {
      if (names[i] == id.Statistic) return std::pair{static_cast<int>(k), static_cast<int>(i)};
    }
  }
  return std::nullopt;
}

double StudentT(double confidence, int degrees) {
  // Computed in double: promoting to long double gains nothing here, and its initialisers
  // fail under valgrind, whose long double is only 64 bits wide. A quantile beyond the range
  // of a double comes back as infinity rather than as an exception.
  namespace policies = boost::math::policies;
  using Policy = policies::policy<policies::promote_double<false>,
                                  policies::overflow_error<policies::ignore_error>,
                                  policies::domain_error<policies::ignore_error>,
                                  policies::evaluation_error<policies::ignore_error>>;
  if (!(confidence > 0 && confidence < 1) || degrees < 1)
    return std::numeric_limits<double>::quiet_NaN();
  const boost::math::students_t_distribution<double, Policy> dist(degrees);
  return boost::math::quantile(dist, (1 + confidence) / 2);
}

bool UsableConfidence(double confidence) {
  // The quantile grows as the degrees of freedom fall: one degree is the widest that occurs.
  return confidence > 0 && confidence < 1 && std::isfinite(StudentT(confidence, 1));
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
  // Scaled by a power of two (exact) so that the largest value is below 1: the squares of
  // values near the top of the double range then cannot overflow.
  const double largest = std::max(std::fabs(out.Min), std::fabs(out.Max));
  int exponent = 0;
  if (std::isfinite(largest) && largest > 0) std::frexp(largest, &exponent);
  // Welford's update: no loss of precision when the values are large and close together.
  double mean = 0;
  double m2 = 0;
  int k = 0;
  for (double v : values) {
    ++k;
    const double x = std::ldexp(v, -exponent);
    const double d = x - mean;
    mean += d / k;
    m2 += d * (x - mean);
  }
  out.Mean = std::ldexp(mean, exponent);
  if (out.N >= 2) {
    const double sd = std::sqrt(m2 / (out.N - 1));
    // Beyond the range of a double these become infinite, which the outputs say in words.
    out.StdDev = std::ldexp(sd, exponent);
    out.HalfWidth = std::ldexp(
        StudentT(confidence, out.N - 1) * sd / std::sqrt(static_cast<double>(out.N)), exponent);
  }
  return out;
}

}  // namespace orvela
