// The extended dialect's real clock: intervals, delays, mark and transit times and queue
// times keep their fractions, and the report writes times with three decimals; the
// classic dialect truncates and rounds the same models as it always did.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "assembler/assembler.h"
#include "core/shipped_messages.h"
#include "test_support.h"

namespace orvela::test {
namespace {

struct DialectRun {
  SimulationOutput Output;
  RecordingHost Host;
};

DialectRun RunIn(Dialect language, const std::string& text) {
  ModelImage image;
  TMSLst listing;
  AssemblerOptions options;
  options.Language = language;
  DialectRun run;
  EXPECT_EQ(Assemble(text, AssemblerMessages(), image, listing, options), 0) << text;
  RunSimulation(image, ProcessorMessages(), run.Host, run.Output);
  EXPECT_EQ(run.Output.ErrorNumber, 0) << run.Output.ErrorMessage;
  return run;
}

bool HasLine(const SimulationOutput& out, const std::string& line) {
  for (const std::string& l : out.Report.Lines)
    if (l == line) return true;
  return false;
}

double Statistic(const SimulationOutput& out, const std::string& entity, const std::string& name) {
  for (const NumericStatistic& st : out.Statistics)
    if (st.Id.Entity == entity && st.Id.Statistic == name) return st.Value;
  ADD_FAILURE() << entity << " " << name;
  return -1;
}

TEST(RealClock, IntervalsAndDelaysKeepTheirFractions) {
  // Arrivals at 2.5, 5, 7.5, 10; each leaves 1.25 later: the fourth at 11.25.
  const DialectRun run = RunIn(Dialect::kExtended,
                               "         SIMULATE\n"
                               "         GENERATE 2.5\n"
                               "         ADVANCE 1.25\n"
                               "         TERMINATE 1\n"
                               "         START 4\n"
                               "         END\n");
  EXPECT_EQ(run.Output.RelativeClock, 11.25);
  EXPECT_EQ(run.Output.AbsoluteClock, 11.25);
  EXPECT_TRUE(run.Output.RealClock);
  EXPECT_TRUE(HasLine(run.Output, "Relative clock       11.250  Absolute clock       11.250"));
}

// One server, arrivals every 1.5 from 1.5, service 2.25, a timer ends the run at 7:
//   1.5 T1 seizes at once (wait 0)       3.75 T1 leaves (transit 2.25), T2 seizes (wait .75)
//   3.0 T2 queues                        6.0  T2 leaves (transit 3), T3 seizes (wait 1.5),
//   4.5 T3 queues                             T4 arrives and queues
// The queue's area up to its last change (6.0) is .75 + 1.5 = 2.25 over 3 entries: an
// average time of .75, an average contents of 2.25 / 6 = .375; 4 entries, 1 of them zero.
// The facility was busy 4.5 of 6 (.750) over 2 completed holds (2.250), 3 captures.
constexpr const char* kQueueModel =
    "         SIMULATE\n"
    "1        TABLE M1,1,1,5\n"
    "         GENERATE 1.5\n"
    "         QUEUE 1\n"
    "         SEIZE 1\n"
    "         DEPART 1\n"
    "         ADVANCE 2.25\n"
    "         RELEASE 1\n"
    "         TABULATE 1\n"
    "         TERMINATE\n"
    "         GENERATE 7\n"
    "         TERMINATE 1\n"
    "         START 1\n"
    "         END\n";

TEST(RealClock, QueueAndTransitTimesAreReal) {
  const DialectRun run = RunIn(Dialect::kExtended, kQueueModel);
  const SimulationOutput& out = run.Output;
  EXPECT_EQ(out.RelativeClock, 7);
  EXPECT_TRUE(HasLine(out, "Relative clock        7.000  Absolute clock        7.000"));
  // Queue: max 1, average contents .375, 4 entries, 1 zero (25%), .750 per entry, 1 now.
  EXPECT_TRUE(HasLine(out,
                      "     1        1       .375       4        1   25.000        .750"
                      "          1"));
  // Facility: utilisation .750, 3 entries, 2.250 per hold, 1 seizing, 0 preempting.
  EXPECT_TRUE(HasLine(out, "     1         .750         3        2.250         1            0"));
  EXPECT_DOUBLE_EQ(Statistic(out, "queue", "averageTime"), 0.75);
  // Transit times (M1) 2.25 and 3.
  EXPECT_EQ(Statistic(out, "table", "entries"), 2);
  EXPECT_DOUBLE_EQ(Statistic(out, "table", "mean"), 2.625);
}

TEST(RealClock, TheClassicClockTruncatesTheSameModel) {
  // Arrivals every 1 (1.5 truncated) from 1; service 2 (2.25 rounded); timer at 7.
  const DialectRun run = RunIn(Dialect::kClassic,
                               "         SIMULATE\n"
                               "         GENERATE 1\n"
                               "         ADVANCE 2\n"
                               "         TERMINATE\n"
                               "         GENERATE 7\n"
                               "         TERMINATE 1\n"
                               "         START 1\n"
                               "         END\n");
  EXPECT_FALSE(run.Output.RealClock);
  EXPECT_TRUE(HasLine(run.Output, "Relative clock            7  Absolute clock            7"));
}

// A spread draws on the real interval; the classic clock truncates the arrival's interval
// and rounds the delay drawn from the same generator.
TEST(RealClock, SpreadsDrawOnTheRealInterval) {
  const std::string arrival =
      "         SIMULATE\n         GENERATE 10,5\n         TERMINATE 1\n"
      "         START 1\n         END\n";
  const double real = RunIn(Dialect::kExtended, arrival).Output.RelativeClock;
  const double classic = RunIn(Dialect::kClassic, arrival).Output.RelativeClock;
  EXPECT_GE(real, 5);
  EXPECT_LT(real, 15);
  EXPECT_NE(real, std::trunc(real));
  EXPECT_EQ(classic, std::trunc(real));

  const std::string delay =
      "         SIMULATE\n         GENERATE 1\n         ADVANCE 10,5\n"
      "         TERMINATE 1\n         START 1\n         END\n";
  const double realDelay = RunIn(Dialect::kExtended, delay).Output.RelativeClock - 1;
  const double classicDelay = RunIn(Dialect::kClassic, delay).Output.RelativeClock - 1;
  EXPECT_NE(realDelay, std::trunc(realDelay));
  EXPECT_EQ(classicDelay, std::nearbyint(realDelay));
}

// A*FN: FN1 rises from .5 at clock 0 to 3.5 at 10. Intervals 2 * FN1(now):
//   real:    1 (at 0), 1.6 (at 1), 2.56 (at 2.6): the third arrival at 5.16
//   classic: 1, 1 (1.6), 2 (2.2 at 2): the third arrival at 4
TEST(RealClock, AFunctionsRealValueIsNotTruncated) {
  const std::string model =
      "         SIMULATE\n"
      "1        FUNCTION C1,C2\n"
      "0,.5/10,3.5\n"
      "         GENERATE 2,FN1\n"
      "         TERMINATE 1\n"
      "         START 3\n"
      "         END\n";
  const DialectRun real = RunIn(Dialect::kExtended, model);
  EXPECT_NEAR(real.Output.RelativeClock, 5.16, 1e-9);
  EXPECT_TRUE(HasLine(real.Output, "Relative clock        5.160  Absolute clock        5.160"));
  EXPECT_EQ(RunIn(Dialect::kClassic, model).Output.RelativeClock, 4);
}

// A transit time of 2.0005 lies above the second class's upper limit 2 (classes of width 1
// from 1): the real clock classes it in the third, (2, 3]; the classic rule, made for whole
// numbers, in the second.
TEST(RealClock, TabulateClassesARealArgumentExactly) {
  const std::string model =
      "         SIMULATE\n"
      "1        TABLE M1,1,1,5\n"
      "         GENERATE 1,,,1\n"
      "         ADVANCE 2.0005\n"
      "         TABULATE 1\n"
      "         TERMINATE 1\n"
      "         START 1\n"
      "         END\n";
  const DialectRun run = RunIn(Dialect::kExtended, model);
  const ResultTable* table = nullptr;
  for (const ResultTable& t : run.Output.ResultTables)
    if (t.Caption == "Tabela1") table = &t;
  ASSERT_NE(table, nullptr);
  ASSERT_GE(table->Rows.size(), 3u);
  EXPECT_EQ(table->Rows[1][0], "2");
  EXPECT_EQ(table->Rows[1][1], "0");
  EXPECT_EQ(table->Rows[2][0], "3");
  EXPECT_EQ(table->Rows[2][1], "1");
}

// Tables with a real lower limit and width. Transactions made at 0 and delayed 1.4, 1.7,
// 2, 2.05 and 2.6 are tabulated at those instants. Table 1 takes the relative clock, which
// is each delay exactly (from 1.4 by .3, 5 classes): limits 1.4, 1.7, 2, 2.3, 2.6; a value
// on a limit lies in that class (1.7 and 2 too, though (1.7 - 1.4) / .3 and (2 - 1.4) / .3
// are a hair above 1 and 2 in binary, and 2.6 too, though 1.4 + 4 * .3 is a hair below
// it), so one value each. Count 5, sum 9.75, mean 1.95, deviation sqrt(.8 / 4) = .447; the
// mean square (TD) 19.8125 / 5 = 3.9625. Table 2 takes the transit times, the same values
// (from -.5 by 1.25, 3 classes): limits -.5, .75, 2; three values up to 2, two over
// (average 2.325). At 3 a transaction tests TB, TC and TD and leaves by block 24 (BAD is 25).
constexpr const char* kRealTables =
    "         SIMULATE\n"
    "1        TABLE C1,1.4,.3,5\n"
    "2        TABLE M1,-.5,1.25,3\n"
    "         GENERATE ,,,1\n"
    "         ADVANCE 1.4\n"
    "         TRANSFER ,TAB\n"
    "         GENERATE ,,,1\n"
    "         ADVANCE 1.7\n"
    "         TRANSFER ,TAB\n"
    "         GENERATE ,,,1\n"
    "         ADVANCE 2\n"
    "         TRANSFER ,TAB\n"
    "         GENERATE ,,,1\n"
    "         ADVANCE 2.05\n"
    "         TRANSFER ,TAB\n"
    "         GENERATE ,,,1\n"
    "         ADVANCE 2.6\n"
    "TAB      TABULATE 1\n"
    "         TABULATE 2\n"
    "         TERMINATE\n"
    "         GENERATE 3,,,1\n"
    "         TEST G TB1,1.949,BAD\n"
    "         TEST L TB1,1.951,BAD\n"
    "         TEST E TC1,5,BAD\n"
    "         TEST G TD1,3.962,BAD\n"
    "         TEST L TD1,3.963,BAD\n"
    "         TERMINATE 1\n"
    "BAD      TERMINATE 1\n"
    "         START 1\n"
    "         END\n";

const ResultTable& Grid(const SimulationOutput& out, const std::string& caption) {
  for (const ResultTable& t : out.ResultTables)
    if (t.Caption == caption) return t;
  ADD_FAILURE() << caption;
  static const ResultTable none;
  return none;
}

TEST(RealClock, ATablesRealLimitAndWidthGiveRealClasses) {
  const DialectRun run = RunIn(Dialect::kExtended, kRealTables);
  const SimulationOutput& out = run.Output;
  EXPECT_TRUE(HasLine(out, "  24         0       1"));
  EXPECT_TRUE(HasLine(out, "  25         0       0"));
  EXPECT_TRUE(
      HasLine(out, "                5           1.950                .447              9.750"));
  EXPECT_TRUE(
      HasLine(out, "    1.400          1    20.000      20.000      80.000      .718    -1.230"));
  EXPECT_TRUE(
      HasLine(out, "    1.700          1    20.000      40.000      60.000      .872     -.559"));
  EXPECT_TRUE(
      HasLine(out, "    2.000          1    20.000      60.000      40.000     1.026      .112"));
  EXPECT_TRUE(
      HasLine(out, "    2.300          1    20.000      80.000      20.000     1.179      .783"));
  EXPECT_TRUE(
      HasLine(out, "    2.600          1    20.000     100.000        .000     1.333     1.453"));
  EXPECT_TRUE(
      HasLine(out, "    -.500          0      .000        .000     100.000     -.256    -5.478"));
  EXPECT_TRUE(HasLine(out, "Overflow          2    40.000     100.000"));
  EXPECT_TRUE(HasLine(out, "Average value of overflow       2.325"));

  const std::vector<std::vector<std::string>> first = {
      {"1.4", "1"}, {"1.7", "1"}, {"2", "1"}, {"2.3", "1"}, {"2.6", "1"}};
  const std::vector<std::vector<std::string>> second = {
      {"-0.5", "0"}, {"0.75", "0"}, {"2", "3"}, {"Overflow", "2"}};
  for (const auto& [caption, rows] : {std::pair{"Tabela1", first}, std::pair{"Tabela2", second}}) {
    const ResultTable& grid = Grid(out, caption);
    ASSERT_EQ(grid.Rows.size(), rows.size()) << caption;
    for (size_t r = 0; r < rows.size(); ++r) {
      EXPECT_EQ(grid.Rows[r][0], rows[r][0]) << caption << " " << r;
      EXPECT_EQ(grid.Rows[r][1], rows[r][1]) << caption << " " << r;
    }
  }
  EXPECT_EQ(Statistic(out, "table", "entries"), 5);
}

// An error stop's location gives the real clock's times with three decimals: the one
// transaction leaves at 2.5 and the future events chain is empty (error 20).
TEST(RealClock, AnErrorStopSaysWhenWithThreeDecimals) {
  ModelImage image;
  TMSLst listing;
  AssemblerOptions options;
  options.Language = Dialect::kExtended;
  ASSERT_EQ(Assemble("         SIMULATE\n         GENERATE 2.5,,,1\n         TERMINATE\n"
                     "         START 1\n         END\n",
                     AssemblerMessages(), image, listing, options),
            0);
  DialectRun run;
  RunSimulation(image, ProcessorMessages(), run.Host, run.Output);
  EXPECT_EQ(run.Output.ErrorNumber, 20);
  EXPECT_EQ(run.Output.Error.RelativeClock, 2.5);
  EXPECT_NE(
      ErrorLocationText(run.Output.Error, 0).find("relativno vreme 2.500, apsolutno vreme 2.500"),
      std::string::npos)
      << ErrorLocationText(run.Output.Error, 0);
}

}  // namespace
}  // namespace orvela::test

