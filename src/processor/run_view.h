#pragma once

// A paused run as plain data: what a stepping window or a test looks at. Copies, never the
// processor's records, so holding one costs the run nothing.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "processor/processor.h"

namespace orvela {

struct ProcessorState;

/// Where a transaction is held.
enum class ChainKind : uint8_t {
  kCurrent,    ///< current events chain
  kFuture,     ///< future events chain
  kUser,       ///< a user chain (LINK)
  kInterrupt,  ///< preempted, held by its facility
  kAssembly,   ///< extended: held in an ASSEMBLE, GATHER or MATCH block
};

struct TransactionView {
  uint32_t Number = 0;
  int Priority = 0;
  int CurrentBlock = 0;
  int NextBlock = 0;
  double MoveTime = 0;  ///< a TTime: whole numbers unless the clock is real
  double MarkTime = 0;
  ChainKind Chain = ChainKind::kCurrent;
  std::vector<int> Parameters;  ///< P1..P25, or empty before the first ASSIGN
  int64_t AssemblySet = 0;      ///< A1: its own number unless SPLIT or ADOPT gave another
  int Holder = 0;  ///< off the event chains: the user chain, the facility or the holding block

  bool operator==(const TransactionView&) const = default;
};

/// Extended: a member held in an ASSEMBLE, GATHER or MATCH block.
struct HeldView {
  int Block = 0;
  int Kind = 0;  ///< kAssemble, kGather or kMatch
  uint32_t Transaction = 0;
  int64_t AssemblySet = 0;
  int Awaited = 0;  ///< ASSEMBLE: members still to come; GATHER: the count; MATCH: 0

  bool operator==(const HeldView&) const = default;
};

struct BlockView {
  int Number = 0;
  int Kind = 0;  ///< a StatementKind
  std::string Label;
  int Current = 0;
  int Total = 0;

  bool operator==(const BlockView&) const = default;
};

struct FacilityView {
  int Number = 0;
  bool Busy = false;
  uint32_t Owner = 0;               ///< 0: none
  std::vector<uint32_t> Preempted;  ///< the interrupted owners, the next to return first
  int Captures = 0;
  double Utilization = 0;

  bool operator==(const FacilityView&) const = default;
};

struct StorageView {
  int Number = 0;
  int Contents = 0;
  int Capacity = 0;
  int Waiting = 0;  ///< transactions refused at an ENTER of this storage
  int Entries = 0;
  int MaxContents = 0;

  bool operator==(const StorageView&) const = default;
};

struct QueueView {
  int Number = 0;
  int Contents = 0;
  int Entries = 0;
  int ZeroEntries = 0;
  int MaxContents = 0;

  bool operator==(const QueueView&) const = default;
};

struct UserChainView {
  int Number = 0;
  std::vector<uint32_t> Members;  ///< in chain order
  int Entries = 0;
  int MaxContents = 0;

  bool operator==(const UserChainView&) const = default;
};

struct NumberedValue {
  int Number = 0;
  int Value = 0;

  bool operator==(const NumberedValue&) const = default;
};

/// Extended: a matrix savevalue (MATRIX), its elements row by row.
struct MatrixView {
  int Number = 0;
  std::string Name;  ///< empty for a matrix given by number
  int Rows = 0;
  int Columns = 0;
  std::vector<double> Values;  ///< Rows x Columns, row by row

  bool operator==(const MatrixView&) const = default;
};

struct RunView {
  double RelativeClock = 0;  ///< a TTime: whole numbers unless the clock is real
  double AbsoluteClock = 0;
  bool RealClock = false;          ///< the extended dialect's real clock: the times have fractions
  int TerminationCount = 0;        ///< what is left of the START count
  uint32_t ActiveTransaction = 0;  ///< the one that moves next, 0: none
  int ActiveBlock = 0;             ///< its current block
  int ErrorNumber = 0;
  ErrorLocation Error;  ///< where the error stop happened, when ErrorNumber is not 0
  bool Finished = false;
  std::vector<TransactionView> CurrentEvents;  ///< in chain order
  std::vector<TransactionView> FutureEvents;   ///< in chain order
  std::vector<BlockView> Blocks;
  std::vector<FacilityView> Facilities;
  std::vector<StorageView> Storages;
  std::vector<QueueView> Queues;
  std::vector<UserChainView> UserChains;
  std::vector<HeldView> Held;  ///< by block, each block's members in the order they came
  /// The transactions on user chains, on interrupt chains and held in blocks, with Holder set;
  /// each sits in its CurrentBlock (the LINK, the block it was preempted in, the holding block).
  std::vector<TransactionView> OffChains;
  std::vector<NumberedValue> LogicSwitches;  ///< the switches the model names or has set
  std::vector<NumberedValue> Savevalues;     ///< the savevalues the model names or holds
  std::vector<MatrixView> Matrices;          ///< extended: every matrix the model defined

