#pragma once

#include <string>
#include <vector>

#include "processor/processor.h"

namespace orvela {

/// The host of a headless run: messages and error stops go to standard error, and a stop
/// signal ends the run at its next progress call.
class CliHost : public Host {
 public:
  CliHost();

  /// Rings only on a terminal: a BEL in a log file is noise.
  void Beep() override;
  /// The text and a line end; the carriage return between an error stop's two lines becomes
  /// a line end.
  void ShowMessage(const std::string& text) override;
  /// The message, then where the error stop happened on a line of its own.
  void ShowErrorStop(const std::string& text, const ErrorLocation& where) override;
  bool Progress(int relativeClock, int terminationCount) override;
  /// The last error stop's line of GPSS.ERR, for the JSON output.
  const std::string& ErrorText() const { return errorText_; }

 private:
  bool beep_;
  std::string errorText_;
};

}  // namespace orvela
