// Error stops, with where they happened, and the progress poll.

#include "processor/error_stop.h"

#include <algorithm>

#include "processor/result_tables.h"
#include "processor/run_view.h"

namespace orvela {

namespace {

bool IsBlock(const ProcessorState& s, int n) {
  return n >= 1 && n <= s.LastBlock && s.Blocks[n].Exists;
}

/// The transaction the scan is moving: it alone is on the ready list with its entry
/// attempt still open. A transaction left active by an earlier scan has been refused, has
/// left the ready list or is gone; the arrivals, which make new transactions active, place
/// their error stops themselves.
const TTransaction* MovingTransaction(const ProcessorState& s) {
  const TTransaction* t = s.ActiveTransaction;
  if (t == nullptr || t->Serial == 0 || !t->EntryAccepted || t->Chain != kOnCurrentChain ||
      t->Wait != kReady)
    return nullptr;
  return t;
}

/// The statement that defined block n: the last one processed so far, as a block defined
/// again after a START replaces the earlier one.
int StatementOfBlock(const ProcessorState& s, int n) {
  for (int i = std::min(s.StatementIndex, s.Image->StatementCount()); i >= 1; --i) {
    const TStatement& st = s.Image->Statement(i);
    if (IsStatementKind(st.Kind) && ClassOfKind(st.Kind) == kBlockClass && st.Number == n) return i;
  }
  return 0;
}

ErrorLocation Located(const ProcessorState& s, int block, const TTransaction* t) {
  ErrorLocation where;
  where.RelativeClock = s.RelativeClock;
  where.AbsoluteClock = s.AbsoluteClock;
  where.RealClock = s.RealClock;
  if (t != nullptr) where.Transaction = t->Serial;
  if (IsBlock(s, block)) {
    where.Block = block;
    where.Statement = StatementOfBlock(s, block);
    if (where.Statement != 0)
      where.Label = s.Image->FullName(s.Image->Statement(where.Statement).Label);
  }
  return where;
}

/// Where the state says the error stop is: see ErrorStop.
ErrorLocation LocationNow(const ProcessorState& s) {
  if (s.ArrivalBlock != 0) return Located(s, s.ArrivalBlock, nullptr);
  if (!s.Simulating) {
    ErrorLocation where = Located(s, 0, nullptr);
    where.Statement = s.StatementIndex;
    return where;
  }
  const TTransaction* t = MovingTransaction(s);
  if (t == nullptr) return Located(s, 0, nullptr);
  return Located(s, IsBlock(s, t->NextBlock) ? t->NextBlock : t->CurrentBlock, t);
}

void Stop(ProcessorState& s, int n, ErrorLocation where) {
  if (where.Statement >= 1 && where.Statement <= s.Image->StatementCount())
    where.Card = s.Image->Statement(where.Statement).Card;
  for (int i = 0; i < 4; ++i) s.UserInterface->Beep();
  s.ErrorNumber = n;
  s.StopFlag = true;
  s.ErrorAt = where;
  // Without the message file the number alone still tells the user what happened.
  const std::string& text =
      s.Messages->Available() ? s.Messages->Line(n) : std::string("(nema datoteke GPSS.ERR)");
  s.ErrorMessage = "**** Error " + std::to_string(n) + "\r" + text;
  // What only the run knows (the file a picture could not write) follows the line.
  if (!s.ErrorDetail.empty()) s.ErrorMessage += ": " + s.ErrorDetail;
  s.ErrorDetail.clear();
  s.UserInterface->ShowErrorStop(s.ErrorMessage, where);
}

}  // namespace

void ErrorStop(ProcessorState& s, int n) {
  Stop(s, n, LocationNow(s));
}

void ErrorStopAt(ProcessorState& s, int n, int block, const TTransaction* t) {
  Stop(s, n, Located(s, block, t));
}

bool CountErrorInCurrentBlock(ProcessorState& s) {
  const TTransaction* t = s.ActiveTransaction;
  ErrorStopAt(s, kErrCountRange, t->CurrentBlock, t);
  return false;
}

std::string ErrorLocationText(const ErrorLocation& where, int card) {
  std::string text = "Mesto greske: ";
  if (where.Block != 0) {
    text += "blok " + std::to_string(where.Block);
    if (!where.Label.empty()) text += " (" + where.Label + ")";
    text += ", ";
  }
  if (card > 0) {
    text += "kartica " + std::to_string(card) + ", ";
  } else if (where.Statement != 0 && where.Block == 0) {
    text += "naredba " + std::to_string(where.Statement) + ", ";
  }
  if (where.Transaction != 0) text += "transakcija " + std::to_string(where.Transaction) + ", ";
  const TimeFormat time = TimeFormatOf(where.RealClock);
  text += "relativno vreme " + time(where.RelativeClock) + ", apsolutno vreme " +
          time(where.AbsoluteClock);
  return text;
}

std::string ErrorStopLine(const std::string& message) {
  const size_t cr = message.find('\r');
  if (message.rfind("**** Error ", 0) != 0 || cr == std::string::npos) return "";
  return message.substr(cr + 1);
}

void PollProgress(ProcessorState& s) {
  s.ProgressCountdown = kProgressInterval;
  if (s.StopFlag) return;
  // A view only for a host that asks for one now: the others pay one call per poll.
  if (s.UserInterface->WantsView(false))
    s.UserInterface->ShowView(ViewOfState(s, ViewNamesOf(*s.Image), false));
  if (!s.UserInterface->Progress(static_cast<int>(s.RelativeClock), s.TerminationCount)) {
    // The user's stop ends the run like an error stop, but without beeps or an error box.
    s.Cancelled = true;
    s.StopFlag = true;
  }
}

}  // namespace orvela
