#include "common/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace orvela {
namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("orvela_data_folder_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "bin");
  }
  void TearDown() override { fs::remove_all(root_); }

  void Place(const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "GPSSASM.ERR") << "1 x\n";
  }

  fs::path root_;
};

TEST_F(DataFolderTest, FilesBesideTheExecutableWin) {
  Place(root_ / "bin");
  Place(root_ / "share" / "orvela");
  const std::string bin = (root_ / "bin").string();
  EXPECT_EQ(DataFolder(bin), bin);
  EXPECT_FALSE(IsInstalledLayout(bin));
}

TEST_F(DataFolderTest, InstalledProgramReadsThePackagesDataFolder) {
  Place(root_ / "share" / "orvela");
  const std::string bin = (root_ / "bin").string();
  EXPECT_EQ(DataFolder(bin), (root_ / "share" / "orvela").string());
  EXPECT_TRUE(IsInstalledLayout(bin));
}

TEST_F(DataFolderTest, NoFilesAnywhereKeepsTheExecutablesFolder) {
  const std::string bin = (root_ / "bin").string();
  EXPECT_EQ(DataFolder(bin), bin);
  EXPECT_FALSE(IsInstalledLayout(bin));
  // A folder of that name that is not a file does not count either.
  fs::create_directories(root_ / "share" / "orvela" / "GPSSASM.ERR");
  EXPECT_EQ(DataFolder(bin), bin);
}

}  // namespace
}  // namespace orvela
