// The JSON, text and CSV outputs of orvela-cli, and the reader of replication files.

#include "cli/results_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "replications/batch.h"

namespace orvela {

using Json = nlohmann::ordered_json;

namespace {

/// Whole numbers as JSON integers (block counts read 5, not 5.0); the value reads back the same.
Json Number(double v) {
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.0e15)
    return static_cast<int64_t>(v);
  return v;
}

Json OptionalNumber(const std::optional<double>& v) {
  return v ? Number(*v) : Json(nullptr);
}

std::string Dump(const Json& json) {
  return json.dump(2) + "\n";
}

constexpr const char* kOverflow = "overflow";  ///< a value beyond a double, in text and CSV

std::string FormatG(double v, int digits) {
  if (!std::isfinite(v)) return kOverflow;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  return buf;
}

/// The names of a summary's values beyond the range of a double.
std::vector<std::string> Overflowed(const StatisticSummary& s) {
  std::vector<std::string> names;
  const std::pair<const char*, std::optional<double>> values[] = {{"mean", s.Mean},
                                                                  {"stdDev", s.StdDev},
                                                                  {"halfWidth", s.HalfWidth},
                                                                  {"min", s.Min},
                                                                  {"max", s.Max}};
  for (const auto& [name, v] : values)
    if (v && !std::isfinite(*v)) names.push_back(name);
  return names;
}

/// The shortest text that reads back as the same double.
std::string Exact(double v) {
  if (!std::isfinite(v)) return kOverflow;
  char buf[40];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : FormatG(v, 17);
}

/// What --joint adds to a JSON output: how the intervals were widened.
Json JointJson(int intervals, double confidence) {
  return {{"method", "bonferroni"}, {"intervals", intervals}, {"confidence", confidence}};
}

/// The text line that says the intervals hold together.
std::string JointLine(int intervals, double confidence) {
  return "Joint intervals (Bonferroni over " + std::to_string(intervals) +
         " intervals): each at confidence " + FormatG(confidence, 6) + "\n";
}

/// A summary's values as JSON members, as a batch summary has them.
void PutValues(Json& entry, const StatisticSummary& s) {
  entry["n"] = s.N;
  entry["mean"] = Number(s.Mean);
  entry["stdDev"] = OptionalNumber(s.StdDev);
  entry["halfWidth"] = OptionalNumber(s.HalfWidth);
  entry["min"] = Number(s.Min);
  entry["max"] = Number(s.Max);
  if (const std::vector<std::string> over = Overflowed(s); !over.empty()) entry["overflow"] = over;
}

/// A summary's values as CSV fields: n,mean,stdDev,halfWidth,min,max.
std::string CsvValues(const StatisticSummary& s) {
  return std::to_string(s.N) + "," + Exact(s.Mean) + "," + (s.StdDev ? Exact(*s.StdDev) : "") +
         "," + (s.HalfWidth ? Exact(*s.HalfWidth) : "") + "," + Exact(s.Min) + "," + Exact(s.Max);
}

}  // namespace

std::string ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    size_t len = 0;
    if (c < 0x80) {
      len = 1;
    } else if (c >= 0xc2 && c <= 0xdf) {
      len = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
      len = 3;
    } else if (c >= 0xf0 && c <= 0xf4) {
      len = 4;
    }
    if (len > 1) {
      if (i + len > n) len = 0;
      for (size_t k = 1; k < len; ++k)
        if ((s[i + k] & 0xc0) != 0x80) len = 0;
      // Overlong forms, surrogates and code points above U+10FFFF.
      if (len == 3 && ((c == 0xe0 && s[i + 1] < 0xa0) || (c == 0xed && s[i + 1] >= 0xa0))) len = 0;
      if (len == 4 && ((c == 0xf0 && s[i + 1] < 0x90) || (c == 0xf4 && s[i + 1] >= 0x90))) len = 0;
    }
    if (len) {
      out.append(text.substr(i, len));
      i += len;
    } else {
      out.push_back(static_cast<char>(0xc0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
      ++i;
    }
  }
  return out;
}

std::string ModelDigest(std::string_view modelText) {
  // FNV-1a: the same on every machine, which std::hash is not.
  uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : modelText) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

