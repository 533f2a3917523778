// orvela-cli's replications: batches, single replications and their summary, refusals of
// files that do not belong together, error stops and stopping a batch.

#include <gtest/gtest.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "core/cli/cli_runner.h"
#include "core/replications/models.h"

namespace orvela::testing {
namespace {

using test_models::kShop;
using test_models::kSometimesDivides;

void WriteReplications(const ScratchDir& dir, const std::string& model,
                       std::vector<std::string> extra, int from, int to) {
  for (int k = from; k < to; ++k) {
    std::vector<std::string> args = {"--replication", std::to_string(k),
                                     "--report",      "/dev/null",
                                     "--json",        "r" + std::to_string(k) + ".json"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(model);
    ASSERT_NE(RunCli(dir, args).status, 3) << k;
  }
}

TEST(CliReplications, SummaryOfSingleReplicationsEqualsTheBatchForAnyJobs) {
  ScratchDir dir;
  WriteFile(dir / "m.gps", kShop);
  WriteReplications(dir, "m.gps", {"--seed", "5", "--confidence", "0.9"}, 0, 4);
  const CliResult files = RunCli(dir, {"--summarize", "--json", "s.json", "--csv", "s.csv",
                                       "r2.json", "r0.json", "r3.json", "r1.json"});
  ASSERT_EQ(files.status, 0) << files.err;
  EXPECT_EQ(files.out.rfind("Replications 4, seed 5, confidence 0.9, error stops 0\n", 0), 0u)
      << files.out;
  EXPECT_NE(files.out.find("facility        1 JOE"), std::string::npos) << files.out;
  for (const char* jobs : {"1", "3"}) {
    const CliResult batch =
        RunCli(dir, {"--replications", "4", "--seed", "5", "--confidence", "0.9", "--jobs", jobs,
                     "--json", "b.json", "--csv", "b.csv", "m.gps"});
    ASSERT_EQ(batch.status, 0) << batch.err;
    EXPECT_EQ(batch.out, files.out) << jobs;
    EXPECT_EQ(ReadFile(dir / "b.json"), ReadFile(dir / "s.json")) << jobs;
    EXPECT_EQ(ReadFile(dir / "b.csv"), ReadFile(dir / "s.csv")) << jobs;
  }
}

TEST(CliReplications, SummarizeRefusesFilesThatDoNotBelongTogether) {
  ScratchDir dir;
  WriteFile(dir / "m.gps", kShop);
  WriteFile(dir / "other.gps", std::regex_replace(kShop, std::regex("START 100"), "START 60"));
  WriteReplications(dir, "m.gps", {}, 0, 2);
  ASSERT_EQ(RunCli(dir, {"--replication", "2", "--json", "other.json", "other.gps"}).status, 0);
  ASSERT_EQ(
      RunCli(dir, {"--replication", "2", "--seed", "2", "--json", "seed.json", "m.gps"}).status, 0);
  ASSERT_EQ(
      RunCli(dir, {"--replication", "2", "--confidence", "0.99", "--json", "conf.json", "m.gps"})
          .status,
      0);
  ASSERT_EQ(RunCli(dir, {"--json", "plain.json", "m.gps"}).status, 0);
  const std::string good = ReadFile(dir / "r0.json");
  WriteFile(dir / "cut.json", good.substr(0, good.size() / 2));
  WriteFile(dir / "nostat.json", std::regex_replace(good, std::regex("\"utilization\""), "\"u\""));
  WriteFile(dir / "text.json", "Relative clock 5\n");
  WriteFile(dir / "s.json", "{}");  // a refused summary leaves it as it is
  struct Case {
    const char* name;
    std::vector<std::string> files;
    const char* message;
  } cases[] = {
      {"different model", {"r0.json", "other.json"}, "come from different models"},
      {"different seed", {"r0.json", "seed.json"}, "come from different seeds"},
      {"different confidence", {"r1.json", "conf.json"}, "come from different confidence levels"},
      {"replication twice", {"r0.json", "r1.json", "r0.json"}, "replication 0 is given twice"},
      {"plain run", {"r0.json", "plain.json"}, "'plain.json' is not a replication file"},
      {"cut short", {"cut.json"}, "'cut.json' is not a replication file: not JSON"},
      {"statistic missing", {"nostat.json"}, "'nostat.json' is not a replication file"},
      {"not JSON", {"text.json"}, "'text.json' is not a replication file"},
      {"missing file", {"r0.json", "none.json"}, "cannot read 'none.json'"},
      {"output over an input", {"r0.json", "s.json"}, "refusing to write 's.json' over"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--summarize", "--json", "s.json"};
    args.insert(args.end(), c.files.begin(), c.files.end());
    const CliResult r = RunCli(dir, args);
    EXPECT_EQ(r.status, 3) << c.name;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(ReadFile(dir / "s.json"), "{}") << c.name;
  }
}

TEST(CliReplications, BadOptionsExitWithThree) {
  ScratchDir dir;
  WriteFile(dir / "m.gps", kShop);
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--replications", "0", "m.gps"}, "'--replications' needs a whole number from 1"},
      {{"--replications=x", "m.gps"}, "'--replications' needs a whole number from 1"},
      {{"--replication", "-1", "m.gps"}, "'--replication' needs a whole number from 0"},
      {{"--replications", "3", "--replication", "1", "m.gps"}, "cannot be used with"},
      {{"--replications", "3", "--seed", "4294967296", "m.gps"}, "'--seed' needs a whole number"},
      {{"--replications", "3", "--confidence", "1", "m.gps"}, "'--confidence' needs a number"},
      {{"--replications", "3", "--jobs", "0", "m.gps"}, "'--jobs' needs a whole number"},
      {{"--seed", "3", "m.gps"}, "'--seed' needs --replications or --replication"},
      {{"--replication", "3", "--jobs", "2", "m.gps"}, "'--jobs' needs --replications"},
      {{"--csv", "x.csv", "m.gps"}, "'--csv' needs --replications or --summarize"},
      {{"--replications", "3", "--report", "r", "m.gps"}, "'--report' needs a single run"},
      {{"--summarize", "--seed", "3", "a.json"}, "'--seed' cannot be used with --summarize"},
      {{"--summarize"}, "no replication files given"},
      {{"--replications", "2", "--json", "o", "--csv", "o", "m.gps"}, "same file 'o'"},
  };
  for (const auto& [args, message] : cases) {
    const CliResult r = RunCli(dir, args);
    EXPECT_EQ(r.status, 3) << message;
    EXPECT_NE(r.err.find(message), std::string::npos) << message << ": " << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.gps"});
}

TEST(CliReplications, AnErrorStopIsReportedAndLeftOut) {
  ScratchDir dir;
  WriteFile(dir / "d.gps", kSometimesDivides);
  const CliResult r = RunCli(dir, {"--replications", "12", "--csv", "d.csv", "d.gps"});
  EXPECT_EQ(r.status, 2);
  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(r.err, m, std::regex("replication ([0-9]+) ended in error stop 45: ")))
      << r.err;
  EXPECT_NE(r.out.find("Replication " + m[1].str() + ": error 45 "), std::string::npos) << r.out;
  std::smatch n;
  ASSERT_TRUE(std::regex_search(r.out, n, std::regex("error stops ([0-9]+)\n")));
  const int stops = std::stoi(n[1]);
  EXPECT_GT(stops, 0);
  EXPECT_NE(
      ReadFile(dir / "d.csv").find("savevalue,1,,value," + std::to_string(12 - stops) + ",1,"),
      std::string::npos);

  // The same replication alone: its own exit status and message.
  const CliResult alone = RunCli(dir, {"--replication", m[1], "--json", "e.json", "d.gps"});
  EXPECT_EQ(alone.status, 2);
  EXPECT_NE(alone.err.find("ended in error stop 45"), std::string::npos) << alone.err;
  const CliResult summary = RunCli(dir, {"--summarize", "--allow-gaps", "e.json"});
  EXPECT_EQ(summary.status, 2);
  EXPECT_NE(summary.out.find("error stops 1\n"), std::string::npos) << summary.out;
}

TEST(CliReplications, SigintStopsABatchInOrder) {
  ScratchDir dir;
  WriteFile(dir / "m.gps", std::regex_replace(kShop, std::regex("START 100"), "START 20000"));
  CliRun run;
  run.args = {"--listing", "m.lst", "--replications", "100000", "--jobs", "2", "m.gps"};
  run.signal = SIGINT;
  run.signalDelayMs = 300;
  run.ready = [&dir] { return std::filesystem::exists(dir / "m.lst"); };
  run.timeoutMs = 60000;
  const CliResult r = RunCli(dir, run);
  EXPECT_EQ(r.status, 2) << r.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(
      r.err, m, std::regex("stopped by SIGINT; the summary holds the ([0-9]+) replications")))
      << r.err;
  EXPECT_EQ(r.out.rfind("Replications " + m[1].str() + ", seed 1", 0), 0u) << r.out;
  EXPECT_LT(std::stoi(m[1]), 100000);
  EXPECT_NE(r.err.find(m[1].str() + " of 100000 replications kept"), std::string::npos) << r.err;
}

TEST(CliReplications, ConfidenceWhoseQuantileOverflowsIsRefusedBeforeAnyWork) {
  ScratchDir dir;
  WriteFile(dir / "m.gps", kShop);
  WriteReplications(dir, "m.gps", {}, 0, 1);
  WriteFile(dir / "near1.json",
            std::regex_replace(ReadFile(dir / "r0.json"), std::regex("\"confidence\": 0.95"),
                               "\"confidence\": 0.9999999999999999"));
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--replications", "3", "--confidence", "0.9999999999999999", "--json", "s.json", "m.gps"},
       "option '--confidence' 0.9999999999999999 is too close to 1"},
      {{"--replication", "0", "--confidence", "0.9999999999999999", "--json", "s.json", "m.gps"},
       "option '--confidence' 0.9999999999999999 is too close to 1"},
      {{"--summarize", "--confidence", "0.9999999999999999", "--json", "s.json", "r0.json"},
       "option '--confidence' 0.9999999999999999 is too close to 1"},
      {{"--summarize", "--json", "s.json", "near1.json"},
       "'near1.json' is not a replication file: the confidence is too close to 1"},
  };
  for (const auto& [args, message] : cases) {
    const CliResult r = RunCli(dir, args);
    EXPECT_EQ(r.status, 3) << message;
    EXPECT_NE(r.err.find(message), std::string::npos) << message << ": " << r.err;
    EXPECT_EQ(r.out, "");
    // No summary and no temporary file left behind.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"m.gps", "near1.json", "r0.json"}));
  }
}

