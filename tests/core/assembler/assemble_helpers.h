#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "assembler/assembler.h"
#include "core/shipped_messages.h"

namespace orvela::test {

/// Assembles `source` with the shipped message texts.
inline int AssembleSource(const std::string& source, ModelImage& image, TMSLst& listing) {
  return Assemble(source, AssemblerMessages(), image, listing);
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace orvela::test
