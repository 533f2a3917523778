// Error stops and the progress poll.

#include "processor/error_stop.h"

#include <fstream>

namespace orvela {

std::string ErrorMessageLine(const std::string& folder, int n) {
  const std::string path = folder.empty() ? std::string("GPSS.ERR") : folder + "/GPSS.ERR";
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string line;
  for (int i = 1; i <= n; ++i) {
    if (!std::getline(in, line)) return {};
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > 64) line.resize(64);
  return line;
}

void ErrorStop(ProcessorState& s, int n) {
  for (int i = 0; i < 4; ++i) s.UserInterface->Beep();
  s.ErrorNumber = n;
  s.StopFlag = true;
  const std::string path =
      s.MessageFolder.empty() ? std::string("GPSS.ERR") : s.MessageFolder + "/GPSS.ERR";
  std::string text;
  if (std::ifstream(path)) {
    text = ErrorMessageLine(s.MessageFolder, n);
  } else {
    // Without the message file the number alone still tells the user what happened.
    text = "(nema datoteke GPSS.ERR)";
  }
  s.UserInterface->ShowMessage("**** Error " + std::to_string(n) + "\r" + text);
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
