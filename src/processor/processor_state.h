#pragma once

// The processor's records and its whole state for one run. Everything lives in one
// ProcessorState that RunSimulation builds afresh; nothing is global.

#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "assembler/model_image.h"
#include "processor/processor.h"

namespace orvela {

inline constexpr int kParamCount = 25;
inline constexpr int kMaxTableClasses = 99;  ///< regular classes; class 100 is the overflow
inline constexpr int kProgressInterval = 65536;
/// Arrivals one GENERATE block may create at a single instant before the run is stopped.
inline constexpr int kMaxArrivalsPerInstant = 100000;

/// Run-time error numbers: line n of GPSS.ERR. 43 and up are our own.
enum ProcessorError : int {
  kErrBadStatement = 1,
  kErrBlockTable = 2,
  kErrNoBlock = 3,
  kErrLinkOrder = 4,
  kErrSavevalueOperand = 5,
  kErrVariableTable = 7,
  kErrVariableTokens = 8,
  kErrFunctionTable = 9,
  kErrStorageTable = 10,
  kErrTableTable = 11,
  kErrTableClasses = 12,
  kErrSavevalueTable = 13,
  kErrNoEnd = 14,
  kErrFunctionPoints = 15,
  kErrParamNumber = 16,
  kErrGeneratorTable = 17,
  kErrVariableStack = 18,
  kErrNegativeInterval = 19,
  kErrNoFutureEvents = 20,
  kErrEnterGenerate = 21,
  kErrNoHandler = 22,
  kErrNegativeDelay = 23,
  kErrTestRelation = 24,
  kErrLogicOperation = 25,
  kErrGateMode = 26,
  kErrNoTable = 27,
  kErrNoSimulate = 28,
  kErrChainTable = 29,
  kErrFacilityTable = 30,
  kErrQueueTable = 31,
  kErrNoActiveTransaction = 32,
  kErrNoStorage = 33,
  kErrSwitchTable = 34,
  kErrAssignParam = 35,
  kErrQueueRange = 36,
  kErrNoQueue = 37,
  kErrFacilityRange = 38,
  kErrNoFacility = 39,
  kErrChainRange = 40,
  kErrNoChain = 41,
  kErrNegativeBase = 42,
  kErrEntityRange = 43,          ///< entity number below 0 or beyond its table after enlargement
  kErrIntRange = 44,             ///< a value needed as an int lies outside the int range
  kErrDivideByZero = 45,         ///< "/" or "@" with a zero right operand
  kErrEmptyFunction = 46,        ///< a function without points evaluated
  kErrEndlessArrivals = 47,      ///< a GENERATE keeps creating arrivals at one instant
  kErrClockRange = 48,           ///< the clock would leave the int range
  kErrCountRange = 49,           ///< a count or a value kept as an int overflows
  kErrRecursiveDefinition = 50,  ///< a FUNCTION or VARIABLE that needs its own value
};

enum TOperandForm : uint8_t { kFormConstant = 0, kFormAttribute = 1, kFormDirect = 2 };

/// A decoded operand; a cleared one is the constant 0. Also the argument record of tables
/// and functions (attribute form).
struct TOperand {
  uint8_t Form = kFormConstant;
  int32_t Value = 0;         ///< constant, or direct number / parameter number
  uint8_t IsParam = 0;       ///< direct form: Value is a parameter number
  int32_t AttrCode = 0;      ///< attribute form: 1..37
  uint8_t IndexIsParam = 0;  ///< attribute form: Index is a parameter number
  int32_t Index = 0;
  double Result = 0;  ///< the attribute's last value
};

enum TChainCode : uint8_t {
  kOnCurrentChain = 0,
  kOnFutureChain = 1,
  kOnUserChain = 2,
  kOnInterruptChain = 3,  ///< preempted: on no event chain
};

enum TWaitCode : uint8_t {
  kReady = 0,             ///< on the ready list: the scan tries it
  kWaitsForFacility = 1,  ///< parked behind a busy facility
  kWaitsForStorage = 2,   ///< parked behind a full storage
};

/// A new field needs its reset in TransactionPool::Take too.
struct TTransaction {
  TTransaction* Next = nullptr;
  TTransaction* Prev = nullptr;
  // A member of the current events chain is also on the ready list or on exactly one
  // waiting list, in chain order.
  TTransaction* RNext = nullptr;
  TTransaction* RPrev = nullptr;
  uint64_t CecSeq = 0;  ///< order of insertion into the current events chain
  int32_t MarkTime = 0;
  int32_t MoveTime = 0;
  int32_t CurrentBlock = 0;
  int32_t NextBlock = 0;
  int32_t QueueTime = 0;
  int32_t Priority = 0;
  uint8_t Moved = 0;
  uint8_t Chain = 0;
  uint8_t HasParams = 0;  ///< 0 until the first ASSIGN
  uint8_t Wait = kReady;
  int32_t WaitIndex = 0;                        ///< the facility or storage waited for
  uint32_t Serial = 0;                          ///< tells a live record from a reused one
  std::array<int32_t, kParamCount + 1> Params;  ///< P1..P25 at 1..25
};

/// Transactions come from here; a freed record goes on the free list and is reused, so
/// moving transactions never allocates.
struct TransactionPool {
  static constexpr int kChunk = 4096;
  std::vector<std::unique_ptr<TTransaction[]>> Chunks;
  TTransaction* Free = nullptr;
  uint32_t NextSerial = 1;
  int Live = 0;