std::string RunJson(const SimulationOutput& run, const std::string& modelFile,
                    const std::string& digest, const std::optional<ReplicationTag>& replication,
                    const std::string& errorText, int errorCard) {
  Json j;
  j["format"] = kJsonFormat;
  j["kind"] = "run";
  j["model"] = {{"file", ToUtf8(modelFile)}, {"digest", digest}};
  if (replication) {
    j["replication"] = {{"seed", replication->Seed},
                        {"number", replication->Number},
                        {"confidence", replication->Confidence}};
  } else {
    j["replication"] = nullptr;
  }
  j["errorNumber"] = run.ErrorNumber;
  j["errorText"] = ToUtf8(errorText);
  // Where the error stop happened: null for what it does not involve (and for a clean run).
  const ErrorLocation& where = run.Error;
  const bool stopped = run.ErrorNumber != 0;
  const auto numberOrNull = [stopped](long long v) {
    return stopped && v != 0 ? Json(v) : Json(nullptr);
  };
  j["errorBlock"] = numberOrNull(where.Block);
  j["errorLabel"] = stopped && !where.Label.empty() ? Json(ToUtf8(where.Label)) : Json(nullptr);
  j["errorTransaction"] = numberOrNull(where.Transaction);
  j["errorCard"] = numberOrNull(errorCard);
  // The classic clock's times are integers; the real clock's (extended dialect) are numbers
  // that may have a fraction.
  const auto clock = [&run](double t) {
    return run.RealClock ? Json(t) : Json(static_cast<long long>(t));
  };
  j["errorClock"] = stopped ? clock(where.RelativeClock) : Json(nullptr);
  j["errorAbsoluteClock"] = stopped ? clock(where.AbsoluteClock) : Json(nullptr);
  j["cancelled"] = run.Cancelled;
  j["relativeClock"] = clock(run.RelativeClock);
  j["absoluteClock"] = clock(run.AbsoluteClock);
  // One object per entity: its kind, number, name, then its statistics by name.
  Json entities = Json::array();
  for (const NumericStatistic& stat : run.Statistics) {
    if (entities.empty() || entities.back()["entity"] != stat.Id.Entity ||
        entities.back()["number"] != stat.Id.Number) {
      entities.push_back(
          {{"entity", stat.Id.Entity}, {"number", stat.Id.Number}, {"name", ToUtf8(stat.Id.Name)}});
    }
    entities.back()[stat.Id.Statistic] = Number(stat.Value);
  }
  j["entities"] = std::move(entities);
  Json tables = Json::array();
  for (const ResultTable& table : run.ResultTables) {
    Json columns = Json::array();
    for (const std::string& c : table.ColumnTitles) columns.push_back(ToUtf8(c));
    Json rows = Json::array();
    for (const auto& row : table.Rows) {
      Json cells = Json::array();
      for (const std::string& c : row) cells.push_back(ToUtf8(c));
      rows.push_back(std::move(cells));
    }
    tables.push_back({{"caption", ToUtf8(table.Caption)}, {"columns", columns}, {"rows", rows}});
  }
  j["resultTables"] = std::move(tables);
  return Dump(j);
}

std::string SummaryJson(const SummaryReport& report) {
  Json j;
  j["format"] = kJsonFormat;
  j["kind"] = "summary";
  j["model"] = {{"digest", report.Digest}};
  j["seed"] = report.Seed;
  j["confidence"] = report.Confidence;
  if (report.JointIntervals > 0)
    j["joint"] = JointJson(report.JointIntervals, report.JointConfidence);
  j["replications"] = report.Replications;
  Json stops = Json::array();
  for (const auto& e : report.ErrorStops) {
    stops.push_back({{"replication", e.Replication},
                     {"errorNumber", e.ErrorNumber},
                     {"errorText", ToUtf8(e.Text)}});
  }
  j["errorStops"] = std::move(stops);
  Json summary = Json::array();
  for (const StatisticSummary& s : report.Summary) {
    Json entry = {{"entity", s.Id.Entity},
                  {"number", s.Id.Number},
                  {"name", ToUtf8(s.Id.Name)},
                  {"statistic", s.Id.Statistic},
                  {"n", s.N},
                  {"mean", Number(s.Mean)},
                  {"stdDev", OptionalNumber(s.StdDev)},
                  {"halfWidth", OptionalNumber(s.HalfWidth)},
                  {"min", Number(s.Min)},
                  {"max", Number(s.Max)}};
    // JSON has no infinity: such a value is null, and this list says it overflowed.
    if (const std::vector<std::string> over = Overflowed(s); !over.empty())
      entry["overflow"] = over;
    summary.push_back(std::move(entry));
  }
  j["summary"] = std::move(summary);
  return Dump(j);
}

