#pragma once

// The block handlers: what a transaction does on entering each kind of block, and the
// arrivals of GENERATE blocks. The flow blocks (ADVANCE, TRANSFER, TEST, GATE, LOGIC,
// ASSIGN, SAVEVALUE, MARK, TERMINATE, and GENERATE's arrivals) are in flow_blocks.cpp, the
// equipment blocks (SEIZE, RELEASE, ENTER, LEAVE, QUEUE, DEPART, LINK, UNLINK, TABULATE) in
// equipment_blocks.cpp; the scan (scan.cpp) dispatches to them.
//
// A handler is called for block n with the active transaction's EntryAccepted set. It
// accepts (CurrentBlock n, NextBlock the block to try next), refuses (EntryAccepted 0),
// takes the transaction off the current events chain, or destroys it.

#include <cstdint>

#include "processor/attributes.h"
#include "processor/state.h"

namespace orvela {

/// Arrivals one GENERATE block may create at a single instant before the run is stopped.
inline constexpr int kMaxArrivalsPerInstant = 100000;

/// EvaluateBlockOperands' general path, out of line so that the plain one stays small.
const double* EvaluateEachOperand(ProcessorState& s, TBlock& block, int count);
/// Operands A.. of a block as values. A block whose operands are all plain numbers keeps
/// them ready; the others are evaluated into OperandValues. Block records never move, so
/// the reference stays valid even when an attribute read enlarges the block table.
inline const double* EvaluateBlockOperands(ProcessorState& s, TBlock& block, int count) {
  if (block.AllPlain) return block.PlainValues.data();
  return EvaluateEachOperand(s, block, count);
}
/// Accept and advance: the transaction is now in block n.
inline void Accept(ProcessorState& s, int n) {
  s.ActiveTransaction->CurrentBlock = n;
  s.ActiveTransaction->NextBlock = n + 1;
}
/// Refuse: the transaction stays where it is and is tried again later. False, for the
/// handlers' early returns.
inline bool Refuse(ProcessorState& s) {
  s.ActiveTransaction->EntryAccepted = 0;
  return false;
}
/// After evaluating operands: when that stopped the run, refuse (and say so).
inline bool RefuseIfStopped(ProcessorState& s) {
  if (!s.StopFlag) return false;
  Refuse(s);
  return true;
}
/// Whether the active transaction could enter block b now (TRANSFER BOTH, SEIZE).
bool EntryTest(ProcessorState& s, int b);
/// The next arrival of GENERATE block g, on the future events chain; `priming`: the call
/// made at START, when the time base is the relative clock.
void ScheduleArrival(ProcessorState& s, int g, int32_t timeBase, bool priming);

// Flow blocks (flow_blocks.cpp).
void HandleAdvance(ProcessorState& s, const TStep& step, int n);
void HandleTransfer(ProcessorState& s, const TStep& step, int n);
void HandleTest(ProcessorState& s, const TStep& step, int n);
void HandleGate(ProcessorState& s, const TStep& step, int n);
void HandleLogic(ProcessorState& s, const TStep& step, int n);
void HandleAssign(ProcessorState& s, const TStep& step, int n);
void HandleSavevalue(ProcessorState& s, const TStep& step, int n);
void HandleMark(ProcessorState& s, const TStep& step, int n);
void HandleTerminate(ProcessorState& s, const TStep& step, int n);

// Equipment blocks (equipment_blocks.cpp).
void HandleSeize(ProcessorState& s, const TStep& step, int n);
void HandleRelease(ProcessorState& s, const TStep& step, int n);
void HandleEnter(ProcessorState& s, const TStep& step, int n);
void HandleLeave(ProcessorState& s, const TStep& step, int n);
void HandleQueue(ProcessorState& s, const TStep& step, int n);
void HandleDepart(ProcessorState& s, const TStep& step, int n);
void HandleLink(ProcessorState& s, const TStep& step, int n);
void HandleUnlink(ProcessorState& s, const TStep& step, int n);
void HandleTabulate(ProcessorState& s, const TStep& step, int n);

}  // namespace orvela
