// Every model under tests/golden/assembler must assemble to its hand-written listing.

#include <filesystem>

#include "assemble_helpers.h"

namespace orvela {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> GoldenModels() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(ORVELA_TESTS_DIR "/golden/assembler"))
    if (entry.path().extension() == ".gps") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class GoldenListing : public testing::TestWithParam<std::string> {};

TEST_P(GoldenListing, MatchesExpectedListing) {
  const std::string base = ORVELA_TESTS_DIR "/golden/assembler/" + GetParam();
  const std::string expected = test::ReadFile(base + ".lst");
  ASSERT_FALSE(expected.empty());
  ModelImage image;
  TMSLst listing;
  int result = test::AssembleSource(test::ReadFile(base + ".gps"), image, listing);
  EXPECT_EQ(listing.Text("\n"), expected);
  EXPECT_EQ(result, expected.find("Error detected") == std::string::npos ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Models, GoldenListing, testing::ValuesIn(GoldenModels()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace orvela

namespace orvela {
namespace {

struct FatalCase {
  std::string card;
  std::string line;
};

class FatalLine : public testing::TestWithParam<FatalCase> {};

TEST_P(FatalLine, NamesTheClassAndTheName) {
  ModelImage image;
  TMSLst listing;
  ASSERT_EQ(test::AssembleSource(GetParam().card + "\n END\n", image, listing), 1);
  const std::vector<std::string> tail(listing.Lines.end() - 5, listing.Lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"", "*** FATAL error * " + GetParam().line,
                                            std::string(36, '-'), "Error detected", ""}));
}

INSTANTIATE_TEST_SUITE_P(Classes, FatalLine,
                         testing::ValuesIn(std::vector<FatalCase>{
                             {" UNLINK CHN,1,ALL", "Chain CHN           not specified"},
                             {" RELEASE MACH", "Facilty MACH          not specified"},
                             {" ADVANCE FN$ARR", "Function ARR           not specified"},
                             {" GATE LR SWT", "Logic SWT           not specified"},
                             {" SAVEVALUE TOT,1", "Savevalue TOT           not specified"},
                             {" ENTER STO", "Storage STO           not specified"},
                             {" DEPART QUE", "Queue QUE           not specified"},
                             {" TABULATE TTR", "Table TTR           not specified"},
                             {" ADVANCE V$VAR", "Variable VAR           not specified"},
                             {" TRANSFER ,AWAY", "Block AWAY          not specified"},
                         }),
                         [](const auto& info) { return "class" + std::to_string(info.index + 1); });

}  // namespace
}  // namespace orvela
