#pragma once

// The standard report: one section per START, with its result tables as data.

#include "processor/state.h"

namespace orvela {

/// Writes the section of the simulation just ended, unless it stopped or START said NP.
void WriteReport(ProcessorState& s);

}  // namespace orvela
