// Error stops and the progress poll.

#include "processor/error_stop.h"

namespace orvela {

void ErrorStop(ProcessorState& s, int n) {
  for (int i = 0; i < 4; ++i) s.UserInterface->Beep();
  s.ErrorNumber = n;
  s.StopFlag = true;
  // Without the message file the number alone still tells the user what happened.
  const std::string& text =
      s.Messages->Available() ? s.Messages->Line(n) : std::string("(nema datoteke GPSS.ERR)");
  s.UserInterface->ShowMessage("**** Error " + std::to_string(n) + "\r" + text);
}

std::string ErrorStopLine(const std::string& message) {
  const size_t cr = message.find('\r');
  if (message.rfind("**** Error ", 0) != 0 || cr == std::string::npos) return "";
  return message.substr(cr + 1);
}

void PollProgress(ProcessorState& s) {
  s.ProgressCountdown = kProgressInterval;
  if (s.StopFlag) return;
  if (!s.UserInterface->Progress(s.RelativeClock, s.TerminationCount)) {
    // The user's stop ends the run like an error stop, but without beeps or an error box.
    s.Cancelled = true;
    s.StopFlag = true;
  }
}

}  // namespace orvela