  TTransaction* Take();
  void Give(TTransaction* t);
};

struct TBlock {
  uint8_t Exists = 0;
  uint8_t Kind = 0;
  std::array<TOperand, 5> Operands;
  uint8_t AllPlain = 0;  ///< every operand a plain number, kept ready in PlainValues
  std::array<double, 5> PlainValues{};
  int32_t TotalCount = 0;
  int32_t CurrentCount = 0;
  // GENERATE only: arrivals created and not yet counted into the block, and the run of
  // arrivals at one instant (the endless zero-interval guard).
  int32_t Uncounted = 0;
  int32_t InstantArrivals = 0;
  int32_t InstantClock = -1;
};

/// Time-weighted statistics keep the area and the divisors in force when the area was last
/// brought up to date (at every change, before it); the averages are divided out only when
/// something reads them, which gives the very numbers dividing at every change would.
/// The clock divisor is LastChange: at relative clock 0 no time has passed and the
/// averages are 0.
inline double AreaAverage(double area, int32_t divisor) {
  return divisor > 0 ? area / divisor : 0;
}

struct TFacility {
  uint8_t Exists = 0;
  uint8_t Busy = 0;
  int32_t Captures = 0;
  int32_t LastChange = 0;
  int32_t AreaCaptures = 0;  ///< Captures when BusyArea was last brought up to date
  double BusyArea = 0;
  TTransaction* Owner = nullptr;
  uint32_t OwnerSerial = 0;
  int32_t Seizing = 0;
  int32_t Preempted = 0;
  TTransaction* InterruptChain = nullptr;

  double Utilization() const { return AreaAverage(BusyArea, LastChange); }
  double AvgHoldTime() const { return AreaAverage(BusyArea, AreaCaptures); }
};

struct TStorage {
  uint8_t Exists = 0;
  int32_t Capacity = 0;
  int32_t Contents = 0;
  int32_t Entries = 0;
  int32_t MaxContents = 0;
  int32_t LastChange = 0;
  int32_t AreaEntries = 0;  ///< Entries when Area was last brought up to date
  double Area = 0;

  double AvgContents() const { return AreaAverage(Area, LastChange); }
  double Utilization() const { return Capacity != 0 ? AvgContents() / Capacity : 0; }
  double AvgTime() const { return AreaAverage(Area, AreaEntries); }
};

struct TQueue {
  uint8_t Exists = 0;
  int32_t Contents = 0;
  int32_t Entries = 0;
  int32_t MaxContents = 0;
  int32_t ZeroEntries = 0;
  int32_t LastChange = 0;
  int32_t AreaEntries = 0;  ///< Entries when Area was last brought up to date
  double Area = 0;

