// The JSON, text and CSV of runs and summaries, and the reader of replication files.
#include "cli/results_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/cli/json_check.h"

namespace orvela {
namespace {

using nlohmann::json;

struct Utf8Case {
  const char* name;
  std::string text;
  std::string utf8;
};

TEST(ResultsJson, EightBitTextBecomesValidUtf8) {
  const Utf8Case cases[] = {
      {"plain", "Redovi", "Redovi"},
      {"controls kept", std::string("a\0\n\x7f", 4), std::string("a\0\n\x7f", 4)},
      {"utf-8 kept",
       "\xc4\x8c"
       "a\xc4\x8d"
       "ak",
       "\xc4\x8c"
       "a\xc4\x8d"
       "ak"},
      {"4-byte utf-8 kept", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"latin-1 byte", "\xe8", "\xc3\xa8"},
      {"overlong form", "\xc0\xaf", "\xc3\x80\xc2\xaf"},
      {"surrogate", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},
      {"cut sequence", "x\xe2\x82", "x\xc3\xa2\xc2\x82"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(c.text), c.utf8) << c.name;
    EXPECT_EQ(ToUtf8(ToUtf8(c.text)), c.utf8) << c.name;
    // The writer would throw on invalid UTF-8.
    EXPECT_TRUE(testing::IsValidJson(json(ToUtf8(c.text)).dump())) << c.name;
  }
}

SimulationOutput SampleRun() {
  SimulationOutput run;
  run.RelativeClock = 30;
  run.AbsoluteClock = 130;
  run.ResultTables.push_back(
      {"Uredjaji", {"Uredjaj", "Prosecna iskoriscenost"}, {{"", ""}, {"1", "0.667"}}});
  run.Statistics = {{{"clock", 0, "", "relative"}, 30},
                    {{"clock", 0, "", "absolute"}, 130},
                    {{"facility", 1, "JOE", "utilization"}, 0.6666666666666666},
                    {{"facility", 1, "JOE", "entries"}, 3},
                    {{"facility", 1, "JOE", "averageTime"}, 6.5},
                    {{"savevalue", 2, "\xe8", "value"}, -5}};
  return run;
}

TEST(ResultsJson, RunHasEntitiesWithNumberNameAndNumbers) {
  const std::string text = RunJson(SampleRun(), "m.gps", "00ff", std::nullopt, "");
  ASSERT_TRUE(testing::IsValidJson(text)) << text;
  const json j = json::parse(text);
  EXPECT_EQ(j["format"], kJsonFormat);
  EXPECT_EQ(j["kind"], "run");
  EXPECT_TRUE(j["replication"].is_null());
  EXPECT_EQ(j["relativeClock"], 30);
  ASSERT_EQ(j["entities"].size(), 3u);
  EXPECT_EQ(j["entities"][1], json::parse(R"({"entity": "facility", "number": 1, "name": "JOE",
      "utilization": 0.6666666666666666, "entries": 3, "averageTime": 6.5})"));
  EXPECT_EQ(j["entities"][2]["name"], "\xc3\xa8");
  EXPECT_EQ(j["resultTables"][0]["rows"][1][1], "0.667");
}

TEST(ResultsJson, ClocksAreIntegersClassicAndNumbersOnTheRealClock) {
  SimulationOutput run = SampleRun();
  json j = json::parse(RunJson(run, "m.gps", "00ff", std::nullopt, ""));
  EXPECT_TRUE(j["relativeClock"].is_number_integer());
  EXPECT_EQ(j["absoluteClock"], 130);
  run.RealClock = true;
  run.RelativeClock = 12.5;
  run.AbsoluteClock = 10;
  const std::string text = RunJson(run, "m.gps", "00ff", std::nullopt, "");
  j = json::parse(text);
  EXPECT_EQ(j["relativeClock"], 12.5);
  EXPECT_TRUE(j["absoluteClock"].is_number_float());
  EXPECT_NE(text.find("\"absoluteClock\": 10.0"), std::string::npos) << text;
}

TEST(ResultsJson, ReplicationFileReadsBackExactly) {
  const SimulationOutput run = SampleRun();
  const std::string text = RunJson(run, "m.gps", "00ff", ReplicationTag{9, 4, 0.9}, "");
  ReplicationFile file;
  std::string error;
  ASSERT_TRUE(ReadReplicationJson(text, file, error)) << error;
  EXPECT_EQ(file.Digest, "00ff");
  EXPECT_EQ(file.Tag.Seed, 9u);
  EXPECT_EQ(file.Tag.Number, 4);
  EXPECT_EQ(file.Tag.Confidence, 0.9);
  ASSERT_EQ(file.Statistics.size(), run.Statistics.size());
  for (size_t i = 0; i < run.Statistics.size(); ++i) {
    EXPECT_EQ(file.Statistics[i].Id.Statistic, run.Statistics[i].Id.Statistic);
    EXPECT_EQ(file.Statistics[i].Value, run.Statistics[i].Value);
  }
}

TEST(ResultsJson, SummaryOutputs) {
  SummaryReport report;
  report.Digest = "00ff";
  report.Replications = {0, 1, 2};
  report.ErrorStops = {{2, 45, "Deljenje nulom"}};
  StatisticSummary one;
  one.Id = {"facility", 1, "A,B", "utilization"};
  one.N = 1;
  one.Mean = one.Min = one.Max = 0.5;
  StatisticSummary two = one;
  two.Id.Name = "JOE";
  two.N = 2;
  two.StdDev = 0.25;
  two.HalfWidth = 2.2461805;
  report.Summary = {one, two};
  const json j = json::parse(SummaryJson(report));
  EXPECT_EQ(j["kind"], "summary");
  EXPECT_EQ(j["errorStops"][0]["replication"], 2);
  EXPECT_EQ(j["summary"][0], json::parse(R"({"entity": "facility", "number": 1, "name": "A,B",
      "statistic": "utilization", "n": 1, "mean": 0.5, "stdDev": null, "halfWidth": null,
      "min": 0.5, "max": 0.5})"));
  EXPECT_EQ(SummaryCsv(report),
            "entity,number,name,statistic,n,mean,stdDev,halfWidth,min,max\n"
            "facility,1,\"A,B\",utilization,1,0.5,,,0.5,0.5\n"
            "facility,1,JOE,utilization,2,0.5,0.25,2.2461805,0.5,0.5\n");
  const std::string text = SummaryText(report);
  EXPECT_NE(text.find("Replication 2: error 45 Deljenje nulom\n"), std::string::npos) << text;
  EXPECT_NE(text.find("JOE"), std::string::npos) << text;
}

TEST(JsonChecker, RejectsBrokenText) {
  for (const char* bad : {"", "{", "{\"a\" 1}", "[1,]", "[01]", "\"a\nb\"", "{\"a\":1} x", "tru",
                          "\"\\x\"", "[1 2]", "-", "1.", "\"\xe8\""}) {
    EXPECT_FALSE(testing::IsValidJson(bad)) << bad;
  }
  for (const char* good :
       {"{}", "[]", "0", "-1.5e+3", "{\"a\": [true, false, null, \"\\u00e8\"]}"}) {
    EXPECT_TRUE(testing::IsValidJson(good)) << good;
  }
}

}  // namespace
}  // namespace orvela
