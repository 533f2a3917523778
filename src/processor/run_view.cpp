// The one builder of a run's view: the state copied into plain data, for the stepping window,
// the live tables of a plain run and the tests.

#include "processor/run_view.h"

#include <algorithm>

#include "processor/block_handlers.h"
#include "processor/event_chains.h"
#include "processor/state.h"

namespace orvela {

namespace {

/// The entity number an image operand names when it is given outright.
int NamedNumber(const TStatementOperand& op) {
  if (op.OperandForm == kConstant) return op.Value;
  if (op.OperandForm == kReference && !op.Ref.IsParam) return op.Ref.Number;
  return 0;
}

void AddNamed(std::vector<int>& numbers, int n) {
  if (n > 0) numbers.push_back(n);
}

template <typename Value>
std::vector<NumberedValue> UsedValues(const std::vector<int>& named, int capacity,
                                      const Value& value) {
  std::vector<int> numbers = named;
  for (int k = 1; k <= capacity; ++k) {
    if (value(k) != 0) numbers.push_back(k);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  std::vector<NumberedValue> out;
  for (int n : numbers) out.push_back({n, n <= capacity ? value(n) : 0});
  return out;
}

TransactionView ViewOf(const TTransaction& t) {
  TransactionView v;
  v.Number = t.Serial;
  v.Priority = t.Priority;
  v.CurrentBlock = t.CurrentBlock;
  v.NextBlock = t.NextBlock;
  v.MoveTime = t.MoveTime;
  v.MarkTime = t.MarkTime;
  switch (t.Chain) {
    case kOnFutureChain:
      v.Chain = ChainKind::kFuture;
      break;
    case kOnUserChain:
      v.Chain = ChainKind::kUser;
      break;
    case kOnInterruptChain:
      v.Chain = ChainKind::kInterrupt;
      break;
    case kOnAssemblyChain:
      v.Chain = ChainKind::kAssembly;
      break;
    default:
      v.Chain = ChainKind::kCurrent;
      break;
  }
  if (t.Params != nullptr) v.Parameters.assign(t.Params + 1, t.Params + kParamCount + 1);
  v.AssemblySet = AssemblySet(t);
  return v;
}

/// A transaction off the event chains, for the views that draw where it sits.
void OffChain(RunView& v, bool chains, const TTransaction& t, int holder) {
  if (!chains) return;
  v.OffChains.push_back(ViewOf(t));
  v.OffChains.back().Holder = holder;
}

/// The storage a refused transaction waits for, 0 when it waits for none.
int StorageWaitedFor(const ProcessorState& s, const TTransaction& t) {
  if (t.Wait == kWaitsForStorage) return t.WaitIndex;
  if (t.EntryAccepted || t.NextBlock < 1 || t.NextBlock > s.Blocks.Capacity()) return 0;
  const TBlock& b = s.Blocks[t.NextBlock];
  if (!b.Exists || b.Kind != kEnter) return 0;
  const TOperand& op = b.Operands[0];
  if (op.Form > kReference) return 0;
  if (!op.IsParam) return op.Value;
  return t.Params != nullptr && op.Value >= 1 && op.Value <= kParamCount ? t.Params[op.Value] : 0;
}

}  // namespace

ViewNames ViewNamesOf(const ModelImage& image) {
  ViewNames names;
  for (int i = 1; i <= image.StatementCount(); ++i) {
    const TStatement& st = image.Statement(i);
    if (ClassOfKind(st.Kind) == kBlockClass && st.Number > 0) {
      if (names.Labels.size() <= static_cast<size_t>(st.Number)) names.Labels.resize(st.Number + 1);
      names.Labels[st.Number] = image.FullName(st.Label);
    }
    switch (st.Kind) {
      case kLogic:
        AddNamed(names.Switches, NamedNumber(st.Operands[1]));
        break;
      case kGate:
        if (st.Operands[0].Value == kGateLR || st.Operands[0].Value == kGateLS)
          AddNamed(names.Switches, NamedNumber(st.Operands[1]));
        break;
      case kSavevalue:
      case kInitial:
        AddNamed(names.Savevalues, NamedNumber(st.Operands[0]));
        break;
      default:
        break;
    }
  }
  return names;
}

RunView ViewOfState(const ProcessorState& s, const ViewNames& names, bool chains) {
  RunView v;
  v.RelativeClock = s.RelativeClock;
  v.AbsoluteClock = s.AbsoluteClock;
  v.RealClock = s.RealClock;
  v.TerminationCount = s.TerminationCount;
  v.ErrorNumber = s.ErrorNumber;
  v.Error = s.ErrorAt;
  const std::vector<TTransaction*> current = CurrentEventsInOrder(s);
  if (chains) {
    for (const TTransaction* t : current) v.CurrentEvents.push_back(ViewOf(*t));
    for (const TTransaction* t = s.FutureEventsChain.First; t != nullptr; t = t->Next)
      v.FutureEvents.push_back(ViewOf(*t));
  }
  for (int k = 1; k <= s.LastBlock; ++k) {
    const TBlock& b = s.Blocks[k];
    if (!b.Exists) continue;
    const std::string label =
        static_cast<size_t>(k) < names.Labels.size() ? names.Labels[k] : std::string();
    v.Blocks.push_back({k, b.Kind, label, b.CurrentCount, b.TotalCount});
  }
  for (int k = 1; k <= s.Facilities.Capacity(); ++k) {
    const TFacility& f = s.Facilities[k];
    if (!f.Exists) continue;
    FacilityView fv;
    fv.Number = k;
    fv.Busy = f.Busy != 0;
    if (f.Busy && f.Owner != nullptr && f.Owner->Serial == f.OwnerSerial) fv.Owner = f.OwnerSerial;
    for (const TTransaction* t = f.InterruptChain; t != nullptr; t = t->Next) {
      fv.Preempted.push_back(t->Serial);
      OffChain(v, chains, *t, k);
    }
    fv.Captures = f.Captures;
    fv.Utilization = f.Utilization();
    v.Facilities.push_back(fv);
  }
  for (int k = 1; k <= s.Storages.Capacity(); ++k) {
    const TStorage& st = s.Storages[k];
    if (!st.Exists) continue;
    v.Storages.push_back(
        {k, st.Stats.Contents, st.Capacity, 0, st.Stats.Entries, st.Stats.MaxContents});
  }
  if (!v.Storages.empty()) {
    for (const TTransaction* t : current) {
      const int k = StorageWaitedFor(s, *t);
      for (StorageView& sv : v.Storages) {
        if (sv.Number == k) ++sv.Waiting;
      }
    }
  }
  for (int k = 1; k <= s.Queues.Capacity(); ++k) {
    const TQueue& q = s.Queues[k];
    if (!q.Exists) continue;
    v.Queues.push_back({k, q.Stats.Contents, q.Stats.Entries, q.ZeroEntries, q.Stats.MaxContents});
  }
  for (int k = 1; k <= s.UserChains.Capacity(); ++k) {
    const TUserChain& c = s.UserChains[k];
    if (!c.Exists) continue;
    UserChainView cv;
    cv.Number = k;
    for (const TTransaction* t = c.First; t != nullptr; t = t->Next) {
      cv.Members.push_back(t->Serial);
      OffChain(v, chains, *t, k);
    }
    cv.Entries = c.Stats.Entries;
    cv.MaxContents = c.Stats.MaxContents;
    v.UserChains.push_back(cv);
  }
  for (size_t k = 0; k < s.HeldAt.size(); ++k) {
    const int kind = s.Blocks[static_cast<int>(k)].Kind;
    for (const TTransaction* t = s.HeldAt[k].First; t != nullptr; t = t->Next) {
      v.Held.push_back({static_cast<int>(k), kind, t->Serial, AssemblySet(*t),
                        kind == kMatch ? 0 : t->WaitIndex});
      OffChain(v, chains, *t, static_cast<int>(k));
    }
  }
  v.LogicSwitches = UsedValues(names.Switches, s.LogicSwitches.Capacity(),
                               [&s](int k) { return static_cast<int>(s.LogicSwitches[k]); });
  v.Savevalues = UsedValues(names.Savevalues, s.SaveValues.Capacity(),
                            [&s](int k) { return static_cast<int>(s.SaveValues[k]); });
  for (size_t k = 1; k < s.Matrices.size(); ++k) {
    const TMatrix& m = s.Matrices[k];
    if (m.Rows == 0) continue;
    v.Matrices.push_back({static_cast<int>(k),
                          s.Image->EntityName(kMatrixSymbols, static_cast<int>(k)), m.Rows,
                          m.Columns, m.Values});
  }
  return v;
}

}  // namespace orvela
