// orvela-cli's replications: batches, single replications and their summary, refusals of
// files that do not belong together, error stops and stopping a batch.

#include <gtest/gtest.h>

#include <csignal>
#include <regex>

#include "core/cli/cli_runner.h"

namespace orvela::testing {
namespace {

const char* const kShop =
    " SIMULATE\n"
    "TAB TABLE M1,10,10,10\n"
    " INITIAL X$DONE,0\n"
    " GENERATE 18,6\n"
    " QUEUE WAIT\n"
    " SEIZE JOE\n"
    " DEPART WAIT\n"
    " ADVANCE 16,4\n"
    " RELEASE JOE\n"
    " TABULATE TAB\n"
    " SAVEVALUE DONE+,1\n"
    " TERMINATE 1\n"
    " START 50\n"
    " END\n";

// Replications whose first draw is high divide by zero (error 45).
const char* const kSometimesDivides =
    " SIMULATE\n GENERATE 1,,,1\n TEST L RN1,500,ERR\n SAVEVALUE 1,1\n TERMINATE 1\n"
    "ERR SAVEVALUE 2,V1\n TERMINATE 1\n"
    "1 VARIABLE 1/0\n START 1\n END\n";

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
  WriteFile(dir / "other.gps", std::regex_replace(kShop, std::regex("START 50"), "START 60"));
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
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--summarize", "--json", "s.json"};
    args.insert(args.end(), c.files.begin(), c.files.end());
    const CliResult r = RunCli(dir, args);
    EXPECT_EQ(r.status, 3) << c.name;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_FALSE(std::filesystem::exists(dir / "s.json")) << c.name;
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
  const CliResult summary = RunCli(dir, {"--summarize", "e.json"});
  EXPECT_EQ(summary.status, 2);
  EXPECT_NE(summary.out.find("error stops 1\n"), std::string::npos) << summary.out;
}

TEST(CliReplications, SigintStopsABatchInOrder) {
  ScratchDir dir;
  WriteFile(dir / "m.gps", std::regex_replace(kShop, std::regex("START 50"), "START 20000"));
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
}

}  // namespace
}  // namespace orvela::testing