TEST(CliReplications, SummarizeRefusesAnIncompleteSetUnlessAllowed) {
  ScratchDir dir;
  WriteFile(dir / "m.gps", kShop);
  WriteReplications(dir, "m.gps", {}, 0, 4);
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;  ///< on standard error
  } cases[] = {
      {{"r0.json", "r1.json", "r2.json", "r3.json"}, 0, ""},
      {{"r3.json", "r0.json", "r1.json"}, 3, "not a whole set: missing 1 of 4: 2 (--allow-gaps"},
      {{"r1.json", "r2.json"}, 3, "missing 1 of 3: 0"},
      {{"--allow-gaps", "r3.json", "r0.json", "r1.json"}, 0, "incomplete set: missing 1 of 4: 2"},
      {{"--expect", "4", "r0.json", "r1.json", "r2.json", "r3.json"}, 0, ""},
      {{"--expect", "40", "r0.json", "r1.json", "r2.json", "r3.json"},
       3,
       "missing 36 of 40: 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, ... (--allow-gaps"},
      {{"--expect", "40", "r0.json", "r3.json"},
       3,
       "missing 38 of 40: 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, ... (--allow-gaps"},
      {{"--expect", "40", "--allow-gaps", "r0.json", "r3.json"}, 0, "missing 38 of 40"},
      {{"--expect", "3", "--allow-gaps", "r0.json", "r3.json"},
       3,
       "replication 3 is beyond the 3 expected (0..2)"},
      {{"--expect", "0", "r0.json"}, 3, "option '--expect' needs a whole number from 1"},
      {{"--expect", "4", "m.gps"}, 3, "option '--expect' needs --summarize"},
      {{"--allow-gaps", "m.gps"}, 3, "option '--allow-gaps' needs --summarize"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    if (args.back() != "m.gps") args.insert(args.begin(), "--summarize");
    const CliResult r = RunCli(dir, args);
    EXPECT_EQ(r.status, c.status) << c.message << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.message << ": " << r.err;
    EXPECT_EQ(r.out.empty(), c.status != 0) << c.message;
  }
}

