#include "processor/processor.h"

namespace orvela {

// Placeholder until the processor lands.
void RunSimulation(const ModelImage&, const std::string&, Host& host, SimulationOutput& output) {
  output = SimulationOutput{};
  host.ShowMessage("Simulacija je prekinuta");
  output.ErrorNumber = 1;
}

}  // namespace orvela
