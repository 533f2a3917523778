#pragma once

#include <string>

namespace orvela {

/// The folder that holds the message files, pictures and example models of a program whose
/// executable lies in `exeFolder`: that folder itself when the files lie beside the executable
/// (a build folder or a portable copy), otherwise the installed package's data folder
/// (share/orvela beside bin/) when it holds them, otherwise `exeFolder` ("" = current directory).
std::string DataFolder(const std::string& exeFolder);

/// Whether `DataFolder(exeFolder)` is the installed package's data folder rather than the
/// executable's own folder.
bool IsInstalledLayout(const std::string& exeFolder);

}  // namespace orvela
