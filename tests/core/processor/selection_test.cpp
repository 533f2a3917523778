// The extended dialect's selection and flow blocks (SELECT, COUNT, LOOP, INDEX, the TRANSFER
// modes SBR, SIM, PICK, FN, P and ALL) and the attributes AC1 and TG1: small models with
// their worked-out savevalues, clock and error; bad operands marked at their card and column.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "assembler/assembler.h"
#include "assembler/assembler_errors.h"
#include "processor/error_stop.h"
#include "test_support.h"

namespace orvela::test {
namespace {

struct SelectionCase {
  const char* name;
  const char* model;
  std::map<int, int> savevalues;  ///< every non-zero savevalue
  int error = 0;
  int clock = -1;  ///< relative clock at the end; -1 not checked
};

const SelectionCase kCases[] = {
    // P1 = 3: BACK is entered with P1 = 3, 2, 1; LOOP leaves 2, 1 (back) and 0 (on).
    {"LoopRepeatsUntilTheParameterIsZero",
     " SIMULATE\n GENERATE ,,,1\n ASSIGN 1,3\nBACK SAVEVALUE 1+,1\n LOOP 1,BACK\n"
     " SAVEVALUE 2,P1\n SAVEVALUE 3,N$BACK\n TERMINATE 1\n START 1\n END\n",
     {{1, 3}, {3, 3}},
     0,
     0},
    // TIMES = 2: ADVANCE 5 at 0 and again at 5; LOOP leaves 1 (back), then 0 at 10.
    {"LoopByANamedParameterAroundAnAdvance",
     " SIMULATE\n GENERATE ,,,1\n ASSIGN TIMES,2\nAGAIN ADVANCE 5\n LOOP TIMES,AGAIN\n"
     " SAVEVALUE 1,C1\n TERMINATE 1\n START 1\n END\n",
     {{1, 10}},
     0,
     10},
    // P1 := P3 + 5 = 12, then P1 := P1 - 2 = 10; P3 stays 7.
    {"IndexPutsTheSumIntoParameterOne",
     " SIMULATE\n GENERATE ,,,1\n ASSIGN 3,7\n INDEX 3,5\n SAVEVALUE 1,P1\n INDEX 1,-2\n"
     " SAVEVALUE 2,P1\n SAVEVALUE 3,P3\n TERMINATE 1\n START 1\n END\n",
     {{1, 12}, {2, 10}, {3, 7}},
     0,
     0},
    // Blocks: 1 GENERATE, 2 SBR (P5 := 2), 3, 4 SBR (P5 := 4), 5, 6, 7 SUB, 8 back to P5 + 1.
    // X2 = 2 + 4; the calls come back to 3 (X1 = 1) and 5 (X1 = 11).
    {"TransferSbrAndBackByParameter",
     " SIMULATE\n GENERATE ,,,1\n TRANSFER SBR,SUB,5\n SAVEVALUE 1+,1\n TRANSFER SBR,SUB,5\n"
     " SAVEVALUE 1+,10\n TERMINATE 1\nSUB SAVEVALUE 2+,P5\n TRANSFER P,5,1\n START 1\n END\n",
     {{1, 11}, {2, 6}},
     0,
     0},
    // P1 = 1, 2, 3 gives ROUTE = 4, 6, 8, and the block FN + 1 = 5, 7, 9.
    {"TransferFnPlusC",
     "ROUTE FUNCTION P1,L3\n1,4/2,6/3,8\n SIMULATE\n GENERATE ,,,3\n SAVEVALUE 9+,1\n"
     " ASSIGN 1,X9\n TRANSFER FN,ROUTE,1\n SAVEVALUE 1+,1\n TERMINATE 1\n SAVEVALUE 2+,1\n"
     " TERMINATE 1\n SAVEVALUE 3+,1\n TERMINATE 1\n START 3\n END\n",
     {{1, 1}, {2, 1}, {3, 1}, {9, 3}},
     0,
     0},
    // The shared TRANSFER generator, seed 25, multiplier 16807: seeds 420175, 619430281,
    // 1911490911, 72367097, 798054511, 1866784617, samples seed / 2147483 = 0.196, 288.4,
    // 890.1, 33.7, 371.6, 869.3; the block is B1 + trunc(sample * 3 / 1000): B1 B1 B3 B1 B2 B3.
    // B1 runs on through B2 and B3: X1 = 3, X2 = 3 + 1, X3 = 6. Arrivals at 1..6.
    {"TransferPickDrawsEvenlyFromTheRange",
     " SIMULATE\n GENERATE 1,,,6\n TRANSFER PICK,B1,B3\nB1 SAVEVALUE 1+,1\nB2 SAVEVALUE 2+,1\n"
     "B3 SAVEVALUE 3+,1\n TERMINATE 1\n START 6\n END\n",
     {{1, 3}, {2, 4}, {3, 6}},
     0,
     6},
    // ALL tries blocks 3, 6, 9 (ONE, ONE + 3, THREE): arrivals at 1, 2, 3 take facilities
    // 1, 2, 3; the fourth at 4 finds none and waits in the TRANSFER, W2 = 1 at 10; N2 = 4.
    {"TransferAllTakesTheFirstBlockThatAdmits",
     " SIMULATE\n GENERATE 1,,,4\n TRANSFER ALL,ONE,THREE,3\nONE SEIZE 1\n SAVEVALUE 1,C1\n"
     " ADVANCE 100\n SEIZE 2\n SAVEVALUE 2,C1\n ADVANCE 100\nTHREE SEIZE 3\n SAVEVALUE 3,C1\n"
     " ADVANCE 100\n GENERATE 10\n SAVEVALUE 4,W2\n SAVEVALUE 5,N2\n TERMINATE 1\n START 1\n"
     " END\n",
     {{1, 1}, {2, 2}, {3, 3}, {4, 1}, {5, 4}},
     0,
     10},
    // T1 holds facility 1 from 0 to 10. T2 (at 2) is refused until 10: SIM sends it to LATE
    // (X2 = 10) and resets the indicator, so the next SIM sends it to B (X3 = 1). T3 (at 20)
    // never waits: B, the next block (X1 = 20). X4 is never set.
    {"TransferSimFollowsTheDelayIndicator",
     " SIMULATE\n GENERATE ,,,1\n SEIZE 1\n ADVANCE 10\n RELEASE 1\n TERMINATE\n"
     " GENERATE 18,,2,2\n SEIZE 1\n RELEASE 1\n TRANSFER SIM,,LATE\n SAVEVALUE 1,C1\n"
     " TERMINATE 1\nLATE SAVEVALUE 2,C1\n TRANSFER SIM,AGAIN,WRONG\nWRONG SAVEVALUE 4,1\n"
     " TERMINATE 1\nAGAIN SAVEVALUE 3,1\n TERMINATE 1\n START 2\n END\n",
     {{1, 20}, {2, 10}, {3, 1}},
     0,
     20},
    // Facilities 1 and 3 busy: NU over 1..4 is 2; U over 2..4 is 3; in use in 1..5: 2, not
    // in use: 3 (2, 4, 5). U over 4..5 finds none: P4 9 -> 0 and on to NONE (X5 not set).
    {"SelectAndCountFacilityStates",
     " SIMULATE\n GENERATE ,,,1\n SEIZE 1\n SEIZE 3\n SELECT NU 1,1,4\n SAVEVALUE 1,P1\n"
     " SELECT U 2,2,4\n SAVEVALUE 2,P2\n COUNT U 3,1,5\n SAVEVALUE 3,P3\n COUNT NU 3,1,5\n"
     " SAVEVALUE 4,P3\n ASSIGN 4,9\n SELECT U 4,4,5,,,NONE\n SAVEVALUE 5,1\nNONE SAVEVALUE 6,7\n"
     " SAVEVALUE 7,(P4+1)\n RELEASE 1\n RELEASE 3\n TERMINATE 1\n START 1\n END\n",
     {{1, 2}, {2, 3}, {3, 2}, {4, 3}, {6, 7}, {7, 1}},
     0,
     0},
    // S1 full (2 of 2), S2 holds 1, S3 empty. SNF 1..3: 2; SE: 3; SF: 1; SNE 2..3: 2;
    // COUNT SNE: 1 and 2; SNF: 2 and 3.
    {"SelectAndCountStorageStates",
     "1 STORAGE 2\n2 STORAGE 2\n3 STORAGE 2\n SIMULATE\n GENERATE ,,,1\n ENTER 1,2\n ENTER 2\n"
     " SELECT SNF 1,1,3\n SELECT SE 2,1,3\n SELECT SF 3,1,3\n SELECT SNE 4,2,3\n"
     " COUNT SNE 5,1,3\n COUNT SNF 6,1,3\n SAVEVALUE 1,P1\n SAVEVALUE 2,P2\n SAVEVALUE 3,P3\n"
     " SAVEVALUE 4,P4\n SAVEVALUE 5,P5\n SAVEVALUE 6,P6\n TERMINATE 1\n START 1\n END\n",
     {{1, 2}, {2, 3}, {3, 1}, {4, 2}, {5, 2}, {6, 2}},
     0,
     0},
    // Switches 2 and 3 set: LS 1..3 is 2; LR over 2..3 none (0, to the next block); LR in
    // 1..5: 1, 4, 5.
    {"SelectAndCountLogicSwitches",
     " SIMULATE\n GENERATE ,,,1\n LOGIC S 2\n LOGIC S 3\n SELECT LS 1,1,3\n SELECT LR 2,2,3\n"
     " COUNT LR 3,1,5\n SAVEVALUE 1,P1\n SAVEVALUE 2,(P2+10)\n SAVEVALUE 3,P3\n TERMINATE 1\n"
     " START 1\n END\n",
     {{1, 2}, {2, 10}, {3, 3}},
     0,
     0},
    // X1..X5 = 5 8 3 8 1. E 8: 2; G 5: 2; L 5: 3; LE 5: 1; NE 5: 2; GE 8 over 3..5: 4;
    // COUNT E 8: 2; COUNT L 5: 3 and 1; MIN: 5 (1); MAX: 2 (the first of the two 8s).
    {"SelectRelationalMinMaxOverSavevalues",
     " INITIAL X1,5\n INITIAL X2,8\n INITIAL X3,3\n INITIAL X4,8\n INITIAL X5,1\n SIMULATE\n"
     " GENERATE ,,,1\n SELECT E 1,1,5,8,X\n SELECT G 2,1,5,5,X\n SELECT L 3,1,5,5,X\n"
     " SELECT LE 4,1,5,5,X\n SELECT NE 5,1,5,5,X\n SELECT GE 6,3,5,8,X\n COUNT E 7,1,5,8,X\n"
     " COUNT L 8,1,5,5,X\n SELECT MIN 9,1,5,,X\n SELECT MAX 10,1,5,,X\n SAVEVALUE 11,P1\n"
     " SAVEVALUE 12,P2\n SAVEVALUE 13,P3\n SAVEVALUE 14,P4\n SAVEVALUE 15,P5\n"
     " SAVEVALUE 16,P6\n SAVEVALUE 17,P7\n SAVEVALUE 18,P8\n SAVEVALUE 19,P9\n"
     " SAVEVALUE 20,P10\n TERMINATE 1\n START 1\n END\n",
     {{1, 5},
      {2, 8},
      {3, 3},
      {4, 8},
      {5, 1},
      {11, 2},
      {12, 2},
      {13, 3},
      {14, 1},
      {15, 2},
      {16, 4},
      {17, 2},
      {18, 2},
      {19, 5},
      {20, 2}},
     0,
     0},
    // The least-loaded of three servers (storages of 3), service 5, 9, 13 by server, arrivals
    // at 1, 3, ..., 15 (no departure shares an instant with an arrival). Contents S1 S2 S3 seen:
    //  1: 000 -> 1 (out 6)   3: 100 -> 2 (out 12)   5: 110 -> 3 (out 18)   7: 011 -> 1 (12)
    //  9: 111 -> 1 (14)     11: 211 -> 2 (20)     13: 111 -> 1 (18)       15: 111 -> 1 (20)
    // (at 12 servers 1 and 2 each lose one, at 14 server 1). Order 1 2 3 1 1 2 1 1; the last
    // departures at 20.
    {"SelectMinTakesTheLeastLoadedServer",
     " STORAGE S1-S3,3\n SIMULATE\n GENERATE 2,,1,8\n SELECT MIN 1,1,3,,S\n ENTER *1\n"
     " SAVEVALUE *1+,1\n SAVEVALUE 4,(X4*10+P1)\n ADVANCE (P1*4+1)\n LEAVE *1\n TERMINATE 1\n"
     " START 8\n END\n",
     {{1, 5}, {2, 2}, {3, 1}, {4, 12311211}},
     0,
     20},
    // Q1 Q2 Q3 = 0 1 2: MIN is 1, MAX 3, two queues hold more than 0.
    {"SelectMinMaxOverQueues",
     " SIMULATE\n GENERATE ,,,1\n QUEUE 2\n QUEUE 3\n QUEUE 3\n"
     " SELECT MIN 1,1,3,,Q\n SELECT MAX 2,1,3,,Q\n COUNT G 3,1,3,0,Q\n SAVEVALUE 1,P1\n"
     " SAVEVALUE 2,P2\n SAVEVALUE 3,P3\n TERMINATE 1\n START 1\n END\n",
     {{1, 1}, {2, 3}, {3, 2}},
     0,
     0},
    // Two runs, RESET at 20: AC1 keeps counting, C1 starts again. TG1 before each
    // TERMINATE: 2, 1 in the first run; 3, 2, 1 in the second; X3 = 3 + 6.
    {"AbsoluteClockAndTerminationsToGo",
     " SIMULATE\n GENERATE 10\n SAVEVALUE 1,AC1\n SAVEVALUE 2,C1\n SAVEVALUE 3+,TG1\n"
     " TERMINATE 1\n START 2\n RESET\n START 3\n END\n",
     {{1, 50}, {2, 30}, {3, 9}},
     0,
     30},
    {"SelectRangeTheWrongWayStops",
     " SIMULATE\n GENERATE ,,,1\n SELECT NU 1,3,2\n TERMINATE 1\n START 1\n END\n",
     {},
     kErrSelectRange,
     -1},
    {"TransferPickRangeTheWrongWayStops",
     " SIMULATE\n GENERATE ,,,1\n TRANSFER PICK,THERE,HERE\nHERE TERMINATE 1\n"
     "THERE TERMINATE 1\n START 1\n END\n",
     {},
     kErrSelectRange,
     -1},
    // *1 is P1 = 0: no parameter 0.
    {"LoopOnParameterZeroStops",
     " SIMULATE\n GENERATE ,,,1\nBACK LOOP *1,BACK\n TERMINATE 1\n START 1\n END\n",
     {},
     kErrParamNumber,
     -1},
    // Storage 1 holds a unit, so SE goes on to storage 2, which does not exist.
    {"SelectOverAMissingStorageStops",
     "1 STORAGE 2\n SIMULATE\n GENERATE ,,,1\n ENTER 1\n SELECT SE 1,1,2\n TERMINATE 1\n START 1\n "
     "END\n",
     {},
     kErrNoStorage,
     -1},
};

class SelectionBlocks : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SelectionBlocks, EndAsWorkedOut) {
  const SelectionCase& c = GetParam();
  RunResult run = RunExtended(c.model);
  EXPECT_EQ(run.Output.ErrorNumber, c.error);
  std::map<int, int> x;
  for (const auto& v : run.Output.Savevalues)
    if (v.Value != 0) x[v.Number] = v.Value;
  EXPECT_EQ(x, c.savevalues);
  if (c.clock >= 0) {
    EXPECT_EQ(run.Output.RelativeClock, c.clock);
  }
}

// Classic knows none of these blocks: the same model is an assembler error there.
TEST_P(SelectionBlocks, AreNoBlocksInClassic) {
  const SelectionCase& c = GetParam();
  ModelImage image;
  TMSLst listing;
  EXPECT_EQ(Assemble(c.model, AssemblerMessages(), image, listing), 1) << listing.Text();
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionBlocks, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCard {
  const char* card;
  int error;
  int column;  ///< the column the mark points at
};

// Each card follows " SIMULATE" and " GENERATE 1" (cards 1 and 2), so it is card 3.
const BadCard kBadCards[] = {
    {" SELECT XX 1,1,3", kAsmUnknownMode, 11},             // the blank after the mode word
    {" SELECT E 1,1,3,5", kAsmMissingOperand, 18},         // no attribute class E
    {" SELECT E 1,1,3,5,ZZ", kAsmSelectClass, 21},         // ZZ is no attribute code
    {" SELECT E 1,1,3,5,P", kAsmSelectClass, 20},          // P numbers no entity
    {" SELECT U 1,1,3,5", kAsmBadOperand, 18},             // an entity state compares no value
    {" SELECT MIN 1,1,3,,Q,NEXT", kAsmExpectedBlank, 21},  // MIN always finds one
    {" SELECT NU 26,1,3", kAsmParamNumber, 14},            // no parameter 26
    {" SELECT NU 1,1", kAsmExpectedComma, 15},             // C is missing
    {" COUNT MIN 1,1,3,,Q", kAsmUnknownMode, 12},          // COUNT has no MIN
    {" COUNT NU 1,1,3,,,NEXT", kAsmExpectedBlank, 18},     // COUNT has no exit
    {" LOOP 0,BACK", kAsmParamNumber, 8},
    {" LOOP 1", kAsmExpectedComma, 8},
    {" LOOP 1,", kAsmMissingOperand, 9},
    {" INDEX 1", kAsmExpectedComma, 9},
    {" TRANSFER XYZ,A,B", kAsmUnknownMode, 14},
    {" TRANSFER PICK,A", kAsmExpectedComma, 17},
    {" TRANSFER ALL,A,B,0", kAsmBadOperand, 20},
    {" TRANSFER SBR,A,30", kAsmParamNumber, 19},
    {" TRANSFER P,0,1", kAsmParamNumber, 14},
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class SelectionBadCard : public ::testing::TestWithParam<BadCard> {};

TEST_P(SelectionBadCard, IsMarkedAtItsColumn) {
  const BadCard& c = GetParam();
  const std::string model = std::string(" SIMULATE\n GENERATE 1\n") + c.card +
                            "\nA TERMINATE 1\nB TERMINATE 1\nBACK TERMINATE 1\n START 1\n END\n";
  ModelImage image;
  TMSLst listing;
  ASSERT_EQ(
      Assemble(model, AssemblerMessages(), image, listing, AssemblerOptions{Dialect::kExtended}),
      1);
  const std::vector<std::string> lines = Lines(listing.Text());
  // The card as the listing shows it up to the column, then the mark under it.
  const std::string card = std::string(c.card) + "   ";
  const std::string n = std::to_string(c.error);
  const std::string mark = std::string(static_cast<size_t>(c.column) + 8, ' ') + "^ Error " +
                           std::string(4 - n.size(), ' ') + n;
  bool found = false;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i] != mark) continue;
    found = true;
    EXPECT_EQ(lines[i - 1], "   3|***  " + card.substr(0, static_cast<size_t>(c.column)));
  }
  EXPECT_TRUE(found) << listing.Text();
}

INSTANTIATE_TEST_SUITE_P(Cards, SelectionBadCard, ::testing::ValuesIn(kBadCards));

}  // namespace
}  // namespace orvela::test
