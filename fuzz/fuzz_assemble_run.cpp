// Arbitrary bytes as a model: whatever assembles cleanly is run, with a bound on the events.

#include <cstddef>
#include <cstdint>

#include "assembler/assembler.h"
#include "fuzz_model_file.h"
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
  static orvela::FuzzModelFile file;
  orvela::ModelImage image;
  orvela::TMSLst listing;
  if (orvela::Assemble(file.Write(data, size), ORVELA_RESOURCES_DIR, image, listing) != 0) return 0;
  BoundedHost host;
  orvela::SimulationOutput output;
  orvela::RunSimulation(image, ORVELA_RESOURCES_DIR, host, output);
  return 0;
}
