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
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  orvela::Assemble(text, messages, image, listing);
  // The same bytes as an extended model, with and without a start count.
  orvela::AssemblerOptions extended;
  extended.Language = orvela::Dialect::kExtended;
  orvela::AssemblyNotes notes;
  orvela::Assemble(text, messages, image, listing, extended, notes);
  extended.StartCount = 1;
  orvela::Assemble(text, messages, image, listing, extended, notes);
  return 0;
}
