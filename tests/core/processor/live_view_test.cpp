// The view of a run: the one builder gives the stepper's view, and a host that asks for views
// gets them during a plain run and at its end, the last one the final state.

#include <gtest/gtest.h>

#include "assembler/assembler.h"
#include "processor/run_view.h"
#include "processor/stepper.h"
#include "test_support.h"

namespace orvela::test {
namespace {

// Arrivals every 10 (10, 20, ...), service 12 each. Customer k starts at 10 + 12(k-1) and
// leaves at 12k + 10, so the 20001st leaves at 240022 and ends the run there (not a multiple
// of 10: no arrival at the same time). The count is checked between scans, so that scan goes
// on: customer 20002, woken by the RELEASE, seizes at 240022 and is due out at 240034. By
// then floor(240022 / 10) = 24002 have come, the next one due at 240030, and 20002 have
// seized. Only customer 1 found the server free: queue WAIT had 24002 entries, 1 of them
// without waiting, 24002 - 20002 = 4000 still in it; its most was 4001, between the arrival
// at 240020 and the start at 240022 (it only grows: one arrival every 10, one start every
// 12). About 7 entry attempts per customer: some 140000 events, so at least two progress
// polls (one every 65536).
constexpr const char* kQueueModel = R"(         SIMULATE
         GENERATE 10
         QUEUE WAIT
         SEIZE SERVER
         DEPART WAIT
         ADVANCE 12
         RELEASE SERVER
         TERMINATE 1
         START 20001
         END
)";

ModelImage AssembleText(const std::string& text, Dialect language = Dialect::kClassic) {
  ModelImage image;
  TMSLst listing;
  AssemblerOptions options;
  options.Language = language;
  EXPECT_EQ(Assemble(text, AssemblerMessages(), image, listing, options), 0) << listing.Text();
  return image;
}

/// Wants a view at every chance; keeps them. With a stepper, also takes the stepper's own view
/// at the same moment, to compare.
class WatchingHost : public RecordingHost {
 public:
  bool WantsView(bool last) override {
    (void)last;
    return true;
  }
  void ShowView(const RunView& view) override {
    Views.push_back(view);
    if (Stepped != nullptr) StepperViews.push_back(Stepped->View());
  }
  std::vector<RunView> Views;
  const Stepper* Stepped = nullptr;
  std::vector<RunView> StepperViews;
};

/// A view without what only the stepper fills (the active transaction, the end) and what the
/// live views leave out (the chains).
RunView Tables(RunView v) {
  v.CurrentEvents.clear();
  v.FutureEvents.clear();
  v.ActiveTransaction = 0;
  v.ActiveBlock = 0;
  v.Finished = false;
  return v;
}

TEST(LiveView, HostThatWantsViewsGetsThemDuringTheRunAndTheFinalStateLast) {
  const ModelImage image = AssembleText(kQueueModel);
  WatchingHost host;
  SimulationOutput output;
  RunSimulation(image, ProcessorMessages(), host, output);
  ASSERT_EQ(output.ErrorNumber, 0);
  ASSERT_GE(host.Views.size(), 3u);  // two polls at least, and the end
  // During the run: no chains, the clock moving on, the run not over.
  const RunView& first = host.Views.front();
  EXPECT_FALSE(first.Finished);
  EXPECT_TRUE(first.CurrentEvents.empty() && first.FutureEvents.empty());
  EXPECT_GT(first.RelativeClock, 0);
  EXPECT_LT(first.RelativeClock, host.Views[1].RelativeClock);

  const RunView& last = host.Views.back();
  EXPECT_TRUE(last.Finished);
  EXPECT_EQ(last.RelativeClock, 240022);
  EXPECT_EQ(last.TerminationCount, 0);
  ASSERT_EQ(last.Queues.size(), 1u);
  EXPECT_EQ(last.Queues[0].Contents, 4000);
  EXPECT_EQ(last.Queues[0].Entries, 24002);
  EXPECT_EQ(last.Queues[0].ZeroEntries, 1);
  EXPECT_EQ(last.Queues[0].MaxContents, 4001);
  ASSERT_EQ(last.Facilities.size(), 1u);
  EXPECT_TRUE(last.Facilities[0].Busy);
  EXPECT_EQ(last.Facilities[0].Owner, 20002u);
  EXPECT_EQ(last.Facilities[0].Captures, 20002);
  // Blocks: GENERATE and QUEUE 24002 in all, 4000 of them before the SEIZE; 20002 past it,
  // 20001 out.
  ASSERT_EQ(last.Blocks.size(), 7u);
  EXPECT_EQ(last.Blocks[0].Total, 24002);
  EXPECT_EQ(last.Blocks[1].Current, 4000);
  EXPECT_EQ(last.Blocks[2].Total, 20002);
  EXPECT_EQ(last.Blocks[4].Current, 1);
  EXPECT_EQ(last.Blocks[6].Total, 20001);
  // The waiting customers are on the current events chain; on the future one the next arrival
  // and then the one in service.
  EXPECT_EQ(last.CurrentEvents.size(), 4000u);
  ASSERT_EQ(last.FutureEvents.size(), 2u);
  EXPECT_EQ(last.FutureEvents[0].MoveTime, 240030);
  EXPECT_EQ(last.FutureEvents[1].MoveTime, 240034);
  EXPECT_EQ(last.FutureEvents[1].Number, 20002u);
}

TEST(LiveView, TheBuilderGivesTheSteppersViewAtEveryPoll) {
  const ModelImage image = AssembleText(kQueueModel);
  WatchingHost host;
  SimulationOutput output;
  Stepper stepper(image, ProcessorMessages(), host, output);
  host.Stepped = &stepper;
  ASSERT_EQ(stepper.RunToEnd(), Pause::kFinished);
  ASSERT_GE(host.Views.size(), 3u);
  ASSERT_EQ(host.Views.size(), host.StepperViews.size());
  for (size_t i = 0; i + 1 < host.Views.size(); ++i)
    EXPECT_EQ(host.Views[i], Tables(host.StepperViews[i])) << "poll " << i;
  // At the end the whole view, chains too, is the stepper's, and the plain run's.
  const RunView final = stepper.View();
  EXPECT_EQ(host.Views.back(), final);
  WatchingHost plain;
  SimulationOutput plainOutput;
  RunSimulation(image, ProcessorMessages(), plain, plainOutput);
  EXPECT_EQ(plain.Views.back(), final);
  EXPECT_EQ(final.Queues[0].Contents, 4000);
}

TEST(LiveView, AHostThatWantsNoViewsGetsNone) {
  // RecordingHost keeps the default: the run is as it always was.
  const RunResult run = RunImage(AssembleText(kQueueModel));
  EXPECT_EQ(run.Output.RelativeClock, 240022);
  EXPECT_GE(run.Host.ProgressCalls.size(), 2u);
}

// Matrix 1 (M, 2 x 3): M(1,2) = 7 + 5 = 12, M(2,3) = -4, M(2,1) = 2.5; the rest 0.
// Matrix 2 (by number, 1 x 1): 9.
TEST(LiveView, TheViewCarriesTheMatrices) {
  const ModelImage image = AssembleText(
      "M MATRIX ,2,3\n2 MATRIX ,1,1\n SIMULATE\n GENERATE ,,,1\n MSAVEVALUE M,1,2,7\n"
      " MSAVEVALUE M+,1,2,5\n MSAVEVALUE M-,2,3,4\n MSAVEVALUE M,2,1,2.5\n MSAVEVALUE 2,1,1,9\n"
      " TERMINATE 1\n START 1\n END\n",
      Dialect::kExtended);
  WatchingHost host;
  SimulationOutput output;
  RunSimulation(image, ProcessorMessages(), host, output);
  ASSERT_EQ(output.ErrorNumber, 0);
  ASSERT_FALSE(host.Views.empty());
  const std::vector<MatrixView>& m = host.Views.back().Matrices;
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].Number, 1);
  EXPECT_EQ(m[0].Name, "M");
  EXPECT_EQ(m[0].Rows, 2);
  EXPECT_EQ(m[0].Columns, 3);
  EXPECT_EQ(m[0].Values, (std::vector<double>{0, 12, 0, 2.5, 0, -4}));
  EXPECT_EQ(m[1].Number, 2);
  EXPECT_EQ(m[1].Values, (std::vector<double>{9}));
  // A classic model has none.
  WatchingHost classic;
  RunSimulation(AssembleText(kQueueModel), ProcessorMessages(), classic, output);
  EXPECT_TRUE(classic.Views.back().Matrices.empty());
}

}  // namespace
}  // namespace orvela::test
