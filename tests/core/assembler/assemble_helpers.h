#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "assembler/assembler.h"

namespace orvela::test {

/// The shipped GPSSASM.ERR, read once for every test.
inline const MessageFile& AssemblerMessages() {
  static const MessageFile messages =
      MessageFile::Read(ORVELA_RESOURCES_DIR, kAssemblerMessageFile);
  return messages;
}

/// Assembles `source` with the shipped message texts.
inline int AssembleSource(const std::string& source, ModelImage& image, TMSLst& listing) {
  return Assemble(source, AssemblerMessages(), image, listing);
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace orvela::test