  double AvgContents() const { return AreaAverage(Area, LastChange); }
  double AvgTime() const { return AreaAverage(Area, AreaEntries); }
  /// QX: the same area over the entries that had to wait. ZeroEntries changes only just
  /// before an update, so it is still the count of that update.
  double AvgTimeNonZero() const { return AreaAverage(Area, AreaEntries - ZeroEntries); }
};

struct TUserChain {
  uint8_t Exists = 0;
  TTransaction* First = nullptr;
  TTransaction* Last = nullptr;
  int32_t Entries = 0;
  int32_t Contents = 0;
  int32_t MaxContents = 0;
  int32_t LastChange = 0;
  int32_t AreaEntries = 0;  ///< Entries when Area was last brought up to date
  double Area = 0;

  double AvgContents() const { return AreaAverage(Area, LastChange); }
  double AvgTime() const { return AreaAverage(Area, AreaEntries); }
};

struct TTableClass {
  int32_t UpperLimit = 0;
  int32_t Frequency = 0;
};

struct TTable {
  uint8_t Exists = 0;
  TOperand Argument;
  double Mean = 0;
  int32_t Count = 0;
  double MeanSquare = 0;
  double Sum = 0;
  int32_t ClassCount = 0;
  int32_t Width = 0;
  double OverflowSum = 0;
  std::array<TTableClass, kMaxTableClasses + 2> Classes;  ///< classes 1..100
};

struct TFunction {
  uint8_t Exists = 0;
  double Value = 0;
  TOperand Argument;
  uint8_t Discrete = 0;
  int32_t PointCount = 0;
  std::array<TFunctionPoint, kMaxFunctionPoints> Points;
};

struct TVariableToken {
  uint8_t IsOperand = 0;
  char Operator = 0;
  TOperand Operand;
};

struct TVariable {
  uint8_t Exists = 0;
  double Value = 0;
  int32_t TokenCount = 0;
  std::array<TVariableToken, kMaxExpressionTokens> Tokens;
};

struct TRandomGenerator {
  int32_t Seed = 0;
  int32_t Multiplier = 16807;
  double Sample = 0;
};

/// Entity records in fixed chunks: growing never moves a record, so references taken
/// before an attribute read enlarges the table stay valid, and indexing is two loads.
template <class T>
class ChunkedSlots {
 public:
  static constexpr size_t kShift = 6;
  static constexpr size_t kChunk = size_t{1} << kShift;

  void assign(size_t n, const T& value) {
    chunks_.clear();
    size_ = 0;
    resize(n, value);
  }
  void resize(size_t n, const T& value) {
    while (chunks_.size() * kChunk < n) chunks_.push_back(std::make_unique<T[]>(kChunk));
    for (size_t i = size_; i < n; ++i) (*this)[i] = value;
    size_ = n;
  }
  size_t size() const { return size_; }
  T& operator[](size_t i) { return chunks_[i >> kShift][i & (kChunk - 1)]; }
  const T& operator[](size_t i) const { return chunks_[i >> kShift][i & (kChunk - 1)]; }

  class iterator {
   public:
    iterator(ChunkedSlots* slots, size_t i) : slots_(slots), i_(i) {}
    T& operator*() const { return (*slots_)[i_]; }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator!=(const iterator& o) const { return i_ != o.i_; }

   private:
    ChunkedSlots* slots_;
    size_t i_;
  };
  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, size_); }

 private:
  std::vector<std::unique_ptr<T[]>> chunks_;
  size_t size_ = 0;
};

/// An entity table: slots 0..Capacity, slot 0 a working slot that no report lists.
template <class T>
struct EntityTable {
  ChunkedSlots<T> Slots;
  int ErrorNumber = 0;  ///< raised when enlarging fails

  void Init(int capacity, int error) {
    Slots.assign(static_cast<size_t>(capacity) + 1, T{});
    ErrorNumber = error;
  }
  int Capacity() const { return static_cast<int>(Slots.size()) - 1; }
  T& operator[](int n) { return Slots[static_cast<size_t>(n)]; }
  const T& operator[](int n) const { return Slots[static_cast<size_t>(n)]; }
};

struct TChain {
  TTransaction* First = nullptr;
  TTransaction* Last = nullptr;
};

/// Puts t into a chain (anything with First and Last) right after `after` (at the front when
/// `after` is null), through the link pair given: the event chains and user chains use Next/Prev,
/// the ready and waiting lists RNext/RPrev.
template <TTransaction* TTransaction::*NextLink = &TTransaction::Next,
          TTransaction* TTransaction::*PrevLink = &TTransaction::Prev, typename Chain>
