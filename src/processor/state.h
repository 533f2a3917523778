#pragma once

// The processor's whole state for one run. RunSimulation builds a fresh ProcessorState;
// nothing is global.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assembler/model_image.h"
#include "processor/processor.h"
#include "processor/records.h"
#include "processor/transaction_pool.h"
#include "processor/user_output.h"

namespace orvela {

inline constexpr int kProgressInterval = 65536;
/// RN1..RN30: the generators an extended model's distributions may draw from.
inline constexpr int kRandomStreams = 30;

/// The block generators that draw for the blocks themselves (the others are never stepped).
enum BlockGenerator : int {
  kGenerateSpread = 1,     ///< GENERATE: the interval's spread
  kAdvanceSpread = 2,      ///< ADVANCE: the delay's spread
  kTransferSelection = 3,  ///< TRANSFER: the choice between B and C
};

/// Extended: an owner displaced from facility `Facility` that stays in contention for it
/// while it goes on elsewhere (PREEMPT or FUNAVAIL with a block C and no RE, or an owner
/// FUNAVAIL preempts outside an ADVANCE): it is the owner again when the facility comes back
/// to it. `Depth`: the facility's interrupt chain's length when it was displaced, so that
/// the two keep one last-in, first-out order.
struct TContender {
  int32_t Facility = 0;
  TTransaction* T = nullptr;
  uint32_t Serial = 0;
  int32_t Depth = 0;
  uint8_t Preempts = 0;          ///< it had taken the facility by PREEMPT
  uint8_t WhileUnavailable = 0;  ///< FUNAVAIL's E = CO: it may have it back while unavailable
};

/// Extended: a transaction that waited for facility `Facility` when FUNAVAIL's G = CO let
/// the waiting ones take it while it is unavailable.
struct TUnavailableLicence {
  int32_t Facility = 0;
  TTransaction* T = nullptr;
  uint32_t Serial = 0;
};

struct ProcessorState {
  const ModelImage* Image = nullptr;
  Host* UserInterface = nullptr;          ///< beeps, messages and progress go here
  const MessageFile* Messages = nullptr;  ///< GPSS.ERR
  SimulationOutput* Output = nullptr;

  EntityTable<TBlock> Blocks;
  int LastBlock = 0;  ///< the highest block number defined: the table's slots above it are unused
  std::vector<TStep> Steps;  ///< the block table as the scan reads it, slot for slot
  uint32_t StepCount = 0;    ///< Steps.size(), kept as one number for the scan's range check
  EntityTable<TFacility> Facilities;
  EntityTable<TStorage> Storages;
  EntityTable<TQueue> Queues;
  EntityTable<TUserChain> UserChains;
  EntityTable<TTable> Tables;
  EntityTable<TFunction> Functions;
  /// The decoded Y operands of extended E and M functions, by function number; TFunction's
  /// Values points into them (records stay plain data).
  std::vector<std::vector<TOperand>> FunctionYValues;
  EntityTable<TVariable> Variables;
  EntityTable<int32_t> SaveValues;
  EntityTable<uint8_t> LogicSwitches;
  EntityTable<TRandomGenerator> RandomGenerators;
  std::array<TRandomGenerator, 21> BlockGenerators;  ///< 1..20
  /// A replication: each GENERATE, ADVANCE and TRANSFER block draws from its own stream of
  /// StreamsKey, kept here by block number (AssignBlockGenerators); a plain run's blocks
  /// draw from BlockGenerators.
  bool OwnBlockStreams = false;
  StreamKey StreamsKey;
  std::vector<TRandomGenerator> BlockStreams;
  /// By block number, the generator a GENERATE, ADVANCE or TRANSFER block draws from, set when
  /// blocks are decoded. Only the general paths read it: the plain instances run only while
  /// the shared generators draw no stream, that is in a plain run, where it points to them.
  std::vector<TRandomGenerator*> GeneratorOfBlock;

  TTime AbsoluteClock = 0;
  TTime RelativeClock = 0;
  /// AbsoluteClock - RelativeClock since the last RESET. The absolute clock is this plus the
  /// relative one, never the sum of the steps, so a real clock gathers no rounding.
  TTime ClockOffset = 0;
  /// The extended dialect's real clock: intervals and delays keep their fractions. Settled
  /// once per run from the image; the handlers and arrivals read it only where they were
  /// decoded for it (their instance), never per entry.
  bool RealClock = false;
  int32_t TerminationCount = 0;
  TTransaction* ActiveTransaction = nullptr;
  TChain FutureEventsChain;
  // The current events chain is the ready list and the waiting lists together, each in
  // chain order. The scan tries only the ready list. A transaction refused by a busy
  // facility or a full storage, with an operand that cannot change while it waits, is
  // parked on that entity's waiting list (its Waiters); every change of the entity moves
  // the first one parked back, which is enough: the first in chain order succeeds whenever
  // any of them would. The straightforward scan parks nobody: its ready list is the chain.
  TChain ReadyList;
  uint64_t CecCounter = 0;
  uint8_t RefusedWait = kReady;  ///< set by a refusing SEIZE / ENTER that may park
  int32_t RefusedIndex = 0;
  /// Tests: retry every transaction on every scan, and take every block (an entity block's
  /// operand, ADVANCE, TERMINATE and arrivals) through its general path, to compare with the
  /// run that does neither.
  bool StraightforwardScan = false;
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
  std::array<double, kOperandSlots> OperandValues{};

  // Where the run is, for an error stop's location; set between the stages of a run (and
  // around an arrival's evaluated operands), never at a block entry.
  bool Simulating = false;   ///< from the arrivals a START primes to the end of its simulation
  int ArrivalBlock = 0;      ///< the GENERATE block whose operands an arrival evaluates; 0: none
  ErrorLocation ErrorAt;     ///< where the last error stop happened
  std::string ErrorMessage;  ///< the last error stop's message, as shown
  std::string ErrorDetail;   ///< said after the next error stop's line, then cleared

  // Extended: the expressions decoded from the image (an operand of form kExpression has
  // its index), the ampervariables' values, each picture's value operands, and the files
  // FILEDEF names (null when the run writes none: no picture, or a replication).
  std::vector<std::vector<TExpressionCode>> Expressions;
  std::vector<double> Ampervariables;
  std::vector<std::vector<TOperand>> PictureValues;
  std::unique_ptr<UserFiles> Files;
  bool WritesUserOutput = true;  ///< false in a replication: its pictures write nothing
  /// Extended: the matrix savevalues by number, and by queue number the table its QTABLE
  /// fills at every DEPART (0: none; empty when the model has no QTABLE).
  std::vector<TMatrix> Matrices;
  std::vector<int32_t> QueueTables;

  /// Extended: the transactions held in each ASSEMBLE, GATHER and MATCH block, by block
  /// number, in the order they came (every set together); sized when an extended model's
  /// blocks are decoded, empty in classic.
  std::vector<TChain> HeldAt;

  /// Extended: displaced owners still in contention, in the order they were displaced, and
  /// the waiting transactions FUNAVAIL lets take a facility while it is unavailable.
  std::vector<TContender> Contenders;
  std::vector<TUnavailableLicence> UnavailableLicences;

  int EvaluationDepth = 0;  ///< nesting of FN, V and expression evaluations
  TransactionPool Pool;
  int ProgressCountdown = kProgressInterval;
};

[[gnu::always_inline]] inline TTransaction* NewTransaction(ProcessorState& s) {
  return s.Pool.Take();
}
inline void FreeTransaction(ProcessorState& s, TTransaction* t) {
  s.Pool.Give(t);
}

}  // namespace orvela
