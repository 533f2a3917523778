// Arbitrary bytes as a model file: the RTF reader must end on any input with valid UTF-8.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/model_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // As a file (header search included) and as an RTF body from its first byte.
  if (!orvela::IsValidUtf8(orvela::DecodeModelFile(bytes).Text)) __builtin_trap();
  if (!orvela::IsValidUtf8(orvela::RtfToPlainText(bytes))) __builtin_trap();
  return 0;
}
