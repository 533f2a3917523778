#include "common/message_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace orvela {
namespace {

TEST(MessageFileTest, LinesAreCutAndLineEndsDropped) {
  const std::string longLine(80, 'x');
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;  // lines 1..4
  } cases[] = {
      {"LF", "one\ntwo\n", {"one", "two", "", ""}},
      {"CR LF", "one\r\ntwo\r\n", {"one", "two", "", ""}},
      {"no final line end", "one\ntwo", {"one", "two", "", ""}},
      {"empty lines count", "\n\nthree\n", {"", "", "three", ""}},
      {"long line", longLine + "\r\nnext\n", {std::string(64, 'x'), "next", "", ""}},
      {"CR after 64 characters",
       std::string(64, 'y') + "\r\n" + std::string(63, 'z') + "\r\n",
       {std::string(64, 'y'), std::string(63, 'z'), "", ""}},
      {"empty", "", {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    const MessageFile file = MessageFile::FromText(c.text);
    EXPECT_TRUE(file.Available()) << c.name;
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(file.Line(n), c.lines[n - 1]) << c.name << " " << n;
    EXPECT_EQ(file.Line(0), "") << c.name;
    EXPECT_EQ(file.Line(-1), "") << c.name;
  }
}

TEST(MessageFileTest, MissingOrUnreadableFileIsNotAvailable) {
  EXPECT_FALSE(MessageFile().Available());
  EXPECT_EQ(MessageFile().Line(1), "");
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / "message_file_test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "GPSS.ERR");  // a folder, not a file
  EXPECT_FALSE(MessageFile::Read(folder.string(), "GPSSASM.ERR").Available());
  EXPECT_FALSE(MessageFile::Read(folder.string(), "GPSS.ERR").Available());
  std::ofstream(folder / "GPSSASM.ERR", std::ios::binary) << "first\r\nsecond";
  const MessageFile read = MessageFile::Read(folder.string(), "GPSSASM.ERR");
  EXPECT_TRUE(read.Available());
  EXPECT_EQ(read.Line(2), "second");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orvela
