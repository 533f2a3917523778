#pragma once

// The scan of the current events chain and the dispatch of a transaction to the handler
// of each block it enters.

#include "processor/state.h"

namespace orvela {

/// Moves the active transaction on, block after block, until it stops.
void MoveTransaction(ProcessorState& s);
/// Moves every ready transaction as far as it goes at the present clock.
void ScanCurrentEvents(ProcessorState& s);

// The step-through run walks the ready list itself, one entry attempt at a time, with the
// very steps the scan takes.

/// One entry attempt of the active transaction; true when it goes on to its next block.
bool EnterNextBlock(ProcessorState& s);
/// After transaction t (set active with RefusedWait cleared) has stopped moving: the next
/// member of the ready list to try.
TTransaction* ContinueScanAfter(ProcessorState& s, TTransaction* t);

}  // namespace orvela
