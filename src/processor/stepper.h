#pragma once

// The step-through run: the same run as RunSimulation, taken one block entry attempt at a
// time, with pauses at clock changes and breakpoints and a plain-data view at every pause.
// Stepped to its end it leaves exactly the output the plain run leaves.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "processor/processor.h"
#include "processor/run_view.h"

namespace orvela {

struct ProcessorState;
struct TTransaction;
struct TOperand;

struct Breakpoints {
  std::set<int> Blocks;      ///< pause just after a transaction entered one of these
  int Clock = -1;            ///< pause when the relative clock reaches this; below 0: none
  uint32_t Transaction = 0;  ///< pause when the scan takes this one up to move; 0: none
  bool ErrorStop = true;     ///< pause at an error stop, before the report is written
};

/// Why a run call returned.
enum class Pause : uint8_t {
  kStepped,      ///< Step: one entry attempt made
  kClock,        ///< NextClock: the clock moved on
  kBlock,        ///< a block breakpoint
  kTime,         ///< the clock breakpoint
  kTransaction,  ///< the transaction breakpoint
  kError,        ///< an error stop
  kBudget,       ///< the given number of steps ran out; call again to go on
  kStalled,      ///< the clock kept one value for the set number of steps (SetStallSteps)
  kFinished,     ///< the run is over: the output is complete
};

class Stepper {
 public:
  /// Starts a run of `image`; the host and output must outlive the stepper. `streams`: a
  /// replication's random streams (as RunReplication draws them), null for a plain run.
  Stepper(const ModelImage& image, const MessageFile& messages, Host& host,
          SimulationOutput& output, const StreamKey* streams = nullptr);
  ~Stepper();
  Stepper(const Stepper&) = delete;
  Stepper& operator=(const Stepper&) = delete;

  /// Every event goes here as it happens (TraceKind): the entry attempts and, derived from the
  /// transactions' chains before and after each attempt, what the attempt did to them.
  void SetTrace(std::function<void(const TraceEvent&)> sink);

  /// One entry attempt of the active transaction.
  Pause Step();
  /// On until the clock takes its next value; after `budget` inner steps (0: no limit) it
  /// returns kBudget, so a window can run it in slices.
  Pause NextClock(int64_t budget = 0);
  /// On until a breakpoint, an error stop or the end; after `budget` inner steps (0: no
  /// limit) it returns kBudget, so a window can run it in slices.
  Pause RunTo(const Breakpoints& breakpoints, int64_t budget = 0);
  /// To the end, with no pause but the budget.
  Pause RunToEnd(int64_t budget = 0);
  /// Every run call but Step returns kStalled each time the clock has kept one value for
  /// another `steps` inner steps, so a model that loops at one time can be caught; 0: never.
  void SetStallSteps(int64_t steps) { stallSteps_ = steps; }
  /// Inner steps made since the clock last took a new value.
  int64_t StepsAtClock() const { return stepsAtClock_; }
  /// Ends the run in order, as the user's stop does in a plain run: the report is written
  /// and the output filled.
  void Stop();

  bool Finished() const;
  /// The number of the block with this label, 0 when none has it.
  int BlockNumber(const std::string& label) const;
  /// Block n's label, empty when it has none.
  std::string BlockLabel(int n) const;
  RunView View() const;
  /// The clocks now, without the cost of a whole view.
  double RelativeClock() const;
  double AbsoluteClock() const;
  bool RealClock() const;
  /// The value of `op` (decoded from the model's image) now, the run left as it was; false
  /// when reading it would have stopped the run (WatchValue).
  bool Watch(TOperand& op, double& value);

 private:
  enum class Did : uint8_t { kNothing, kAttempt, kClock, kFinish };
  /// One step of the run's machinery: statements, a clock change, one entry attempt, a
  /// report. Says what it did.
  Did Advance();
  Did Attempt();
  enum class Goal : uint8_t { kStep, kClock, kBreakpoint, kEnd };
  Pause Run(Goal goal, const Breakpoints& breakpoints, int64_t budget);

  enum class Phase : uint8_t { kStatements, kClock, kScan, kReport, kDone };

  /// A transaction the trace knows to be held off the ready list: on a user chain, on an
  /// interrupt chain or parked on an entity's list. Checked after every attempt.
  struct Held {
    TTransaction* T = nullptr;
    uint32_t Serial = 0;
    TraceKind Kind = TraceKind::kParked;  ///< kLinked, kPreempted or kParked
    TraceEntity EntityClass = TraceEntity::kNone;
    int Entity = 0;
  };
  TraceEvent EventOf(TraceKind kind, const TTransaction* t) const;
  /// The events an attempt of `t` caused besides its own line; `restart`: the walk goes back
  /// to the front.
  void TraceConsequences(TTransaction* t, uint32_t serial, bool alive, bool restart);
  void TraceStatements(int firstStatement);
  bool IsHeld(uint32_t serial) const;

  std::unique_ptr<ProcessorState> state_;
  Host& host_;
  SimulationOutput& output_;
  std::function<void(const TraceEvent&)> trace_;
  ViewNames names_;
  Phase phase_ = Phase::kStatements;
  TTransaction* cursor_ = nullptr;  ///< the next to move on the ready list
  TTransaction* moving_ = nullptr;  ///< the one moving, null between moves
  int enteredGenerate_ = 0;         ///< the GENERATE block the last step counted a transaction into
  int enteredBlock_ = 0;            ///< the block the last step entered, 0: none
  int64_t stallSteps_ = 0;
  std::vector<Held> held_;  ///< only while a trace is set
  /// The statements read before the trace was set (the constructor reads up to the first
  /// START): given to the trace when it is set.
  std::vector<TraceEvent> early_;
  bool traceSet_ = false;
  bool simulating_ = false;  ///< a simulation began and has not ended
  int64_t stepsAtClock_ = 0;
};

}  // namespace orvela
