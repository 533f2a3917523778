#pragma once

// The event chains and the clock: the future events chain ordered by move time, the
// current events chain ordered by priority, the ready list the scan walks, and the waiting
// lists of facilities and storages.

#include <cstdint>
#include <vector>

#include "processor/state.h"

namespace orvela {

// The ordering rules and the list steps are inline: they sit on the path of every
// arrival, delay and refusal.

/// Future events: earlier time first, then higher priority, then insertion order.
inline bool PrecedesFuture(const TTransaction* t, const TTransaction* m) {
  return t->MoveTime < m->MoveTime || (t->MoveTime == m->MoveTime && t->Priority > m->Priority);
}
/// Current events: higher priority first, then earlier time, then insertion order.
inline bool PrecedesCurrent(const TTransaction* t, const TTransaction* m) {
  return t->Priority > m->Priority || (t->Priority == m->Priority && t->MoveTime < m->MoveTime);
}
/// Chain order of two members of the current events chain.
inline bool BeforeOnChain(const TTransaction* t, const TTransaction* m) {
  return PrecedesCurrent(t, m) ||
         (t->Priority == m->Priority && t->MoveTime == m->MoveTime && t->CecSeq < m->CecSeq);
}

/// Into an event chain behind every member t does not precede.
template <bool (*Precedes)(const TTransaction*, const TTransaction*)>
inline void InsertOrdered(TChain& c, TTransaction* t) {
  // Walk from the last end: most insertions land at or near it.
  TTransaction* m = c.Last;
  while (m != nullptr && Precedes(t, m)) m = m->Prev;
  LinkAfter(c, m, t);
}

// The ready list and the waiting lists link through RNext / RPrev.
inline void RLinkAfter(TChain& c, TTransaction* after, TTransaction* t) {
  LinkAfter<&TTransaction::RNext, &TTransaction::RPrev>(c, after, t);
}
inline void RUnlink(TChain& c, TTransaction* t) {
  Unlink<&TTransaction::RNext, &TTransaction::RPrev>(c, t);
}
/// Into a list kept in chain order; walks from the end, or takes the front at once.
inline void RInsertOrdered(TChain& c, TTransaction* t) {
  if (c.First != nullptr && BeforeOnChain(t, c.First)) {
    RLinkAfter(c, nullptr, t);
    return;
  }
  TTransaction* m = c.Last;
  while (m != nullptr && BeforeOnChain(t, m)) m = m->RPrev;
  RLinkAfter(c, m, t);
}

inline void InsertFuture(ProcessorState& s, TTransaction* t) {
  InsertOrdered<PrecedesFuture>(s.FutureEventsChain, t);
  t->Chain = kOnFutureChain;
}
/// Into the current events chain and, in chain order, onto the ready list.
inline void InsertCurrent(ProcessorState& s, TTransaction* t) {
  t->CecSeq = ++s.CecCounter;
  InsertOrdered<PrecedesCurrent>(s.CurrentEventsChain, t);
  t->Chain = kOnCurrentChain;
  t->Wait = kReady;
  RInsertOrdered(s.ReadyList, t);
}
inline void RemoveFuture(ProcessorState& s, TTransaction* t) {
  Unlink(s.FutureEventsChain, t);
}
/// Off the waiting list t is parked on (RemoveCurrent's rarer case).
void RemoveParked(ProcessorState& s, TTransaction* t);
/// Off the current events chain and off the ready or waiting list it is on.
inline void RemoveCurrent(ProcessorState& s, TTransaction* t) {
  Unlink(s.CurrentEventsChain, t);
  if (t->Wait == kReady) {
    RUnlink(s.ReadyList, t);
  } else {
    RemoveParked(s, t);
  }
}
inline TTransaction* TakeFirstFuture(ProcessorState& s) {
  TTransaction* t = s.FutureEventsChain.First;
  if (t != nullptr) Unlink(s.FutureEventsChain, t);
  return t;
}
/// Moves the clock to the first future event and every transaction due then to the current
/// events chain; a GENERATE block whose arrival comes schedules its next one.
void AdvanceClock(ProcessorState& s);
/// Puts every member of the current events chain back on the ready list (at START).
void RebuildReadyList(ProcessorState& s);
/// The waiting list of facility or storage k (`wait` says which); k is in its table.
inline TChain& WaitingList(ProcessorState& s, uint8_t wait, int k) {
  return wait == kWaitsForFacility ? s.Facilities[k].Waiters : s.Storages[k].Waiters;
}
/// Moves a refused transaction from the ready list to the waiting list of facility or
/// storage k (`wait` says which).
inline void Park(ProcessorState& s, TTransaction* t, uint8_t wait, int k) {
  RUnlink(s.ReadyList, t);
  t->Wait = wait;
  t->WaitIndex = k;
  RInsertOrdered(WaitingList(s, wait, k), t);
}
/// Moves the first transaction parked on `waiters` (which has one) back to the ready list.
void WakeFirst(ProcessorState& s, TChain& waiters);
/// A facility or storage changed: the first transaction parked behind it is tried again.
/// Nobody parked is the usual case and is seen here without a call.
inline void WakeParked(ProcessorState& s, TChain& waiters) {
  if (waiters.First != nullptr) WakeFirst(s, waiters);
}

}  // namespace orvela