inline void LinkAfter(Chain& c, TTransaction* after, TTransaction* t) {
  t->*PrevLink = after;
  if (after != nullptr) {
    t->*NextLink = after->*NextLink;
    after->*NextLink = t;
  } else {
    t->*NextLink = c.First;
    c.First = t;
  }
  if (t->*NextLink != nullptr) {
    (t->*NextLink)->*PrevLink = t;
  } else {
    c.Last = t;
  }
}

struct ProcessorState {
  const ModelImage* Image = nullptr;
  Host* TheHost = nullptr;
  const MessageFile* Messages = nullptr;  ///< GPSS.ERR
  SimulationOutput* Output = nullptr;

  EntityTable<TBlock> Blocks;
  EntityTable<TFacility> Facilities;
  EntityTable<TStorage> Storages;
  EntityTable<TQueue> Queues;
  EntityTable<TUserChain> UserChains;
  EntityTable<TTable> Tables;
  EntityTable<TFunction> Functions;
  EntityTable<TVariable> Variables;
  EntityTable<int32_t> SaveValues;
  EntityTable<uint8_t> LogicSwitches;
  EntityTable<TRandomGenerator> RandomGenerators;
  std::array<TRandomGenerator, 21> BlockGenerators;  ///< 1..20

  int32_t AbsoluteClock = 0;
  int32_t RelativeClock = 0;
  int32_t TerminationCount = 0;
  TTransaction* ActiveTransaction = nullptr;
  TChain CurrentEventsChain;
  TChain FutureEventsChain;
  // The scan tries only the ready list. A transaction refused by a busy facility or a full
  // storage, with an operand that cannot change while it waits, is parked on that entity's
  // waiting list; every change of the entity moves the first one parked back, which is
  // enough: the first in chain order succeeds whenever any of them would.
  TChain ReadyList;
  std::vector<TChain> FacilityWaiters;
  std::vector<TChain> StorageWaiters;
  uint64_t CecCounter = 0;
  uint8_t RefusedWait = kReady;  ///< set by a refusing SEIZE / ENTER that may park
  int32_t RefusedIndex = 0;
  bool StraightforwardScan = false;  ///< tests: retry every transaction on every scan
  bool RestartScan = false;
  bool StopFlag = false;
  int ErrorNumber = 0;
  bool Cancelled = false;
  bool PrintReport = false;
  bool SimulateSeen = false;
  bool ReportHeaderWritten = false;
  int StatementIndex = 0;
  int OperandIndex = 0;
  int StatementKind = 0;
  std::array<double, 5> OperandValues{};

  int EvaluationDepth = 0;  ///< nesting of FN and V evaluations
  TransactionPool Pool;
  int ProgressCountdown = kProgressInterval;
};

// --- numbers --------------------------------------------------------------------------------

/// Round to nearest, an exact half to the even neighbour: std::nearbyint under the default
/// rounding mode, done inline because the library call sits on the path of every ADVANCE
/// and entity lookup. Adding and taking away 2^52 leaves no fraction bits, so the addition
/// itself rounds; from 2^52 up every double is already whole (and NaN and the infinities
/// fall through unchanged).
inline double RoundHalfEven(double x) {
  constexpr double kTwo52 = 4503599627370496.0;
  const double a = std::fabs(x);
  if (!(a < kTwo52)) return x;
  return std::copysign((a + kTwo52) - kTwo52, x);
}
/// Stops the run with error 44 (a value needed as an int lies outside the int range).
bool IntRangeError(ProcessorState& s, int32_t& out);
/// Trunc(x) into an int; outside the int range (or NaN) stops the run with error 44.
inline bool TruncToInt(ProcessorState& s, double x, int32_t& out) {
  // Comparing before converting keeps the conversion defined; NaN fails both tests.
  if (x > -2147483649.0 && x < 2147483648.0) {
    out = static_cast<int32_t>(x);
    return true;
  }
  return IntRangeError(s, out);
}
/// Round(x) into an int; outside the int range stops the run with error 44.
inline bool RoundToInt(ProcessorState& s, double x, int32_t& out) {
  const double r = RoundHalfEven(x);
  if (r >= -2147483648.0 && r <= 2147483647.0) {
    out = static_cast<int32_t>(r);
    return true;
  }
  return IntRangeError(s, out);
}
/// Stops the run with `error` (AddChecked's slow path).
bool CountRangeError(ProcessorState& s, int error);
/// a + b into `target`, or error `error` when the sum leaves the int range.
inline bool AddChecked(ProcessorState& s, int32_t& target, int64_t delta,
                       int error = kErrCountRange) {
  const int64_t sum = static_cast<int64_t>(target) + delta;
  if (sum < INT32_MIN || sum > INT32_MAX) return CountRangeError(s, error);
  target = static_cast<int32_t>(sum);
  return true;
}

