// Output files replaced only when complete, without starting the tool.

#include "cli/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/cli/cli_runner.h"

namespace orvela::testing {
namespace {

namespace fs = std::filesystem;

TEST(OutputFile, NewAndOldFilesGetTheWholeContent) {
  ScratchDir dir;
  WriteFile(dir / "old.txt", "old\n");
  fs::permissions(dir / "old.txt", fs::perms(0640));
  for (const char* name : {"new.txt", "old.txt"}) {
    SCOPED_TRACE(name);
    OutputFile out;
    std::string error;
    ASSERT_TRUE(out.Prepare((dir / name).string(), 0600, error)) << error;
    // Until the commit the old file, if any, is untouched.
    EXPECT_EQ(ReadFile(dir / name), std::string(name) == "old.txt" ? "old\n" : "");
    ASSERT_TRUE(out.Commit("complete\n", error)) << error;
    EXPECT_EQ(ReadFile(dir / name), "complete\n");
  }
  // A new file takes the mode given, a replaced one keeps its own; no temporary is left.
  EXPECT_EQ(fs::status(dir / "new.txt").permissions(), fs::perms(0600));
  EXPECT_EQ(fs::status(dir / "old.txt").permissions(), fs::perms(0640));
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"new.txt", "old.txt"}));
}

TEST(OutputFile, UncommittedFileLeavesTheOldOneAlone) {
  ScratchDir dir;
  WriteFile(dir / "old.txt", "old\n");
  {
    OutputFile out;
    std::string error;
    ASSERT_TRUE(out.Prepare((dir / "old.txt").string(), 0644, error)) << error;
    EXPECT_EQ(dir.Entries().size(), 2u);  // the temporary file beside it
  }
  EXPECT_EQ(ReadFile(dir / "old.txt"), "old\n");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"old.txt"});
}

TEST(OutputFile, LinkStaysALinkAndDeviceIsWrittenInPlace) {
  ScratchDir dir;
  WriteFile(dir / "real.txt", "old\n");
  fs::create_symlink("real.txt", dir / "link.txt");
  std::string error;
  {
    OutputFile out;
    ASSERT_TRUE(out.Prepare((dir / "link.txt").string(), 0644, error)) << error;
    ASSERT_TRUE(out.Commit("new\n", error)) << error;
  }
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(ReadFile(dir / "real.txt"), "new\n");

  OutputFile null;
  ASSERT_TRUE(null.Prepare("/dev/null", 0644, error)) << error;
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(null.IsFile(st.st_dev, st.st_ino));
  ASSERT_TRUE(null.Commit("anything", error)) << error;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link.txt", "real.txt"}));
}

TEST(OutputFile, UnwritableTargetsSayWhy) {
  ScratchDir dir;
  fs::create_directory(dir / "sub");
  WriteFile(dir / "plain", "x");
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {(dir / "sub").string(), "Is a directory"},
      {(dir / "no/such/r.txt").string(), "No such file or directory"},
      {(dir / "plain/x.txt").string(), "Not a directory"},
  };
  for (const Case& c : cases) {
    OutputFile out;
    std::string error;
    EXPECT_FALSE(out.Prepare(c.path, 0644, error)) << c.path;
    EXPECT_EQ(error, "cannot write '" + c.path + "': " + c.message);
  }
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"plain", "sub"}));
}

TEST(OutputFile, DashIsStandardOutput) {
  OutputFile out;
  std::string error;
  ASSERT_TRUE(out.Prepare("-", 0644, error));
  EXPECT_TRUE(out.IsStdout());
  EXPECT_FALSE(out.Exists());
}

}  // namespace
}  // namespace orvela::testing
