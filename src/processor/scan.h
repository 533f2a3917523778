#pragma once

// The scan of the current events chain and the dispatch of a transaction to the handler
// of each block it enters.

#include "processor/state.h"

namespace orvela {

/// Moves the active transaction on, block after block, until it stops.
void MoveTransaction(ProcessorState& s);
/// Moves every ready transaction as far as it goes at the present clock.
void ScanCurrentEvents(ProcessorState& s);

}  // namespace orvela
