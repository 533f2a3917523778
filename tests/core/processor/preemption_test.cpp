// Preemption and availability in the extended dialect: PREEMPT, RETURN, FUNAVAIL, FAVAIL,
// SUNAVAIL, SAVAIL, the GATE modes I NI FV FNV SV SNV and the attributes FI FV SV. Small
// models with their savevalues and clocks worked out by hand, a machine breakdown, and bad
// cards with their error and column; in classic the same cards stay the errors they were.

#include <gtest/gtest.h>

#include <map>

#include "assembler/assembler.h"
#include "assembler/assembler_errors.h"
#include "processor/error_stop.h"
#include "test_support.h"

namespace orvela::test {
namespace {

struct PreemptionCase {
  const char* name;
  const char* model;
  std::map<int, int> savevalues;  ///< every non-zero savevalue
  int error = 0;
  int clock = -1;  ///< relative clock at the end; -1 not checked
};

// Every model: T1 is the first GENERATE's transaction, T2 the second's, and so on.
const PreemptionCase kCases[] = {
    // T1 seizes at 0 for 10 (due 10). T2 preempts at 4: T1 keeps 6 on the interrupt chain;
    // FI1 = 1. T2 returns at 7 (X3), T1 resumes and is due 7 + 6 = 13 (X1).
    {"PreemptInterruptsAndTheOwnerResumesItsRest",
     " SIMULATE\n GENERATE ,,0,1\n SEIZE 1\n ADVANCE 10\n RELEASE 1\n SAVEVALUE 1,C1\n"
     " TERMINATE 1\n GENERATE ,,4,1\n PREEMPT 1\n SAVEVALUE 2,FI1\n ADVANCE 3\n RETURN 1\n"
     " SAVEVALUE 3,C1\n SAVEVALUE 4,FI1\n TERMINATE 1\n START 2\n END\n",
     {{1, 13}, {2, 1}, {3, 7}},
     0,
     13},
    // PR: T2 (priority 1) may not take it from T1 (priority 5) and waits until T1 releases
    // at 10; then PREEMPT takes the idle facility as SEIZE would: captures 2 (X2).
    {"PreemptByPriorityWaitsForAHigherOwner",
     " SIMULATE\n GENERATE ,,0,1,5\n SEIZE 1\n ADVANCE 10\n RELEASE 1\n TERMINATE 1\n"
     " GENERATE ,,4,1,1\n PREEMPT 1,PR\n SAVEVALUE 1,C1\n SAVEVALUE 2,FC1\n RETURN 1\n"
     " TERMINATE 1\n START 2\n END\n",
     {{1, 10}, {2, 2}},
     0,
     10},
    // PR: T2 (priority 9) takes it from T1 (priority 5) at 4, holds it 2; T1 resumes its 6
    // at 6 and releases at 12.
    {"PreemptByPriorityTakesFromALowerOwner",
     " SIMULATE\n GENERATE ,,0,1,5\n SEIZE 1\n ADVANCE 10\n RELEASE 1\n SAVEVALUE 3,C1\n"
     " TERMINATE 1\n GENERATE ,,4,1,9\n PREEMPT 1,PR\n SAVEVALUE 1,C1\n ADVANCE 2\n RETURN 1\n"
     " TERMINATE 1\n START 2\n END\n",
     {{1, 4}, {3, 12}},
     0,
     12},
    // Interrupt mode: T2 takes it from T1 at 2 (T1 keeps 8) and holds it until 7. T3 at 4
    // finds it preempted and waits. At 7 T2 returns it to T1 (not a preemptor), so T3,
    // first on the chain (moved at 4), takes it from T1 at once (T1 keeps 8 again), holds
    // it 1 and returns it at 8: T1 is due 8 + 8 = 16. Captures: T1, T2, T3.
    {"InterruptModeWaitsWhileThePreemptorHoldsIt",
     " SIMULATE\n GENERATE ,,0,1\n SEIZE 1\n ADVANCE 10\n RELEASE 1\n SAVEVALUE 1,C1\n"
     " SAVEVALUE 4,FC1\n TERMINATE 1\n GENERATE ,,2,1\n PREEMPT 1\n SAVEVALUE 2,C1\n ADVANCE 5\n"
     " RETURN 1\n TERMINATE 1\n GENERATE ,,4,1\n PREEMPT 1\n SAVEVALUE 3,C1\n ADVANCE 1\n"
     " RETURN 1\n TERMINATE 1\n START 3\n END\n",
     {{1, 16}, {2, 2}, {3, 7}, {4, 3}},
     0,
     16},
    // T1 is preempted at 3 by T2 with C and D: it goes to block OUT at once with the rest
    // of its delay (10 - 3 = 7) in P2, holding the facility no longer. T2 holds it 1 and
    // returns it at 4 to nobody: F1 = 0 then (X4 stays 0).
    {"PreemptSendsTheOwnerOnWithItsRest",
     " SIMULATE\n GENERATE ,,0,1\n SEIZE 1\n ADVANCE 10\n RELEASE 1\n TERMINATE 1\n"
     "OUT SAVEVALUE 1,P2\n SAVEVALUE 2,C1\n TERMINATE 1\n GENERATE ,,3,1\n"
     " PREEMPT 1,,OUT,2,RE\n SAVEVALUE 3,FI1\n ADVANCE 1\n RETURN 1\n SAVEVALUE 4,F1\n"
     " TERMINATE 1\n START 2\n END\n",
     {{1, 7}, {2, 3}, {3, 1}},
     0,
     4},
    // FUNAVAIL RE at 4 sends the owner T1 to OUT with its rest 6 in P1 and frees the
    // facility (X4 = F1 = 0, X5 = FV1 = 0). T2 goes on first (earlier on the chain), makes
    // it available at 6 (X6 = FV1 = 1); T1 reaches OUT at 4.
    {"FunavailRemovesTheOwner",
     " SIMULATE\n GENERATE ,,0,1\n SEIZE 1\n ADVANCE 10\n RELEASE 1\n SAVEVALUE 1,C1\n"
     " TERMINATE 1\nOUT SAVEVALUE 2,P1\n SAVEVALUE 3,C1\n TERMINATE 1\n GENERATE ,,4,1\n"
     " FUNAVAIL 1,RE,OUT,1\n SAVEVALUE 4,F1\n SAVEVALUE 5,FV1\n ADVANCE 2\n FAVAIL 1\n"
     " SAVEVALUE 6,FV1\n TERMINATE 1\n START 2\n END\n",
     {{2, 6}, {3, 4}, {6, 1}},
     0,
     6},
    // FUNAVAIL CO: the owner T1 keeps it to its end at 10 (X1). T3 at 3 waits at SEIZE and
    // T4 at 3 at PREEMPT until FAVAIL at 12: T3 (first on the chain) seizes at 12 (X3) and
    // T4 takes it from T3 at once (X4), T3 resuming its 2 at 14 (X5).
    {"FunavailCoKeepsTheOwnerAndHoldsBackTheOthers",
     " SIMULATE\n GENERATE ,,0,1\n SEIZE 1\n ADVANCE 10\n RELEASE 1\n SAVEVALUE 1,C1\n"
     " TERMINATE 1\n GENERATE ,,2,1\n FUNAVAIL 1,CO\n ADVANCE 10\n FAVAIL 1\n TERMINATE 1\n"
     " GENERATE ,,3,1\n SEIZE 1\n SAVEVALUE 3,C1\n ADVANCE 2\n RELEASE 1\n SAVEVALUE 5,C1\n"
     " TERMINATE 1\n GENERATE ,,3,1\n PREEMPT 1\n SAVEVALUE 4,C1\n RETURN 1\n TERMINATE 1\n"
     " START 4\n END\n",
     {{1, 10}, {3, 12}, {4, 12}, {5, 14}},
     0,
     14},
    // SUNAVAIL at 0 (SV 0, X1 stays 0); two at 1 wait at ENTER and GATE SV until SAVAIL at 5
    // (X2 = SV = 1): both enter at 5 (X3 = 5 + 5), the GATE passes at 5 (X4). GATE SNV at 0
    // passes (X5 = 1).
    {"SunavailHoldsBackEntriesUntilSavail",
     "BOX STORAGE 2\n SIMULATE\n GENERATE ,,0,1\n SUNAVAIL BOX\n SAVEVALUE 1,SV$BOX\n"
     " GATE SNV BOX\n SAVEVALUE 5,1\n ADVANCE 5\n SAVAIL BOX\n SAVEVALUE 2,SV$BOX\n TERMINATE 1\n"
     " GENERATE ,,1,2\n ENTER BOX\n SAVEVALUE 3+,C1\n TERMINATE 1\n GENERATE ,,2,1\n"
     " GATE SV BOX\n SAVEVALUE 4,C1\n TERMINATE 1\n START 4\n END\n",
     {{2, 1}, {3, 10}, {4, 5}, {5, 1}},
     0,
     5},
    // T2 preempts at 2 and returns at 6. T3 at 3: GATE I passes (X1), GATE NI waits until 6
    // (X2). Facility 2 made unavailable: GATE FV goes to its exit (X3 stays 0), GATE FNV
    // passes (X4 = 6); available again, FV2 = 1 (X5). FI1 at T2's PREEMPT = 1 (X6).
    {"GateModesOfFacilities",
     " SIMULATE\n GENERATE ,,0,1\n SEIZE 1\n ADVANCE 10\n RELEASE 1\n TERMINATE 1\n"
     " GENERATE ,,2,1\n PREEMPT 1\n SAVEVALUE 6,FI1\n ADVANCE 4\n RETURN 1\n TERMINATE 1\n"
     " GENERATE ,,3,1\n GATE I 1,NOTI\n SAVEVALUE 1,1\nNOTI GATE NI 1\n SAVEVALUE 2,C1\n"
     " FUNAVAIL 2\n GATE FV 2,NOTFV\n SAVEVALUE 3,1\nNOTFV GATE FNV 2\n SAVEVALUE 4,C1\n"
     " FAVAIL 2\n SAVEVALUE 5,FV2\n TERMINATE 1\n START 3\n END\n",
     {{1, 1}, {2, 6}, {4, 6}, {5, 1}, {6, 1}},
     0,
     14},
    // FUNAVAIL with B left out preempts the owner: T1 (due 10) goes to the interrupt chain
    // at 2 with its rest 8. T3 at 3 waits (unavailable). FAVAIL at 7 gives it back to T1,
    // due 7 + 8 = 15 (X1); T3, woken, waits for T1 and seizes at 15 (X2). Terminations:
    // T2 at 7, T1 and T3 at 15.
    {"FunavailPreemptsTheOwnerUntilFavail",
     " SIMULATE\n GENERATE ,,0,1\n SEIZE 1\n ADVANCE 10\n RELEASE 1\n SAVEVALUE 1,C1\n"
     " TERMINATE 1\n GENERATE ,,2,1\n FUNAVAIL 1\n ADVANCE 5\n FAVAIL 1\n TERMINATE 1\n"
     " GENERATE ,,3,1\n SEIZE 1\n SAVEVALUE 2,C1\n RELEASE 1\n TERMINATE 1\n START 3\n END\n",
     {{1, 15}, {2, 15}},
     0,
     15},
    // A breakdown at 5 sends everybody elsewhere. At 2 T2 (priority 5) preempts T1 (due 10,
    // rest 8 on the interrupt chain) and holds it to 12; T3 waits at SEIZE from 3. FUNAVAIL at
    // 5: E = RE sends T1 to INT (X6 = 5), B = RE sends T2 to OUT with its rest 12 - 5 = 7 in
    // P1 (X4 = 7, X5 = 5), G = RE sends T3 to WAIT (X7 = 5). Nobody owns F1 then (X8 = 0).
    // FAVAIL at 9 and the fourth termination (T4) end the run at 9.
    {"FunavailSendsOwnerPreemptedAndWaitingElsewhere",
     " SIMULATE\n GENERATE ,,0,1\n SEIZE 1\n ADVANCE 10\n RELEASE 1\n SAVEVALUE 1,C1\n"
     " TERMINATE 1\n GENERATE ,,2,1,5\n PREEMPT 1,PR\n ADVANCE 10\n RETURN 1\n"
     " SAVEVALUE 2,C1\n TERMINATE 1\n GENERATE ,,3,1\n SEIZE 1\n SAVEVALUE 3,C1\n"
     " TERMINATE 1\n GENERATE ,,5,1\n FUNAVAIL 1,RE,OUT,1,RE,INT,RE,WAIT\n SAVEVALUE 8,F1\n"
     " ADVANCE 4\n FAVAIL 1\n TERMINATE 1\nOUT SAVEVALUE 4,P1\n SAVEVALUE 5,C1\n"
     " TERMINATE 1\nINT SAVEVALUE 6,C1\n TERMINATE 1\nWAIT SAVEVALUE 7,C1\n TERMINATE 1\n"
     " START 4\n END\n",
     {{4, 7}, {5, 5}, {6, 5}, {7, 5}},
     0,
     9},
    // CO for the preempted and the waiting: at 2 T2 (priority 5) preempts T1 (rest 8) until
    // 6; T3 waits at SEIZE from 3. FUNAVAIL at 4 leaves T2 its facility (B = CO) and lets T1
    // (E = CO) and T3 (G = CO) have it although unavailable until 24. T2 returns it at 6:
    // T1 resumes, due 6 + 8 = 14 (X1); T3 seizes at 14 (X2), releases at 15: the third
    // termination (T2 6, T1 14, T3 15).
    {"FunavailCoLetsPreemptedAndWaitingHaveIt",
     " SIMULATE\n GENERATE ,,0,1\n SEIZE 1\n ADVANCE 10\n RELEASE 1\n SAVEVALUE 1,C1\n"
     " TERMINATE 1\n GENERATE ,,2,1,5\n PREEMPT 1\n ADVANCE 4\n RETURN 1\n TERMINATE 1\n"
     " GENERATE ,,3,1\n SEIZE 1\n SAVEVALUE 2,C1\n ADVANCE 1\n RELEASE 1\n TERMINATE 1\n"
     " GENERATE ,,4,1\n FUNAVAIL 1,CO,,,CO,,CO\n ADVANCE 20\n FAVAIL 1\n TERMINATE 1\n"
     " START 3\n END\n",
     {{1, 14}, {2, 14}},
     0,
     15},
    // PREEMPT with C and no RE: T1 (due 10) goes to BACK at 3 with its rest 7 in P2 (X1) and
    // stays in contention: when T2 returns the facility at 5, T1 (in its ADVANCE 7, due 10)
    // owns it again (X3 = F1 = 1), so T3, waiting since 4, seizes only when T1 releases at 10
    // (X2, X4). Terminations: T2 at 5, T1 and T3 at 10.
    {"PreemptWithABlockKeepsTheOwnerInContention",
     " SIMULATE\n GENERATE ,,0,1\n SEIZE 1\n ADVANCE 10\n RELEASE 1\n TERMINATE 1\n"
     "BACK SAVEVALUE 1,P2\n ADVANCE P2\n RELEASE 1\n SAVEVALUE 2,C1\n TERMINATE 1\n"
     " GENERATE ,,3,1\n PREEMPT 1,,BACK,2\n ADVANCE 2\n RETURN 1\n SAVEVALUE 3,F1\n"
     " TERMINATE 1\n GENERATE ,,4,1\n SEIZE 1\n SAVEVALUE 4,C1\n RELEASE 1\n TERMINATE 1\n"
     " START 3\n END\n",
     {{1, 7}, {2, 10}, {3, 1}, {4, 10}},
     0,
     10},
    // Both wait parked while the facility is unavailable: T2's SEIZE from 1, T3's PREEMPT
    // from 2. FAVAIL at 5 wakes both: T2 (earlier) seizes at 5 (X1), due 9; T3 then takes it
    // from T2 at once (X2 = 5), T2 keeping 4, and returns it at 7: T2 is due 7 + 4 = 11
    // (X3). Terminations: T1 at 5, T3 at 7, T2 at 11.
    {"ParkedSeizeAndPreemptAreBothTriedAtFavail",
     " SIMULATE\n GENERATE ,,0,1\n FUNAVAIL 1\n ADVANCE 5\n FAVAIL 1\n TERMINATE 1\n"
     " GENERATE ,,1,1\n SEIZE 1\n SAVEVALUE 1,C1\n ADVANCE 4\n RELEASE 1\n SAVEVALUE 3,C1\n"
     " TERMINATE 1\n GENERATE ,,2,1\n PREEMPT 1\n SAVEVALUE 2,C1\n ADVANCE 2\n RETURN 1\n"
     " TERMINATE 1\n START 3\n END\n",
     {{1, 5}, {2, 5}, {3, 11}},
     0,
     11},
    // PREEMPT of an unavailable facility waits: FAVAIL at 5, then T2 (moved at 1) takes it.
    {"PreemptWaitsWhileUnavailable",
     " SIMULATE\n GENERATE ,,0,1\n FUNAVAIL 1\n ADVANCE 5\n FAVAIL 1\n TERMINATE 1\n"
     " GENERATE ,,1,1\n PREEMPT 1\n SAVEVALUE 1,C1\n RETURN 1\n TERMINATE 1\n START 2\n END\n",
     {{1, 5}},
     0,
     5},
    {"ReturnOfAFacilityNeverUsedStops",
     " SIMULATE\n GENERATE ,,0,1\n RETURN 5\n TERMINATE 1\n START 1\n END\n",
     {},
     kErrNoFacility,
     -1},
    {"SunavailOfAStorageNotDefinedStops",
     " SIMULATE\n GENERATE ,,0,1\n SUNAVAIL 5\n TERMINATE 1\n START 1\n END\n",
     {},
     kErrNoStorage,
     -1},
};

class Preemption : public ::testing::TestWithParam<PreemptionCase> {};

TEST_P(Preemption, EndsAsWorkedOut) {
  const PreemptionCase& c = GetParam();
  RunResult run = RunExtended(c.model);
  EXPECT_EQ(run.Output.ErrorNumber, c.error);
  std::map<int, int> x;
  for (const auto& v : run.Output.Savevalues) x[v.Number] = v.Value;
  EXPECT_EQ(x, c.savevalues);
  if (c.clock >= 0) {
    EXPECT_EQ(run.Output.RelativeClock, c.clock);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Preemption, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A machine MACH makes parts that arrive at 10, 20, 30 and 40 and need 8 each (P1). It breaks
// down at 15 for 6 (a PREEMPT of priority 10 that sends the part back to AGAIN with the rest
// of its work in P1) and is made unavailable from 38 to 43 (FUNAVAIL CO: the part on it goes on).
//   part 1: 10 seizes, due 18; at 15 sent to AGAIN with P1 = 18 - 15 = 3, waits;
//           the breakdown returns MACH at 21: part 1 (waiting since 15) seizes, done 24;
//   part 2: arrives 20, waits; seizes at 24, done 32;
//   part 3: arrives 30, waits; seizes at 32, done 40 (FUNAVAIL at 38 leaves it on MACH);
//   part 4: arrives 40, MACH unavailable until 43: seizes at 43, done 51.
// Parts done (X10) 4; their completion times (X11) 24 + 32 + 40 + 51 = 147; the last (X12) 51;
// P1 at every SEIZE (X13) 8 + 3 + 8 + 8 + 8 = 35; one preemption, on MACH.
TEST(Preemption, MachineBreakdown) {
  RunResult run = RunExtended(
      " SIMULATE\n GENERATE 10,,,4\n ASSIGN 1,8\nAGAIN SEIZE MACH\n SAVEVALUE 13+,P1\n"
      " ADVANCE P1\n RELEASE MACH\n SAVEVALUE 10+,1\n SAVEVALUE 11+,C1\n SAVEVALUE 12,C1\n"
      " TERMINATE 1\n GENERATE ,,15,1,10\n PREEMPT MACH,PR,AGAIN,1,RE\n ADVANCE 6\n"
      " RETURN MACH\n TERMINATE 0\n GENERATE ,,38,1\n FUNAVAIL MACH,CO\n ADVANCE 5\n"
      " FAVAIL MACH\n TERMINATE 0\n START 4\n END\n");
  EXPECT_EQ(run.Output.ErrorNumber, 0);
  std::map<int, int> x;
  for (const auto& v : run.Output.Savevalues) x[v.Number] = v.Value;
  EXPECT_EQ(x, (std::map<int, int>{{10, 4}, {11, 147}, {12, 51}, {13, 35}}));
  EXPECT_EQ(run.Output.RelativeClock, 51);
}

// The same run's report: MACH (facility 1) was preempted once and is available at the end,
// in two columns after the classic ones, right under their headings (13 and 11 wide).
TEST(Preemption, ReportShowsPreemptionsAndAvailability) {
  RunResult run = RunExtended(
      " SIMULATE\n GENERATE 10,,,4\n ASSIGN 1,8\nAGAIN SEIZE MACH\n ADVANCE P1\n RELEASE MACH\n"
      " TERMINATE 1\n GENERATE ,,15,1,10\n PREEMPT MACH,PR,AGAIN,1,RE\n ADVANCE 6\n"
      " RETURN MACH\n TERMINATE 0\n GENERATE ,,38,1\n FUNAVAIL MACH,CO\n ADVANCE 5\n"
      " FAVAIL MACH\n TERMINATE 0\n START 4\n END\n");
  const std::string report = run.Output.Report.Text("\n");
  const std::string heading =
      "Facility   Average    Number  Average   Seizing   Preempting  Preemptions  Available\n"
      "         utilisation entries time/tran  transact. transaction    (PREEMPT)       (FV)\n";
  const size_t at = report.find(heading);
  ASSERT_NE(at, std::string::npos) << report;
  const std::string line = report.substr(
      at + heading.size(), report.find('\n', at + heading.size()) - (at + heading.size()));
  const std::string tail = std::string(12, ' ') + "1" + std::string(10, ' ') + "1";
  ASSERT_GE(line.size(), tail.size());
  EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
}

/// The first error of a listing and its column (the mark stands 8 places into its line).
std::pair<int, int> FirstError(const TMSLst& listing) {
  for (const std::string& line : listing.Lines) {
    const size_t mark = line.find("^ Error");
    if (mark != std::string::npos) return {std::stoi(line.substr(mark + 7)), int(mark) - 8};
  }
  return {0, 0};
}

struct BadCard {
  const char* card;
  Dialect language;
  int error;
  int column;
};

// Columns by hand: the card's first blank is column 1.
const BadCard kBadCards[] = {
    // "XX" where PR or nothing may stand: the X at 12.
    {" PREEMPT 1,XX", Dialect::kExtended, kAsmBadOperand, 12},
    // parameter 30: read up to column 16, after its digits.
    {" PREEMPT 1,,,30", Dialect::kExtended, kAsmParamNumber, 16},
    // RE without the block C: found at the end of the field, column 19.
    {" PREEMPT 1,PR,,,RE", Dialect::kExtended, kAsmMissingOperand, 19},
    // a parameter without the block C: column 15.
    {" PREEMPT 1,,,2", Dialect::kExtended, kAsmMissingOperand, 15},
    // an owner that continues (CO) has no block to go to: the end of the field, 20.
    {" FUNAVAIL 1,CO,NEXT", Dialect::kExtended, kAsmBadOperand, 20},
    // FUNAVAIL's B is RE or CO: the X at 13.
    {" FUNAVAIL 1,XY", Dialect::kExtended, kAsmBadOperand, 13},
    // RE for the preempted without their block F: the end of the field, 18.
    {" FUNAVAIL 1,,,,RE", Dialect::kExtended, kAsmMissingOperand, 18},
    // the waiting go to H only when removed (RE): the end of the field, 23.
    {" FUNAVAIL 1,,,,,,,NEXT", Dialect::kExtended, kAsmBadOperand, 23},
    // CO for the preempted takes no block: the end of the field, 23.
    {" FUNAVAIL 1,,,,CO,NEXT", Dialect::kExtended, kAsmBadOperand, 23},
    // Classic: PREEMPT is no operation (error 15 at the operand after it, column 10); the
    // new GATE mode is unknown at its blank (8); FV1 is no attribute (16, its digit).
    {" PREEMPT 1", Dialect::kClassic, 15, 10},
    {" GATE I 1", Dialect::kClassic, kAsmUnknownMode, 8},
    {" SAVEVALUE 1,FV1", Dialect::kClassic, 22, 16},
};

TEST(Preemption, BadCardsAreRefusedWithTheirColumn) {
  for (const BadCard& c : kBadCards) {
    ModelImage image;
    TMSLst listing;
    const std::string model =
        std::string(" SIMULATE\n GENERATE 1\n") + c.card + "\nNEXT TERMINATE 1\n START 1\n END\n";
    EXPECT_EQ(Assemble(model, AssemblerMessages(), image, listing, AssemblerOptions{c.language}), 1)
        << c.card;
    EXPECT_EQ(FirstError(listing), std::make_pair(c.error, c.column)) << c.card << "\n"
                                                                      << listing.Text();
  }
}

}  // namespace
}  // namespace orvela::test