// --- entity tables (entity_tables.cpp) -------------------------------------------------------

void InitialiseProcessor(ProcessorState& s, const ModelImage& image, Host& host,
                         const MessageFile& messages, SimulationOutput& output);
/// Enlarges by 10%; on exhausted memory stops with the table's error and returns false.
template <class T>
bool EnlargeTable(ProcessorState& s, EntityTable<T>& table);
/// The enlargement rule, then a range check: false (after error 43) when n is below 0 or
/// still beyond the table.
template <class T>
bool PrepareEntity(ProcessorState& s, EntityTable<T>& table, int n);
void DecodeOperand(const TStatementOperand& source, TOperand& target);
void CreateBlock(ProcessorState& s, int n);
TTransaction* NewTransaction(ProcessorState& s);
void FreeTransaction(ProcessorState& s, TTransaction* t);

// --- error stop (error_stop.cpp) ------------------------------------------------------------

void ErrorStop(ProcessorState& s, int n);
/// Asks the host whether to go on; a "no" ends the run as an error stop does, silently.
void PollProgress(ProcessorState& s);
inline void CountEvent(ProcessorState& s) {
  if (--s.ProgressCountdown <= 0) PollProgress(s);
}

// --- event chains (event_chains.cpp) --------------------------------------------------------

void InsertFuture(ProcessorState& s, TTransaction* t);
void InsertCurrent(ProcessorState& s, TTransaction* t);
void RemoveFuture(ProcessorState& s, TTransaction* t);
void RemoveCurrent(ProcessorState& s, TTransaction* t);
TTransaction* TakeFirstFuture(ProcessorState& s);
void AdvanceClock(ProcessorState& s);
void ScanCurrentEvents(ProcessorState& s);
/// Puts every member of the current events chain back on the ready list (at START).
void RebuildReadyList(ProcessorState& s);
/// Facility / storage k changed: the first transaction parked behind it is tried again.
/// Moves the first transaction parked on lists[k] (which has one) back to the ready list.
void WakeFirst(ProcessorState& s, std::vector<TChain>& lists, int k);
/// Nobody parked is the usual case and is seen here without a call.
inline void WakeParked(ProcessorState& s, std::vector<TChain>& lists, int k) {
  if (k >= 0 && static_cast<size_t>(k) < lists.size() &&
      lists[static_cast<size_t>(k)].First != nullptr) {
    WakeFirst(s, lists, k);
  }
}
inline void WakeFacility(ProcessorState& s, int k) {
  WakeParked(s, s.FacilityWaiters, k);
}
inline void WakeStorage(ProcessorState& s, int k) {
  WakeParked(s, s.StorageWaiters, k);
}
/// Runs with the given scan; the straightforward one is kept for tests.
void RunSimulationWith(const ModelImage& image, const MessageFile& messages, Host& host,
                       SimulationOutput& output, bool straightforwardScan);
void MoveTransaction(ProcessorState& s);
/// `priming`: the call made at START; the time base is then the relative clock.
void ScheduleArrival(ProcessorState& s, int g, int32_t timeBase, bool priming);
/// Stops the run with error 48 (ClockTime's slow path).
bool ClockRangeError(ProcessorState& s);
/// A new time on the relative clock; false (after error 48) when it leaves the int range.
inline bool ClockTime(ProcessorState& s, int64_t t, int32_t& out) {
  if (t < INT32_MIN || t > INT32_MAX) return ClockRangeError(s);
  out = static_cast<int32_t>(t);
  return true;
}

