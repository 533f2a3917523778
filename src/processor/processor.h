#pragma once

#include <string>
#include <vector>

#include "assembler/model_image.h"
#include "common/message_file.h"
#include "common/ms_lst.h"
#include "replications/random_stream.h"
#include "replications/summary.h"

namespace orvela {

/// The processor's only window on the outside world. The windows, the command-line tool
/// and the tests each implement it.
class Host {
 public:
  virtual ~Host() = default;
  /// The system's alert beep (an error stop sounds it four times).
  virtual void Beep() = 0;
  /// A modal message; returns when the user has dismissed it.
  virtual void ShowMessage(const std::string& text) = 0;
  /// Called every so many events during a simulation. Returning false stops the run in
  /// order, as an error stop does.
  virtual bool Progress(int relativeClock, int terminationCount) {
    (void)relativeClock;
    (void)terminationCount;
    return true;
  }
};

/// One result grid as plain data: the windows turn each into a grid page.
struct ResultTable {
  std::string Caption;                         ///< "Skladista", "Tabela3", "Redovi", ...
  std::vector<std::string> ColumnTitles;       ///< grid row 0
  std::vector<std::vector<std::string>> Rows;  ///< grid rows 1..n; each has ColumnTitles.size()
                                               ///< cells, all empty for a missing entity
};

/// Everything one run leaves behind for its caller.
struct SimulationOutput {
  TMSLst Report;                          ///< the standard report, one section per START
  std::vector<ResultTable> ResultTables;  ///< in page order, all report sections
  int ErrorNumber = 0;                    ///< the last error stop's number, 0 for a clean run
  bool Cancelled = false;                 ///< the host asked to stop through Progress

  // The state at the end of the run, for callers that want more than the report text.
  int RelativeClock = 0;
  int AbsoluteClock = 0;
  struct BlockCount {
    int Block = 0;
    int Current = 0;
    int Total = 0;
  };
  std::vector<BlockCount> BlockCounts;  ///< every block, in block number order
  struct Savevalue {
    int Number = 0;
    int Value = 0;
  };
  std::vector<Savevalue> Savevalues;  ///< the non-zero savevalues, ascending number
  /// Every numeric statistic, in the order of kStatisticKinds, entities by ascending number.
  std::vector<NumericStatistic> Statistics;
};

/// The line of GPSS.ERR in an error stop's message to the host; empty for other messages.
std::string ErrorStopLine(const std::string& message);

/// Runs the compiled model (which must come from a clean assembly). An error stop shows its
/// line of `messages` (the texts of GPSS.ERR).
void RunSimulation(const ModelImage& image, const MessageFile& messages, Host& host,
                   SimulationOutput& output);

/// Runs replication `key.Replication` of an experiment: as RunSimulation, but every generator
/// that steps draws from its own stream of `key` (see replications/random_stream.h).
void RunReplication(const ModelImage& image, const MessageFile& messages, Host& host,
                    SimulationOutput& output, const StreamKey& key);

}  // namespace orvela
