#pragma once

// The simulation driver: statements in order, and a simulation at every START.

#include <string>

#include "processor/processor.h"

namespace orvela {

/// RunSimulation with the scan chosen: the straightforward one, which retries every
/// waiting transaction, is kept for the tests that compare the two.
void RunSimulationWith(const ModelImage& image, const std::string& messageFolder, Host& host,
                       SimulationOutput& output, bool straightforwardScan,
                       const StreamKey* streams = nullptr);

}  // namespace orvela
