// Arbitrary bytes as a model text: the assembler must list them without crashing or hanging.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "assembler/assembler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const orvela::MessageFile messages =
      orvela::MessageFile::Read(ORVELA_RESOURCES_DIR, orvela::kAssemblerMessageFile);
  orvela::ModelImage image;
  orvela::TMSLst listing;
  orvela::Assemble(std::string_view(reinterpret_cast<const char*>(data), size), messages, image,
                   listing);
  return 0;
}
