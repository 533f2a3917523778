// Golden cases: a model and its report, worked out by hand from the rules of the report.

#include <gtest/gtest.h>

#include <filesystem>

#include "assembler/assembler.h"
#include "test_support.h"

namespace orvela::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> GoldenModels() {
  std::vector<std::string> names;
  for (const auto& entry :
       fs::directory_iterator(fs::path(ORVELA_TESTS_DIR) / "golden/processor")) {
    if (entry.path().extension() == ".gps") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Escape(std::string text) {
  for (size_t i = 0; (i = text.find('\r', i)) != std::string::npos;) text.replace(i, 1, "\\r");
  return text;
}

class GoldenReport : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenReport, MatchesReportWorkedOutByHand) {
  const fs::path base = fs::path(ORVELA_TESTS_DIR) / "golden/processor" / GetParam();
  ModelImage image;
  TMSLst listing;
  const std::string model = ReadFile(base.string() + ".gps");
  ASSERT_EQ(Assemble(model, AssemblerMessages(), image, listing), 0) << listing.Text();
  RunResult run = RunImage(image);
  // The card reader of these tests must agree with the assembler on every model here.
  const ModelImage mine = BuildImage(model);
  EXPECT_EQ(mine.StatementCount(), image.StatementCount());
  EXPECT_EQ(run.Output.Report.Text("\n"), ReadFile(base.string() + ".rez"));
  std::string messages;
  for (const std::string& m : run.Host.Messages) messages += Escape(m) + "\n";
  if (fs::exists(base.string() + ".msg")) {
    EXPECT_EQ(messages, ReadFile(base.string() + ".msg"));
  } else {
    EXPECT_EQ(messages, "Simulacija je uspesno zavrsena\n");
    EXPECT_EQ(run.Output.ErrorNumber, 0);
    EXPECT_EQ(run.Host.Beeps, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Models, GoldenReport, ::testing::ValuesIn(GoldenModels()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace orvela::test
