// The equipment blocks, which occupy and free facilities and storages and keep the
// statistics of queues, user chains and tables.

#include <algorithm>
#include <vector>

#include "processor/block_handlers.h"
#include "processor/entity_tables.h"
#include "processor/error_stop.h"
#include "processor/event_chains.h"
#include "processor/numbers.h"

namespace orvela {

/// Extended: whether t may take facility k although it is unavailable (FUNAVAIL's G = CO).
bool MayTakeUnavailable(const ProcessorState& s, int32_t k, const TTransaction* t);
/// Extended: whether some waiting transactions may take facility k while it is unavailable:
/// then the others are tried again at every scan, not parked, as a change that wakes the
/// first parked one must not pass over one that may take it.
bool LetsSomeTakeUnavailable(const ProcessorState& s, int32_t k);

namespace {

// The facility's time-weighted statistics are brought up to date at every change, before
// it. Captures only grow between RESETs, so the divisor kept here stands for every earlier
// update too.
[[gnu::always_inline]] inline void UpdateFacility(ProcessorState& s, TFacility& f) {
  f.BusyArea += (s.RelativeClock - f.LastChange) * f.Busy;
  f.AreaCaptures = f.Captures;
  f.LastChange = s.RelativeClock;
}

/// EntityOperand's general path: operand A through the evaluator.
bool EvaluatedEntityOperand(ProcessorState& s, int n, int32_t& out) {
  const double* v = EvaluateBlockOperands(s, s.Blocks[n], 1);
  if (s.StopFlag) return false;
  return TruncToInt(s, v[0], out);
}

/// Operand A of block n as an entity number; false after an error stop. The general path of
/// the entity blocks (a block decoded at START has its entity already) and TABULATE's.
inline bool EntityOperand(ProcessorState& s, int n, int32_t& out) {
  const TOperand& a = s.Blocks[n].Operands[0];
  if (PlainNumber(a) && !s.StopFlag) {
    out = a.Value;
    return true;
  }
  return EvaluatedEntityOperand(s, n, out);
}

inline bool FacilityNumber(ProcessorState& s, int n, int32_t& k) {
  if (!EntityOperand(s, n, k)) return Refuse(s);
  if (k < 0 || k > s.Facilities.Capacity()) return RefuseWithError(s, kErrFacilityRange);
  return true;
}

bool StorageNumber(ProcessorState& s, int n, int32_t& k) {
  if (!EntityOperand(s, n, k) || !PrepareEntity(s, s.Storages, k)) return Refuse(s);
  return true;
}

inline bool QueueNumber(ProcessorState& s, int n, int32_t& k) {
  if (!EntityOperand(s, n, k)) return Refuse(s);
  if (k < 0 || k > s.Queues.Capacity()) return RefuseWithError(s, kErrQueueRange);
  return true;
}

bool ChainNumber(ProcessorState& s, double value, int32_t& k) {
  if (!TruncToInt(s, value, k)) return Refuse(s);
  if (k < 0 || k > s.UserChains.Capacity()) return RefuseWithError(s, kErrChainRange);
  return true;
}

/// An operand whose value cannot change while its transaction waits: no attribute, so
/// evaluating it again draws no random number and reads nothing that moves.
inline bool Steady(const TOperand& op) {
  return op.Form != kAttribute && op.Form != kExpression;
}

/// What an entity block does with its entity, record and number.
template <class T>
using EntityEntry = bool (*)(ProcessorState& s, const TStep& step, int n, T& record, int32_t k);

/// EntityBlock's general path: operand A evaluated at this entry (`Number` checks it).
/// Out of line, so that the usual path needs no stack frame.
template <class T, bool (*Number)(ProcessorState&, int, int32_t&), EntityEntry<T> Entry>
[[gnu::noinline]] bool EntityByOperand(ProcessorState& s, const TStep& step, int n,
                                       EntityTable<T>& table) {
  int32_t k = 0;
  if (!Number(s, n, k)) return false;
  return Entry(s, step, n, table[k], k);
}

/// An entity block's entry: with the record decoded at START, or else through the general
/// path.
template <class T, bool (*Number)(ProcessorState&, int, int32_t&), EntityEntry<T> Entry>
[[gnu::always_inline]] inline bool EntityBlock(ProcessorState& s, const TStep& step, int n,
                                               EntityTable<T>& table) {
  if (step.Entity != nullptr && !s.StopFlag)
    return Entry(s, step, n, *step.EntityRecord<T>(), step.EntityNumber);
  return EntityByOperand<T, Number, Entry>(s, step, n, table);
}

/// A refusal that stands until facility k changes: the scan parks the transaction there.
inline void WaitForFacility(ProcessorState& s, int32_t k) {
  s.RefusedWait = kWaitsForFacility;
  s.RefusedIndex = k;
}

/// A refusal that stands until storage k changes.
inline void WaitForStorage(ProcessorState& s, int32_t k) {
  s.RefusedWait = kWaitsForStorage;
  s.RefusedIndex = k;
}

[[gnu::noinline]] bool WakeAndAccept(ProcessorState& s, TChain& waiters, const TStep& step, int n);

/// Facility f (existing, and free or taken from its owner) becomes t's. Whether t goes on.
[[gnu::always_inline]] inline bool TakeFacility(ProcessorState& s, const TStep& step, int n,
                                                TTransaction* t, TFacility& f) {
  f.Owner = t;
  f.OwnerSerial = t->Serial;
  UpdateFacility(s, f);
  f.Busy = 1;
  ++f.Seizing;
  if (f.Captures == INT32_MAX) return RefuseOverflow(s);
  ++f.Captures;
  if (f.Waiters.First != nullptr) return WakeAndAccept(s, f.Waiters, step, n);
  return Accept(s, step, n);
}

/// The owner of f, on the future events chain, leaves it for the interrupt chain with the
/// rest of its delay (and whether it had taken f by PREEMPT).
[[gnu::always_inline]] inline void Interrupt(ProcessorState& s, TFacility& f, TTransaction* owner) {
  RemoveFuture(s, owner);
  owner->MoveTime -= s.RelativeClock;
  owner->Chain = kOnInterruptChain;
  owner->WaitIndex = f.OwnerPreempts;
  owner->Next = f.InterruptChain;
  f.InterruptChain = owner;
  ++f.Preempted;
}

/// A busy facility is seized: an owner on the future events chain is preempted and keeps
/// the rest of its delay on the interrupt chain.
[[gnu::noinline]] bool PreemptAndTake(ProcessorState& s, const TStep& step, int n, TTransaction* t,
                                      TFacility& f) {
  TTransaction* owner = f.Owner;
  if (owner != nullptr && owner->Serial == f.OwnerSerial && owner->Chain == kOnFutureChain)
    Interrupt(s, f, owner);
  f.OwnerPreempts = 0;
  return TakeFacility(s, step, n, t, f);
}

/// Facility k (in range) is free, or its owner may be preempted: t takes it. Whether t
/// goes on.
[[gnu::always_inline]] inline bool CaptureFacility(ProcessorState& s, const TStep& step, int n,
                                                   TTransaction* t, TFacility& f) {
  if (!f.Exists) {
    f = TFacility{};
    f.Exists = 1;
  }
  if (f.Busy) return PreemptAndTake(s, step, n, t, f);
  return TakeFacility(s, step, n, t, f);
}

/// SEIZE of facility k (in range) with a plain operand: taken, or refused with the wait
/// the refusal allows. `available`: the extended instance, which also waits while the
/// facility is unavailable.
template <bool available = false>
[[gnu::always_inline]] inline bool SeizeIfAllowed(ProcessorState& s, const TStep& step, int n,
                                                  TTransaction* t, TFacility& f, int32_t k) {
  if constexpr (available) {
    if (f.Unavailable && !MayTakeUnavailable(s, k, t)) {
      if (!LetsSomeTakeUnavailable(s, k)) WaitForFacility(s, k);
      return Refuse(s);
    }
  }
  const SeizeAnswer answer = MaySeize(f, t);
  if (answer != SeizeAnswer::kYes) {
    if (answer == SeizeAnswer::kNotUntilChanged) WaitForFacility(s, k);
    return Refuse(s);
  }
  return CaptureFacility(s, step, n, t, f);
}

/// SEIZE of a facility not decoded at START: operand A evaluated at this entry.
template <bool available = false>
[[gnu::noinline]] bool SeizeByOperand(ProcessorState& s, const TStep& step, int n) {
  TTransaction* t = s.ActiveTransaction;
  const TOperand& a = step.Block->Operands[0];
  // A number, or a parameter that exists: read once, as reading it changes nothing. Other
  // operands go through the entry test, which evaluates them again on entry.
  const bool direct =
      a.Form <= kReference && (!a.IsParam || (a.Value >= 1 && a.Value <= kParamCount));
  if (direct && !s.StopFlag) {
    const int32_t k = ResolveDirect(s, a.IsParam, a.Value);
    if (k < 0 || k > s.Facilities.Capacity()) return RefuseWithError(s, kErrFacilityRange);
    return SeizeIfAllowed<available>(s, step, n, t, s.Facilities[k], k);
  }
  if (!EntryTest(s, n)) {
    Refuse(s);
    if (!s.StopFlag && Steady(a)) {
      const int32_t k = static_cast<int32_t>(EvaluateOperand(s, step.Block->Operands[0]));
      if (MaySeize(s.Facilities[k], t) == SeizeAnswer::kNotUntilChanged) WaitForFacility(s, k);
    }
    return false;
  }
  int32_t k = 0;
  if (!FacilityNumber(s, n, k)) return false;
  if constexpr (available) {
    if (s.Facilities[k].Unavailable && !MayTakeUnavailable(s, k, t)) return Refuse(s);
  }
  return CaptureFacility(s, step, n, t, s.Facilities[k]);
}

}  // namespace

bool HandleSeize(ProcessorState& s, const TStep& step, int n) {
  if (step.Entity != nullptr && !s.StopFlag) {
    // The usual case, decided with one look at the facility.
    return SeizeIfAllowed(s, step, n, s.ActiveTransaction, *step.EntityRecord<TFacility>(),
                          step.EntityNumber);
  }
  return SeizeByOperand(s, step, n);
}

bool HandleSeizeAvailable(ProcessorState& s, const TStep& step, int n) {
  if (step.Entity != nullptr && !s.StopFlag) {
    return SeizeIfAllowed<true>(s, step, n, s.ActiveTransaction, *step.EntityRecord<TFacility>(),
                                step.EntityNumber);
  }
  return SeizeByOperand<true>(s, step, n);
}

namespace {

/// Wakes the first transaction parked on `waiters`, then accepts: the rarer end of a
/// capture or an entry, out of line.
[[gnu::noinline]] bool WakeAndAccept(ProcessorState& s, TChain& waiters, const TStep& step, int n) {
  WakeFirst(s, waiters);
  return Accept(s, step, n);
}

/// Wakes the first transaction parked on `waiters` after a release: the scan starts again
/// from the front anyway, so the transaction goes no further.
[[gnu::noinline]] bool WakeAndRestart(ProcessorState& s, TChain& waiters) {
  WakeFirst(s, waiters);
  return false;
}

/// RELEASE of a facility whose owner was preempted: the last one preempted takes it back
/// and the rest of its delay starts again.
[[gnu::noinline]] bool ReleaseToPreempted(ProcessorState& s, const TStep& step, int n,
                                          TFacility& f) {
  TTransaction* r = f.InterruptChain;
  TTime moveTime = 0;
  if (!ClockTime(s, r->MoveTime + s.RelativeClock, moveTime)) return Refuse(s);
  f.InterruptChain = r->Next;
  r->MoveTime = moveTime;
  InsertFuture(s, r);
  --f.Preempted;
  f.Owner = r;
  f.OwnerSerial = r->Serial;
  f.OwnerPreempts = static_cast<uint8_t>(r->WaitIndex);
  --f.Seizing;
  UpdateFacility(s, f);
  f.Busy = 1;
  Accept(s, step, n);
  s.RestartScan = true;
  if (f.Waiters.First != nullptr) WakeFirst(s, f.Waiters);
  return false;
}

[[gnu::always_inline]] inline bool Release(ProcessorState& s, const TStep& step, int n,
                                           TFacility& f, int32_t /*k*/) {
  if (!f.Exists) return RefuseWithError(s, kErrNoFacility);
  if (f.InterruptChain != nullptr) return ReleaseToPreempted(s, step, n, f);
  f.Owner = nullptr;
  f.OwnerSerial = 0;
  --f.Seizing;
  UpdateFacility(s, f);
  f.Busy = 0;
  Accept(s, step, n);
  // The facility changed: the scan starts again from the front.
  s.RestartScan = true;
  if (f.Waiters.First != nullptr) return WakeAndRestart(s, f.Waiters);
  return false;
}

/// `available`: the extended instance, which also waits while the storage is unavailable.
template <bool available = false>
[[gnu::always_inline]] inline bool Enter(ProcessorState& s, const TStep& step, int n, TStorage& st,
                                         int32_t k) {
  if (!st.Exists) return RefuseWithError(s, kErrNoStorage);
  TimeWeightedContents& use = st.Stats;
  bool refused = use.Contents >= st.Capacity;
  if constexpr (available) refused = refused || st.Unavailable;
  if (refused) {
    // A retry that would enlarge the storage table again is not skipped.
    if (Steady(step.Block->Operands[0]) && k <= EnlargementThreshold(s.Storages)) {
      WaitForStorage(s, k);
    }
    return Refuse(s);
  }
  use.UpdateArea(s.RelativeClock);
  if (use.Entries == INT32_MAX) return RefuseOverflow(s);
  ++use.Entries;
  ++use.Contents;
  if (use.Contents > use.MaxContents) use.MaxContents = use.Contents;
  if (st.Waiters.First != nullptr) return WakeAndAccept(s, st.Waiters, step, n);
  return Accept(s, step, n);
}

[[gnu::always_inline]] inline bool Leave(ProcessorState& s, const TStep& step, int n, TStorage& st,
                                         int32_t /*k*/) {
  if (!st.Exists) return RefuseWithError(s, kErrNoStorage);
  TimeWeightedContents& use = st.Stats;
  use.UpdateArea(s.RelativeClock);
  --use.Contents;
  Accept(s, step, n);
  s.RestartScan = true;
  if (st.Waiters.First != nullptr) return WakeAndRestart(s, st.Waiters);
  return false;
}

[[gnu::always_inline]] inline bool Queue(ProcessorState& s, const TStep& step, int n, TQueue& q,
                                         int32_t /*k*/) {
  if (!q.Exists) {
    q = TQueue{};
    q.Exists = 1;
  }
  s.ActiveTransaction->QueueTime = s.RelativeClock;
  TimeWeightedContents& use = q.Stats;
  use.UpdateArea(s.RelativeClock);
  ++use.Contents;
  if (use.Entries == INT32_MAX) return RefuseOverflow(s);
  ++use.Entries;
  if (use.Contents > use.MaxContents) use.MaxContents = use.Contents;
  return Accept(s, step, n);
}

[[gnu::always_inline]] inline bool Depart(ProcessorState& s, const TStep& step, int n, TQueue& q,
                                          int32_t /*k*/) {
  if (!q.Exists) return RefuseWithError(s, kErrNoQueue);
  TTransaction* t = s.ActiveTransaction;
  if (t->QueueTime == s.RelativeClock) ++q.ZeroEntries;
  t->QueueTime = 0;
  q.Stats.UpdateArea(s.RelativeClock);
  --q.Stats.Contents;
  return Accept(s, step, n);
}

}  // namespace

bool HandleRelease(ProcessorState& s, const TStep& step, int n) {
  return EntityBlock<TFacility, FacilityNumber, Release>(s, step, n, s.Facilities);
}

bool HandleEnter(ProcessorState& s, const TStep& step, int n) {
  return EntityBlock<TStorage, StorageNumber, Enter<>>(s, step, n, s.Storages);
}

bool HandleEnterAvailable(ProcessorState& s, const TStep& step, int n) {
  return EntityBlock<TStorage, StorageNumber, Enter<true>>(s, step, n, s.Storages);
}

bool HandleLeave(ProcessorState& s, const TStep& step, int n) {
  return EntityBlock<TStorage, StorageNumber, Leave>(s, step, n, s.Storages);
}

namespace {

/// Operand B of an extended ENTER or LEAVE: the units, 1 up to the capacity; false after an
/// error stop.
bool StorageUnits(ProcessorState& s, const TStep& step, const TStorage& st, int32_t& units) {
  if (!st.Exists) return RefuseWithError(s, kErrNoStorage);
  if (!TruncToInt(s, EvaluateOperand(s, step.Block->Operands[1]), units)) return Refuse(s);
  if (units < 1 || units > st.Capacity) return RefuseWithError(s, kErrStorageUnits);
  return true;
}

/// ENTER A,B: B units at once, or wait until B are free. Such a transaction is tried again
/// at every scan rather than parked: a change that frees fewer units than it needs would
/// wake it for nothing, and one that frees enough must not pass it by.
bool EnterUnits(ProcessorState& s, const TStep& step, int n, TStorage& st, int32_t /*k*/) {
  int32_t units = 0;
  if (!StorageUnits(s, step, st, units)) return false;
  TimeWeightedContents& use = st.Stats;
  if (use.Contents > st.Capacity - units || st.Unavailable) return Refuse(s);
  use.UpdateArea(s.RelativeClock);
  if (use.Entries > INT32_MAX - units) return RefuseOverflow(s);
  use.Entries += units;
  use.Contents += units;
  if (use.Contents > use.MaxContents) use.MaxContents = use.Contents;
  if (st.Waiters.First != nullptr) return WakeAndAccept(s, st.Waiters, step, n);
  return Accept(s, step, n);
}

/// LEAVE A,B: B units back, no more than the storage holds.
bool LeaveUnits(ProcessorState& s, const TStep& step, int n, TStorage& st, int32_t /*k*/) {
  int32_t units = 0;
  if (!StorageUnits(s, step, st, units)) return false;
  TimeWeightedContents& use = st.Stats;
  if (units > use.Contents) return RefuseWithError(s, kErrStorageUnits);
  use.UpdateArea(s.RelativeClock);
  use.Contents -= units;
  Accept(s, step, n);
  s.RestartScan = true;
  if (st.Waiters.First != nullptr) return WakeAndRestart(s, st.Waiters);
  return false;
}

}  // namespace

bool HandleEnterUnits(ProcessorState& s, const TStep& step, int n) {
  return EntityBlock<TStorage, StorageNumber, EnterUnits>(s, step, n, s.Storages);
}

bool HandleLeaveUnits(ProcessorState& s, const TStep& step, int n) {
  return EntityBlock<TStorage, StorageNumber, LeaveUnits>(s, step, n, s.Storages);
}

bool HandleQueue(ProcessorState& s, const TStep& step, int n) {
  return EntityBlock<TQueue, QueueNumber, Queue>(s, step, n, s.Queues);
}

bool HandleDepart(ProcessorState& s, const TStep& step, int n) {
  return EntityBlock<TQueue, QueueNumber, Depart>(s, step, n, s.Queues);
}

bool HandleLink(ProcessorState& s, const TStep& step, int n) {
  TTransaction* t = s.ActiveTransaction;
  const double* v = EvaluateBlockOperands(s, *step.Block, 2);
  if (RefuseIfStopped(s)) return false;
  int32_t k = 0, order = 0;
  if (!ChainNumber(s, v[0], k)) return false;
  if (!TruncToInt(s, v[1], order)) return Refuse(s);
  // The order is checked before the transaction leaves the current events chain, so an
  // error never loses it.
  if (!((order >= 1 && order <= kParamCount) || order == kLinkFifo || order == kLinkLifo))
    return RefuseWithError(s, kErrLinkOrder);
  TUserChain& c = s.UserChains[k];
  if (!c.Exists) {
    c = TUserChain{};
    c.Exists = 1;
  }
  RemoveCurrent(s, t);
  // In block n, and when unlinked sent on by UNLINK.
  Accept(s, step, n);
  t->NextBlock = n;
  s.RestartScan = true;
  TTransaction* after = nullptr;  // insert behind this member; none (LIFO) = at First
  if (order == kLinkFifo) {
    after = c.Last;
  } else if (order <= kParamCount) {
    const auto param = [order](const TTransaction* m) {
      return m->Params != nullptr ? m->Params[order] : 0;
    };
    const int32_t own = param(t);
    after = c.Last;
    while (after != nullptr && param(after) >= own) after = after->Prev;
  }
  LinkAfter(c, after, t);
  t->Chain = kOnUserChain;
  TimeWeightedContents& use = c.Stats;
  use.UpdateArea(s.RelativeClock);
  CountOne(s, use.Entries);
  ++use.Contents;
  if (use.Contents > use.MaxContents) use.MaxContents = use.Contents;
  return false;
}

bool HandleUnlink(ProcessorState& s, const TStep& step, int n) {
  TTransaction* t = s.ActiveTransaction;
  const double* v = EvaluateBlockOperands(s, *step.Block, 4);
  if (RefuseIfStopped(s)) return false;
  int32_t k = 0, b = 0, count = 0, d = 0;
  if (!ChainNumber(s, v[0], k)) return false;
  if (!TruncToInt(s, v[1], b) || !TruncToInt(s, v[2], count) || !TruncToInt(s, v[3], d))
    return Refuse(s);
  TUserChain& c = s.UserChains[k];
  if (!c.Exists) return RefuseWithError(s, kErrNoChain);
  int32_t taken = 0;
  while (taken < count && c.First != nullptr) {
    TTransaction* m = c.First;
    Unlink(c, m);
    m->NextBlock = b;
    m->MoveTime = s.RelativeClock;
    InsertCurrent(s, m);
    ++taken;
  }
  c.Stats.UpdateArea(s.RelativeClock);
  c.Stats.Contents -= taken;
  Accept(s, step, n);
  t->NextBlock = d;
  // The chain changed: the scan starts again from the front.
  s.RestartScan = true;
  return false;
}

namespace {

/// `real`: the real clock's arguments are classed exactly (a class holds the values above
/// the one before's upper limit up to its own); the classic rule, made for whole numbers,
/// puts a value within a thousandth of a width above a limit into the class below. With a
/// real width (.3) the rounded quotient may miss the class by one, so the real rule checks
/// its class against the stored limits themselves.
template <bool real>
bool Tabulate(ProcessorState& s, const TStep& step, int n) {
  int32_t k = 0;
  if (!EntityOperand(s, n, k) || !PrepareEntity(s, s.Tables, k)) return Refuse(s);
  TTable& tb = s.Tables[k];
  if (!tb.Exists) return RefuseWithError(s, kErrNoTable);
  const double x = EvaluateOperand(s, tb.Argument);
  if (s.StopFlag || !CountOne(s, tb.Count)) return Refuse(s);
  tb.Sum += x;
  tb.Mean = tb.Sum / tb.Count;
  tb.MeanSquare += (x * x - tb.MeanSquare) / tb.Count;
  // Decided on the real value, so a far-off argument never overflows the class number.
  const double ratio = (x - tb.Classes[1].UpperLimit) / tb.Width;
  double q = real ? std::ceil(ratio) + 1 : std::trunc(ratio + 1.999);
  if constexpr (real) {
    if (q >= 2 && q <= tb.ClassCount + 1 && x <= tb.Classes[static_cast<size_t>(q) - 1].UpperLimit)
      --q;
    else if (q >= 1 && q <= tb.ClassCount && x > tb.Classes[static_cast<size_t>(q)].UpperLimit)
      ++q;
  }
  int k2 = 1;
  if (q > tb.ClassCount) {
    k2 = tb.ClassCount + 1;
    tb.OverflowSum += x;
  } else if (q >= 1) {
    k2 = static_cast<int>(q);
  }
  if (!AddChecked(s, tb.Classes[static_cast<size_t>(k2)].Frequency, 1)) return Refuse(s);
  return Accept(s, step, n);
}

/// Extended: `x` counted `weight` times into table tb (TABULATE A,B and QTABLE), classed as
/// the real clock's TABULATE classes it. False after an error stop.
bool AddObservations(ProcessorState& s, TTable& tb, double x, int32_t weight) {
  if (!AddChecked(s, tb.Count, weight)) return false;
  const double w = weight;
  tb.Sum += w * x;
  tb.Mean = tb.Sum / tb.Count;
  tb.MeanSquare += w * (x * x - tb.MeanSquare) / tb.Count;
  const double ratio = (x - tb.Classes[1].UpperLimit) / tb.Width;
  double q = std::ceil(ratio) + 1;
  if (q >= 2 && q <= tb.ClassCount + 1 && x <= tb.Classes[static_cast<size_t>(q) - 1].UpperLimit)
    --q;
  else if (q >= 1 && q <= tb.ClassCount && x > tb.Classes[static_cast<size_t>(q)].UpperLimit)
    ++q;
  int k = 1;
  if (q > tb.ClassCount) {
    k = tb.ClassCount + 1;
    tb.OverflowSum += w * x;
  } else if (q >= 1) {
    k = static_cast<int>(q);
  }
  return AddChecked(s, tb.Classes[static_cast<size_t>(k)].Frequency, weight);
}

/// Extended DEPART of a model with a QTABLE: the time the transaction spent in queue k goes
/// into that queue's QTABLE, if it has one, then the classic DEPART.
[[gnu::always_inline]] inline bool DepartTabulated(ProcessorState& s, const TStep& step, int n,
                                                   TQueue& q, int32_t k) {
  if (!q.Exists) return RefuseWithError(s, kErrNoQueue);
  const int32_t table =
      static_cast<size_t>(k) < s.QueueTables.size() ? s.QueueTables[static_cast<size_t>(k)] : 0;
  TTransaction* t = s.ActiveTransaction;
  if (table != 0) {
    if (!PrepareEntity(s, s.Tables, table)) return Refuse(s);
    TTable& tb = s.Tables[table];
    const double time = s.AbsoluteClock - t->QueueTime;
    if (tb.Exists && !AddObservations(s, tb, time, 1)) return Refuse(s);
  }
  // DEPART counts a zero entry by the relative clock: joined at this very instant or not.
  t->QueueTime = t->QueueTime == s.AbsoluteClock ? s.RelativeClock : -1.0;
  return Depart(s, step, n, q, k);
}

/// Extended QUEUE of a model with a QTABLE: the time it joined on the absolute clock, which a
/// RESET does not start again, so a QTABLE takes the whole time in the queue.
[[gnu::always_inline]] inline bool QueueTabulated(ProcessorState& s, const TStep& step, int n,
                                                  TQueue& q, int32_t k) {
  TTransaction* t = s.ActiveTransaction;
  const bool goesOn = Queue(s, step, n, q, k);
  t->QueueTime = s.AbsoluteClock;
  return goesOn;
}

}  // namespace

bool HandleDepartTabulated(ProcessorState& s, const TStep& step, int n) {
  return EntityBlock<TQueue, QueueNumber, DepartTabulated>(s, step, n, s.Queues);
}

bool HandleQueueTabulated(ProcessorState& s, const TStep& step, int n) {
  return EntityBlock<TQueue, QueueNumber, QueueTabulated>(s, step, n, s.Queues);
}

bool HandleTabulateWeighted(ProcessorState& s, const TStep& step, int n) {
  int32_t k = 0;
  if (!EntityOperand(s, n, k) || !PrepareEntity(s, s.Tables, k)) return Refuse(s);
  TTable& tb = s.Tables[k];
  if (!tb.Exists) return RefuseWithError(s, kErrNoTable);
  TOperand& b = step.Block->Operands[1];
  int32_t weight = 0;
  if (!TruncToInt(s, EvaluateOperand(s, b), weight)) return Refuse(s);
  if (weight < 1) return RefuseWithError(s, kErrTableWeight);
  const double x = EvaluateOperand(s, tb.Argument);
  if (s.StopFlag || !AddObservations(s, tb, x, weight)) return Refuse(s);
  return Accept(s, step, n);
}

namespace {

// Extended preemption and availability.

/// The live owner of a busy facility; null when it has none (or it was destroyed holding it).
TTransaction* LiveOwner(const TFacility& f) {
  TTransaction* owner = f.Owner;
  return f.Busy && owner != nullptr && owner->Serial == f.OwnerSerial ? owner : nullptr;
}

/// Whether the owner may be moved off the chain it is on: the future events chain (an
/// ADVANCE) or the current events chain, and not the moving transaction.
bool Movable(const ProcessorState& s, const TTransaction* owner) {
  return owner != s.ActiveTransaction &&
         (owner->Chain == kOnFutureChain || owner->Chain == kOnCurrentChain);
}

/// The owner (Movable) leaves its facility for block `to`, the rest of its delay in parameter
/// `param` (0: none). False after an error stop, with nothing changed.
bool SendOwnerAway(ProcessorState& s, TTransaction* owner, int32_t to, int32_t param) {
  const bool delayed = owner->Chain == kOnFutureChain;
  int32_t rest = 0;
  if (param != 0 && delayed && !TruncToInt(s, owner->MoveTime - s.RelativeClock, rest))
    return false;
  if (delayed) {
    RemoveFuture(s, owner);
  } else {
    RemoveCurrent(s, owner);
  }
  if (param != 0) {
    if (owner->Params == nullptr) owner->Params = s.Pool.TakeParams();
    owner->Params[param] = rest;
  }
  owner->NextBlock = to;
  owner->MoveTime = s.RelativeClock;
  // In the block it was in, and on its way to `to`.
  owner->EntryAccepted = 1;
  InsertCurrent(s, owner);
  s.RestartScan = true;
  return true;
}

inline TFacility& UsedFacility(ProcessorState& s, int32_t k) {
  TFacility& f = s.Facilities[k];
  if (!f.Exists) {
    f = TFacility{};
    f.Exists = 1;
  }
  return f;
}

/// The owner of f leaves it but stays in contention where it is (or goes): it is the owner
/// again when the facility comes back to it.
void KeepInContention(ProcessorState& s, TFacility& f, int32_t k, TTransaction* owner) {
  s.Contenders.push_back(TContender{k, owner, owner->Serial, f.Preempted, f.OwnerPreempts, 0});
}

/// The index in s.Contenders of the displaced owner of facility k whose turn it is, or -1
/// when the interrupt chain's first (or nobody) comes first. Displaced owners of one facility
/// are pushed with a depth that never falls, so only the last one can be on top. Those that
/// are gone are dropped.
int TopContender(ProcessorState& s, TFacility& f, int32_t k) {
  for (int i = static_cast<int>(s.Contenders.size()) - 1; i >= 0; --i) {
    const TContender& c = s.Contenders[static_cast<size_t>(i)];
    if (c.Facility != k) continue;
    if (c.T->Serial != c.Serial) {
      --f.Seizing;
      s.Contenders.erase(s.Contenders.begin() + i);
      continue;
    }
    return c.Depth == f.Preempted ? i : -1;
  }
  return -1;
}

/// Facility f (k), free, goes back to the last owner displaced from it that is still in
/// contention, unless the facility is unavailable to it. Whether one took it; false also
/// after an error stop.
bool ResumeDisplaced(ProcessorState& s, TFacility& f, int32_t k) {
  const int i = TopContender(s, f, k);
  if (i >= 0) {
    const TContender c = s.Contenders[static_cast<size_t>(i)];
    if (f.Unavailable && !c.WhileUnavailable) return false;
    s.Contenders.erase(s.Contenders.begin() + i);
    UpdateFacility(s, f);
    f.Owner = c.T;
    f.OwnerSerial = c.Serial;
    f.OwnerPreempts = c.Preempts;
    f.Busy = 1;
    return true;
  }
  TTransaction* r = f.InterruptChain;
  // On the interrupt chain, WaitIndex: 1 it had taken f by PREEMPT, 2 it may have it back
  // while f is unavailable (FUNAVAIL's E = CO).
  if (r == nullptr || (f.Unavailable && (r->WaitIndex & 2) == 0)) return false;
  TTime moveTime = 0;
  if (!ClockTime(s, r->MoveTime + s.RelativeClock, moveTime)) return false;
  f.InterruptChain = r->Next;
  r->MoveTime = moveTime;
  InsertFuture(s, r);
  --f.Preempted;
  UpdateFacility(s, f);
  f.Owner = r;
  f.OwnerSerial = r->Serial;
  f.OwnerPreempts = static_cast<uint8_t>(r->WaitIndex & 1);
  f.Busy = 1;
  return true;
}

/// The facility's owner leaves it; nobody owns it now.
void FreeFacility(ProcessorState& s, TFacility& f) {
  UpdateFacility(s, f);
  f.Owner = nullptr;
  f.OwnerSerial = 0;
  f.Busy = 0;
  f.OwnerPreempts = 0;
}

/// ReturnFacility where owners displaced from f may still be in contention: one of them
/// that gives it up leaves the contention; else the facility goes back to the last of them.
[[gnu::noinline]] bool ReturnDisplaced(ProcessorState& s, const TStep& step, int n, TFacility& f,
                                       int32_t k) {
  TTransaction* t = s.ActiveTransaction;
  if (LiveOwner(f) != t) {
    for (size_t i = 0; i < s.Contenders.size(); ++i) {
      const TContender& c = s.Contenders[i];
      if (c.Facility == k && c.T == t && c.Serial == t->Serial) {
        s.Contenders.erase(s.Contenders.begin() + static_cast<std::ptrdiff_t>(i));
        --f.Seizing;
        return Accept(s, step, n);
      }
    }
  }
  --f.Seizing;
  FreeFacility(s, f);
  ResumeDisplaced(s, f, k);
  if (s.StopFlag) return Refuse(s);
  Accept(s, step, n);
  s.RestartScan = true;
  WakeParked(s, f.Waiters);
  return false;
}

/// RETURN, and RELEASE in the extended dialect: RELEASE, and the facility is no longer held
/// by a PREEMPT unless the owner it gives it back to had taken it so.
bool ReturnFacility(ProcessorState& s, const TStep& step, int n, TFacility& f, int32_t k) {
  if (!f.Exists) return RefuseWithError(s, kErrNoFacility);
  if (f.InterruptChain != nullptr || !s.Contenders.empty())
    return ReturnDisplaced(s, step, n, f, k);
  f.OwnerPreempts = 0;
  return Release(s, step, n, f, k);
}

/// Whether t waited for facility k when FUNAVAIL's G = CO let the waiting ones have it
/// while it is unavailable.
bool Licensed(const ProcessorState& s, int32_t k, const TTransaction* t) {
  for (const TUnavailableLicence& l : s.UnavailableLicences) {
    if (l.Facility == k && l.T == t && l.Serial == t->Serial) return true;
  }
  return false;
}

}  // namespace

bool MayTakeUnavailable(const ProcessorState& s, int32_t k, const TTransaction* t) {
  return !s.UnavailableLicences.empty() && Licensed(s, k, t);
}

bool LetsSomeTakeUnavailable(const ProcessorState& s, int32_t k) {
  return std::any_of(s.UnavailableLicences.begin(), s.UnavailableLicences.end(),
                     [k](const TUnavailableLicence& l) { return l.Facility == k; });
}

bool HandlePreempt(ProcessorState& s, const TStep& step, int n) {
  TTransaction* t = s.ActiveTransaction;
  int32_t k = 0;
  if (!FacilityNumber(s, n, k)) return false;
  TFacility& f = UsedFacility(s, k);
  // Refused while unavailable, it waits parked on the facility for FAVAIL, as SEIZE does
  // (unless some waiting transactions may take it). The other refusals are tried again at
  // every scan: what they wait for is the owner's (its priority, its chain).
  if (f.Unavailable && !MayTakeUnavailable(s, k, t)) {
    if (Steady(step.Block->Operands[0]) && !LetsSomeTakeUnavailable(s, k)) WaitForFacility(s, k);
    return Refuse(s);
  }
  TTransaction* owner = LiveOwner(f);
  if (owner == nullptr) {
    f.OwnerPreempts = 0;
    return TakeFacility(s, step, n, t, f);
  }
  const auto& ops = step.Block->Operands;
  const bool byPriority = ops[1].Value != 0;
  const int32_t to = ops[2].Value;
  if (owner == t || (byPriority ? owner->Priority >= t->Priority : IsPreempted(f)))
    return Refuse(s);
  if (f.Preemptions == INT32_MAX) return RefuseOverflow(s);
  if (to != 0) {
    if (!Movable(s, owner)) return Refuse(s);
    if (!SendOwnerAway(s, owner, to, ops[3].Value)) return Refuse(s);
    if (ops[4].Value != 0) {
      // RE: out of contention, it holds the facility no longer.
      --f.Seizing;
    } else {
      KeepInContention(s, f, k, owner);
    }
  } else {
    if (owner->Chain != kOnFutureChain) return Refuse(s);
    Interrupt(s, f, owner);
  }
  ++f.Preemptions;
  f.OwnerPreempts = 1;
  return TakeFacility(s, step, n, t, f);
}

bool HandleReturn(ProcessorState& s, const TStep& step, int n) {
  return EntityBlock<TFacility, FacilityNumber, ReturnFacility>(s, step, n, s.Facilities);
}

namespace {

/// Transaction t, waiting or preempted, goes to block `to` at once.
void SendTo(ProcessorState& s, TTransaction* t, int32_t to) {
  t->NextBlock = to;
  t->MoveTime = s.RelativeClock;
  // In the block it was in, and on its way to `to`.
  t->EntryAccepted = 1;
  InsertCurrent(s, t);
}

/// FUNAVAIL's E and F: the transactions preempted at facility k before it (on its
/// interrupt chain, or displaced elsewhere in contention). RE: out of contention, those on
/// the chain to F; CO: they may have it back while it is unavailable; left out with F:
/// those on the chain go to F and stay in contention. Whether any moved.
bool TreatPreempted(ProcessorState& s, TFacility& f, int32_t k, int32_t mode, int32_t to) {
  if (mode == 0 && to == 0) return false;
  std::vector<TTransaction*> chain;  // the interrupt chain, the first preempted first
  for (TTransaction* r = f.InterruptChain; r != nullptr; r = r->Next)
    chain.insert(chain.begin(), r);
  if (mode == 2) {
    for (TTransaction* r : chain) r->WaitIndex |= 2;
    for (TContender& c : s.Contenders) {
      if (c.Facility == k) c.WhileUnavailable = 1;
    }
    return false;
  }
  f.InterruptChain = nullptr;
  f.Preempted = 0;
  if (mode == 1) {
    for (size_t i = s.Contenders.size(); i-- > 0;) {
      if (s.Contenders[i].Facility != k) continue;
      s.Contenders.erase(s.Contenders.begin() + static_cast<std::ptrdiff_t>(i));
      --f.Seizing;
    }
  } else {
    for (TContender& c : s.Contenders) {
      if (c.Facility == k) c.Depth = 0;
    }
  }
  for (TTransaction* r : chain) {
    if (mode == 1) {
      --f.Seizing;
    } else {
      s.Contenders.push_back(
          TContender{k, r, r->Serial, 0, static_cast<uint8_t>(r->WaitIndex & 1), 0});
    }
    SendTo(s, r, to);
  }
  return !chain.empty();
}

/// The transactions waiting to take facility k, in chain order: those parked on it, and
/// those the scan tries again at a SEIZE or PREEMPT that names it by a number or parameter.
std::vector<TTransaction*> DelayChain(ProcessorState& s, int32_t k) {
  std::vector<TTransaction*> waiting;
  for (TTransaction* t = s.Facilities[k].Waiters.First; t != nullptr; t = t->Next)
    waiting.push_back(t);
  for (TTransaction* t = s.ReadyList.First; t != nullptr; t = t->Next) {
    if (t->EntryAccepted || t == s.ActiveTransaction) continue;
    const auto b = static_cast<uint32_t>(t->NextBlock);
    if (b >= s.StepCount) continue;
    const TStep& at = s.Steps[b];
    if (at.Kind != kSeize && at.Kind != kPreempt) continue;
    // A number, or a parameter, as the SEIZE that parks its waiters reads it.
    const TOperand& a = at.Block->Operands[0];
    if (a.Form > kReference) continue;
    int32_t number = a.Value;
    if (a.IsParam) {
      if (a.Value < 1 || a.Value > kParamCount) continue;
      number = t->Params != nullptr ? t->Params[a.Value] : 0;
    }
    if (number == k) waiting.push_back(t);
  }
  std::sort(waiting.begin(), waiting.end(), BeforeOnChain);
  return waiting;
}

/// FUNAVAIL's G and H: RE sends the waiting transactions to H, CO lets them take the
/// facility although it is unavailable. Whether any moved.
bool TreatWaiting(ProcessorState& s, TFacility& f, int32_t k, int32_t mode, int32_t to) {
  if (mode == 0) return false;
  const std::vector<TTransaction*> waiting = DelayChain(s, k);
  for (TTransaction* t : waiting) {
    if (mode == 1) {
      RemoveCurrent(s, t);
      SendTo(s, t, to);
    } else {
      s.UnavailableLicences.push_back(TUnavailableLicence{k, t, t->Serial});
    }
  }
  if (mode == 2) {
    while (f.Waiters.First != nullptr) WakeFirst(s, f.Waiters);
  }
  return !waiting.empty();
}

}  // namespace

bool HandleFunavail(ProcessorState& s, const TStep& step, int n) {
  int32_t k = 0;
  if (!FacilityNumber(s, n, k)) return false;
  TFacility& f = UsedFacility(s, k);
  const auto& ops = step.Block->Operands;
  TTransaction* owner = LiveOwner(f);
  f.Unavailable = 1;
  // Those preempted before come first, so that an owner preempted now is not among them.
  bool changed = TreatPreempted(s, f, k, ops[4].Value, ops[5].Value);
  const int32_t ownerMode = ops[1].Value;
  const int32_t to = ops[2].Value;
  if (owner != nullptr && ownerMode != 2 && owner != s.ActiveTransaction) {
    if (ownerMode == 1) {
      // RE: to C, out of contention, if it can be moved; else it keeps the facility.
      if (Movable(s, owner)) {
        if (!SendOwnerAway(s, owner, to, ops[3].Value)) return Refuse(s);
        --f.Seizing;
        FreeFacility(s, f);
        changed = true;
      }
    } else {
      // Preempted, still in contention: on the interrupt chain from an ADVANCE, to C when
      // given, else where it is.
      if (to != 0 && Movable(s, owner)) {
        if (!SendOwnerAway(s, owner, to, ops[3].Value)) return Refuse(s);
        KeepInContention(s, f, k, owner);
      } else if (owner->Chain == kOnFutureChain) {
        Interrupt(s, f, owner);
      } else {
        KeepInContention(s, f, k, owner);
      }
      FreeFacility(s, f);
      changed = true;
    }
  }
  changed = TreatWaiting(s, f, k, ops[6].Value, ops[7].Value) || changed;
  if (!f.Busy && ResumeDisplaced(s, f, k)) changed = true;
  if (s.StopFlag) return Refuse(s);
  if (!changed) return Accept(s, step, n);
  Accept(s, step, n);
  s.RestartScan = true;
  WakeParked(s, f.Waiters);
  return false;
}

bool HandleFavail(ProcessorState& s, const TStep& step, int n) {
  int32_t k = 0;
  if (!FacilityNumber(s, n, k)) return false;
  TFacility& f = UsedFacility(s, k);
  f.Unavailable = 0;
  std::erase_if(s.UnavailableLicences,
                [k](const TUnavailableLicence& l) { return l.Facility == k; });
  if (!f.Busy) ResumeDisplaced(s, f, k);
  if (s.StopFlag) return Refuse(s);
  Accept(s, step, n);
  // The facility changed: the scan starts again from the front, and every transaction
  // parked on it is tried again, as a SEIZE first among them must not hold back a PREEMPT
  // that may now take it from the owner.
  s.RestartScan = true;
  while (f.Waiters.First != nullptr) WakeFirst(s, f.Waiters);
  return false;
}

bool HandleSunavail(ProcessorState& s, const TStep& step, int n) {
  int32_t k = 0;
  if (!StorageNumber(s, n, k)) return false;
  TStorage& st = s.Storages[k];
  if (!st.Exists) return RefuseWithError(s, kErrNoStorage);
  st.Unavailable = 1;
  return Accept(s, step, n);
}

bool HandleSavail(ProcessorState& s, const TStep& step, int n) {
  int32_t k = 0;
  if (!StorageNumber(s, n, k)) return false;
  TStorage& st = s.Storages[k];
  if (!st.Exists) return RefuseWithError(s, kErrNoStorage);
  st.Unavailable = 0;
  Accept(s, step, n);
  s.RestartScan = true;
  WakeParked(s, st.Waiters);
  return false;
}

bool HandleTabulate(ProcessorState& s, const TStep& step, int n) {
  return Tabulate<false>(s, step, n);
}

bool HandleTabulateReal(ProcessorState& s, const TStep& step, int n) {
  return Tabulate<true>(s, step, n);
}

}  // namespace orvela
