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

/// Moves the active transaction on, block after block, until it stops. Kept out of line: then
/// each handler is called from this one place, and link-time optimisation inlines it here.
[[gnu::noinline]] void Move(ProcessorState& s) {
  TTransaction* const t = s.ActiveTransaction;
  const TStep* const steps = s.Steps.data();
  const size_t stepCount = s.Steps.size();
  do {
    const int n = t->NextBlock;
    // Unsigned, so a number below 0 is out of range too; block 0 has no kind.
    const TStep to = static_cast<size_t>(n) < stepCount ? steps[n] : TStep{};
    if (to.Kind == 0) {
      ErrorStop(s, kErrNoBlock);
      return;
    }
    // Block records never move, even when an attribute read in the handler enlarges the
    // table, so these stay valid throughout.
    const TStep from = steps[t->CurrentBlock];
    if (from.Kind == kGenerate && t->EntryAccepted) {
      // Counted into its GENERATE block at its first attempt to leave it.
      if (from.Block->Uncounted > 0) --from.Block->Uncounted;
      if (!CountOne(s, from.Block->TotalCount)) return;
      ++from.Block->CurrentCount;
    }
    t->EntryAccepted = 1;
    CountEvent(s);
    // GATE, TEST and TRANSFER keep their own block counts and go straight on to the loop's
    // test; TERMINATE may destroy the transaction.
    switch (to.Kind) {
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
        continue;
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
        if (s.ActiveTransaction == nullptr) {
          --from.Block->CurrentCount;
          CountOne(s, to.Block->TotalCount);
          return;
        }
        break;
      case kTest:
        HandleTest(s, n);
        continue;
      case kTransfer:
        HandleTransfer(s, n);
        continue;
      case kUnlink:
        HandleUnlink(s, n);
        break;
      case kGenerate:
        ErrorStop(s, kErrEnterGenerate);
        return;
      default:
        ErrorStop(s, kErrNoHandler);
        return;
    }
    if (t->EntryAccepted) {
      --from.Block->CurrentCount;
      ++to.Block->CurrentCount;
      if (!CountOne(s, to.Block->TotalCount)) return;
    }
  } while (!s.RestartScan && t->EntryAccepted && !s.StopFlag);
}

}  // namespace

void MoveTransaction(ProcessorState& s) {
  DecodeBlocks(s);
  Move(s);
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
    if (s.ActiveTransaction == nullptr || s.RestartScan) {
      s.RestartScan = false;
      t = s.ReadyList.First;
    } else {
      TTransaction* next = t->RNext;
      if (s.RefusedWait != kReady && !t->EntryAccepted && !s.StopFlag &&
          t->Chain == kOnCurrentChain && t->Wait == kReady) {
        Park(s, t, s.RefusedWait, s.RefusedIndex);
      }
      t = next;
    }
  }
}

}  // namespace orvela
