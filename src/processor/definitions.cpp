// Definition statements, RESET and CLEAR.

#include "processor/definitions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "processor/attributes.h"
#include "processor/block_handlers.h"
#include "processor/entity_tables.h"
#include "processor/error_stop.h"
#include "processor/event_chains.h"
#include "processor/expressions.h"
#include "processor/numbers.h"

namespace orvela {

namespace {

const TStatementOperand& StatementOperand(ProcessorState& s, int i) {
  s.OperandIndex = i;
  return s.Image->Statement(s.StatementIndex).Operands[static_cast<size_t>(i - 1)];
}

/// Decoded constant value of operand i of the current statement.
int32_t ConstantOperand(ProcessorState& s, int i) {
  TOperand op;
  DecodeOperand(StatementOperand(s, i), op);
  return op.Value;
}

/// Decoded value of operand i of the current statement, with its fraction if it has one.
double NumberOperand(ProcessorState& s, int i) {
  TOperand op;
  DecodeOperand(StatementOperand(s, i), op);
  return op.Form == kRealConstant ? op.Result : op.Value;
}

/// The upper limit `lowest + steps * width`. The classic whole numbers give it exactly;
/// a decimal lower limit and width (1.4 and .3) give the double nearest the decimal limit
/// (2.0 for two steps), as the number reader gives a value written so, by working in
/// whole numbers of their last decimal place.
double ClassLimit(double lowest, double width, int steps) {
  double scale = 1;
  for (int places = 0; places <= 9; ++places, scale *= 10) {
    const double b = std::nearbyint(lowest * scale);
    const double c = std::nearbyint(width * scale);
    const double top = std::fabs(b) + std::fabs(c) * (kMaxTableClasses + 1);
    if (top > 9007199254740992.0) break;  // 2^53: no longer exact
    if (b / scale == lowest && c / scale == width) return (b + steps * c) / scale;
  }
  return lowest + steps * width;
}

/// A defined entity's number: the enlargement rule, and numbers below 1 are out of range.
template <class T>
bool DefinedEntity(ProcessorState& s, EntityTable<T>& table, int n) {
  if (!PrepareEntity(s, table, n)) return false;
  if (n < 1) {
    ErrorStop(s, kErrEntityRange);
    return false;
  }
  return true;
}

void DefineFunction(ProcessorState& s, int n) {
  if (!DefinedEntity(s, s.Functions, n)) return;
  TFunction& f = s.Functions[n];
  f = TFunction{};
  f.Exists = 1;
  DecodeOperand(StatementOperand(s, 1), f.Argument);
  const int32_t c = ConstantOperand(s, 2);
  const int64_t count = c < 0 ? -static_cast<int64_t>(c) : c;
  // Numbers without a slot in the point table have no points; a slot holds at least
  // kMaxFunctionPoints, more for an extended function with more.
  const bool hasSlot = n < static_cast<int>(s.Image->FunctionPointTable.size());
  const auto* points = hasSlot ? &s.Image->FunctionPointTable[static_cast<size_t>(n)] : nullptr;
  const int64_t room =
      points != nullptr && static_cast<int64_t>(points->size()) > kMaxFunctionPoints
          ? static_cast<int64_t>(points->size())
          : kMaxFunctionPoints;
  if (count > room) {
    ErrorStop(s, kErrFunctionPoints);
    return;
  }
  f.Discrete = c > 0 ? 0 : 1;
  f.PointCount =
      points != nullptr ? static_cast<int32_t>(std::min<int64_t>(count, points->size())) : 0;
  f.Points = points != nullptr ? points->data() : nullptr;
  f.Type = ConstantOperand(s, 3);
  const auto& values = s.Image->FunctionValueTable;
  if (static_cast<size_t>(n) < values.size()) {
    const auto& ys = values[static_cast<size_t>(n)];
    if (s.FunctionYValues.size() <= static_cast<size_t>(n))
      s.FunctionYValues.resize(static_cast<size_t>(n) + 1);
    auto& decoded = s.FunctionYValues[static_cast<size_t>(n)];
    decoded.assign(ys.size(), TOperand{});
    for (size_t k = 0; k < ys.size(); ++k) DecodeOperand(ys[k], decoded[k]);
    f.Values = decoded.data();
    f.ValueCount = static_cast<int32_t>(decoded.size());
  }
}

// Extended INITIAL MX$NAME(i,j),value.
void DefineMatrixInitial(ProcessorState& s) {
  TOperand a;
  DecodeOperand(StatementOperand(s, 1), a);
  double* element = MatrixElement(s, a.Value, ConstantOperand(s, 3), ConstantOperand(s, 4));
  if (element != nullptr) *element = NumberOperand(s, 2);
}

void DefineInitial(ProcessorState& s) {
  if (s.Image->Statement(s.StatementIndex).Operands[2].OperandForm == kConstant)
    return DefineMatrixInitial(s);
  TOperand a;
  DecodeOperand(StatementOperand(s, 1), a);
  int32_t k = 0;
  if (!TruncToInt(s, EvaluateOperand(s, a), k) || !PrepareEntity(s, s.SaveValues, k)) return;
  TOperand b;
  DecodeOperand(StatementOperand(s, 2), b);
  int32_t value = 0;
  if (!TruncToInt(s, EvaluateOperand(s, b), value)) return;
  s.SaveValues[k] = value;
}

void DefineStorage(ProcessorState& s, int n) {
  if (!DefinedEntity(s, s.Storages, n)) return;
  TOperand a;
  DecodeOperand(StatementOperand(s, 1), a);
  int32_t capacity = 0;
  if (!TruncToInt(s, EvaluateOperand(s, a), capacity)) return;
  // Extended: operand B, a reference, is the last storage of a range.
  TOperand b;
  DecodeOperand(StatementOperand(s, 2), b);
  const int32_t last = b.Form == kReference ? b.Value : n;
  for (int k = n;; ++k) {
    if (k != n && !DefinedEntity(s, s.Storages, k)) return;
    TStorage& st = s.Storages[k];
    // A storage defined again between runs keeps the transactions parked behind it.
    const TChain waiters = st.Waiters;
    st = TStorage{};
    st.Waiters = waiters;
    st.Exists = 1;
    st.Capacity = capacity;
    if (k >= last) break;
  }
}

void DefineTable(ProcessorState& s, int n) {
  if (!DefinedEntity(s, s.Tables, n)) return;
  TTable& t = s.Tables[n];
  t = TTable{};
  t.Exists = 1;
  DecodeOperand(StatementOperand(s, 1), t.Argument);
  const double lowest = NumberOperand(s, 2);
  t.Width = NumberOperand(s, 3);
  t.ClassCount = ConstantOperand(s, 4);
  if (t.ClassCount >= kMaxTableClasses + 1 || t.ClassCount < 0) {
    t.ClassCount = 0;
    ErrorStop(s, kErrTableClasses);
    return;
  }
  for (int k = 1; k <= t.ClassCount + 1; ++k) {
    TTableClass& c = t.Classes[static_cast<size_t>(k)];
    c.Frequency = 0;
    const double limit = ClassLimit(lowest, t.Width, k - 1);
    if (limit < INT32_MIN || limit > INT32_MAX) {
      ErrorStop(s, kErrIntRange);
      return;
    }
    c.UpperLimit = limit;
  }
}

// Extended: QTABLE A,B,C,D is TABLE's classes over the times spent in queue A, which its
// DEPART blocks tabulate (HandleDepartTabulated).
void DefineQtable(ProcessorState& s, int n) {
  DefineTable(s, n);
  if (s.StopFlag) return;
  TOperand a;
  DecodeOperand(StatementOperand(s, 1), a);
  const int32_t queue = a.Value;
  if (queue < 1) return ErrorStop(s, kErrEntityRange);
  if (s.QueueTables.size() <= static_cast<size_t>(queue))
    s.QueueTables.resize(static_cast<size_t>(queue) + 1);
  s.QueueTables[static_cast<size_t>(queue)] = n;
}

// Extended: MATRIX A,B,C; defined again, it starts again from zeros.
void DefineMatrix(ProcessorState& s, int n) {
  if (n < 1) return ErrorStop(s, kErrEntityRange);
  if (s.Matrices.size() <= static_cast<size_t>(n)) s.Matrices.resize(static_cast<size_t>(n) + 1);
  TMatrix& m = s.Matrices[static_cast<size_t>(n)];
  m.Rows = ConstantOperand(s, 2);
  m.Columns = ConstantOperand(s, 3);
  m.Values.assign(static_cast<size_t>(m.Rows) * static_cast<size_t>(m.Columns), 0.0);
}

void DefineVariable(ProcessorState& s, int n) {
  if (!DefinedEntity(s, s.Variables, n)) return;
  TVariable& v = s.Variables[n];
  v = TVariable{};
  v.Exists = 1;
  if (s.Image->Language == Dialect::kExtended) {
    // One operand, usually an expression; the kind says how the value is formed.
    v.Mode = s.StatementKind == kFvariable   ? kFractional
             : s.StatementKind == kBvariable ? kBoolean
                                             : kTruncated;
    DecodeOperand(StatementOperand(s, 1), v.Expression);
    return;
  }
  const int32_t count = ConstantOperand(s, 1);
  if (count > kMaxExpressionTokens || count < 0) {
    ErrorStop(s, kErrVariableTokens);
    return;
  }
  if (n >= static_cast<int>(s.Image->ExpressionTable.size())) return;  // no tokens
  v.TokenCount = count;
  const auto& tokens = s.Image->ExpressionTable[static_cast<size_t>(n)];
  for (int k = 0; k < count; ++k) {
    const TExpressionToken& from = tokens[static_cast<size_t>(k)];
    TVariableToken& to = v.Tokens[static_cast<size_t>(k)];
    to.IsOperand = from.IsOperand ? 1 : 0;
    if (to.IsOperand) {
      DecodeOperand(from.Operand, to.Operand);
    } else {
      to.Operator = from.Operator;
    }
  }
}

}  // namespace

void ProcessDefinition(ProcessorState& s, int n) {
  switch (s.StatementKind) {
    case kFunction:
      DefineFunction(s, n);
      break;
    case kInitial:
      DefineInitial(s);
      break;
    case kStorage:
      DefineStorage(s, n);
      break;
    case kTable:
      DefineTable(s, n);
      break;
    case kQtable:
      DefineQtable(s, n);
      break;
    case kMatrix:
      DefineMatrix(s, n);
      break;
    case kVariable:
    case kFvariable:
    case kBvariable:
      DefineVariable(s, n);
      break;
    case kLet: {
      TOperand value;
      DecodeOperand(StatementOperand(s, 2), value);
      const double v = EvaluateOperand(s, value);
      if (!s.StopFlag) AssignAmpervariable(s, ConstantOperand(s, 1), v);
      break;
    }
    case kPutpic:
      WritePicture(s, ConstantOperand(s, 1));
      break;
    default:  // EQU, FILEDEF, INTEGER and REAL did their work in the assembly
      break;
  }
}

void ResetStatistics(ProcessorState& s) {
  for (TTransaction* t = s.FutureEventsChain.First; t != nullptr; t = t->Next) {
    t->MoveTime -= s.RelativeClock;
  }
  for (TTransaction* t : CurrentEventsInOrder(s)) {
    t->MoveTime = 1;
    RemoveCurrent(s, t);
    InsertFuture(s, t);
  }
  for (TTransaction* t = s.FutureEventsChain.First; t != nullptr;) {
    TTransaction* next = t->Next;
    const int b = t->CurrentBlock;
    if (b >= 1 && b <= s.Blocks.Capacity() && s.Blocks[b].Exists && s.Blocks[b].Kind == kGenerate) {
      // A transaction held in its GENERATE block was counted into it; it leaves the count
      // with the transaction.
      if (!t->EntryAccepted) --s.Blocks[b].CurrentCount;
      RemoveFuture(s, t);
      FreeTransaction(s, t);
    }
    t = next;
  }
  s.ActiveTransaction = nullptr;
  s.ClockOffset = s.AbsoluteClock;
  s.RelativeClock = 0;
  // Slots above the last block were never used: nothing to restart there.
  for (int k = 0; k <= s.LastBlock; ++k) {
    TBlock& b = s.Blocks[k];
    b.TotalCount = b.CurrentCount;
    b.Uncounted = 0;
    b.InstantArrivals = 0;
    b.InstantClock = 0;
  }
  for (TUserChain& c : s.UserChains.Slots) c.Stats.Restart();
  for (TFacility& f : s.Facilities.Slots) {
    f.BusyArea = 0;
    f.LastChange = f.AreaCaptures = 0;
    f.Captures = f.Busy;
    f.Preemptions = 0;
  }
  for (TStorage& st : s.Storages.Slots) st.Stats.Restart();
  for (TTable& t : s.Tables.Slots) {
    t.Mean = t.MeanSquare = t.Sum = t.OverflowSum = 0;
    t.Count = 0;
    for (size_t k = 1; k < t.Classes.size(); ++k) t.Classes[k].Frequency = 0;
  }
  for (TQueue& q : s.Queues.Slots) {
    q.Stats.Restart();
    q.ZeroEntries = 0;
  }
}

void ClearModel(ProcessorState& s) {
  // Classic CLEAR keeps savevalues 1..255; an extended one any savevalue of the table.
  const int keepable =
      s.Image->Language == Dialect::kExtended ? std::max(255, s.SaveValues.Capacity()) : 255;
  std::vector<bool> preserved(static_cast<size_t>(keepable) + 1);
  for (int i = 1; i <= 5; ++i) {
    TOperand op;
    DecodeOperand(StatementOperand(s, i), op);
    if (op.Form != kReference) continue;
    const int32_t k = ResolveDirect(s, op.IsParam, op.Value);
    if (k >= 1 && k <= keepable) preserved[static_cast<size_t>(k)] = true;
  }
  // RESET has moved the whole current events chain to the future events chain.
  ResetStatistics(s);
  for (TTransaction* t = s.FutureEventsChain.First; t != nullptr;) {
    TTransaction* next = t->Next;
    FreeTransaction(s, t);
    t = next;
  }
  s.FutureEventsChain = TChain{};
  for (TUserChain& c : s.UserChains.Slots) {
    for (TTransaction* t = c.First; t != nullptr;) {
      TTransaction* next = t->Next;
      FreeTransaction(s, t);
      t = next;
    }
    c.First = c.Last = nullptr;
    c.Stats.Contents = c.Stats.Entries = 0;
  }
  FreeHeldTransactions(s);
  s.Contenders.clear();
  s.UnavailableLicences.clear();
  for (TFacility& f : s.Facilities.Slots) {
    for (TTransaction* t = f.InterruptChain; t != nullptr;) {
      TTransaction* next = t->Next;
      FreeTransaction(s, t);
      t = next;
    }
    f.InterruptChain = nullptr;
    f.Seizing = f.Preempted = f.Captures = 0;
    f.Busy = 0;
    f.Owner = nullptr;
    f.OwnerSerial = 0;
    f.OwnerPreempts = f.Unavailable = 0;
  }
  for (int k = 0; k <= s.LastBlock; ++k) s.Blocks[k].CurrentCount = s.Blocks[k].TotalCount = 0;
  for (TStorage& st : s.Storages.Slots) {
    st.Stats.Contents = st.Stats.Entries = 0;
    st.Unavailable = 0;
  }
  for (TQueue& q : s.Queues.Slots) q.Stats.Contents = q.Stats.Entries = 0;
  for (int k = 0; k <= s.SaveValues.Capacity(); ++k) {
    if (k > keepable || !preserved[static_cast<size_t>(k)]) s.SaveValues[k] = 0;
  }
  for (TMatrix& m : s.Matrices) std::fill(m.Values.begin(), m.Values.end(), 0.0);
}

}  // namespace orvela
