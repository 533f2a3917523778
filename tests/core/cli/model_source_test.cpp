// The model text of a headless run, read without starting the tool.

#include "cli/model_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "assembler/assembler.h"
#include "core/cli/cli_runner.h"

namespace orvela::testing {
namespace {

TEST(ModelSource, ReadsTheWholeTextAndKnowsItsFile) {
  ScratchDir dir;
  const std::string text = " SIMULATE\r\n GENERATE 1\r\n END";
  WriteFile(dir / "m.txt", text);
  ModelSource model;
  std::string error;
  ASSERT_TRUE(model.Read((dir / "m.txt").string(), error)) << error;
  EXPECT_EQ(model.Text(), text);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "m.txt").c_str(), &st), 0);
  EXPECT_TRUE(model.IsFile(st.st_dev, st.st_ino));
  EXPECT_FALSE(model.IsFile(st.st_dev, st.st_ino + 1));
}

TEST(ModelSource, UnreadableModelsSayWhy) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "folder.gps");
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {(dir / "missing.gps").string(), "No such file or directory"},
      {(dir / "folder.gps").string(), "Is a directory"},
  };
  for (const Case& c : cases) {
    ModelSource model;
    std::string error;
    EXPECT_FALSE(model.Read(c.path, error)) << c.path;
    EXPECT_EQ(error, "cannot read '" + c.path + "': " + c.message);
  }
}

TEST(ModelSource, EndlessInputStopsWhereTheAssemblerStopsLooking) {
  if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  ModelSource model;
  std::string error;
  ASSERT_TRUE(model.Read("/dev/zero", error)) << error;
  EXPECT_EQ(model.Text().size(), kMaxSourceBytes);
}

}  // namespace
}  // namespace orvela::testing
