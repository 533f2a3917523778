#include "assembler/assembler.h"

namespace orvela {

// Placeholder until the assembler lands.
int Assemble(const std::string&, const std::string&, ModelImage& image, TMSLst& listing) {
  image.Clear();
  listing.WriteLn("assembler not built yet");
  return 1;
}

}  // namespace orvela
