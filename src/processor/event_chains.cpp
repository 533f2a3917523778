#include <limits>

#include "processor/processor_state.h"

namespace orvela {

namespace {

/// Future events: earlier time first, then higher priority, then insertion order.
inline bool PrecedesFuture(const TTransaction* t, const TTransaction* m) {
  return t->MoveTime < m->MoveTime || (t->MoveTime == m->MoveTime && t->Priority > m->Priority);
}

/// Current events: higher priority first, then earlier time, then insertion order.
inline bool PrecedesCurrent(const TTransaction* t, const TTransaction* m) {
  return t->Priority > m->Priority || (t->Priority == m->Priority && t->MoveTime < m->MoveTime);
}

template <bool (*Precedes)(const TTransaction*, const TTransaction*)>
void InsertOrdered(TChain& c, TTransaction* t) {
  // Walk from the last end: most insertions land at or near it.
  TTransaction* m = c.Last;
  while (m != nullptr && Precedes(t, m)) m = m->Prev;
  LinkAfter(c, m, t);
}

void Unlink(TChain& c, TTransaction* t) {
  if (t->Prev != nullptr) {
    t->Prev->Next = t->Next;
  } else {
    c.First = t->Next;
  }
  if (t->Next != nullptr) {
    t->Next->Prev = t->Prev;
  } else {
    c.Last = t->Prev;
  }
}

/// Chain order of two members of the current events chain.
inline bool BeforeOnChain(const TTransaction* t, const TTransaction* m) {
  return PrecedesCurrent(t, m) ||
         (t->Priority == m->Priority && t->MoveTime == m->MoveTime && t->CecSeq < m->CecSeq);
}

// The ready list and the waiting lists link through RNext / RPrev.
void RLinkAfter(TChain& c, TTransaction* after, TTransaction* t) {
  LinkAfter<&TTransaction::RNext, &TTransaction::RPrev>(c, after, t);
}

void RUnlink(TChain& c, TTransaction* t) {
  if (t->RPrev != nullptr) {
    t->RPrev->RNext = t->RNext;
  } else {
    c.First = t->RNext;
  }
  if (t->RNext != nullptr) {
    t->RNext->RPrev = t->RPrev;
  } else {
    c.Last = t->RPrev;
  }
}

/// Into a list kept in chain order; walks from the end, or takes the front at once.
void RInsertOrdered(TChain& c, TTransaction* t) {
  if (c.First != nullptr && BeforeOnChain(t, c.First)) {
    RLinkAfter(c, nullptr, t);
    return;
  }
  TTransaction* m = c.Last;
  while (m != nullptr && BeforeOnChain(t, m)) m = m->RPrev;
  RLinkAfter(c, m, t);
}

TChain& WaitingList(ProcessorState& s, uint8_t wait, int k) {
  return wait == kWaitsForFacility ? s.FacilityWaiters[static_cast<size_t>(k)]
                                   : s.StorageWaiters[static_cast<size_t>(k)];
}

}  // namespace

void WakeFirst(ProcessorState& s, std::vector<TChain>& lists, int k) {
  TTransaction* t = lists[static_cast<size_t>(k)].First;
  RUnlink(lists[static_cast<size_t>(k)], t);
  t->Wait = kReady;
  RInsertOrdered(s.ReadyList, t);
}

namespace {

/// Moves a refused transaction from the ready list to its entity's waiting list.
void Park(ProcessorState& s, TTransaction* t, uint8_t wait, int k) {
  std::vector<TChain>& lists = wait == kWaitsForFacility ? s.FacilityWaiters : s.StorageWaiters;
  if (static_cast<size_t>(k) >= lists.size()) lists.resize(static_cast<size_t>(k) + 1);
  RUnlink(s.ReadyList, t);
  t->Wait = wait;
  t->WaitIndex = k;
  RInsertOrdered(lists[static_cast<size_t>(k)], t);
}

inline bool CountsItself(uint8_t kind) {
  return kind == kGate || kind == kTest || kind == kTransfer;
}

}  // namespace

void InsertFuture(ProcessorState& s, TTransaction* t) {
  InsertOrdered<PrecedesFuture>(s.FutureEventsChain, t);
  t->Chain = kOnFutureChain;
}

void InsertCurrent(ProcessorState& s, TTransaction* t) {
  t->CecSeq = ++s.CecCounter;
  InsertOrdered<PrecedesCurrent>(s.CurrentEventsChain, t);
  t->Chain = kOnCurrentChain;
  t->Wait = kReady;
  RInsertOrdered(s.ReadyList, t);
}

void RemoveFuture(ProcessorState& s, TTransaction* t) {
  Unlink(s.FutureEventsChain, t);
}

void RemoveCurrent(ProcessorState& s, TTransaction* t) {
  Unlink(s.CurrentEventsChain, t);
  if (t->Wait == kReady) {
    RUnlink(s.ReadyList, t);
  } else {
    RUnlink(WaitingList(s, t->Wait, t->WaitIndex), t);
    t->Wait = kReady;
  }
}

void RebuildReadyList(ProcessorState& s) {
  for (TChain& c : s.FacilityWaiters) c = TChain{};
  for (TChain& c : s.StorageWaiters) c = TChain{};
  s.ReadyList = TChain{};
  for (TTransaction* t = s.CurrentEventsChain.First; t != nullptr; t = t->Next) {
    t->Wait = kReady;
    RLinkAfter(s.ReadyList, s.ReadyList.Last, t);
  }
}

TTransaction* TakeFirstFuture(ProcessorState& s) {
  TTransaction* t = s.FutureEventsChain.First;
  if (t != nullptr) Unlink(s.FutureEventsChain, t);
  return t;
}

bool ClockRangeError(ProcessorState& s) {
  ErrorStop(s, kErrClockRange);
  return false;
}

void AdvanceClock(ProcessorState& s) {
  if (s.StopFlag) return;
  if (s.FutureEventsChain.First == nullptr) {
    ErrorStop(s, kErrNoFutureEvents);
    return;
  }
  const int32_t t = s.FutureEventsChain.First->MoveTime;
  int32_t absolute = 0;
  if (!ClockTime(s, static_cast<int64_t>(s.AbsoluteClock) + t - s.RelativeClock, absolute)) return;
  s.AbsoluteClock = absolute;
  s.RelativeClock = t;
  CountEvent(s);
  while (!s.StopFlag && s.FutureEventsChain.First != nullptr &&
         s.FutureEventsChain.First->MoveTime == s.RelativeClock) {
    TTransaction* arriving = TakeFirstFuture(s);
    const int b = arriving->CurrentBlock;
    if (b >= 1 && b <= s.Blocks.Capacity() && s.Blocks[b].Exists && s.Blocks[b].Kind == kGenerate) {
      ScheduleArrival(s, b, arriving->MoveTime, false);
    }
    InsertCurrent(s, arriving);
  }
}

namespace {

/// Moves the active transaction on, block after block, until it stops. Inlined into the scan:
/// the call is made once for every transaction the scan tries.
[[gnu::always_inline]] inline void Move(ProcessorState& s) {
  do {
    TTransaction* t = s.ActiveTransaction;
    const int b = t->CurrentBlock;
    const int n = t->NextBlock;
    if (n < 1 || n > s.Blocks.Capacity()) {
      ErrorStop(s, kErrNoBlock);
      return;
    }
    // Block records never move, even when an attribute read in the handler enlarges the
    // table, so these references stay valid throughout.
    TBlock& from = s.Blocks[b];
    TBlock& to = s.Blocks[n];
    if (!to.Exists) {
      ErrorStop(s, kErrNoBlock);
      return;
    }
    if (from.Kind == kGenerate && t->Moved) {
      // Counted into its GENERATE block at its first attempt to leave it.
      if (from.Uncounted > 0) --from.Uncounted;
      if (!AddChecked(s, from.TotalCount, 1)) return;
      ++from.CurrentCount;
    }
    t->Moved = 1;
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
        return;
      default:
        ErrorStop(s, kErrNoHandler);
        return;
    }
    if (s.ActiveTransaction == nullptr) {
      --from.CurrentCount;
      AddChecked(s, to.TotalCount, 1);
      return;
    }
    if (t->Moved && !CountsItself(kind)) {
      --from.CurrentCount;
      ++to.CurrentCount;
      if (!AddChecked(s, to.TotalCount, 1)) return;
    }
  } while (!s.RestartScan && s.ActiveTransaction->Moved && !s.StopFlag);
}

}  // namespace

