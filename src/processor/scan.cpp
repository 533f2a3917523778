// The scan: walks the ready list and moves each transaction through its blocks, dispatching
// every entry attempt to the block's handler and keeping the block counts.

#include "processor/scan.h"

#include "processor/block_handlers.h"
#include "processor/error_stop.h"
#include "processor/event_chains.h"
#include "processor/numbers.h"

namespace orvela {

namespace {

/// GATE, TEST and TRANSFER keep their own block counts.
inline bool CountsItself(uint8_t kind) {
  return kind == kGate || kind == kTest || kind == kTransfer;
}

/// One entry attempt of the active transaction; true when it goes on to its next block.
/// Inlined into the scan: the plain run and the step-through run share it.
[[gnu::always_inline]] inline bool EnterNext(ProcessorState& s) {
  TTransaction* t = s.ActiveTransaction;
  const int b = t->CurrentBlock;
  const int n = t->NextBlock;
  if (n < 1 || n > s.Blocks.Capacity()) {
    ErrorStop(s, kErrNoBlock);
    return false;
  }
  // Block records never move, even when an attribute read in the handler enlarges the
  // table, so these references stay valid throughout.
  TBlock& from = s.Blocks[b];
  TBlock& to = s.Blocks[n];
  if (!to.Exists) {
    ErrorStop(s, kErrNoBlock);
    return false;
  }
  if (from.Kind == kGenerate && t->EntryAccepted) {
    // Counted into its GENERATE block at its first attempt to leave it.
    if (from.Uncounted > 0) --from.Uncounted;
    if (!AddChecked(s, from.TotalCount, 1)) return false;
    ++from.CurrentCount;
  }
  t->EntryAccepted = 1;
  const uint8_t kind = to.Kind;
  CountEvent(s);
  switch (kind) {
    case kAdvance:
      HandleAdvance(s, n);
      break;
    case kAssign:
      HandleAssign(s, n);
      break;
    case kDepart:
      HandleDepart(s, n);
      break;
    case kEnter:
      HandleEnter(s, n);
      break;
    case kGate:
      HandleGate(s, n);
      break;
    case kLeave:
      HandleLeave(s, n);
      break;
    case kLink:
      HandleLink(s, n);
      break;
    case kLogic:
      HandleLogic(s, n);
      break;
    case kMark:
      HandleMark(s, n);
      break;
    case kQueue:
      HandleQueue(s, n);
      break;
    case kRelease:
      HandleRelease(s, n);
      break;
    case kSavevalue:
      HandleSavevalue(s, n);
      break;
    case kSeize:
      HandleSeize(s, n);
      break;
    case kTabulate:
      HandleTabulate(s, n);
      break;
    case kTerminate:
      HandleTerminate(s, n);
      break;
    case kTest:
      HandleTest(s, n);
      break;
    case kTransfer:
      HandleTransfer(s, n);
      break;
    case kUnlink:
      HandleUnlink(s, n);
      break;
    case kGenerate:
      ErrorStop(s, kErrEnterGenerate);
      return false;
    default:
      ErrorStop(s, kErrNoHandler);
      return false;
  }
  if (s.ActiveTransaction == nullptr) {
    --from.CurrentCount;
    AddChecked(s, to.TotalCount, 1);
    return false;
  }
  if (t->EntryAccepted && !CountsItself(kind)) {
    --from.CurrentCount;
    ++to.CurrentCount;
    if (!AddChecked(s, to.TotalCount, 1)) return false;
  }
  return !s.RestartScan && s.ActiveTransaction->EntryAccepted && !s.StopFlag;
}

/// Moves the active transaction on, block after block, until it stops.
[[gnu::always_inline]] inline void Move(ProcessorState& s) {
  while (EnterNext(s)) {
  }
}

/// After t has moved: where the walk over the ready list goes on. A refused transaction
/// that may wait without being retried is parked first.
[[gnu::always_inline]] inline TTransaction* AfterMove(ProcessorState& s, TTransaction* t) {
  if (s.ActiveTransaction == nullptr || s.RestartScan) {
    s.RestartScan = false;
    return s.ReadyList.First;
  }
  TTransaction* next = t->RNext;
  if (s.RefusedWait != kReady && !t->EntryAccepted && !s.StopFlag && t->Chain == kOnCurrentChain &&
      t->Wait == kReady) {
    Park(s, t, s.RefusedWait, s.RefusedIndex);
  }
  return next;
}

}  // namespace

void MoveTransaction(ProcessorState& s) {
  Move(s);
}

bool EnterNextBlock(ProcessorState& s) {
  return EnterNext(s);
}

TTransaction* ContinueScanAfter(ProcessorState& s, TTransaction* t) {
  return AfterMove(s, t);
}

void ScanCurrentEvents(ProcessorState& s) {
  s.RestartScan = false;
  if (s.StraightforwardScan) {
    TTransaction* t = s.CurrentEventsChain.First;
    while (t != nullptr && !s.StopFlag) {
      s.ActiveTransaction = t;
      Move(s);
      if (s.ActiveTransaction == nullptr || s.RestartScan) {
        s.RestartScan = false;
        t = s.CurrentEventsChain.First;
      } else {
        t = s.ActiveTransaction->Next;
      }
    }
    return;
  }
  // The same walk over the ready list: a parked transaction would only be refused again.
  TTransaction* t = s.ReadyList.First;
  while (t != nullptr && !s.StopFlag) {
    s.ActiveTransaction = t;
    s.RefusedWait = kReady;
    Move(s);
    t = AfterMove(s, t);
  }
}

}  // namespace orvela
