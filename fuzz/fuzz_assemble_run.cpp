// Arbitrary bytes as a model: whatever assembles cleanly is run, with a bound on the events.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "assembler/assembler.h"
#include "processor/processor.h"

namespace {

// Silent host that stops a run at its first progress poll, so every run is bounded.
class BoundedHost : public orvela::Host {
 public:
  void Beep() override {}
  void ShowMessage(const std::string&) override {}
  bool Progress(int, int) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const orvela::MessageFile assemblerMessages =
      orvela::MessageFile::Read(ORVELA_RESOURCES_DIR, orvela::kAssemblerMessageFile);
  static const orvela::MessageFile processorMessages =
      orvela::MessageFile::Read(ORVELA_RESOURCES_DIR, orvela::kProcessorMessageFile);
  orvela::ModelImage image;
  orvela::TMSLst listing;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (orvela::Assemble(text, assemblerMessages, image, listing) != 0) {
    // What the classic dialect rejects may be an extended model.
    orvela::AssemblerOptions extended;
    extended.Language = orvela::Dialect::kExtended;
    extended.StartCount = 1;
    if (orvela::Assemble(text, assemblerMessages, image, listing, extended) != 0) return 0;
  }
  BoundedHost host;
  orvela::SimulationOutput output;
  orvela::RunSimulation(image, processorMessages, host, output);
  return 0;
}
