// The simulation driver: runs the statements in order and a simulation at every START.

#include "processor/simulation_driver.h"

#include <memory>

#include "processor/block_handlers.h"
#include "processor/definitions.h"
#include "processor/entity_tables.h"
#include "processor/error_stop.h"
#include "processor/event_chains.h"
#include "processor/expressions.h"
#include "processor/report_writer.h"
#include "processor/run_view.h"
#include "processor/scan.h"

namespace orvela {

namespace {

void ProcessControlStatement(ProcessorState& s) {
  switch (s.StatementKind) {
    case kClear:
      ClearModel(s);
      break;
    case kEnd:
      s.StopFlag = true;
      break;
    case kReset:
      ResetStatistics(s);
      break;
    case kSimulate:
      s.SimulateSeen = true;
      break;
    case kStart: {
      const TStatement& st = s.Image->Statement(s.StatementIndex);
      TOperand a, b;
      s.OperandIndex = 1;
      DecodeOperand(st.Operands[0], a);
      s.TerminationCount = a.Value;
      s.OperandIndex = 2;
      DecodeOperand(st.Operands[1], b);
      s.PrintReport = b.Value != 0;
      break;
    }
    default:
      break;
  }
}

}  // namespace

void ProcessStatements(ProcessorState& s) {
  s.Simulating = false;
  const int count = s.Image->StatementCount();
  if (s.StatementIndex >= count) {
    ErrorStop(s, kErrNoEnd);
    return;
  }
  do {
    ++s.StatementIndex;
    s.OperandIndex = 0;
    const TStatement& st = s.Image->Statement(s.StatementIndex);
    s.StatementKind = st.Kind;
    if (!IsStatementKind(st.Kind)) {
      ErrorStop(s, kErrBadStatement);
    } else {
      switch (ClassOfKind(st.Kind)) {
        case kBlockClass:
          CreateBlock(s, st.Number);
          break;
        case kDefinitionClass:
          ProcessDefinition(s, st.Number);
          break;
        case kControlClass:
          ProcessControlStatement(s);
          break;
      }
    }
  } while (!s.StopFlag && s.TerminationCount <= 0 && s.StatementIndex != count);
  if (s.StatementIndex == count && s.StatementKind != kEnd) ErrorStop(s, kErrNoEnd);
}

namespace {

/// Gives every GENERATE block its first arrival. A block that still has an arrival pending
/// (a START that continues the previous simulation without RESET or CLEAR) keeps that one,
/// so one GENERATE never feeds two arrival streams; the others are primed from the
/// current relative clock.
void PrimeGenerateBlocks(ProcessorState& s) {
  for (int g = 1; g <= s.LastBlock && s.Blocks[g].Exists && !s.StopFlag; ++g) {
    if (s.Blocks[g].Kind == kGenerate && s.Blocks[g].Uncounted == 0) {
      ScheduleArrival(s, g, s.RelativeClock, true);
    }
  }
}

}  // namespace

void BeginSimulation(ProcessorState& s) {
  // Statements between runs may have changed what the parked transactions wait for.
  RebuildReadyList(s);
  DecodeBlocks(s);
  if (!s.StopFlag) PrimeGenerateBlocks(s);
  s.Simulating = true;
}

/// Adds the statistics of one entity, in the order of its row in kStatisticKinds.
void AddStatistics(SimulationOutput& output, const ModelImage& image, int kind, SymbolClass symbols,
                   int number, std::initializer_list<double> values) {
  const StatisticKind& row = kStatisticKinds[static_cast<size_t>(kind)];
  const std::string& name =
      symbols == kNoSymbols ? std::string() : image.EntityName(symbols, number);
  size_t i = 0;
  for (double v : values) {
    output.Statistics.push_back(
        {{std::string(row.Entity), number, name, std::string(row.Statistics[i++])}, v});
  }
}

void FillStatistics(ProcessorState& s, SimulationOutput& output) {
  const ModelImage& image = *s.Image;
  output.Statistics.clear();
  AddStatistics(output, image, 0, kNoSymbols, 0,
                {double(s.RelativeClock), double(s.AbsoluteClock)});
  for (int k = 1; k <= s.LastBlock; ++k) {
    const TBlock& b = s.Blocks[k];
    if (b.Exists)
      AddStatistics(output, image, 1, kBlockSymbols, k,
                    {double(b.CurrentCount), double(b.TotalCount)});
  }
  const bool facilityAvailability = ShowsFacilityAvailability(image);
  for (int k = 1; k <= s.Facilities.Capacity(); ++k) {
    const TFacility& f = s.Facilities[k];
    if (!f.Exists) continue;
    if (facilityAvailability) {
      AddStatistics(output, image, 2, kFacilitySymbols, k,
                    {f.Utilization(), double(f.Captures), f.AvgHoldTime(), double(f.Preemptions),
                     double(f.Unavailable == 0)});
    } else {
      AddStatistics(output, image, 2, kFacilitySymbols, k,
                    {f.Utilization(), double(f.Captures), f.AvgHoldTime()});
    }
  }
  const bool storageAvailability = ShowsStorageAvailability(image);
  for (int k = 1; k <= s.Storages.Capacity(); ++k) {
    const TStorage& st = s.Storages[k];
    const TimeWeightedContents& use = st.Stats;
    if (!st.Exists) continue;
    if (storageAvailability) {
      AddStatistics(output, image, 3, kStorageSymbols, k,
                    {use.AvgContents(), st.Utilization(), double(use.Entries), use.AvgTime(),
                     double(use.Contents), double(use.MaxContents), double(st.Unavailable == 0)});
    } else {
      AddStatistics(output, image, 3, kStorageSymbols, k,
                    {use.AvgContents(), st.Utilization(), double(use.Entries), use.AvgTime(),
                     double(use.Contents), double(use.MaxContents)});
    }
  }
  for (int k = 1; k <= s.Queues.Capacity(); ++k) {
    const TQueue& q = s.Queues[k];
    const TimeWeightedContents& use = q.Stats;
    const double zeros = use.Entries >= 1 ? q.ZeroEntries * 100.0 / use.Entries : 0.0;
    if (q.Exists)
      AddStatistics(output, image, 4, kQueueSymbols, k,
                    {double(use.MaxContents), use.AvgContents(), double(use.Entries),
                     double(q.ZeroEntries), zeros, use.AvgTime(), double(use.Contents)});
  }
  for (int k = 1; k <= s.UserChains.Capacity(); ++k) {
    const TUserChain& c = s.UserChains[k];
    const TimeWeightedContents& use = c.Stats;
    if (c.Exists)
      AddStatistics(output, image, 5, kChainSymbols, k,
                    {double(use.Entries), use.AvgTime(), double(use.Contents), use.AvgContents(),
                     double(use.MaxContents)});
  }
  for (int k = 1; k <= s.Tables.Capacity(); ++k) {
    const TTable& t = s.Tables[k];
    if (t.Exists)
      AddStatistics(output, image, 6, kTableSymbols, k, {double(t.Count), t.Mean, t.Deviation()});
  }
  for (int k = 1; k <= s.SaveValues.Capacity(); ++k) {
    if (s.SaveValues[k] != 0)
      AddStatistics(output, image, 7, kSavevalueSymbols, k, {double(s.SaveValues[k])});
  }
  // Extended: the elements of each matrix savevalue that are not 0, row by row.
  for (size_t k = 1; k < s.Matrices.size(); ++k) {
    const TMatrix& m = s.Matrices[k];
    const std::string& name = image.EntityName(kMatrixSymbols, static_cast<int>(k));
    for (int32_t i = 1; i <= m.Rows; ++i) {
      for (int32_t j = 1; j <= m.Columns; ++j) {
        const double v = m.Values[static_cast<size_t>(i - 1) * static_cast<size_t>(m.Columns) +
                                  static_cast<size_t>(j - 1)];
        if (v != 0)
          output.Statistics.push_back(
              {{"matrix", static_cast<int>(k), name, MatrixElementName(i, j)}, v});
      }
    }
  }
}

void FillOutput(ProcessorState& s, SimulationOutput& output) {
  output.ErrorNumber = s.ErrorNumber;
  output.Error = s.ErrorAt;
  output.ErrorMessage = s.ErrorMessage;
  output.Cancelled = s.Cancelled;
  output.RelativeClock = s.RelativeClock;
  output.AbsoluteClock = s.AbsoluteClock;
  output.RealClock = s.RealClock;
  output.BlockCounts.clear();
  for (int k = 1; k <= s.LastBlock; ++k) {
    const TBlock& b = s.Blocks[k];
    if (b.Exists) output.BlockCounts.push_back({k, b.CurrentCount, b.TotalCount});
  }
  output.Savevalues.clear();
  for (int k = 1; k <= s.SaveValues.Capacity(); ++k) {
    if (s.SaveValues[k] != 0) output.Savevalues.push_back({k, s.SaveValues[k]});
  }
  FillStatistics(s, output);
}

void StartRun(ProcessorState& s, const ModelImage& image, const MessageFile& messages, Host& host,
              SimulationOutput& output, const StreamKey* streams) {
  output = SimulationOutput{};
  InitialiseProcessor(s, image, host, messages, output);
  if (streams != nullptr) UseStreams(s, *streams);
  if (image.Language == Dialect::kExtended) DecodeExpressions(s, streams == nullptr);
  // A model without statements has no END either; one error says so.
  if (image.StatementCount() == 0) ErrorStop(s, kErrNoEnd);
}

void FinishRun(ProcessorState& s, SimulationOutput& output, Host& host) {
  CloseUserFiles(s);
  FillOutput(s, output);
  // The final state, before the closing message, for a host that watches the run.
  if (host.WantsView(true)) {
    RunView view = ViewOfState(s, ViewNamesOf(*s.Image));
    view.Finished = true;
    host.ShowView(view);
  }
  host.ShowMessage(s.ErrorNumber != 0 || s.Cancelled ? "Simulacija je prekinuta"
                                                     : "Simulacija je uspesno zavrsena");
}

void RunSimulation(const ModelImage& image, const MessageFile& messages, Host& host,
                   SimulationOutput& output) {
  RunSimulationWith(image, messages, host, output, false);
}

void RunReplication(const ModelImage& image, const MessageFile& messages, Host& host,
                    SimulationOutput& output, const StreamKey& key) {
  RunSimulationWith(image, messages, host, output, false, &key);
}

void RunSimulationWith(const ModelImage& image, const MessageFile& messages, Host& host,
                       SimulationOutput& output, bool straightforwardScan,
                       const StreamKey* streams) {
  auto state = std::make_unique<ProcessorState>();
  ProcessorState& s = *state;
  StartRun(s, image, messages, host, output, streams);
  s.StraightforwardScan = straightforwardScan;
  while (!s.StopFlag) {
    ProcessStatements(s);
    if (s.SimulateSeen) {
      BeginSimulation(s);
      while (s.TerminationCount > 0 && !s.StopFlag) {
        AdvanceClock(s);
        ScanCurrentEvents(s);
      }
    } else {
      ErrorStop(s, kErrNoSimulate);
    }
    WriteReport(s);
  }
  FinishRun(s, output, host);
}

}  // namespace orvela
