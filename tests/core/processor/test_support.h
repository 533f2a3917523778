#pragma once

// Helpers for the processor tests: a Host that records what the processor tells the user,
// and a small card reader that turns numeric GPSS models into a compiled model image, so
// the processor can be tested without the assembler.

#include <string>
#include <vector>

#include "assembler/model_image.h"
#include "common/ms_lst.h"
#include "core/shipped_messages.h"
#include "processor/processor.h"

namespace orvela::test {

class RecordingHost : public Host {
 public:
  void Beep() override { ++Beeps; }
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  void WriteUserLine(const std::string& line) override { UserLines.push_back(line); }
  bool Progress(int relativeClock, int terminationCount) override {
    ProgressCalls.push_back({relativeClock, terminationCount});
    return StopAfterProgressCalls < 0 ||
           static_cast<int>(ProgressCalls.size()) < StopAfterProgressCalls;
  }

  int Beeps = 0;
  std::vector<std::string> Messages;
  std::vector<std::string> UserLines;  ///< PUTPIC and BPUTPIC lines without a file
  struct Call {
    int RelativeClock;
    int TerminationCount;
  };
  std::vector<Call> ProgressCalls;
  int StopAfterProgressCalls = -1;  ///< answer false at this call; -1 never
};

/// Builds an image from model text that names every entity and exit by number. Supports
/// every statement but VARIABLE (tests build expression tokens with `AddVariable`).
ModelImage BuildImage(const std::string& text);

/// Adds VARIABLE number n before the END statement, with tokens in postfix order written
/// as words: numbers, attributes (Q1, P2, RN1, ...) and the operators + - * / @ ^.
void AddVariable(ModelImage& image, int n, const std::vector<std::string>& postfix);

/// Runs a model text with the shipped GPSS.ERR.
struct RunResult {
  SimulationOutput Output;
  RecordingHost Host;
};
RunResult RunModel(const std::string& text);
RunResult RunImage(const ModelImage& image);

/// Assembles a model of the extended dialect with the shipped GPSSASM.ERR: the image, its
/// listing and the assembler's result (the number of errors) in `errors`.
ModelImage AssembleExtended(const std::string& text, TMSLst& listing, int& errors);
/// Runs a model of the extended dialect, which must assemble without an error.
RunResult RunExtended(const std::string& text);

std::string ReadFile(const std::string& path);

}  // namespace orvela::test
