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
  int result = Assemble(base, ORVELA_RESOURCES_DIR, image, listing);
  EXPECT_EQ(listing.Text("\n"), expected);
  EXPECT_EQ(result, expected.find("Error detected") == std::string::npos ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Models, GoldenListing, testing::ValuesIn(GoldenModels()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace orvela
