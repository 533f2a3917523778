#include "processor/processor_state.h"

namespace orvela {

namespace {

/// TEST, GATE and TRANSFER count for themselves: a waiting transaction is in them once.
inline bool CountArrival(ProcessorState& s, int n) {
  if (s.ActiveTransaction->CurrentBlock == n) return false;
  TBlock& b = s.Blocks[n];
  ++b.CurrentCount;
  AddChecked(s, b.TotalCount, 1);
  return true;
}

inline void FinishCounts(ProcessorState& s, int n, bool arrived) {
  TTransaction* t = s.ActiveTransaction;
  if (arrived) --s.Blocks[t->CurrentBlock].CurrentCount;
  t->CurrentBlock = n;
}

inline bool Failed(ProcessorState& s) {
  if (!s.StopFlag) return false;
  s.ActiveTransaction->Moved = 0;
  return true;
}

}  // namespace

bool EntryTest(ProcessorState& s, int b) {
  if (b < 1 || b > s.Blocks.Capacity() || !s.Blocks[b].Exists) {
    ErrorStop(s, kErrNoBlock);
    return false;
  }
  const uint8_t kind = s.Blocks[b].Kind;
  if (kind != kEnter && kind != kSeize) return true;
  int32_t n = 0;
  if (!TruncToInt(s, EvaluateOperand(s, s.Blocks[b].Operands[0]), n)) return false;
  if (kind == kEnter) {
    if (!PrepareEntity(s, s.Storages, n)) return false;
    const TStorage& st = s.Storages[n];
    if (!st.Exists) {
      ErrorStop(s, kErrNoStorage);
      return false;
    }
    return st.Contents < st.Capacity;
  }
  if (n < 0 || n > s.Facilities.Capacity()) {
    ErrorStop(s, kErrFacilityRange);
    return false;
  }
  const TFacility& f = s.Facilities[n];
  if (!f.Exists || !f.Busy) return true;
  const TTransaction* owner = f.Owner;
  return owner != nullptr && owner->Serial == f.OwnerSerial &&
         owner->Priority < s.ActiveTransaction->Priority && owner->Chain == kOnFutureChain;
}

void HandleAdvance(ProcessorState& s, int n) {
  TTransaction* t = s.ActiveTransaction;
  const double* v = EvaluateBlockOperands(s, n, 2);
  if (Failed(s)) return;
  double a = v[0];
  double spread = v[1];
  const TOperand& b = s.Blocks[n].Operands[1];
  if (b.Form == kFormAttribute && b.AttrCode == kAttrFN) {
    a = a * spread;
    spread = 0;
  }
  TRandomGenerator& gen = s.BlockGenerators[2];
  if (spread > 0) StepGenerator(gen);
  int32_t delay = 0;
  if (!RoundToInt(s, a + spread * (gen.Sample - 500) * 0.002, delay)) {
    t->Moved = 0;
    return;
  }
  if (delay < 0) {
    ErrorStop(s, kErrNegativeDelay);
    t->Moved = 0;
    return;
  }
  int32_t moveTime = 0;
  if (!ClockTime(s, static_cast<int64_t>(s.RelativeClock) + delay, moveTime)) {
    t->Moved = 0;
    return;
  }
  --s.Blocks[t->CurrentBlock].CurrentCount;
  ++s.Blocks[n].CurrentCount;
  AddChecked(s, s.Blocks[n].TotalCount, 1);
  t->Moved = 0;
  t->MoveTime = moveTime;
  Accept(s, n);
  RemoveCurrent(s, t);
  InsertFuture(s, t);
  s.RestartScan = true;
}

void HandleTransfer(ProcessorState& s, int n) {
  TTransaction* t = s.ActiveTransaction;
  const double* v = EvaluateBlockOperands(s, n, 3);
  if (Failed(s)) return;
  const double a = v[0];
  int32_t b = 0, c = 0;
  if (!TruncToInt(s, v[1], b) || !TruncToInt(s, v[2], c)) {
    t->Moved = 0;
    return;
  }
  const bool arrived = CountArrival(s, n);
  if (a != 1000) {
    TRandomGenerator& gen = s.BlockGenerators[3];
    StepGenerator(gen);
    t->NextBlock = gen.Sample >= a ? b : c;
  } else if (EntryTest(s, b)) {
    t->NextBlock = b;
  } else if (!s.StopFlag && EntryTest(s, c)) {
    t->NextBlock = c;
  } else {
    t->Moved = 0;
  }
  FinishCounts(s, n, arrived);
}

namespace {

/// TEST and GATE: on to the next block when the condition holds, else to the exit, or wait
/// in the block when there is no exit.
void TakeConditionalExit(ProcessorState& s, TTransaction* t, int n, bool holds, int32_t exit,
                         bool arrived) {
  if (holds) {
    t->NextBlock = n + 1;
  } else if (exit >= 1) {
    t->NextBlock = exit;
  } else {
    t->Moved = 0;
  }
  FinishCounts(s, n, arrived);
}

}  // namespace

void HandleTest(ProcessorState& s, int n) {
  TTransaction* t = s.ActiveTransaction;
  const double* v = EvaluateBlockOperands(s, n, 4);
  if (Failed(s)) return;
  int32_t r = 0, d = 0;
  if (!TruncToInt(s, v[0], r) || !TruncToInt(s, v[3], d)) {
    t->Moved = 0;
    return;
  }
  const double b = v[1];
  const double c = v[2];
  const bool arrived = CountArrival(s, n);
  bool holds = false;
  switch (r) {
    case 1:
      holds = b > c;
      break;
    case 2:
      holds = b >= c;
      break;
    case 3:
      holds = b == c;
      break;
    case 4:
      holds = b != c;
      break;
    case 5:
      holds = b < c;
      break;
    case 6:
      holds = b <= c;
      break;
    default:
      ErrorStop(s, kErrTestRelation);
      break;
  }
  TakeConditionalExit(s, t, n, holds, d, arrived);
}

void HandleGate(ProcessorState& s, int n) {
  TTransaction* t = s.ActiveTransaction;
  const double* v = EvaluateBlockOperands(s, n, 3);
  if (Failed(s)) return;
  int32_t m = 0, e = 0, k = 0;
  if (!TruncToInt(s, v[0], m) || !TruncToInt(s, v[1], k) || !TruncToInt(s, v[2], e)) {
    t->Moved = 0;
    return;
  }
  const bool arrived = CountArrival(s, n);
  bool holds = false;
  switch (m) {
    case 1:
    case 2:
      if (PrepareEntity(s, s.LogicSwitches, k)) holds = s.LogicSwitches[k] == (m == 2 ? 1 : 0);
      break;
    case 3:
    case 4:
    case 5:
    case 6: {
      if (k < 0 || k > s.Storages.Capacity() || !s.Storages[k].Exists) {
        ErrorStop(s, kErrNoStorage);
        break;
      }
      const TStorage& st = s.Storages[k];
      if (m == 3) holds = st.Contents == 0;
      if (m == 4) holds = st.Contents == st.Capacity;
      if (m == 5) holds = st.Contents > 0;
      if (m == 6) holds = st.Contents < st.Capacity;
      break;
    }
    case 7:
    case 8: {
      if (k < 0 || k > s.Facilities.Capacity()) {
        ErrorStop(s, kErrFacilityRange);
        break;
      }
      const TFacility& f = s.Facilities[k];
      const bool inUse = f.Exists && f.Busy;
      holds = m == 8 ? inUse : !inUse;
      break;
    }
    default:
      ErrorStop(s, kErrGateMode);
      break;
  }
  TakeConditionalExit(s, t, n, holds, e, arrived);
}

void HandleLogic(ProcessorState& s, int n) {
  const double* v = EvaluateBlockOperands(s, n, 2);
  if (Failed(s)) return;
  int32_t op = 0, k = 0;
  if (!TruncToInt(s, v[0], op) || !TruncToInt(s, v[1], k) ||
      !PrepareEntity(s, s.LogicSwitches, k)) {
    s.ActiveTransaction->Moved = 0;
    return;
  }
  uint8_t& sw = s.LogicSwitches[k];
  switch (op) {
    case 1:
      sw = 0;
      break;
    case 2:
      sw = 1;
      break;
    case 3:
      sw = static_cast<uint8_t>(1 - sw);
      break;
    default:
      ErrorStop(s, kErrLogicOperation);
      break;
  }
  Accept(s, n);
}

namespace {

/// X := X × |mode| + value, the shared rule of ASSIGN and SAVEVALUE.
bool Modify(ProcessorState& s, int32_t& target, double mode, double value) {
  int32_t m = 0, v = 0;
  if (!TruncToInt(s, mode, m) || !TruncToInt(s, value, v)) return false;
  const int64_t result = static_cast<int64_t>(target) * (m < 0 ? -static_cast<int64_t>(m) : m) + v;
  int32_t out = 0;
  if (!AddChecked(s, out, result)) return false;
  target = out;
  return true;
}

}  // namespace

void HandleAssign(ProcessorState& s, int n) {
  TTransaction* t = s.ActiveTransaction;
  const double* v = EvaluateBlockOperands(s, n, 3);
  if (Failed(s)) return;
  const double mode = v[1];
  double value = v[2];
  if (mode != 0) value = mode * value;
  int32_t p = 0;
  if (!TruncToInt(s, v[0], p)) {
    t->Moved = 0;
    return;
  }
  if (p < 1 || p > kParamCount) {
    ErrorStop(s, kErrAssignParam);
    t->Moved = 0;
    return;
  }
  if (!t->HasParams) {
    t->Params.fill(0);
    t->HasParams = 1;
  }
  if (!Modify(s, t->Params[static_cast<size_t>(p)], mode, value)) {
    t->Moved = 0;
    return;
  }
  Accept(s, n);
}

void HandleSavevalue(ProcessorState& s, int n) {
  TTransaction* t = s.ActiveTransaction;
  const double* v = EvaluateBlockOperands(s, n, 3);
  if (Failed(s)) return;
  const double mode = v[1];
  double value = v[2];
  if (mode != 0) value = mode * value;
  const TOperand& a = s.Blocks[n].Operands[0];
  int32_t k = 0;
  if (a.Form == kFormAttribute) {
    if (a.AttrCode != kAttrX) {
      ErrorStop(s, kErrSavevalueOperand);
      t->Moved = 0;
      return;
    }
    // X*n names the savevalue whose number is parameter n.
    k = ResolveDirect(s, a.IndexIsParam, a.Index);
  } else if (!TruncToInt(s, v[0], k)) {
    t->Moved = 0;
    return;
  }
  if (s.StopFlag || !PrepareEntity(s, s.SaveValues, k) ||
      !Modify(s, s.SaveValues[k], mode, value)) {
    t->Moved = 0;
    return;
  }
  Accept(s, n);
}

void HandleMark(ProcessorState& s, int n) {
  s.ActiveTransaction->MarkTime = s.AbsoluteClock;
  Accept(s, n);
}

void HandleTerminate(ProcessorState& s, int n) {
  TTransaction* t = s.ActiveTransaction;
  const double* v = EvaluateBlockOperands(s, n, 1);
  if (Failed(s)) return;
  int32_t decrement = 0;
  if (!TruncToInt(s, v[0], decrement) ||
      !AddChecked(s, s.TerminationCount, -static_cast<int64_t>(decrement))) {
    t->Moved = 0;
    return;
  }
  RemoveCurrent(s, t);
  FreeTransaction(s, t);
  s.ActiveTransaction = nullptr;
}

}  // namespace orvela