void MoveTransaction(ProcessorState& s) {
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
      if (s.RefusedWait != kReady && !t->Moved && !s.StopFlag && t->Chain == kOnCurrentChain &&
          t->Wait == kReady) {
        Park(s, t, s.RefusedWait, s.RefusedIndex);
      }
      t = next;
    }
  }
}

void ScheduleArrival(ProcessorState& s, int g, int32_t timeBase, bool priming) {
  const double* v = EvaluateBlockOperands(s, g, 5);
  if (s.StopFlag) return;
  double a = v[0];
  double spread = v[1];
  const double offset = v[2];
  const double limit = v[3];
  const double priorityValue = v[4];
  TBlock& block = s.Blocks[g];
  // Arrivals already created but not yet counted into the block count against the limit
  // too (all but the arriving one), so a zero interval cannot overrun it.
  const double created =
      static_cast<double>(block.TotalCount) + block.Uncounted - (priming ? 0 : 1);
  if (!(limit - 1 > created || (created == 0 && limit == 1 && priming))) return;
  int32_t priority = 0;
  if (!TruncToInt(s, priorityValue, priority)) return;
  int32_t interval = 0;
  if (offset > 0 && priming) {
    if (!TruncToInt(s, offset, interval)) return;
  } else {
    const TOperand& b = block.Operands[1];
    if (b.Form == kFormAttribute && b.AttrCode == kAttrFN) {
      a = a * spread;
      spread = 0;
    }
    TRandomGenerator& gen = s.BlockGenerators[1];
    if (spread > 0) StepGenerator(gen);
    if (!TruncToInt(s, (gen.Sample - 500) * 0.002 * spread + a, interval)) return;
  }
  if (interval < 0) {
    ErrorStop(s, kErrNegativeInterval);
    return;
  }
  int32_t moveTime = 0;
  if (!ClockTime(s, static_cast<int64_t>(timeBase) + interval, moveTime)) return;
  if (priming && interval == 0) {
    // No arrival at the very instant a simulation starts.
    if (!ClockTime(s, static_cast<int64_t>(moveTime) + 1, moveTime)) return;
  }
  if (!priming && interval == 0) {
    if (block.InstantClock == timeBase) {
      ++block.InstantArrivals;
    } else {
      block.InstantClock = timeBase;
      block.InstantArrivals = 1;
    }
    if (block.InstantArrivals > kMaxArrivalsPerInstant) {
      ErrorStop(s, kErrEndlessArrivals);
      return;
    }
  }
  int32_t markTime = 0;
  if (!ClockTime(s, static_cast<int64_t>(moveTime) + s.AbsoluteClock - s.RelativeClock, markTime))
    return;
  TTransaction* t = NewTransaction(s);
  t->CurrentBlock = g;
  t->NextBlock = g + 1;
  t->Priority = priority;
  t->Moved = 1;
  t->MoveTime = moveTime;
  t->MarkTime = markTime;
  ++block.Uncounted;
  s.ActiveTransaction = t;
  InsertFuture(s, t);
}

}  // namespace orvela
