// The scan: walks the ready list and moves each transaction through its blocks, dispatching
// every entry attempt to the block's handler and keeping the block counts.

#include "processor/scan.h"

#include "processor/block_handlers.h"
#include "processor/entity_tables.h"
#include "processor/error_stop.h"
#include "processor/event_chains.h"
#include "processor/numbers.h"

namespace orvela {

namespace {

/// One entry attempt of the active transaction; true when it goes on to its next block.
/// Inlined into the plain scan, into `Move` and into the step-through run's single step.
[[gnu::always_inline]] inline bool EnterNext(ProcessorState& s) {
  TTransaction* const t = s.ActiveTransaction;
  const int n = t->NextBlock;
  // Unsigned, so a number below 0 is out of range too; block 0 has no kind.
  if (static_cast<uint32_t>(n) >= s.StepCount || s.Steps[n].Kind == 0) {
    ErrorStop(s, kErrNoBlock);
    return false;
  }
  // Block records never move, even when an attribute read in the handler enlarges the
  // table, so these stay valid throughout.
  const TStep& to = s.Steps[n];
  TBlock* const toBlock = to.Block;
  TBlock* const fromBlock = s.Steps[t->CurrentBlock].Block;
  if (s.Steps[t->CurrentBlock].Kind == kGenerate && t->EntryAccepted) {
    // Counted into its GENERATE block at its first attempt to leave it.
    if (fromBlock->Uncounted > 0) --fromBlock->Uncounted;
    if (!CountOne(s, fromBlock->TotalCount)) return false;
    ++fromBlock->CurrentCount;
  }
  t->EntryAccepted = 1;
  CountEvent(s);
  // GATE, TEST and TRANSFER keep their own block counts and go straight on to the final
  // test; TERMINATE may destroy the transaction.
  switch (to.Kind) {
    case kAdvance:
      HandleAdvance(s, to, n);
      break;
    case kAssign:
      HandleAssign(s, to, n);
      break;
    case kDepart:
      HandleDepart(s, to, n);
      break;
    case kEnter:
      HandleEnter(s, to, n);
      break;
    case kGate:
      HandleGate(s, to, n);
      return !s.RestartScan && t->EntryAccepted && !s.StopFlag;
    case kLeave:
      HandleLeave(s, to, n);
      break;
    case kLink:
      HandleLink(s, to, n);
      break;
    case kLogic:
      HandleLogic(s, to, n);
      break;
    case kMark:
      HandleMark(s, to, n);
      break;
    case kQueue:
      HandleQueue(s, to, n);
      break;
    case kRelease:
      HandleRelease(s, to, n);
      break;
    case kSavevalue:
      HandleSavevalue(s, to, n);
      break;
    case kSeize:
      HandleSeize(s, to, n);
      break;
    case kTabulate:
      HandleTabulate(s, to, n);
      break;
    case kTerminate:
      HandleTerminate(s, to, n);
      if (s.ActiveTransaction == nullptr) {
        --fromBlock->CurrentCount;
        CountOne(s, toBlock->TotalCount);
        return false;
      }
      break;
    case kTest:
      HandleTest(s, to, n);
      return !s.RestartScan && t->EntryAccepted && !s.StopFlag;
    case kTransfer:
      HandleTransfer(s, to, n);
      return !s.RestartScan && t->EntryAccepted && !s.StopFlag;
    case kUnlink:
      HandleUnlink(s, to, n);
      break;
    case kGenerate:
      ErrorStop(s, kErrEnterGenerate);
      return false;
    default:
      ErrorStop(s, kErrNoHandler);
      return false;
  }
  if (t->EntryAccepted) {
    --fromBlock->CurrentCount;
    ++toBlock->CurrentCount;
    if (!CountOne(s, toBlock->TotalCount)) return false;
  }
  return !s.RestartScan && t->EntryAccepted && !s.StopFlag;
}

/// Moves the active transaction on, block after block, until it stops: the straightforward
/// scan's and MoveTransaction's way. The plain scan has the same loop inline.
[[gnu::noinline]] void Move(ProcessorState& s) {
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
  DecodeBlocks(s);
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
    while (EnterNext(s)) {
    }
    t = AfterMove(s, t);
  }
}

}  // namespace orvela
