// The event chains, the ready and waiting lists, and the clock.

#include "processor/event_chains.h"

#include "processor/block_handlers.h"
#include "processor/error_stop.h"
#include "processor/numbers.h"

namespace orvela {

namespace {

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

}  // namespace orvela