std::string SummaryText(const SummaryReport& report) {
  std::string out = "Replications " + std::to_string(report.Replications.size()) + ", seed " +
                    std::to_string(report.Seed) + ", confidence " + FormatG(report.Confidence, 6) +
                    ", error stops " + std::to_string(report.ErrorStops.size()) + "\n";
  for (const auto& e : report.ErrorStops) {
    out += "Replication " + std::to_string(e.Replication) + ": error " +
           std::to_string(e.ErrorNumber) + " " + ToUtf8(e.Text) + "\n";
  }
  if (report.JointIntervals > 0) out += JointLine(report.JointIntervals, report.JointConfidence);
  out += "\n";
  char line[256];
  std::snprintf(line, sizeof line, "%-10s %6s %-12s %-16s %5s %12s %12s %12s %12s %12s\n", "Entity",
                "Number", "Name", "Statistic", "N", "Mean", "Std.dev", "+-", "Min", "Max");
  out += line;
  for (const StatisticSummary& s : report.Summary) {
    const std::string sd = s.StdDev ? FormatG(*s.StdDev, 6) : "-";
    const std::string hw = s.HalfWidth ? FormatG(*s.HalfWidth, 6) : "-";
    std::snprintf(line, sizeof line, "%-10s %6d %-12s %-16s %5d %12s %12s %12s %12s %12s\n",
                  s.Id.Entity.c_str(), s.Id.Number, ToUtf8(s.Id.Name).c_str(),
                  s.Id.Statistic.c_str(), s.N, FormatG(s.Mean, 6).c_str(), sd.c_str(), hw.c_str(),
                  FormatG(s.Min, 6).c_str(), FormatG(s.Max, 6).c_str());
    out += line;
  }
  return out;
}

std::string SummaryCsv(const SummaryReport& report) {
  const auto field = CsvField;
  // With --joint, a last column gives each interval's level.
  const bool joint = report.JointIntervals > 0;
  std::string out = "entity,number,name,statistic,n,mean,stdDev,halfWidth,min,max";
  out += joint ? ",jointConfidence\n" : "\n";
  for (const StatisticSummary& s : report.Summary) {
    out += s.Id.Entity + "," + std::to_string(s.Id.Number) + "," + field(ToUtf8(s.Id.Name)) + "," +
           s.Id.Statistic + "," + std::to_string(s.N) + "," + Exact(s.Mean) + "," +
           (s.StdDev ? Exact(*s.StdDev) : "") + "," + (s.HalfWidth ? Exact(*s.HalfWidth) : "") +
           "," + Exact(s.Min) + "," + Exact(s.Max);
    out += joint ? "," + Exact(report.JointConfidence) + "\n" : "\n";
  }
  return out;
}

bool ExcludesZero(const StatisticSummary& difference) {
  return difference.HalfWidth && std::fabs(difference.Mean) > *difference.HalfWidth;
}

std::string ComparisonJson(const ComparisonReport& report) {
  const ComparisonResult& result = report.Result;
  Json j;
  j["format"] = kJsonFormat;
  j["kind"] = "comparison";
  Json designs = Json::array();
  for (size_t d = 0; d < result.Designs.size(); ++d) {
    designs.push_back({{"file", ToUtf8(result.Designs[d])},
                       {"digest", d < report.Digests.size() ? report.Digests[d] : std::string()}});
  }
  j["designs"] = std::move(designs);
  j["seed"] = report.Seed;
  j["confidence"] = report.Confidence;
  if (result.Joint) {
    j["joint"] = JointJson(static_cast<int>(result.Rows.size() * (2 * result.Designs.size() - 1)),
                           result.Confidence);
  }
  j["replications"] = report.Replications;
  j["paired"] = result.Paired;
  j["cancelled"] = result.Cancelled;
  Json stops = Json::array();
  for (size_t d = 0; d < result.ErrorStops.size(); ++d) {
    if (!result.ErrorStops[d].empty())
      stops.push_back({{"design", static_cast<int>(d)}, {"replications", result.ErrorStops[d]}});
  }
  j["errorStops"] = std::move(stops);
  Json rows = Json::array();
  for (const ComparedStatistic& row : result.Rows) {
    Json entry = {{"entity", row.Id.Entity},
                  {"number", row.Id.Number},
                  {"name", ToUtf8(row.Id.Name)},
                  {"statistic", row.Id.Statistic}};
    Json perDesign = Json::array();
    for (const StatisticSummary& s : row.PerDesign) {
      Json values = Json::object();
      PutValues(values, s);
      perDesign.push_back(std::move(values));
    }
    entry["designs"] = std::move(perDesign);
    Json differences = Json::array();
    for (size_t k = 0; k < row.Difference.size(); ++k) {
      Json values = {{"design", static_cast<int>(k + 1)}};
      PutValues(values, row.Difference[k]);
      values["excludesZero"] = ExcludesZero(row.Difference[k]);
      differences.push_back(std::move(values));
    }
    entry["differences"] = std::move(differences);
    rows.push_back(std::move(entry));
  }
  j["statistics"] = std::move(rows);
  return Dump(j);
}

