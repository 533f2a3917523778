#include <limits>

#include "processor/processor_state.h"

namespace orvela {

namespace {

/// Operands decoded into a block record, by statement kind (index = kind).
constexpr std::array<int, kStatementKindCount + 1> kOperandCounts = {
    0,
    2,  // ADVANCE
    3,  // ASSIGN
    5,  // CLEAR
    1,  // DEPART
    0,  // END
    1,  // ENTER
    2,  // FUNCTION
    3,  // GATE
    5,  // GENERATE
    2,  // INITIAL
    1,  // LEAVE
    2,  // LINK
    2,  // LOGIC
    0,  // MARK
    1,  // QUEUE
    1,  // RELEASE
    0,  // RESET
    3,  // SAVEVALUE
    1,  // SEIZE
    0,  // SIMULATE
    2,  // START
    1,  // STORAGE
    4,  // TABLE
    1,  // TABULATE
    1,  // TERMINATE
    4,  // TEST
    3,  // TRANSFER
    4,  // UNLINK
    1,  // VARIABLE
};

}  // namespace

bool IntRangeError(ProcessorState& s, int32_t& out) {
  out = 0;
  ErrorStop(s, kErrIntRange);
  return false;
}

bool CountRangeError(ProcessorState& s, int error) {
  ErrorStop(s, error);
  return false;
}

TTransaction* TransactionPool::Take() {
  if (Free == nullptr) {
    auto chunk = std::make_unique<TTransaction[]>(kChunk);
    for (int i = kChunk - 1; i >= 0; --i) {
      chunk[i].Next = Free;
      Free = &chunk[i];
    }
    Chunks.push_back(std::move(chunk));
  }
  TTransaction* t = Free;
  Free = t->Next;
  // Everything but the parameters, which stay unread until the first ASSIGN clears them.
  t->Next = t->Prev = t->RNext = t->RPrev = nullptr;
  t->CecSeq = 0;
  t->MarkTime = t->MoveTime = t->CurrentBlock = t->NextBlock = t->QueueTime = t->Priority = 0;
  t->Moved = t->Chain = t->HasParams = 0;
  t->Wait = kReady;
  t->WaitIndex = 0;
  t->Serial = NextSerial++;
  if (NextSerial == 0) NextSerial = 1;
  ++Live;
  return t;
}

void TransactionPool::Give(TTransaction* t) {
  t->Serial = 0;
  t->Next = Free;
  Free = t;
  --Live;
}

TTransaction* NewTransaction(ProcessorState& s) {
  return s.Pool.Take();
}

void FreeTransaction(ProcessorState& s, TTransaction* t) {
  s.Pool.Give(t);
}

void InitialiseProcessor(ProcessorState& s, const ModelImage& image, Host& host,
                         const MessageFile& messages, SimulationOutput& output) {
  s.Image = &image;
  s.TheHost = &host;
  s.Messages = &messages;
  s.Output = &output;
  s.StatementIndex = 0;
  s.OperandIndex = 0;
  s.Blocks.Init(3000, kErrBlockTable);
  s.Facilities.Init(100, kErrFacilityTable);
  s.Storages.Init(100, kErrStorageTable);
  s.Queues.Init(100, kErrQueueTable);
  s.UserChains.Init(100, kErrChainTable);
  s.Tables.Init(100, kErrTableTable);
  s.Functions.Init(100, kErrFunctionTable);
  s.Variables.Init(100, kErrVariableTable);
  s.SaveValues.Init(500, kErrSavevalueTable);
  s.LogicSwitches.Init(500, kErrSwitchTable);
  s.RandomGenerators.Init(30, kErrGeneratorTable);
  s.AbsoluteClock = s.RelativeClock = s.TerminationCount = 0;
  s.StatementKind = 0;
  s.ErrorNumber = 0;
  s.StopFlag = s.PrintReport = s.SimulateSeen = s.ReportHeaderWritten = false;
  s.Cancelled = false;
  s.CurrentEventsChain = TChain{};
  s.ReadyList = TChain{};
  s.FutureEventsChain = TChain{};
  s.ActiveTransaction = nullptr;
  s.RestartScan = false;
  s.ProgressCountdown = kProgressInterval;
  SeedGenerators(s);
  output.Report = TMSLst{};
}

void DecodeOperand(const TStatementOperand& source, TOperand& target) {
  switch (source.OperandForm) {
    case kConstant:
      target = TOperand{};
      target.Form = kFormConstant;
      target.Value = source.Value;
      break;
    case kReference:
      target = TOperand{};
      target.Form = kFormDirect;
      target.IsParam = source.Ref.IsParam;
      target.Value = source.Ref.IsParam ? source.Ref.ParamNumber : source.Ref.Number;
      break;
    case kAttribute:
      target = TOperand{};
      target.Form = kFormAttribute;
      target.AttrCode = source.AttrCode;
      target.IndexIsParam = source.Ref.IsParam;
      target.Index = source.Ref.IsParam ? source.Ref.ParamNumber : source.Ref.Number;
      break;
    default:  // absent: left as it was
      break;
  }
}

void CreateBlock(ProcessorState& s, int n) {
  if (n > RoundHalfEven(0.9 * s.Blocks.Capacity()) && !EnlargeTable(s, s.Blocks)) return;
  if (n < 1) {
    ErrorStop(s, kErrNoBlock);
    return;
  }
  if (n > s.Blocks.Capacity()) {
    ErrorStop(s, kErrEntityRange);
    return;
  }
  TBlock& b = s.Blocks[n];
  // A block redefined after a START keeps the arrivals it already has on the way.
  const int32_t uncounted = b.Uncounted;
  b = TBlock{};
  b.Exists = 1;
  b.Uncounted = uncounted;
  b.Kind = static_cast<uint8_t>(s.StatementKind);
  const TStatement& st = s.Image->Statement(s.StatementIndex);
  const int count = kOperandCounts[static_cast<size_t>(s.StatementKind)];
  for (int i = 0; i < count; ++i) {
    s.OperandIndex = i + 1;
    DecodeOperand(st.Operands[static_cast<size_t>(i)], b.Operands[static_cast<size_t>(i)]);
  }
  b.AllPlain = 1;
  for (size_t i = 0; i < b.Operands.size(); ++i) {
    if (!PlainNumber(b.Operands[i])) b.AllPlain = 0;
    b.PlainValues[i] = b.Operands[i].Value;
  }
  b.TotalCount = 0;
  b.CurrentCount = 0;
}

}  // namespace orvela
