#pragma once

// The assembler reads its model from a file, so every fuzzing process keeps one model file of
// its own and rewrites it for each input.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvela {

class FuzzModelFile {
 public:
  FuzzModelFile() {
    const char* dir = std::getenv("TMPDIR");
    base_ = std::string(dir && *dir ? dir : "/tmp") + "/orvela_fuzz_" + std::to_string(getpid());
  }
  ~FuzzModelFile() { std::remove((base_ + ".gps").c_str()); }

  /// Writes the input as the model; returns the base name for Assemble.
  const std::string& Write(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen((base_ + ".gps").c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return base_;
  }

 private:
  std::string base_;
};

}  // namespace orvela