std::string ComparisonText(const ComparisonReport& report) {
  const ComparisonResult& result = report.Result;
  int stops = 0;
  for (const auto& d : result.ErrorStops) stops += static_cast<int>(d.size());
  std::string out = "Designs compared on common random numbers:\n";
  for (size_t d = 0; d < result.Designs.size(); ++d)
    out += "  " + std::to_string(d + 1) + " " + ToUtf8(result.Designs[d]) + "\n";
  out += "Replications " + std::to_string(result.Paired) + " paired of " +
         std::to_string(report.Replications) + ", seed " + std::to_string(report.Seed) +
         ", confidence " + FormatG(report.Confidence, 6) + ", error stops " +
         std::to_string(stops) + "\n";
  for (size_t d = 0; d < result.ErrorStops.size(); ++d) {
    for (int r : result.ErrorStops[d]) {
      out += "Design " + std::to_string(d + 1) + ", replication " + std::to_string(r) +
             ": error stop (left out of every pair)\n";
    }
  }
  if (result.Joint) {
    out += JointLine(static_cast<int>(result.Rows.size() * (2 * result.Designs.size() - 1)),
                     result.Confidence);
  }
  out +=
      "Mean +- half-width per design; D-1: design D minus design 1 in the same replication;\n"
      "* its interval leaves out 0\n\n";
  char cell[128];
  std::snprintf(cell, sizeof cell, "%-10s %6s %-12s %-16s", "Entity", "Number", "Name",
                "Statistic");
  out += cell;
  for (size_t d = 0; d < result.Designs.size(); ++d) {
    std::snprintf(cell, sizeof cell, " %12s %11s", (std::to_string(d + 1) + ": Mean").c_str(),
                  "+-");
    out += cell;
  }
  for (size_t d = 1; d < result.Designs.size(); ++d) {
    std::snprintf(cell, sizeof cell, " %12s %11s ", (std::to_string(d + 1) + "-1").c_str(), "+-");
    out += cell;
  }
  while (out.back() == ' ') out.pop_back();
  out += "\n";
  auto hw = [](const StatisticSummary& s) { return s.HalfWidth ? FormatG(*s.HalfWidth, 6) : "-"; };
  for (const ComparedStatistic& row : result.Rows) {
    std::snprintf(cell, sizeof cell, "%-10s %6d %-12s %-16s", row.Id.Entity.c_str(), row.Id.Number,
                  ToUtf8(row.Id.Name).c_str(), row.Id.Statistic.c_str());
    out += cell;
    for (const StatisticSummary& s : row.PerDesign) {
      std::snprintf(cell, sizeof cell, " %12s %11s", FormatG(s.Mean, 6).c_str(), hw(s).c_str());
      out += cell;
    }
    for (const StatisticSummary& s : row.Difference) {
      std::snprintf(cell, sizeof cell, " %12s %11s%s", FormatG(s.Mean, 6).c_str(), hw(s).c_str(),
                    ExcludesZero(s) ? "*" : " ");
      out += cell;
    }
    while (out.back() == ' ') out.pop_back();
    out += "\n";
  }
  return out;
}

std::string ComparisonCsv(const ComparisonReport& report) {
  // One line per design's value and per difference, so that any number of designs fits.
  const ComparisonResult& result = report.Result;
  std::string out =
      "entity,number,name,statistic,design,file,kind,n,mean,stdDev,halfWidth,min,max,"
      "confidence,excludesZero\n";
  for (const ComparedStatistic& row : result.Rows) {
    const std::string id = row.Id.Entity + "," + std::to_string(row.Id.Number) + "," +
                           CsvField(ToUtf8(row.Id.Name)) + "," + row.Id.Statistic + ",";
    auto line = [&](size_t d, const char* kind, const StatisticSummary& s,
                    const std::string& zero) {
      out += id + std::to_string(d + 1) + "," + CsvField(ToUtf8(result.Designs[d])) + "," + kind +
             "," + CsvValues(s) + "," + Exact(result.Confidence) + "," + zero + "\n";
    };
    for (size_t d = 0; d < row.PerDesign.size(); ++d) line(d, "value", row.PerDesign[d], "");
    for (size_t k = 0; k < row.Difference.size(); ++k) {
      line(k + 1, "difference", row.Difference[k],
           ExcludesZero(row.Difference[k]) ? "true" : "false");
    }
  }
  return out;
}

