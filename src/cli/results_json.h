#pragma once

// What orvela-cli writes for scripts: a run or a summary as JSON (one schema, described in
// docs/json.md), the summary also as text and CSV, and the reading of replication files for
// --summarize.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/csv_field.h"
#include "processor/processor.h"
#include "replications/comparison.h"
#include "replications/summary.h"

namespace orvela {

inline constexpr int kJsonFormat = 1;

/// `text` as UTF-8: valid UTF-8 passes through, any other byte is taken as Latin-1 (model
/// files and message files are 8-bit text).
std::string ToUtf8(std::string_view text);

/// A short fingerprint of the model text, so that files of different models are told apart.
std::string ModelDigest(std::string_view modelText);

/// Which replication a run was, when it was one.
struct ReplicationTag {
  uint32_t Seed = 1;
  int Number = 0;
  double Confidence = 0.95;
};

/// One run as JSON (ends with a line feed). `errorCard`: the source card of the error
/// stop's statement (ErrorLocation::Card), 0 when unknown.
std::string RunJson(const SimulationOutput& run, const std::string& modelFile,
                    const std::string& digest, const std::optional<ReplicationTag>& replication,
                    const std::string& errorText, int errorCard = 0);

/// What a batch or the files of one leave for the summary outputs.
struct SummaryReport {
  std::string Digest;
  uint32_t Seed = 1;
  double Confidence = 0.95;
  std::vector<int> Replications;  ///< every finished replication, ascending
  struct ErrorStop {
    int Replication = 0;
    int ErrorNumber = 0;
    std::string Text;
  };
  std::vector<ErrorStop> ErrorStops;
  std::vector<StatisticSummary> Summary;
  /// --joint: the half-widths were widened by Bonferroni over this many intervals, each at
  /// JointConfidence; 0 when not.
  int JointIntervals = 0;
  double JointConfidence = 0;
};

std::string SummaryJson(const SummaryReport& report);
std::string SummaryText(const SummaryReport& report);
std::string SummaryCsv(const SummaryReport& report);

/// A comparison of designs and what the outputs say about each design besides its name.
struct ComparisonReport {
  std::vector<std::string> Digests;  ///< per design
  uint32_t Seed = 1;
  int Replications = 0;      ///< asked for
  double Confidence = 0.95;  ///< as asked; the result's own is each interval's level
  ComparisonResult Result;
};

std::string ComparisonJson(const ComparisonReport& report);
std::string ComparisonText(const ComparisonReport& report);
std::string ComparisonCsv(const ComparisonReport& report);

/// Whether a difference's interval leaves out 0: the designs differ at that level.
bool ExcludesZero(const StatisticSummary& difference);

/// A replication file as --summarize reads it.
struct ReplicationFile {
  std::string Digest;
  ReplicationTag Tag;
  int ErrorNumber = 0;
  std::string ErrorText;
  std::vector<NumericStatistic> Statistics;
};

/// Reads one replication's JSON. False with `error` saying what is wrong when it is not one.
bool ReadReplicationJson(std::string_view text, ReplicationFile& out, std::string& error);

/// The summary over replication files. False with `error` when they do not belong to one
/// experiment (models, seeds or confidence differ, or a replication comes twice). `names`
/// name the files in the messages. `confidence`: the level of the intervals instead of the
/// files' own (which then need not agree).
bool SummarizeFiles(std::vector<ReplicationFile> files, const std::vector<std::string>& names,
                    SummaryReport& out, std::string& error,
                    std::optional<double> confidence = std::nullopt);

/// What is wrong with a set of replication numbers (ascending, each once) that should be
/// 0..expected-1 (0..largest when `expected` is 0): "missing 3 of 40: 7, 12, 39", the list
/// cut short when long; empty when nothing is missing.
std::string MissingReplications(const std::vector<int>& numbers, int expected);

}  // namespace orvela
