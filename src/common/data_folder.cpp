// Finds the program's own read-only files: beside the executable, or in the installed data folder.
#include "common/data_folder.h"

#include <filesystem>
#include <system_error>

#ifndef ORVELA_DATA_FROM_BIN
#define ORVELA_DATA_FROM_BIN "../share/orvela"
#endif

namespace orvela {

namespace {

namespace fs = std::filesystem;

/// The assembler's message file marks a folder that holds the program's files.
bool HoldsProgramFiles(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / "GPSSASM.ERR", ec);
}

fs::path InstalledFolder(const std::string& exeFolder) {
  return (fs::path(exeFolder.empty() ? "." : exeFolder) / ORVELA_DATA_FROM_BIN).lexically_normal();
}

}  // namespace

bool IsInstalledLayout(const std::string& exeFolder) {
  const fs::path own = exeFolder.empty() ? fs::path(".") : fs::path(exeFolder);
  return !HoldsProgramFiles(own) && HoldsProgramFiles(InstalledFolder(exeFolder));
}

std::string DataFolder(const std::string& exeFolder) {
  return IsInstalledLayout(exeFolder) ? InstalledFolder(exeFolder).string() : exeFolder;
}

}  // namespace orvela