/// r0.json of kShop made replication `number`, its savevalue DONE holding `done`.
std::string Crafted(const std::string& r0, int number, const std::string& done) {
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(r0);
  j["replication"]["number"] = number;
  std::string text = j.dump(2);
  // As text, so that values a double cannot hold reach the reader.
  return std::regex_replace(text, std::regex("(\"entity\": \"savevalue\",[^}]*\"value\": )[0-9]+"),
                            "$01" + done);  // two digits: a value may begin with one
}

/// The CSV row of the savevalue's summary: n, mean, stdDev, halfWidth, min, max.
std::vector<std::string> SavevalueRow(const std::string& csv) {
  std::smatch m;
  if (!std::regex_search(csv, m, std::regex("savevalue,1,DONE,value,([^\n]*)\n"))) return {};
  std::vector<std::string> cells;
  std::istringstream in(m[1].str());
  for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
  return cells;
}

TEST(CliReplications, SummarizeRefusesValuesThatAreNotValid) {
  ScratchDir dir;
  WriteFile(dir / "m.gps", kShop);
  WriteReplications(dir, "m.gps", {}, 0, 1);
  const std::string r0 = ReadFile(dir / "r0.json");
  const auto facility = [&r0](const std::function<void(nlohmann::ordered_json&)>& change) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(r0);
    for (auto& e : j["entities"])
      if (e["entity"] == "facility") change(e);
    return j.dump(2);
  };
  // A matrix savevalue's entity: every key after its name is an element rIcJ, 1..10000.
  const auto matrix = [&r0](const std::string& key, const nlohmann::ordered_json& value) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(r0);
    nlohmann::ordered_json m = {{"entity", "matrix"}, {"number", 1}, {"name", "M"}};
    m[key] = value;
    j["entities"].push_back(m);
    return j.dump(2);
  };
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {matrix("r0c1", 1), "'r0c1' of matrix 1 is no element (r1c1 up to r10000c10000)"},
      {matrix("r1c10001", 1), "'r1c10001' of matrix 1 is no element"},
      {matrix("r01c1", 1), "'r01c1' of matrix 1 is no element"},
      {matrix("value", 1), "'value' of matrix 1 is no element"},
      {matrix("r2c3", "5"), "'r2c3' of matrix 1 is not a finite number"},
      {facility([](auto& e) { e["number"] = 1e12; }),
       "the number 1000000000000.0 of a facility is not a whole number from 0 to 2147483647"},
      {facility([](auto& e) { e["number"] = -5; }), "the number -5 of a facility is not a whole"},
      {facility([](auto& e) { e["number"] = 1.5; }), "the number 1.5 of a facility is not a whole"},
      {facility([](auto& e) { e["number"] = "1"; }), "the number \"1\" of a facility is not"},
      {std::regex_replace(r0, std::regex("(\\{\\s*\"entity\": \"facility\"[^}]*\\},)"), "$1$1"),
       "facility 1 is listed twice"},
      {std::regex_replace(r0, std::regex("\"utilization\": "), "\"utilization\": 0.5, $&",
                          std::regex_constants::format_first_only),
       "the key 'utilization' is given twice in one object"},
      {Crafted(r0, 0, "1e999"), "'bad.json' is not a replication file: not JSON"},
      {Crafted(r0, 0, "NaN"), "'bad.json' is not a replication file: not JSON"},
  };
  for (const Case& c : cases) {
    WriteFile(dir / "bad.json", c.text);
    const CliResult r = RunCli(dir, {"--summarize", "bad.json"});
    EXPECT_EQ(r.status, 3) << c.message;
    EXPECT_NE(r.err.find("'bad.json' is not a replication file: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.message << ": " << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST(CliReplications, SummaryOfHugeOrCloseValuesAndItsConfidence) {
  ScratchDir dir;
  WriteFile(dir / "m.gps", kShop);
  WriteReplications(dir, "m.gps", {}, 0, 1);
  const std::string r0 = ReadFile(dir / "r0.json");
  // Two-sided Student's t for 2 degrees of freedom: t(0.975) = 4.302652730,
  // t(0.95) = 2.919985580, t(0.995) = 9.924843201; the half-width is t * stdDev / sqrt(3).
  struct Case {
    std::vector<std::string> values;
    std::vector<std::string> options;
    double mean, stdDev, halfWidth;  ///< 0 for "overflow"
  } cases[] = {
      {{"1", "2", "3"}, {}, 2, 1, 4.302652730 / std::sqrt(3.0)},
      {{"1", "2", "3"}, {"--confidence", "0.9"}, 2, 1, 2.919985580 / std::sqrt(3.0)},
      {{"1", "2", "3"}, {"--confidence", "0.99"}, 2, 1, 9.924843201 / std::sqrt(3.0)},
      {{"1e300", "2e300", "3e300"}, {}, 2e300, 1e300, 4.302652730e300 / std::sqrt(3.0)},
      {{"1000000000", "1000000000.5", "1000000001"},
       {},
       1e9 + 0.5,
       0.5,
       0.5 * 4.302652730 / std::sqrt(3.0)},
      // The spread of {1.5e308, -1.5e308, 0} is 1.5e308; the half-width is beyond a double.
      {{"1.5e308", "-1.5e308", "0"}, {}, 0, 1.5e308, 0},
  };
  for (const Case& c : cases) {
    const std::string what = c.values[0] + " " + (c.options.empty() ? "" : c.options[1]);
    std::vector<std::string> args = {"--summarize", "--csv", "s.csv", "--json", "s.json"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    for (int k = 0; k < 3; ++k) {
      const std::string name = "v" + std::to_string(k) + ".json";
      WriteFile(dir / name, Crafted(r0, k, c.values[static_cast<size_t>(k)]));
      args.push_back(name);
    }
    const CliResult r = RunCli(dir, args);
    ASSERT_EQ(r.status, 0) << what << ": " << r.err;
    const std::vector<std::string> row = SavevalueRow(ReadFile(dir / "s.csv"));
    ASSERT_EQ(row.size(), 6u) << what;
    EXPECT_EQ(row[0], "3");
    EXPECT_DOUBLE_EQ(std::stod(row[1]), c.mean) << what;
    EXPECT_NEAR(std::stod(row[2]), c.stdDev, c.stdDev * 1e-12) << what;
    const nlohmann::json summary = nlohmann::json::parse(ReadFile(dir / "s.json"));
    nlohmann::json entry;
    for (const auto& e : summary["summary"])
      if (e["entity"] == "savevalue") entry = e;
    if (c.halfWidth == 0) {
      EXPECT_EQ(row[3], "overflow") << what;
      EXPECT_TRUE(entry["halfWidth"].is_null());
      EXPECT_EQ(entry["overflow"], nlohmann::json::array({"halfWidth"}));
      EXPECT_NE(r.out.find(" overflow "), std::string::npos) << r.out;
    } else {
      EXPECT_NEAR(std::stod(row[3]), c.halfWidth, c.halfWidth * 1e-9) << what;
      EXPECT_FALSE(entry.contains("overflow"));
    }
    const double confidence = c.options.empty() ? 0.95 : std::stod(c.options[1]);
    EXPECT_EQ(summary["confidence"].get<double>(), confidence) << what;
  }
}

}  // namespace
}  // namespace orvela::testing
