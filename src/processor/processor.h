#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assembler/model_image.h"
#include "common/message_file.h"
#include "common/ms_lst.h"
#include "common/random_stream.h"
#include "common/statistic_kinds.h"

namespace orvela {

/// Where an error stop happened, as far as the run knows it: the block (with the statement
/// that defined it) and the transaction of an error in the blocks, the statement of an error
/// while the statements are processed, and the clocks in every case. 0 (or empty) where
/// none is involved.
struct ErrorLocation {
  int Block = 0;             ///< the block the transaction is in or entering
  std::string Label;         ///< that block's label, empty when it has none
  uint32_t Transaction = 0;  ///< its number (in order of creation)
  int Statement = 0;         ///< the statement (1-based) processed, or that defined Block
  int Card = 0;              ///< that statement's source card, 0 when none
  double RelativeClock = 0;  ///< whole numbers in the classic dialect
  double AbsoluteClock = 0;
  bool RealClock = false;  ///< the extended dialect's real clock: the clocks have fractions

  bool operator==(const ErrorLocation&) const = default;
};

struct RunView;

/// The location as one line of text, "Mesto greske: blok 3 (RACUN), kartica 7, ...";
/// `card`: the source card of the location's statement when the caller knows it, else 0.
std::string ErrorLocationText(const ErrorLocation& where, int card);

/// The processor's only window on the outside world. The windows, the command-line tool
/// and the tests each implement it.
class Host {
 public:
  virtual ~Host() = default;
  /// The system's alert beep (an error stop sounds it four times).
  virtual void Beep() = 0;
  /// A modal message; returns when the user has dismissed it.
  virtual void ShowMessage(const std::string& text) = 0;
  /// An error stop's message ("**** Error N", CR, its line of GPSS.ERR) and where it
  /// happened. A host that shows no location shows the message alone.
  virtual void ShowErrorStop(const std::string& text, const ErrorLocation& where) {
    (void)where;
    ShowMessage(text);
  }
  /// Called every so many events during a simulation. Returning false stops the run in
  /// order, as an error stop does.
  virtual bool Progress(int relativeClock, int terminationCount) {
    (void)relativeClock;
    (void)terminationCount;
    return true;
  }
  /// Whether the host wants a view of the run now (ShowView). Asked only at the progress
  /// poll, once every so many events, and once at the end of the run (`last`), so a host
  /// that wants none costs the run nothing; one that does decides how often it pays.
  virtual bool WantsView(bool last) {
    (void)last;
    return false;
  }
  /// The run's state as plain data, when WantsView said yes. During the run the chains are
  /// left out (the view's CurrentEvents and FutureEvents are empty); at the end they are in.
  virtual void ShowView(const RunView& view) { (void)view; }
  /// A line the model writes itself (PUTPIC, BPUTPIC) without naming a file.
  virtual void WriteUserLine(const std::string& line) { (void)line; }
  /// The folder the files a model names (FILEDEF) live in; empty is the current folder.
  virtual std::string OutputFolder() const { return {}; }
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
  ErrorLocation Error;                    ///< where the last error stop happened
  std::string ErrorMessage;  ///< its message as the host was given it ("**** Error N", CR, line)
  bool Cancelled = false;    ///< the host asked to stop through Progress

  // The state at the end of the run, for callers that want more than the report text.
  double RelativeClock = 0;  ///< whole numbers in the classic dialect
  double AbsoluteClock = 0;
  bool RealClock = false;  ///< the extended dialect's real clock: the clocks have fractions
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
/// that steps draws from its own stream of `key` (see common/random_stream.h).
void RunReplication(const ModelImage& image, const MessageFile& messages, Host& host,
                    SimulationOutput& output, const StreamKey& key);

}  // namespace orvela
