// The extended dialect's operand forms: small models with their worked-out savevalues, clock
// and error, each also read as classic, where the same card stays the error it always was.

#include <gtest/gtest.h>

#include <map>

#include "assembler/assembler.h"
#include "processor/error_stop.h"
#include "test_support.h"

namespace orvela::test {
namespace {

struct ExtendedCase {
  const char* name;
  const char* model;
  std::map<int, int> savevalues;  ///< every non-zero savevalue
  int error = 0;
  int clock = -1;       ///< relative clock at the end; -1 not checked
  const char* classic;  ///< what the classic listing says about the same model
};

const ExtendedCase kCases[] = {
    {"GenerateWithoutIntervalMakesItsBatchAtTimeZero",
     " SIMULATE\n GENERATE ,,,3\n SAVEVALUE 1+,1\n SAVEVALUE 2+,C1\n TERMINATE 1\n START 3\n END\n",
     {{1, 3}},
     0,
     0,
     "^ Error   27"},
    {"GenerateZeroIntervalWithLimitAlsoAtTimeZero",
     " SIMULATE\n GENERATE 0,,,2\n SAVEVALUE 1+,1\n TERMINATE 1\n START 2\n END\n",
     {{1, 2}},
     0,
     0,
     "No errors detected"},  // classic makes them at time 1 (blocks_test)
    // T1 enters 2 of 3 units at 10; T2 at 20 needs 2 and waits until T1 gives them back at 25.
    {"EnterAndLeaveTwoUnits",
     "1 STORAGE 3\n SIMULATE\n GENERATE 10,,,2\n ENTER 1,2\n SAVEVALUE 1,C1\n SAVEVALUE 2+,S1\n"
     " ADVANCE 15\n LEAVE 1,2\n SAVEVALUE 3,SC1\n TERMINATE 1\n START 2\n END\n",
     {{1, 25}, {2, 4}, {3, 4}},
     0,
     40,
     "^ Error    9"},
    {"EnterMoreUnitsThanTheCapacityStops",
     "1 STORAGE 2\n SIMULATE\n GENERATE 1,,,1\n ENTER 1,3\n TERMINATE 1\n START 1\n END\n",
     {},
     kErrStorageUnits,
     -1,
     "^ Error    9"},
    {"LeaveMoreUnitsThanHeldStops",
     "1 STORAGE 5\n SIMULATE\n GENERATE 1,,,1\n ENTER 1\n LEAVE 1,2\n TERMINATE 1\n START 1\n "
     "END\n",
     {},
     kErrStorageUnits,
     -1,
     "^ Error    9"},
    // BOX takes the first number the range 1..3 leaves free; FIRST-LAST is 5..7 by EQU.
    {"StorageByNameRangeAndList",
     "FIRST EQU 5\nLAST EQU 7\n STORAGE S(BOX),4/S1-S3,2\n STORAGE S(FIRST-LAST),3\n SIMULATE\n"
     " GENERATE ,,,1\n SAVEVALUE 1,R$BOX\n SAVEVALUE 2,R1\n SAVEVALUE 3,R2\n SAVEVALUE 4,R3\n"
     " SAVEVALUE 5,R6\n SAVEVALUE 6,R4\n TERMINATE 1\n START 1\n END\n",
     {{1, 4}, {2, 2}, {3, 2}, {4, 2}, {5, 3}, {6, 4}},
     0,
     0,
     "^ Error   17"},
    // LOW and HIGH are savevalues 1 and 2; P1 = 2 picks HIGH, then P1 = 1 picks LOW.
    {"FunctionEPicksAnAttribute",
     " INITIAL X$LOW,7\n INITIAL X$HIGH,40\nPICK FUNCTION P1,E2\n1,X$LOW/2,X$HIGH\n SIMULATE\n"
     " GENERATE ,,,1\n ASSIGN 1,2\n SAVEVALUE 11,FN$PICK\n ASSIGN 1,1\n SAVEVALUE 12,FN$PICK\n"
     " TERMINATE 1\n START 1\n END\n",
     {{1, 7}, {2, 40}, {11, 40}, {12, 7}},
     0,
     0,
     "^ Error   52"},
    {"FunctionLTakesThePointAtThePosition",
     "SIZES FUNCTION P1,L3\n1,10/2,20/3,30\n SIMULATE\n GENERATE ,,,1\n ASSIGN 1,2\n"
     " SAVEVALUE 1,FN$SIZES\n TERMINATE 1\n START 1\n END\n",
     {{1, 20}},
     0,
     0,
     "^ Error   52"},
    {"FunctionLOutsideItsPositionsStops",
     "SIZES FUNCTION P1,L3\n1,10/2,20/3,30\n SIMULATE\n GENERATE ,,,1\n ASSIGN 1,4\n"
     " SAVEVALUE 1,FN$SIZES\n TERMINATE 1\n START 1\n END\n",
     {},
     kErrListArgument,
     -1,
     "^ Error   52"},
    // TOP = 50: at P1 = 4 the line from (0,0) to (10,50) gives 20; beyond 10 the last Y.
    {"FunctionMInterpolatesAttributeValues",
     " INITIAL X$TOP,50\nRAMP FUNCTION P1,M2\n0,0/10,X$TOP\n SIMULATE\n GENERATE ,,,1\n"
     " ASSIGN 1,4\n SAVEVALUE 2,FN$RAMP\n ASSIGN 1,12\n SAVEVALUE 3,FN$RAMP\n TERMINATE 1\n"
     " START 1\n END\n",
     {{1, 50}, {2, 20}, {3, 50}},
     0,
     0,
     "^ Error   52"},
    // Arrival at 5; MARK TIMEIN at 12 leaves the mark time (5) as it is; MARK 2 at 15.
    {"ParametersByNameAndMarkIntoAParameter",
     " SIMULATE\n GENERATE 5,,,1\n ASSIGN SIZE,5\n ASSIGN SIZE+,1\n ASSIGN 2,9\n"
     " SAVEVALUE 1,P$SIZE\n ADVANCE 7\n MARK TIMEIN\n ADVANCE 3\n SAVEVALUE 2,P$TIMEIN\n"
     " SAVEVALUE 3,M1\n MARK 2\n SAVEVALUE 4,P2\n ASSIGN WHICH,8\n SAVEVALUE *WHICH,77\n"
     " TERMINATE 1\n START 1\n END\n",
     {{1, 6}, {2, 12}, {3, 10}, {4, 15}, {8, 77}},
     0,
     15,
     "^ Error   30"},
    {"MarkIntoANumberedParameter",
     " SIMULATE\n GENERATE 5,,,1\n MARK 2\n SAVEVALUE 1,P2\n TERMINATE 1\n START 1\n END\n",
     {{1, 5}},
     0,
     5,
     "No errors detected"},  // classic: "2" is MARK's comment
    // WHICH is P1: 0 before the MARK (savevalue 0, never listed), 5 after it.
    {"EntityByANamedParameter",
     " SIMULATE\n GENERATE 5,,,1\n SAVEVALUE *WHICH,77\n MARK WHICH\n SAVEVALUE *WHICH,88\n"
     " TERMINATE 1\n START 1\n END\n",
     {{5, 88}},
     0,
     5,
     "^ Error   20"},
    {"SavevalueCreatedOnFirstUse",
     " SIMULATE\n GENERATE 1,,,2\n SAVEVALUE TOT+,3\n SAVEVALUE 5,X$TOT\n TERMINATE 1\n START 2\n"
     " END\n",
     {{1, 6}, {5, 6}},
     0,
     2,
     "FATAL error * Savevalue TOT"},
    // JOE is 7 in every class; TEN is queue 10 only (facility TEN is numbered as usual: 1);
    // SIZE is parameter 4.
    {"EquGivesNumbers",
     "JOE EQU 7\nTEN EQU 10,Q\nSIZE EQU 4,P\n SIMULATE\n GENERATE ,,,1\n SEIZE JOE\n"
     " SAVEVALUE 1,F7\n SEIZE TEN\n SAVEVALUE 2,F1\n QUEUE TEN\n SAVEVALUE 3,Q10\n"
     " ASSIGN SIZE,9\n SAVEVALUE 4,P4\n TERMINATE 1\n START 1\n END\n",
     {{1, 1}, {2, 1}, {3, 1}, {4, 9}},
     0,
     0,
     "^ Error   17"},
};

class ExtendedOperands : public ::testing::TestWithParam<ExtendedCase> {};

TEST_P(ExtendedOperands, EndAsWorkedOut) {
  const ExtendedCase& c = GetParam();
  RunResult run = RunExtended(c.model);
  EXPECT_EQ(run.Output.ErrorNumber, c.error);
  std::map<int, int> x;
  for (const auto& v : run.Output.Savevalues) x[v.Number] = v.Value;
  EXPECT_EQ(x, c.savevalues);
  if (c.clock >= 0) {
    EXPECT_EQ(run.Output.RelativeClock, c.clock);
  }
}

TEST_P(ExtendedOperands, StayAsTheyWereInClassic) {
  const ExtendedCase& c = GetParam();
  ModelImage image;
  TMSLst listing;
  Assemble(c.model, AssemblerMessages(), image, listing);
  EXPECT_NE(listing.Text().find(c.classic), std::string::npos) << listing.Text();
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtendedOperands, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Names take the parameter numbers after the highest one the model uses (P3 here), in the
// order they are first used; EQU keeps its own.
TEST(ExtendedOperands, ParameterNamesAreNumberedAfterTheNumbersUsed) {
  ModelImage image;
  TMSLst listing;
  ASSERT_EQ(Assemble("KEEP EQU 9,P\n SIMULATE\n GENERATE 1\n ASSIGN LATER,1\n ASSIGN KEEP,1\n"
                     " ASSIGN EARLY,P3\n SAVEVALUE 1,P$LATER\n TERMINATE 1\n START 1\n END\n",
                     AssemblerMessages(), image, listing, AssemblerOptions{Dialect::kExtended}),
            0)
      << listing.Text();
  EXPECT_EQ(image.Statement(4).Operands[0].Ref.Number, 4);  // LATER
  EXPECT_EQ(image.Statement(5).Operands[0].Ref.Number, 9);  // KEEP
  EXPECT_EQ(image.Statement(6).Operands[0].Ref.Number, 5);  // EARLY
  EXPECT_EQ(image.Statement(7).Operands[2].Ref.Number, 4);  // P$LATER
}

TEST(ExtendedOperands, MoreThanTwentyFiveParametersIsAnError) {
  std::string model = " SIMULATE\n GENERATE 1\n ASSIGN 24,1\n";
  for (char c : std::string("ABC")) model += " ASSIGN PAR" + std::string(1, c) + ",1\n";
  model += " TERMINATE 1\n START 1\n END\n";
  ModelImage image;
  TMSLst listing;
  EXPECT_EQ(
      Assemble(model, AssemblerMessages(), image, listing, AssemblerOptions{Dialect::kExtended}),
      1);
  EXPECT_NE(listing.Text().find("^ Error    6"), std::string::npos) << listing.Text();
}

}  // namespace
}  // namespace orvela::test
