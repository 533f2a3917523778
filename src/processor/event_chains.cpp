// The event chains, the ready and waiting lists, and the clock.

#include "processor/event_chains.h"

#include <algorithm>

#include "processor/block_handlers.h"
#include "processor/error_stop.h"
#include "processor/numbers.h"

namespace orvela {

void WakeFirst(ProcessorState& s, TChain& waiters) {
  TTransaction* t = waiters.First;
  Unlink(waiters, t);
  t->Wait = kReady;
  InsertInChainOrder(s.ReadyList, t);
}

void RemoveParked(ProcessorState& s, TTransaction* t) {
  Unlink(WaitingList(s, t->Wait, t->WaitIndex), t);
  t->Wait = kReady;
}

std::vector<TTransaction*> CurrentEventsInOrder(const ProcessorState& s) {
  std::vector<TTransaction*> members;
  const auto add = [&members](const TChain& c) {
    for (TTransaction* t = c.First; t != nullptr; t = t->Next) members.push_back(t);
  };
  add(s.ReadyList);
  for (int k = 0; k <= s.Facilities.Capacity(); ++k) add(s.Facilities[k].Waiters);
  for (int k = 0; k <= s.Storages.Capacity(); ++k) add(s.Storages[k].Waiters);
  // Chain order is a total order: insertion numbers differ.
  std::sort(members.begin(), members.end(), BeforeOnChain);
  return members;
}

void RebuildReadyList(ProcessorState& s) {
  const std::vector<TTransaction*> members = CurrentEventsInOrder(s);
  for (TFacility& f : s.Facilities.Slots) f.Waiters = TChain{};
  for (TStorage& st : s.Storages.Slots) st.Waiters = TChain{};
  s.ReadyList = TChain{};
  for (TTransaction* t : members) {
    t->Wait = kReady;
    LinkAfter(s.ReadyList, s.ReadyList.Last, t);
  }
}

void AdvanceClock(ProcessorState& s) {
  if (s.StopFlag) return;
  // Error 20 and 48 here name no block and no transaction: the one a scan left active is
  // not moving (ErrorStop), and the arrivals below place their own error stops.
  if (s.FutureEventsChain.First == nullptr) {
    ErrorStop(s, kErrNoFutureEvents);
    return;
  }
  const TTime t = s.FutureEventsChain.First->MoveTime;
  TTime absolute = 0;
  if (!ClockTime(s, s.ClockOffset + t, absolute)) return;
  s.AbsoluteClock = absolute;
  s.RelativeClock = t;
  CountEvent(s);
  while (!s.StopFlag && s.FutureEventsChain.First != nullptr &&
         s.FutureEventsChain.First->MoveTime == s.RelativeClock) {
    TTransaction* arriving = TakeFirstFuture(s);
    const int b = arriving->CurrentBlock;
    if (static_cast<uint32_t>(b) < s.StepCount &&
        s.Steps[static_cast<size_t>(b)].Kind == kGenerate) {
      ScheduleArrival(s, b, arriving->MoveTime, false);
    }
    InsertCurrent(s, arriving);
  }
}

}  // namespace orvela
