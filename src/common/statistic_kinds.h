#pragma once

// The numeric statistics a run lists at its end: their names and the kinds of entity.

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
inline constexpr std::array<StatisticKind, 9> kStatisticKinds = {{
    {"clock", {"relative", "absolute"}},
    {"block", {"current", "total"}},
    // Extended: "preemptions" and "available" only in a model with PREEMPT, FUNAVAIL or
    // FAVAIL; a storage's "available" only in one with SUNAVAIL or SAVAIL.
    {"facility", {"utilization", "entries", "averageTime", "preemptions", "available"}},
    {"storage",
     {"averageContents", "utilization", "entries", "averageTime", "currentContents",
      "maximumContents", "available"}},
    {"queue",
     {"maximumContents", "averageContents", "entries", "zeroEntries", "percentZeros", "averageTime",
      "currentContents"}},
    {"chain", {"entries", "averageTime", "currentContents", "averageContents", "maximumContents"}},
    {"table", {"entries", "mean", "stdDev"}},
    {"savevalue", {"value"}},
    // Extended: a matrix savevalue's elements that are not 0, each its own statistic named
    // by MatrixElementName; the list is empty as the names depend on the matrix.
    {"matrix", {}},
}};

/// The largest row or column number of a matrix savevalue.
inline constexpr int kMaxMatrixIndex = 10000;

/// The statistic of element (row, column) of a matrix savevalue: "r2c3", row and column as
/// the report's grid numbers them.
inline std::string MatrixElementName(int row, int column) {
  return "r" + std::to_string(row) + "c" + std::to_string(column);
}

/// The row and column a matrix element's statistic names, both 1..kMaxMatrixIndex; none
/// when it names no element.
inline std::optional<std::pair<int, int>> MatrixElement(std::string_view statistic) {
  const auto number = [&statistic](char letter, int& out) {
    if (statistic.empty() || statistic.front() != letter) return false;
    const char* first = statistic.data() + 1;
    const char* last = statistic.data() + statistic.size();
    const auto [end, ec] = std::from_chars(first, last, out);
    if (ec != std::errc() || end == first || *first == '0' || out < 1 || out > kMaxMatrixIndex)
      return false;
    statistic.remove_prefix(static_cast<size_t>(end - statistic.data()));
    return true;
  };
  int row = 0;
  int column = 0;
  if (!number('r', row) || !number('c', column) || !statistic.empty()) return std::nullopt;
  return std::pair{row, column};
}

}  // namespace orvela
