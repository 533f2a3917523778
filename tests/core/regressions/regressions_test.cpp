// Inputs that once went wrong, and the limits that keep hostile input in proportion.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include "assembler/assembler.h"
#include "core/shipped_messages.h"
#include "processor/processor.h"

namespace orvela {
namespace {

namespace fs = std::filesystem;
using test::AssemblerMessages;
using test::ProcessorMessages;

// Silent host that stops a run at its third progress poll, so every run is bounded.
class BoundedHost : public Host {
 public:
  void Beep() override { ++Beeps; }
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  bool Progress(int, int) override { return ++Polls < 3; }

  int Beeps = 0;
  int Polls = 0;
  std::vector<std::string> Messages;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> StoredInputs() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(ORVELA_TESTS_DIR) / "regressions")) {
    if (entry.path().extension() == ".gps") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class StoredInput : public ::testing::TestWithParam<std::string> {};

TEST_P(StoredInput, EndsInOrder) {
  const fs::path base = fs::path(ORVELA_TESTS_DIR) / "regressions" / GetParam();
  const std::string model = ReadFile(base.string() + ".gps");
  const std::string expect = model.substr(0, model.find('\n'));
  std::smatch m;

  ModelImage image;
  TMSLst listing;
  const int result = Assemble(model, AssemblerMessages(), image, listing);
  ASSERT_GE(listing.Lines.size(), 4u);
  const std::string closing = result == 0 ? "No errors detected" : "Error detected";
  EXPECT_NE(std::find(listing.Lines.begin(), listing.Lines.end(), closing), listing.Lines.end());
  if (std::regex_search(expect, m, std::regex(R"(^\* expect assembler error (\d+))"))) {
    ASSERT_EQ(result, 1) << listing.Text();
    const std::string mark = "^ Error " + std::string(4 - m[1].length(), ' ') + m[1].str();
    EXPECT_NE(listing.Text().find(mark), std::string::npos) << listing.Text();
    return;
  }
  if (result != 0) {
    EXPECT_TRUE(expect.rfind("* expect", 0) != 0) << "expected to assemble:\n" << listing.Text();
    return;
  }

  BoundedHost host;
  SimulationOutput output;
  RunSimulation(image, ProcessorMessages(), host, output);
  ASSERT_FALSE(host.Messages.empty());
  const bool stopped = output.ErrorNumber != 0 || output.Cancelled;
  EXPECT_EQ(host.Messages.back(),
            stopped ? "Simulacija je prekinuta" : "Simulacija je uspesno zavrsena");
  if (std::regex_search(expect, m, std::regex(R"(^\* expect error (\d+))"))) {
    EXPECT_EQ(output.ErrorNumber, std::stoi(m[1].str()));
    EXPECT_EQ(host.Beeps, 4);
    EXPECT_EQ(host.Messages.front().rfind("**** Error " + m[1].str() + "\r", 0), 0u);
  } else if (expect.rfind("* expect clean", 0) == 0) {
    EXPECT_EQ(output.ErrorNumber, 0);
    EXPECT_FALSE(output.Cancelled);
  } else if (expect.rfind("* expect stop", 0) == 0) {
    EXPECT_EQ(output.ErrorNumber, 0);
    EXPECT_TRUE(output.Cancelled);
    EXPECT_EQ(host.Beeps, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, StoredInput, ::testing::ValuesIn(StoredInputs()),
                         [](const auto& info) { return info.param; });

std::string Repeat(const std::string& text, int times) {
  std::string out;
  out.reserve(text.size() * times);
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(SourceLimits, OneHundredThousandCardsStillAssemble) {
  // 100000 cards in all, the last one END.
  const std::string text =
      " SIMULATE\n" + Repeat("*\n", 99995) + " GENERATE 1\n TERMINATE 1\n START 1\n END\n";
  ModelImage image;
  TMSLst listing;
  EXPECT_EQ(Assemble(text, AssemblerMessages(), image, listing), 0);
  EXPECT_EQ(image.StatementCount(), 5);
}

TEST(SourceLimits, MoreCardsStopReadingWithAClearMessage) {
  // Blank lines are the cheapest cards a file can hold; the rest would never be read.
  const std::string text = Repeat("\n", 100000) + " SIMULATE\n" + Repeat("\n", 50000);
  ModelImage image;
  TMSLst listing;
  EXPECT_EQ(Assemble(text, AssemblerMessages(), image, listing), 1);
  EXPECT_LE(listing.Lines.size(), 100010u);
  const std::vector<std::string>& l = listing.Lines;
  auto at = std::find(l.begin(), l.end(),
                      "*** Izvorni fajl ima vise od 100000 kartica; ostatak se ne cita");
  ASSERT_NE(at, l.end());
  EXPECT_EQ(*(at - 1), "100001|");
  EXPECT_EQ(*(at + 1), "100001|***  ");
  EXPECT_EQ(*(at + 2), std::string(8, ' ') + "^ Error    1");
  EXPECT_EQ(l[l.size() - 3], "Error detected");
  EXPECT_EQ(l[l.size() - 2], "Kraj datoteke pre naredbe END");
}

TEST(MessageFiles, MissingAssemblerMessagesStillShowTheErrorNumber) {
  // The folder holds no GPSSASM.ERR.
  const MessageFile messages = MessageFile::Read(ORVELA_TESTS_DIR, kAssemblerMessageFile);
  ASSERT_FALSE(messages.Available());
  ModelImage image;
  TMSLst listing;
  ASSERT_EQ(Assemble(" SIMULATE\n 5\n", messages, image, listing), 1);
  const std::vector<std::string>& l = listing.Lines;
  EXPECT_NE(listing.Text().find("^ Error    8"), std::string::npos) << listing.Text();
  // The listing ends in order after "Error detected"; only the message text is missing.
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[l.size() - 2], "Error detected");
  EXPECT_EQ(l.back(), "");
}

TEST(MessageFiles, MissingProcessorMessagesStillShowTheErrorNumber) {
  const MessageFile messages = MessageFile::Read(ORVELA_TESTS_DIR, kProcessorMessageFile);
  ASSERT_FALSE(messages.Available());
  ModelImage image;
  TMSLst listing;
  const std::string base = std::string(ORVELA_TESTS_DIR) + "/golden/processor/error_second_start";
  ASSERT_EQ(Assemble(ReadFile(base + ".gps"), AssemblerMessages(), image, listing), 0);
  BoundedHost host;
  SimulationOutput output;
  RunSimulation(image, messages, host, output);
  EXPECT_EQ(output.ErrorNumber, 23);
  EXPECT_EQ(host.Beeps, 4);
  ASSERT_EQ(host.Messages.size(), 2u);
  EXPECT_EQ(host.Messages[0], "**** Error 23\r(nema datoteke GPSS.ERR)");
  EXPECT_EQ(host.Messages[1], "Simulacija je prekinuta");
  // The section finished before the error stop is kept.
  EXPECT_EQ(output.Report.Lines.front(), "ORVELA/ZUK Ver. 4.0, Simulating results");
}

}  // namespace
}  // namespace orvela
