// Arbitrary bytes as a model file: the assembler must list them without crashing or hanging.

#include <cstddef>
#include <cstdint>

#include "assembler/assembler.h"
#include "fuzz_model_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static orvela::FuzzModelFile file;
  orvela::ModelImage image;
  orvela::TMSLst listing;
  orvela::Assemble(file.Write(data, size), ORVELA_RESOURCES_DIR, image, listing);
  return 0;
}