bool ReadReplicationJson(std::string_view text, ReplicationFile& out, std::string& error) {
  // A key given twice in one object would silently keep its last value: found while parsing.
  std::vector<std::set<std::string>> keys;
  std::string twice;
  const Json::parser_callback_t noteKeys = [&](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) {
      keys.emplace_back();
    } else if (event == Json::parse_event_t::object_end && !keys.empty()) {
      keys.pop_back();
    } else if (event == Json::parse_event_t::key && !keys.empty() && parsed.is_string() &&
               !keys.back().insert(parsed.get<std::string>()).second && twice.empty()) {
      twice = parsed.get<std::string>();
    }
    return true;
  };
  const Json j = Json::parse(text, noteKeys, false);
  if (!j.is_discarded() && !twice.empty()) {
    error = "the key '" + ToUtf8(twice) + "' is given twice in one object";
    return false;
  }
  if (j.is_discarded()) {
    error = "not JSON";
    try {
      [[maybe_unused]] const Json again = Json::parse(text);  // for the parser's reason
    } catch (const Json::exception& e) {
      error += std::string(" (") + e.what() + ")";
    }
    return false;
  }
  auto fail = [&error](const std::string& what) {
    error = what;
    return false;
  };
  try {
    if (!j.is_object() || j.value("format", Json()) != kJsonFormat)
      return fail("not a format " + std::to_string(kJsonFormat) + " file of orvela-cli");
    if (j.at("kind") != "run") return fail("not the file of a run");
    const Json& rep = j.at("replication");
    if (!rep.is_object()) return fail("not a replication (written without --replication)");
    const Json& seed = rep.at("seed");
    const Json& number = rep.at("number");
    if (!seed.is_number_unsigned() || seed.get<uint64_t>() > UINT32_MAX)
      return fail("the seed is not a number from 0 to 4294967295");
    if (!number.is_number_integer() || number.get<int64_t>() < 0 ||
        number.get<int64_t>() > INT32_MAX)
      return fail("the replication number is not a whole number from 0");
    const Json& confidence = rep.at("confidence");
    if (!confidence.is_number() || !(confidence.get<double>() > 0 && confidence.get<double>() < 1))
      return fail("the confidence is not a number between 0 and 1");
    if (!UsableConfidence(confidence.get<double>()))
      return fail("the confidence is too close to 1 for its intervals to be computed");
    out.Tag = {static_cast<uint32_t>(seed.get<uint64_t>()), number.get<int>(),
               confidence.get<double>()};
    out.Digest = j.at("model").at("digest").get<std::string>();
    out.ErrorNumber = j.at("errorNumber").get<int>();
    out.ErrorText = j.at("errorText").get<std::string>();
    if (j.at("cancelled").get<bool>()) return fail("the run was stopped before its end");
    out.Statistics.clear();
    std::set<std::pair<std::string, int>> seen;
    for (const Json& entity : j.at("entities")) {
      StatisticId id;
      id.Entity = entity.at("entity").get<std::string>();
      // Read as a double first: a cast of a number beyond int is undefined.
      const Json& number = entity.at("number");
      const double n = number.is_number() ? number.get<double>() : -1;
      if (!(n >= 0 && n <= INT32_MAX && n == std::trunc(n))) {
        return fail("the number " + number.dump() + " of a " + id.Entity +
                    " is not a whole number from 0 to 2147483647");
      }
      id.Number = static_cast<int>(n);
      id.Name = entity.at("name").get<std::string>();
      const auto kind = std::find_if(kStatisticKinds.begin(), kStatisticKinds.end(),
                                     [&](const StatisticKind& k) { return k.Entity == id.Entity; });
      if (kind == kStatisticKinds.end()) return fail("unknown entity '" + id.Entity + "'");
      if (!seen.insert({id.Entity, id.Number}).second) {
        return fail(id.Entity + " " + std::to_string(id.Number) +
                    " is listed twice, so its statistics are listed twice");
      }
      if (id.Entity == "matrix") {
        // Extended: every key after the name is an element of the matrix.
        for (const auto& [key, v] : entity.items()) {
          if (key == "entity" || key == "number" || key == "name") continue;
          if (!MatrixElement(key))
            return fail("'" + key + "' of matrix " + std::to_string(id.Number) +
                        " is no element (r1c1 up to r10000c10000)");
          if (!v.is_number() || !std::isfinite(v.get<double>())) {
            return fail("'" + key + "' of matrix " + std::to_string(id.Number) +
                        " is not a finite number");
          }
          id.Statistic = key;
          out.Statistics.push_back({id, v.get<double>()});
        }
        continue;
      }
      for (std::string_view name : kind->Statistics) {
        if (name.empty()) break;
        // Extended preemption and availability: listed only by models that use them.
        if ((name == "preemptions" || name == "available") && !entity.contains(std::string(name)))
          continue;
        const Json& v = entity.at(std::string(name));
        if (!v.is_number()) return fail("'" + std::string(name) + "' is not a number");
        if (!std::isfinite(v.get<double>())) {
          return fail("'" + std::string(name) + "' of " + id.Entity + " " +
                      std::to_string(id.Number) + " is not a finite number");
        }
        id.Statistic = name;
        out.Statistics.push_back({id, v.get<double>()});
      }
    }
  } catch (const Json::exception&) {
    return fail("a field is missing or of the wrong type");
  }
  return true;
}

