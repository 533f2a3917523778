#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "assembler/assembler.h"

namespace orvela::test {

/// Writes `source` as a model file in the test's temporary folder and assembles it.
inline int AssembleSource(const std::string& source, ModelImage& image, TMSLst& listing,
                          const std::string& name = "model") {
  // ctest runs test processes side by side: keep their files apart.
  std::string base = testing::TempDir() + "/" + name + "_" + std::to_string(getpid());
  std::ofstream(base + ".gps", std::ios::binary) << source;
  return Assemble(base, ORVELA_RESOURCES_DIR, image, listing);
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace orvela::test
