#include "cli/json_writer.h"

#include <gtest/gtest.h>

#include "core/cli/json_check.h"

namespace orvela {
namespace {

struct EscapeCase {
  const char* name;
  std::string text;
  std::string json;
};

TEST(JsonWriter, StringsAreEscapedAndAlwaysValid) {
  const EscapeCase cases[] = {
      {"plain", "Redovi", "\"Redovi\""},
      {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
      {"named controls", "\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
      {"other controls", std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
      {"nul", std::string("a\0b", 3), "\"a\\u0000b\""},
      {"utf-8 kept",
       "\xc4\x8c"
       "a\xc4\x8d"
       "ak",
       "\"\xc4\x8c"
       "a\xc4\x8d"
       "ak\""},
      {"4-byte utf-8 kept", "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
      {"latin-1 byte", "\xe8", "\"\\u00e8\""},
      {"overlong form", "\xc0\xaf", "\"\\u00c0\\u00af\""},
      {"surrogate", "\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},
      {"cut sequence", "x\xe2\x82", "\"x\\u00e2\\u0082\""},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendJsonString(out, c.text);
    EXPECT_EQ(out, c.json) << c.name;
    EXPECT_TRUE(testing::IsValidJson(out)) << c.name;
  }
}

TEST(JsonWriter, WholeRun) {
  SimulationOutput run;
  run.RelativeClock = 30;
  run.AbsoluteClock = 130;
  run.BlockCounts = {{1, 0, 3}, {2, 1, 3}};
  run.ResultTables.push_back(
      {"Uredjaji", {"Uredjaj", "Prosecna iskoriscenost"}, {{"", ""}, {"1", "0.667"}}});
  run.Savevalues = {{2, -5}};
  EXPECT_EQ(
      SimulationJson(run),
      "{\n"
      "  \"errorNumber\": 0,\n"
      "  \"cancelled\": false,\n"
      "  \"relativeClock\": 30,\n"
      "  \"absoluteClock\": 130,\n"
      "  \"blockCounts\": [\n"
      "    {\"block\": 1, \"current\": 0, \"total\": 3},\n"
      "    {\"block\": 2, \"current\": 1, \"total\": 3}\n"
      "  ],\n"
      "  \"resultTables\": [\n"
      "    {\"caption\": \"Uredjaji\", \"columns\": [\"Uredjaj\", \"Prosecna iskoriscenost\"],\n"
      "     \"rows\": [\n"
      "       [\"\", \"\"],\n"
      "       [\"1\", \"0.667\"]\n"
      "     ]}\n"
      "  ],\n"
      "  \"savevalues\": [\n"
      "    {\"number\": 2, \"value\": -5}\n"
      "  ]\n"
      "}\n");
}

TEST(JsonWriter, EmptyRunAfterAnErrorStop) {
  SimulationOutput run;
  run.ErrorNumber = 20;
  run.Cancelled = true;
  run.ResultTables.push_back({"Redovi", {}, {}});
  const std::string json = SimulationJson(run);
  EXPECT_EQ(json,
            "{\n"
            "  \"errorNumber\": 20,\n"
            "  \"cancelled\": true,\n"
            "  \"relativeClock\": 0,\n"
            "  \"absoluteClock\": 0,\n"
            "  \"blockCounts\": [],\n"
            "  \"resultTables\": [\n"
            "    {\"caption\": \"Redovi\", \"columns\": [],\n"
            "     \"rows\": []}\n"
            "  ],\n"
            "  \"savevalues\": []\n"
            "}\n");
  EXPECT_TRUE(testing::IsValidJson(json));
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