bool SummarizeFiles(std::vector<ReplicationFile> files, const std::vector<std::string>& names,
                    SummaryReport& out, std::string& error, std::optional<double> confidence) {
  if (files.empty()) {
    error = "no replication files given";
    return false;
  }
  std::vector<size_t> order(files.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return files[a].Tag.Number < files[b].Tag.Number; });
  const ReplicationFile& first = files[order[0]];
  const std::string& firstName = names[order[0]];
  for (size_t k = 0; k < order.size(); ++k) {
    const ReplicationFile& f = files[order[k]];
    const std::string& name = names[order[k]];
    auto differs = [&](const std::string& what) {
      error = "'" + name + "' and '" + firstName + "' come from different " + what;
      return false;
    };
    if (f.Digest != first.Digest) return differs("models");
    if (f.Tag.Seed != first.Tag.Seed) return differs("seeds");
    if (!confidence && f.Tag.Confidence != first.Tag.Confidence)
      return differs("confidence levels");
    if (k > 0 && f.Tag.Number == files[order[k - 1]].Tag.Number) {
      error = "replication " + std::to_string(f.Tag.Number) + " is given twice: '" +
              names[order[k - 1]] + "' and '" + name + "'";
      return false;
    }
  }
  out = SummaryReport{};
  out.Digest = first.Digest;
  out.Seed = first.Tag.Seed;
  out.Confidence = confidence.value_or(first.Tag.Confidence);
  std::vector<const std::vector<NumericStatistic>*> clean;
  for (size_t i : order) {
    const ReplicationFile& f = files[i];
    out.Replications.push_back(f.Tag.Number);
    if (f.ErrorNumber != 0) {
      out.ErrorStops.push_back({f.Tag.Number, f.ErrorNumber, f.ErrorText});
    } else {
      clean.push_back(&f.Statistics);
    }
  }
  out.Summary = SummarizeRuns(clean, out.Confidence);
  return true;
}

std::string MissingReplications(const std::vector<int>& numbers, int expected) {
  const int64_t total =
      expected > 0 ? expected : (numbers.empty() ? 0 : int64_t{numbers.back()} + 1);
  if (!numbers.empty() && numbers.back() >= total) {
    return "replication " + std::to_string(numbers.back()) + " is beyond the " +
           std::to_string(total) + " expected (0.." + std::to_string(total - 1) + ")";
  }
  const int64_t missing = total - static_cast<int64_t>(numbers.size());
  if (missing <= 0) return "";
  constexpr int kShown = 10;  // enough to find them; the count says how many more
  std::string list;
  int shown = 0;
  size_t i = 0;
  for (int64_t r = 0; r < total && shown < kShown; ++r) {
    if (i < numbers.size() && numbers[i] == r) {
      ++i;
      continue;
    }
    list += (shown > 0 ? ", " : "") + std::to_string(r);
    ++shown;
  }
  if (missing > shown) list += ", ...";
  return "missing " + std::to_string(missing) + " of " + std::to_string(total) + ": " + list;
}

}  // namespace orvela