  bool operator==(const RunView&) const = default;
};

/// What a view takes from the model's cards rather than from the run: the blocks' labels and
/// the switches and savevalues the model names. Worked out once per model.
struct ViewNames {
  std::vector<std::string> Labels;  ///< by block number
  std::vector<int> Switches;
  std::vector<int> Savevalues;
};
ViewNames ViewNamesOf(const ModelImage& image);

/// The one builder of a view: the state of a run as plain data. The active transaction is
/// left 0 and Finished false; the stepper, which knows its scan, fills them. `chains`: false
/// leaves CurrentEvents and FutureEvents empty (the live tables need no copy of them).
RunView ViewOfState(const ProcessorState& s, const ViewNames& names, bool chains = true);

/// What a trace line tells. A new kind goes at the end, with its name in kTraceKindNames.
enum class TraceKind : uint8_t {
  kEntered,    ///< a block entry attempt that got in
  kRefused,    ///< a block entry attempt refused: the transaction stays, or waits in the block
  kAdvance,    ///< the transaction left for the future events chain, until MoveTime
  kLinked,     ///< put on user chain Entity
  kUnlinked,   ///< taken off user chain Entity
  kPreempted,  ///< moved to facility Entity's interrupt chain
  kResumed,    ///< off facility Entity's interrupt chain
  kParked,     ///< waits on the list of Entity (facility or storage), not retried until it changes
  kWoken,      ///< off that list, back on the ready list
  kScanRestart,  ///< the scan goes back to the front of the ready list
  kErrorStop,    ///< an error stop: Error, ErrorText, Block
  kStart,        ///< a START: Count is its termination count
  kReset,        ///< a RESET
  kClear,        ///< a CLEAR
  kEnd,          ///< a simulation ended: Count is what is left of the termination count
  kSplit,        ///< extended SPLIT: Count copies made, waiting in the SPLIT block
  kHeld,         ///< held in an ASSEMBLE, GATHER or MATCH block until its set's members come
  kReleased,     ///< let go from that block
  kAssembled,    ///< destroyed at ASSEMBLE: its set's first member goes on for it
};

/// ORDER TRACEKIND: the names the trace writes, row = kind.
inline constexpr std::array<std::string_view, 19> kTraceKindNames = {
    "entered", "refused", "advance", "linked",   "unlinked", "preempted", "resumed",
    "parked",  "woken",   "restart", "error",    "start",    "reset",     "clear",
    "end",     "split",   "held",    "released", "assembled"};

static_assert(kTraceKindNames.size() == static_cast<size_t>(TraceKind::kAssembled) + 1,
              "every TraceKind has its name (the last kind here)");

/// The entity a trace line names.
enum class TraceEntity : uint8_t { kNone, kFacility, kStorage, kUserChain };

/// One event of a step-through run, as the trace shows it.
struct TraceEvent {
  TraceKind Kind = TraceKind::kEntered;
  double RelativeClock = 0;  ///< a TTime: whole numbers unless the clock is real
  double AbsoluteClock = 0;
  bool RealClock = false;    ///< the extended dialect's real clock: the clocks have fractions
  uint32_t Transaction = 0;  ///< 0: none (a control statement, the end of a simulation)
  int Priority = 0;
  int Block = 0;         ///< the block attempted; for other events the block the transaction is in
  int From = 0;          ///< an attempt: the block it came from, 0 for a new transaction
  bool Entered = false;  ///< an attempt: the block's count rose
  int Error = 0;         ///< the error stop the attempt ended in, 0: none
  TraceEntity EntityClass = TraceEntity::kNone;
  int Entity = 0;
  double MoveTime = 0;    ///< kAdvance: the relative clock at which it is due
  int Count = 0;          ///< kStart, kEnd; kSplit: the copies
  std::string ErrorText;  ///< kErrorStop: the line of GPSS.ERR
};

constexpr std::string_view TraceKindName(TraceKind kind) {
  return kTraceKindNames[static_cast<size_t>(kind)];
}

}  // namespace orvela
