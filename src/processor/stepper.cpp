// The step-through run: the driver's loop and the scan's walk over the ready list, unrolled
// into a machine that stops between block entry attempts.

#include "processor/stepper.h"

#include <algorithm>

#include "processor/block_handlers.h"
#include "processor/error_stop.h"
#include "processor/event_chains.h"
#include "processor/report_writer.h"
#include "processor/scan.h"
#include "processor/series.h"
#include "processor/simulation_driver.h"
#include "processor/state.h"

namespace orvela {

Stepper::Stepper(const ModelImage& image, const MessageFile& messages, Host& host,
                 SimulationOutput& output, const StreamKey* streams)
    : state_(std::make_unique<ProcessorState>()),
      host_(host),
      output_(output),
      names_(ViewNamesOf(image)) {
  StartRun(*state_, image, messages, host, output, streams);
  // Up to the first simulation, so that the first pause shows its first arrivals.
  Advance();
}

Stepper::~Stepper() = default;

void Stepper::SetTrace(std::function<void(const TraceEvent&)> sink) {
  trace_ = std::move(sink);
  traceSet_ = true;
  if (trace_) {
    for (const TraceEvent& e : early_) trace_(e);
  }
  early_.clear();
}

bool Stepper::Finished() const {
  return phase_ == Phase::kDone;
}

int Stepper::BlockNumber(const std::string& label) const {
  if (label.empty()) return 0;
  const std::vector<std::string>& labels = names_.Labels;
  const auto it = std::find(labels.begin(), labels.end(), label);
  return it == labels.end() ? 0 : static_cast<int>(it - labels.begin());
}

std::string Stepper::BlockLabel(int n) const {
  return n >= 0 && static_cast<size_t>(n) < names_.Labels.size() ? names_.Labels[n] : std::string();
}

TraceEvent Stepper::EventOf(TraceKind kind, const TTransaction* t) const {
  const ProcessorState& s = *state_;
  TraceEvent e;
  e.Kind = kind;
  e.RelativeClock = s.RelativeClock;
  e.AbsoluteClock = s.AbsoluteClock;
  e.RealClock = s.RealClock;
  if (t != nullptr) {
    e.Transaction = t->Serial;
    e.Priority = t->Priority;
    e.Block = t->CurrentBlock;
  }
  return e;
}

bool Stepper::IsHeld(uint32_t serial) const {
  return std::any_of(held_.begin(), held_.end(),
                     [serial](const Held& h) { return h.Serial == serial; });
}

namespace {

TraceEntity WaitEntity(uint8_t wait) {
  return wait == kWaitsForFacility ? TraceEntity::kFacility : TraceEntity::kStorage;
}

/// The user chain t is on, 0 when none holds it.
int UserChainOf(const ProcessorState& s, const TTransaction* t) {
  for (int k = 1; k <= s.UserChains.Capacity(); ++k) {
    for (const TTransaction* m = s.UserChains[k].First; m != nullptr; m = m->Next) {
      if (m == t) return k;
    }
  }
  return 0;
}

}  // namespace

void Stepper::TraceConsequences(TTransaction* t, uint32_t serial, bool alive, bool restart) {
  ProcessorState& s = *state_;
  // Others the attempt moved onto an interrupt chain: preempted.
  for (int k = 1; k <= s.Facilities.Capacity(); ++k) {
    for (TTransaction* p = s.Facilities[k].InterruptChain; p != nullptr; p = p->Next) {
      if (p->Chain != kOnInterruptChain || IsHeld(p->Serial)) continue;
      TraceEvent e = EventOf(TraceKind::kPreempted, p);
      e.EntityClass = TraceEntity::kFacility;
      e.Entity = k;
      trace_(e);
      held_.push_back({p, p->Serial, TraceKind::kPreempted, TraceEntity::kFacility, k});
    }
  }
  // Those held before that are held no more: unlinked, resumed or woken.
  for (size_t i = 0; i < held_.size();) {
    const Held h = held_[i];
    bool still = h.T->Serial == h.Serial;
    if (still) {
      switch (h.Kind) {
        case TraceKind::kLinked:
          still = h.T->Chain == kOnUserChain;
          break;
        case TraceKind::kPreempted:
          still = h.T->Chain == kOnInterruptChain;
          break;
        case TraceKind::kHeld:
          still = h.T->Chain == kOnAssemblyChain;
          break;
        default:
          still = h.T->Chain == kOnCurrentChain && h.T->Wait != kReady;
          break;
      }
      if (!still) {
        const TraceKind kind = h.Kind == TraceKind::kLinked      ? TraceKind::kUnlinked
                               : h.Kind == TraceKind::kPreempted ? TraceKind::kResumed
                               : h.Kind == TraceKind::kHeld      ? TraceKind::kReleased
                                                                 : TraceKind::kWoken;
        TraceEvent e = EventOf(kind, h.T);
        e.EntityClass = h.EntityClass;
        e.Entity = h.Entity;
        trace_(e);
      }
    }
    if (still) {
      ++i;
    } else {
      held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // The moving transaction's own fate.
  if (alive && t->Serial == serial) {
    if (t->Chain == kOnFutureChain) {
      TraceEvent e = EventOf(TraceKind::kAdvance, t);
      e.MoveTime = t->MoveTime;
      trace_(e);
    } else if (t->Chain == kOnUserChain) {
      TraceEvent e = EventOf(TraceKind::kLinked, t);
      e.EntityClass = TraceEntity::kUserChain;
      e.Entity = UserChainOf(s, t);
      trace_(e);
      held_.push_back({t, serial, TraceKind::kLinked, TraceEntity::kUserChain, e.Entity});
    } else if (t->Chain == kOnAssemblyChain) {
      trace_(EventOf(TraceKind::kHeld, t));
      held_.push_back({t, serial, TraceKind::kHeld, TraceEntity::kNone, 0});
    } else if (t->Chain == kOnCurrentChain && t->Wait != kReady && !IsHeld(serial)) {
      TraceEvent e = EventOf(TraceKind::kParked, t);
      e.EntityClass = WaitEntity(t->Wait);
      e.Entity = t->WaitIndex;
      trace_(e);
      held_.push_back({t, serial, TraceKind::kParked, e.EntityClass, e.Entity});
    }
  }
  if (restart) trace_(EventOf(TraceKind::kScanRestart, nullptr));
}

void Stepper::TraceStatements(int firstStatement) {
  ProcessorState& s = *state_;
  const auto emit = [this](const TraceEvent& e) {
    if (trace_) {
      trace_(e);
    } else if (!traceSet_) {
      early_.push_back(e);
    }
  };
  const int last = std::min(s.StatementIndex, s.Image->StatementCount());
  for (int i = firstStatement; i <= last; ++i) {
    const int kind = s.Image->Statement(i).Kind;
    if (kind == kStart) {
      TraceEvent e = EventOf(TraceKind::kStart, nullptr);
      e.Count = s.TerminationCount;
      emit(e);
    } else if (kind == kReset) {
      emit(EventOf(TraceKind::kReset, nullptr));
    } else if (kind == kClear) {
      held_.clear();  // every transaction is gone
      emit(EventOf(TraceKind::kClear, nullptr));
    }
  }
}

Stepper::Did Stepper::Attempt() {
  ProcessorState& s = *state_;
  if (moving_ == nullptr) {
    if (cursor_ == nullptr || s.StopFlag) {
      phase_ = Phase::kClock;
      return Did::kNothing;
    }
    moving_ = cursor_;
    s.ActiveTransaction = moving_;
    s.RefusedWait = kReady;
  } else if (s.StopFlag) {
    // Stopped from outside between two attempts: the move ends as a stop inside it would.
    cursor_ = ContinueScanAfter(s, moving_);
    moving_ = nullptr;
    return Did::kNothing;
  }
  TTransaction* t = s.ActiveTransaction;
  TraceEvent e = EventOf(TraceKind::kEntered, t);
  e.From = t->CurrentBlock;
  e.Block = t->NextBlock;
  const uint32_t serial = t->Serial;
  // Block records never move, so these stay valid through the attempt.
  const TBlock& from = s.Blocks[e.From];
  const bool mayLeaveGenerate = from.Kind == kGenerate && t->EntryAccepted;
  const int32_t fromTotal = from.TotalCount;
  const bool known = e.Block >= 1 && e.Block <= s.Blocks.Capacity();
  const int32_t toTotal = known ? s.Blocks[e.Block].TotalCount : 0;
  const int32_t toCurrent = known ? s.Blocks[e.Block].CurrentCount : 0;
  const int errorBefore = s.ErrorNumber;

  const bool goesOn = EnterNextBlock(s);

  if (errorBefore == 0) e.Error = s.ErrorNumber;

  enteredGenerate_ = mayLeaveGenerate && from.TotalCount != fromTotal ? e.From : 0;
  e.Entered = known && s.Blocks[e.Block].TotalCount != toTotal;
  enteredBlock_ = e.Entered ? e.Block : 0;
  // Alive: not destroyed (TERMINATE leaves no active transaction).
  const bool alive = s.ActiveTransaction == t && t->Serial == serial;
  // Refused: it stays on the current events chain without its entry accepted (ADVANCE also
  // clears the flag, but moves it to the future events chain).
  if (alive && t->EntryAccepted == 0 && t->Chain == kOnCurrentChain) e.Kind = TraceKind::kRefused;
  if (trace_) {
    if (enteredGenerate_ != 0) {
      // A new transaction shows first as entering its GENERATE block, when that counts it.
      TraceEvent g = e;
      g.Kind = TraceKind::kEntered;
      g.Block = e.From;
      g.From = 0;
      g.Entered = true;
      g.Error = 0;
      trace_(g);
    }
    trace_(e);
    const int kind = e.Entered ? s.Blocks[e.Block].Kind : 0;
    if (kind == kSplit && alive) {
      // The copies wait in the SPLIT block beside their parent.
      TraceEvent x = EventOf(TraceKind::kSplit, t);
      x.Count = s.Blocks[e.Block].CurrentCount - toCurrent - 1;
      trace_(x);
    } else if (kind == kAssemble && !alive) {
      TraceEvent x = EventOf(TraceKind::kAssembled, nullptr);
      x.Transaction = e.Transaction;
      x.Priority = e.Priority;
      x.Block = e.Block;
      trace_(x);
    }
  }
  bool restart = false;
  if (!goesOn) {
    restart = s.ActiveTransaction == nullptr || s.RestartScan;
    cursor_ = ContinueScanAfter(s, moving_);
    moving_ = nullptr;
  }
  if (trace_) {
    TraceConsequences(t, serial, alive, restart && !s.StopFlag);
    if (e.Error != 0) {
      TraceEvent x = EventOf(TraceKind::kErrorStop, nullptr);
      x.Transaction = s.ErrorAt.Transaction;
      x.Priority = alive ? t->Priority : 0;
      x.Block = s.ErrorAt.Block;
      x.Error = e.Error;
      x.ErrorText = ErrorStopLine(s.ErrorMessage);
      trace_(x);
    }
  }
  return Did::kAttempt;
}

Stepper::Did Stepper::Advance() {
  ProcessorState& s = *state_;
  enteredGenerate_ = enteredBlock_ = 0;
  switch (phase_) {
    case Phase::kStatements:
      if (s.StopFlag) {
        FinishRun(s, output_, host_);
        phase_ = Phase::kDone;
        return Did::kFinish;
      }
      {
        const int first = s.StatementIndex + 1;
        const int errorBefore = s.ErrorNumber;
        ProcessStatements(s);
        if (trace_ || !traceSet_) {
          TraceStatements(first);
          if (trace_ && errorBefore == 0 && s.ErrorNumber != 0) {
            TraceEvent x = EventOf(TraceKind::kErrorStop, nullptr);
            x.Error = s.ErrorNumber;
            x.ErrorText = ErrorStopLine(s.ErrorMessage);
            trace_(x);
          }
        }
      }
      if (s.SimulateSeen) {
        BeginSimulation(s);
        simulating_ = !s.StopFlag;
        phase_ = Phase::kClock;
      } else {
        ErrorStop(s, kErrNoSimulate);
        phase_ = Phase::kReport;
      }
      return Did::kNothing;
    case Phase::kClock:
      if (s.TerminationCount > 0 && !s.StopFlag) {
        const int errorBefore = s.ErrorNumber;
        AdvanceClock(s);
        if (trace_ && errorBefore == 0 && s.ErrorNumber != 0) {
          TraceEvent x = EventOf(TraceKind::kErrorStop, nullptr);
          x.Error = s.ErrorNumber;
          x.ErrorText = ErrorStopLine(s.ErrorMessage);
          trace_(x);
        }
        s.RestartScan = false;
        cursor_ = s.ReadyList.First;
        moving_ = nullptr;
        phase_ = Phase::kScan;
        return Did::kClock;
      }
      phase_ = Phase::kReport;
      // The pass after END reaches here too, with no simulation to end.
      if (trace_ && simulating_) {
        TraceEvent e = EventOf(TraceKind::kEnd, nullptr);
        e.Count = s.TerminationCount;
        trace_(e);
      }
      simulating_ = false;
      return Did::kNothing;
    case Phase::kScan:
      return Attempt();
    case Phase::kReport:
      WriteReport(s);
      phase_ = Phase::kStatements;
      return Did::kNothing;
    case Phase::kDone:
      break;
  }
  return Did::kFinish;
}

Pause Stepper::Run(Goal goal, const Breakpoints& breakpoints, int64_t budget) {
  ProcessorState& s = *state_;
  const TTime startRelative = s.RelativeClock;
  const TTime startAbsolute = s.AbsoluteClock;
  for (int64_t done = 0;; ++done) {
    if (phase_ == Phase::kDone) return Pause::kFinished;
    if (budget > 0 && done >= budget) return Pause::kBudget;
    if (done > 0 && breakpoints.Transaction != 0 && phase_ == Phase::kScan && moving_ == nullptr &&
        cursor_ != nullptr && !s.StopFlag && cursor_->Serial == breakpoints.Transaction) {
      return Pause::kTransaction;
    }
    const TTime clockBefore = s.RelativeClock;
    const TTime absoluteBefore = s.AbsoluteClock;
    const int errorBefore = s.ErrorNumber;
    const Did did = Advance();
    if (did == Did::kFinish) return Pause::kFinished;
    if (s.RelativeClock != clockBefore || s.AbsoluteClock != absoluteBefore) {
      stepsAtClock_ = 0;
    } else {
      ++stepsAtClock_;
    }
    if (breakpoints.ErrorStop && errorBefore == 0 && s.ErrorNumber != 0) return Pause::kError;
    switch (goal) {
      case Goal::kStep:
        if (did == Did::kAttempt) return Pause::kStepped;
        break;
      case Goal::kClock:
        if (did == Did::kClock &&
            (s.RelativeClock != startRelative || s.AbsoluteClock != startAbsolute)) {
          return Pause::kClock;
        }
        break;
      case Goal::kBreakpoint:
        if (did == Did::kAttempt && (breakpoints.Blocks.count(enteredGenerate_) ||
                                     breakpoints.Blocks.count(enteredBlock_))) {
          return Pause::kBlock;
        }
        if (did == Did::kClock && breakpoints.Clock >= 0 && clockBefore < breakpoints.Clock &&
            s.RelativeClock >= breakpoints.Clock) {
          return Pause::kTime;
        }
        break;
      case Goal::kEnd:
        break;
    }
    if (stallSteps_ > 0 && goal != Goal::kStep && stepsAtClock_ > 0 &&
        stepsAtClock_ % stallSteps_ == 0) {
      return Pause::kStalled;
    }
  }
}

Pause Stepper::Step() {
  return Run(Goal::kStep, Breakpoints{}, 0);
}

Pause Stepper::NextClock(int64_t budget) {
  return Run(Goal::kClock, Breakpoints{}, budget);
}

Pause Stepper::RunTo(const Breakpoints& breakpoints, int64_t budget) {
  return Run(Goal::kBreakpoint, breakpoints, budget);
}

Pause Stepper::RunToEnd(int64_t budget) {
  Breakpoints none;
  none.ErrorStop = false;
  return Run(Goal::kEnd, none, budget);
}

void Stepper::Stop() {
  ProcessorState& s = *state_;
  if (phase_ == Phase::kDone) return;
  if (!s.StopFlag) {
    s.Cancelled = true;
    s.StopFlag = true;
  }
  while (RunToEnd() != Pause::kFinished) {
  }
}

double Stepper::RelativeClock() const {
  return state_->RelativeClock;
}

double Stepper::AbsoluteClock() const {
  return state_->AbsoluteClock;
}

bool Stepper::RealClock() const {
  return state_->RealClock;
}

bool Stepper::Watch(TOperand& op, double& value) {
  return WatchValue(*state_, op, value);
}

RunView Stepper::View() const {
  const ProcessorState& s = *state_;
  RunView v = ViewOfState(s, names_);
  v.Finished = phase_ == Phase::kDone;
  if (phase_ == Phase::kScan && !s.StopFlag) {
    const TTransaction* t = moving_ != nullptr ? moving_ : cursor_;
    if (t != nullptr) {
      v.ActiveTransaction = t->Serial;
      v.ActiveBlock = t->CurrentBlock;
    }
  }
  return v;
}

}  // namespace orvela