// --- attributes, functions, variables, random numbers (attributes.cpp, random_numbers.cpp) --

/// A direct or attribute operand (EvaluateOperand's slow path).
double EvaluateReference(ProcessorState& s, TOperand& op);
/// A constant, or a direct number that names no parameter: its value is Value itself.
inline bool PlainNumber(const TOperand& op) {
  return op.Form != kFormAttribute && !op.IsParam;
}
/// The value of any operand.
inline double EvaluateOperand(ProcessorState& s, TOperand& op) {
  return PlainNumber(op) ? op.Value : EvaluateReference(s, op);
}
int32_t ResolveDirect(ProcessorState& s, uint8_t isParam, int32_t value);
double ReadAttribute(ProcessorState& s, TOperand& op);
void EvaluateFunction(ProcessorState& s, TFunction& f);
void EvaluateVariable(ProcessorState& s, TVariable& v);
double Power(ProcessorState& s, double base, double exponent);
void StepGenerator(TRandomGenerator& g);
void SeedGenerators(ProcessorState& s);

// --- definitions, RESET, CLEAR (definitions.cpp) --------------------------------------------

void ProcessDefinition(ProcessorState& s, int n);
void ResetStatistics(ProcessorState& s);
void ClearModel(ProcessorState& s);

// --- block handlers (flow_blocks.cpp, equipment_blocks.cpp) ---------------------------------

/// Operands A.. of block n as values. A block whose operands are all plain numbers keeps
/// them ready; the others are evaluated into OperandValues. Block records never move, so
/// the reference stays valid even when an attribute read enlarges the block table.
inline const double* EvaluateBlockOperands(ProcessorState& s, int n, int count) {
  TBlock& block = s.Blocks[n];
  if (block.AllPlain) return block.PlainValues.data();
  for (int i = 0; i < count; ++i) {
    s.OperandValues[static_cast<size_t>(i)] =
        EvaluateOperand(s, block.Operands[static_cast<size_t>(i)]);
  }
  return s.OperandValues.data();
}
bool EntryTest(ProcessorState& s, int b);
void HandleAdvance(ProcessorState& s, int n);
void HandleTransfer(ProcessorState& s, int n);
void HandleTest(ProcessorState& s, int n);
void HandleGate(ProcessorState& s, int n);
void HandleLogic(ProcessorState& s, int n);
void HandleAssign(ProcessorState& s, int n);
void HandleSavevalue(ProcessorState& s, int n);
void HandleMark(ProcessorState& s, int n);
void HandleTerminate(ProcessorState& s, int n);
void HandleSeize(ProcessorState& s, int n);
void HandleRelease(ProcessorState& s, int n);
void HandleEnter(ProcessorState& s, int n);
void HandleLeave(ProcessorState& s, int n);
void HandleQueue(ProcessorState& s, int n);
void HandleDepart(ProcessorState& s, int n);
void HandleLink(ProcessorState& s, int n);
void HandleUnlink(ProcessorState& s, int n);
void HandleTabulate(ProcessorState& s, int n);
/// Accept and advance: the transaction is now in block n.
inline void Accept(ProcessorState& s, int n) {
  s.ActiveTransaction->CurrentBlock = n;
  s.ActiveTransaction->NextBlock = n + 1;
}

// --- report (report_writer.cpp, result_tables.cpp) -------------------------------------------

void WriteReport(ProcessorState& s);

// --- template definitions --------------------------------------------------------------------

template <class T>
bool EnlargeTable(ProcessorState& s, EntityTable<T>& table) {
  const int capacity = table.Capacity();
  const int enlarged = static_cast<int>(RoundHalfEven(1.1 * capacity));
  try {
    table.Slots.resize(static_cast<size_t>(enlarged) + 1, T{});
  } catch (const std::bad_alloc&) {
    ErrorStop(s, table.ErrorNumber);
    return false;
  }
  return true;
}

template <class T>
bool PrepareEntity(ProcessorState& s, EntityTable<T>& table, int n) {
  if (n > RoundHalfEven(0.9 * table.Capacity()) && !EnlargeTable(s, table)) return false;
  if (n < 0 || n > table.Capacity()) {
    ErrorStop(s, kErrEntityRange);
    return false;
  }
  return true;
}

}  // namespace orvela