namespace orvela::test {
namespace {

// A model as users of other GPSS systems write it: free format with ";" comments, short
// names, real times, GENERATE ,,,1, ENTER A,2, no SIMULATE and no END. Worked by hand:
// the inspector holds one place of A over 0..1.5. Customers come every 2.5 and hold two
// places for 4: the first enters at 2.5, each next one when the one before leaves (6.5,
// 10.5, 14.5, 18.5). The fourth termination is at 18.5, where the fifth customer, woken by
// that LEAVE at the same instant, still enters. A's area: 1.5 + 4 * 8 = 33.5 (average
// 33.5 / 18.5 = 1.811, 11 units entered, the time per unit over the 9 entered when the area
// was last taken: 3.722). WT holds 1 over 5..6.5 and 7.5..10, 2 over 10..10.5, 1 to 12.5,
// 2 to 14.5, 1 to 15, 2 to 17.5, 3 to 18.5: area 19.5, average 1.054, 7 entries, one
// without waiting, 19.5 / 7 = 2.786 per entry; 2 still wait.
constexpr const char* kShop =
    "* A small shop in free format: customers take two of three places\n"
    "A\tSTORAGE\t3\t\t; three places\n"
    "\tGENERATE\t2.5\t\t; a customer every 2.5 minutes\n"
    "\tQUEUE\tWT\n"
    "\tENTER\tA,2\t\t; takes two places\n"
    "\tDEPART\tWT\n"
    "\tADVANCE\t4.0\n"
    "\tLEAVE\tA,2\n"
    "\tTERMINATE\t1\n"
    "\tGENERATE\t,,,1\t; one inspector at time 0\n"
    "\tENTER A, 1\n"
    "\tADVANCE 1.5\n"
    "\tLEAVE A\n"
    "\tTERMINATE 0\n"
    "\tSTART\t4\n";

constexpr const char* kShopReport =
    "ORVELA/ZUK Ver. 4.0, Simulating results\n"
    "\n"
    "Relative clock       18.500  Absolute clock       18.500\n"
    "Block counts\n"
    "Block Current Total\n"
    "   1         0       7\n"
    "   2         2       7\n"
    "   3         0       5\n"
    "   4         0       5\n"
    "   5         1       5\n"
    "   6         0       4\n"
    "   7         0       4\n"
    "   8         0       1\n"
    "   9         0       1\n"
    "  10         0       1\n"
    "  11         0       1\n"
    "  12         0       1\n"
    "\n"
    "Storage Capacity  Average   Average   Entries  Average  Current  Maximum\n"
    "                 Contents Utilisation         Time/tran Contents Contents\n"
    "     1           3     1.811         .604       11      3.722         2         2\n"
    "\n"
    "\n"
    "Queue Maximum  Average   Total    Zero  Percent   Average   Current\n"
    "      contents contents entries entries   zeros  time/trans contents\n"
    "     1        3      1.054       7        1   14.286       2.786          2\n"
    "\n"
    "\n";

TEST(RealClock, AFreeFormatModelWithoutFramingGivesTheHandWorkedReport) {
  const DialectRun run = RunIn(Dialect::kExtended, kShop);
  std::string report;
  for (const std::string& line : run.Output.Report.Lines) report += line + "\n";
  EXPECT_EQ(report, kShopReport);
}

}  // namespace
}  // namespace orvela::test

namespace orvela::test {
namespace {

// The absolute clock is the relative one plus what it stood at the last RESET, not the sum
// of the steps, so a hundred steps of 0.1 leave the two clocks exactly equal.
TEST(RealClock, TheAbsoluteClockFollowsTheRelativeOneExactly) {
  const DialectRun run = RunIn(Dialect::kExtended,
                               "\tGENERATE 0.1\n"
                               "\tTERMINATE 1\n"
                               "\tSTART 100\n");
  EXPECT_NEAR(run.Output.RelativeClock, 10.0, 1e-9);
  EXPECT_EQ(run.Output.AbsoluteClock, run.Output.RelativeClock);
}

}  // namespace
}  // namespace orvela::test
