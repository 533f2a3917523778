#pragma once

// The simulation driver: statements in order, and a simulation at every START.

#include <string>

#include "processor/processor.h"
#include "processor/state.h"

namespace orvela {

/// RunSimulation with the scan chosen: the straightforward one, which retries every
/// waiting transaction and evaluates every entity operand at every entry, is kept for the
/// tests that compare the two.
void RunSimulationWith(const ModelImage& image, const MessageFile& messages, Host& host,
                       SimulationOutput& output, bool straightforwardScan,
                       const StreamKey* streams = nullptr);

// The stages of a run, shared by RunSimulationWith and the step-through run.

/// A fresh run of `image` in s (streams: a replication's, or null).
void StartRun(ProcessorState& s, const ModelImage& image, const MessageFile& messages, Host& host,
              SimulationOutput& output, const StreamKey* streams);
/// The statements up to the next START that runs a simulation, or to the end.
void ProcessStatements(ProcessorState& s);
/// Makes ready for the simulation a START begins: the ready list rebuilt, the blocks decoded,
/// and every GENERATE block that has none given its first arrival.
void BeginSimulation(ProcessorState& s);
/// Clocks, counts and savevalues into the output, and the closing message.
void FinishRun(ProcessorState& s, SimulationOutput& output, Host& host);

}  // namespace orvela
