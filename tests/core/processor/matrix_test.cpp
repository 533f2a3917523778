// Matrix savevalues (MATRIX, MSAVEVALUE, MX), QTABLE and weighted TABULATE of the extended
// dialect: small models with their worked-out savevalues, clocks, table classes and errors.

#include <gtest/gtest.h>

#include <map>

#include "assembler/assembler.h"
#include "processor/error_stop.h"
#include "test_support.h"

namespace orvela::test {
namespace {

std::map<int, int> Savevalues(const RunResult& run) {
  std::map<int, int> x;
  for (const auto& v : run.Output.Savevalues) x[v.Number] = v.Value;
  return x;
}

const ResultTable* FindTable(const RunResult& run, const std::string& caption) {
  for (const ResultTable& t : run.Output.ResultTables)
    if (t.Caption == caption) return &t;
  return nullptr;
}

struct MatrixCase {
  const char* name;
  const char* model;
  std::map<int, int> savevalues;  ///< every non-zero savevalue
  int error = 0;
  double clock = -1;  ///< relative clock at the end; -1 not checked
};

const MatrixCase kCases[] = {
    // M(1,2) = 7, then + 5 = 12; M(2,3) = 0 - 4 = -4; M(1,1) is still 0, so X3 = 0 + 9.
    {"SetAddAndSubtract",
     "M MATRIX ,2,3\n SIMULATE\n GENERATE ,,,1\n MSAVEVALUE M,1,2,7\n MSAVEVALUE M+,1,2,5\n"
     " MSAVEVALUE M-,2,3,4\n SAVEVALUE 1,MX$M(1,2)\n SAVEVALUE 2,(0-MX$M(2,3))\n"
     " SAVEVALUE 3,(MX1(1,1)+9)\n TERMINATE 1\n START 1\n END\n",
     {{1, 12}, {2, 4}, {3, 9}}},
    // ADVANCE MX$M(1,1) holds 5 (clock 0 -> 5); then M(P1,P1) = M(2,2) takes C1 = 5.
    {"ElementInABlockOperandAndOperandsAsExpressions",
     "M MATRIX X,2,2\n SIMULATE\n GENERATE ,,,1\n ASSIGN 1,2\n MSAVEVALUE M,1,1,5\n"
     " ADVANCE MX$M(1,1)\n MSAVEVALUE M,(1+1),P1,C1\n SAVEVALUE 1,MX$M(P1,P1)\n"
     " SAVEVALUE 2,(MX$M(1,1)+MX$M(2,2))\n TERMINATE 1\n START 1\n END\n",
     {{1, 5}, {2, 10}},
     0,
     5},
    // Elements keep fractions: 2.5 + 0.25 = 2.75, times 4 = 11.
    {"ElementsKeepTheirFraction",
     "M MATRIX ,1,1\n SIMULATE\n GENERATE ,,,1\n MSAVEVALUE M,1,1,2.5\n MSAVEVALUE M+,1,1,0.25\n"
     " SAVEVALUE 1,(MX$M(1,1)*4)\n TERMINATE 1\n START 1\n END\n",
     {{1, 11}}},
    // Two matrices by name are 1 and 2; MX2 is B.
    {"MatricesAreNumberedByName",
     "A MATRIX ,1,1\nB MATRIX ,1,1\n SIMULATE\n GENERATE ,,,1\n MSAVEVALUE B,1,1,3\n"
     " SAVEVALUE 1,MX2(1,1)\n TERMINATE 1\n START 1\n END\n",
     {{1, 3}}},
    // A matrix by number: MSAVEVALUE 2 and MX2 name the matrix "2 MATRIX" defines.
    {"MatrixByNumber",
     "2 MATRIX ,1,2\n SIMULATE\n GENERATE ,,,1\n MSAVEVALUE 2,1,2,8\n SAVEVALUE 1,MX2(1,2)\n"
     " TERMINATE 1\n START 1\n END\n",
     {{1, 8}}},
    // EQU makes B matrix 4 (A takes 1): MX4 is B.
    {"EquGivesAMatrixItsNumber",
     "B EQU 4,MX\nA MATRIX ,1,1\nB MATRIX ,1,1\n SIMULATE\n GENERATE ,,,1\n MSAVEVALUE B,1,1,6\n"
     " SAVEVALUE 1,MX4(1,1)\n TERMINATE 1\n START 1\n END\n",
     {{1, 6}}},
    // CLEAR empties the matrix between the runs: the second run reads 0 before it adds 1.
    {"ClearEmptiesMatrices",
     "M MATRIX ,1,1\n SIMULATE\n GENERATE ,,,1\n SAVEVALUE 1+,(MX$M(1,1)+1)\n"
     " MSAVEVALUE M+,1,1,1\n TERMINATE 1\n START 1\n CLEAR X1\n START 1\n END\n",
     {{1, 2}}},
    // INITIAL gives M(2,1) 4.5 before the run: twice that is 9.
    {"InitialSetsAnElement",
     "M MATRIX ,2,2\n INITIAL MX$M(2,1),4.5\n SIMULATE\n GENERATE ,,,1\n"
     " SAVEVALUE 1,(MX$M(2,1)*2)\n TERMINATE 1\n START 1\n END\n",
     {{1, 9}}},
    {"InitialOutsideTheMatrixStops",
     "M MATRIX ,2,2\n SIMULATE\n INITIAL MX$M(3,1),1\n GENERATE ,,,1\n TERMINATE 1\n START 1\n"
     " END\n",
     {},
     kErrMatrixIndex},
    {"NoSuchMatrixStops",
     " SIMULATE\n GENERATE ,,,1\n SAVEVALUE 1,MX1(1,1)\n TERMINATE 1\n START 1\n END\n",
     {},
     kErrNoMatrix},
    {"RowOutsideStops",
     "M MATRIX ,2,2\n SIMULATE\n GENERATE ,,,1\n MSAVEVALUE M,3,1,1\n TERMINATE 1\n START 1\n"
     " END\n",
     {},
     kErrMatrixIndex},
    {"ColumnZeroStops",
     "M MATRIX ,2,2\n SIMULATE\n GENERATE ,,,1\n SAVEVALUE 1,MX$M(1,0)\n TERMINATE 1\n START 1\n"
     " END\n",
     {},
     kErrMatrixIndex},
    // T1: X1 = 1, P1 = 5, weight 2; T2: X1 = 2, P1 = 15, weight 4. Count 2 + 4 = 6, sum
    // 2*5 + 4*15 = 70, mean 70/6 = 11.667 (x3 = 35); mean of squares (2*25 + 4*225)/6 =
    // 158.333 (x3 = 475).
    {"WeightedTabulateCountsTheObservationBTimes",
     "T TABLE P1,0,10,3\n SIMULATE\n GENERATE ,,,2\n SAVEVALUE 1+,1\n ASSIGN 1,(X1*10-5)\n"
     " TABULATE T,(X1*2)\n SAVEVALUE 2,TC$T\n SAVEVALUE 3,INT(TB$T*3+0.5)\n"
     " SAVEVALUE 4,INT(TD$T*3+0.5)\n TERMINATE 1\n START 2\n END\n",
     {{1, 2}, {2, 6}, {3, 35}, {4, 475}}},
    {"WeightBelowOneStops",
     "T TABLE P1,0,10,3\n SIMULATE\n GENERATE ,,,1\n TABULATE T,X1\n TERMINATE 1\n START 1\n"
     " END\n",
     {},
     kErrTableWeight},
    // Three at time 0 queue for BAR, held 3 each: they wait 0, 3 and 6. Count 3, mean 3.
    {"QtableTakesTheTimesInTheQueue",
     "WAIT QTABLE LINE,0,2,3\n SIMULATE\n GENERATE ,,,3\n QUEUE LINE\n SEIZE BAR\n DEPART LINE\n"
     " ADVANCE 3\n RELEASE BAR\n SAVEVALUE 1,TC$WAIT\n SAVEVALUE 2,TB$WAIT\n TERMINATE 1\n"
     " START 3\n END\n",
     {{1, 3}, {2, 3}},
     0,
     9},
};

class MatrixModels : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(MatrixModels, EndAsWorkedOut) {
  const MatrixCase& c = GetParam();
  RunResult run = RunExtended(c.model);
  EXPECT_EQ(run.Output.ErrorNumber, c.error);
  EXPECT_EQ(Savevalues(run), c.savevalues);
  if (c.clock >= 0) {
    EXPECT_EQ(run.Output.RelativeClock, c.clock);
  }
}

TEST_P(MatrixModels, AreUnknownStatementsInClassic) {
  ModelImage image;
  TMSLst listing;
  EXPECT_EQ(Assemble(GetParam().model, AssemblerMessages(), image, listing), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MatrixModels, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Waits 0, 3, 6 into classes up to 0, 2, 4 and the overflow: 1, 0, 1, 1 (33.333% each
// of the three that are not empty, cumulative 33.333, 33.333, 66.667, 100).
TEST(Qtable, FrequenciesAsWorkedOut) {
  RunResult run = RunExtended(
      "WAIT QTABLE LINE,0,2,3\n SIMULATE\n GENERATE ,,,3\n QUEUE LINE\n SEIZE BAR\n"
      " DEPART LINE\n ADVANCE 3\n RELEASE BAR\n TERMINATE 1\n START 3\n END\n");
  const ResultTable* t = FindTable(run, "Tabela1");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->Rows.size(), 4u);
  const std::vector<std::vector<std::string>> expected = {
      {"0", "1", "33.33", "33.33"},
      {"2", "0", "0", "33.33"},
      {"4", "1", "33.33", "66.67"},
      {"Overflow", "1", "33.33", "100"},
  };
  for (size_t r = 0; r < expected.size(); ++r)
    for (size_t col = 0; col < expected[r].size(); ++col)
      EXPECT_EQ(t->Rows[r][col], expected[r][col]) << "row " << r << " column " << col;
  // Sum 0 + 3 + 6 = 9, mean 3; the overflow's average is 6.
  const std::string& report = run.Output.Report.Text();
  EXPECT_NE(report.find(std::string(16, ' ') + "3" + std::string(11, ' ') + "3.000"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Average value of overflow       6.000"), std::string::npos) << report;
}

// A QTABLE takes nothing from a queue it does not name, and the other queue's DEPART keeps
// its counts.
TEST(Qtable, OnlyItsOwnQueue) {
  RunResult run = RunExtended(
      "WAIT QTABLE 2,0,1,2\n SIMULATE\n GENERATE ,,,2\n QUEUE 1\n DEPART 1\n QUEUE 2\n"
      " ADVANCE 1\n DEPART 2\n SAVEVALUE 1,TC$WAIT\n SAVEVALUE 2,QC1\n TERMINATE 1\n START 2\n"
      " END\n");
  EXPECT_EQ(run.Output.ErrorNumber, 0);
  // Both wait 1 in queue 2 (the second joins it at 0 too): class up to 1 holds 2.
  EXPECT_EQ(Savevalues(run), (std::map<int, int>{{1, 2}, {2, 2}}));
  const ResultTable* t = FindTable(run, "Tabela1");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Rows.at(1).at(1), "2");
}

// A RESET while a transaction waits in the queue: the first START ends at 5 (the second
// segment's arrival terminates). START 2 primes both GENERATE blocks again: their arrivals
// come at absolute 7 (queues, still there at the end) and 10 (terminates). The one that
// joined at 2 departs at absolute 12 (relative 7) and ends the run: its time is 12 - 2 = 10,
// not 7 - 2; the table, emptied by RESET, has TC = 1 and TB = 10.
TEST(Qtable, TakesTheWholeTimeAcrossAReset) {
  RunResult run = RunExtended(
      "WAIT QTABLE 1,0,5,4\n SIMULATE\n GENERATE ,,2,1\n QUEUE 1\n ADVANCE 10\n DEPART 1\n"
      " SAVEVALUE 1,TB$WAIT\n SAVEVALUE 2,TC$WAIT\n TERMINATE 1\n"
      " GENERATE ,,5,1\n TERMINATE 1\n START 1\n RESET\n START 2\n END\n");
  EXPECT_EQ(run.Output.ErrorNumber, 0);
  EXPECT_EQ(Savevalues(run), (std::map<int, int>{{1, 10}, {2, 1}}));
}

// The report's section: every element under its column, the grid "Matrica1" alike.
TEST(MatrixReport, SectionAndGrid) {
  RunResult run = RunExtended(
      "COST MATRIX ,2,3\n SIMULATE\n GENERATE ,,,1\n MSAVEVALUE COST,1,1,5\n"
      " MSAVEVALUE COST,2,3,-7.5\n TERMINATE 1\n START 1\n END\n");
  ASSERT_EQ(run.Output.ErrorNumber, 0);
  const std::string& report = run.Output.Report.Text();
  // "Row" right in 6 columns, then each column number or value right in 12.
  const std::string section =
      "Matrix savevalues\n"
      "\n"
      "MX$1 COST  2 x 3\n"
      "   Row           1           2           3\n"
      "     1           5           0           0\n"
      "     2           0           0        -7.5\n";
  EXPECT_NE(report.find(section), std::string::npos) << report;
  const ResultTable* t = FindTable(run, "Matrica1");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->ColumnTitles, (std::vector<std::string>{"Red", "1", "2", "3"}));
  ASSERT_EQ(t->Rows.size(), 2u);
  EXPECT_EQ(t->Rows[1], (std::vector<std::string>{"2", "0", "0", "-7.5"}));
}

struct BadCard {
  const char* model;  ///< the bad card is the last before END
  int error;
  int column;
};

// Columns counted on the card as written (one blank between the fields).
const BadCard kBadCards[] = {
    {"MAT MATRIX ,0,3\n", 71, 14},        // rows 0: marked after the number
    {"MAT MATRIX X,2,A\n", 71, 16},       // columns not a number
    {"MAT MATRIX ,2000,2000\n", 71, 22},  // 4000000 elements
    {"MAT MATRIX Q,2,2\n", 23, 13},       // no such kind
    {"MAT MATRIX ,2,2\nMAT MATRIX ,2,2\n", 70, 11},
    {" MSAVEVALUE 10001,1,1,1\n", 69, 24},
    {" MSAVEVALUE M,1,1\n", 10, 18},  // D missing: "," expected after C
    {" MSAVEVALUE M*,1,1,1\n", 10, 14},
    {" TABULATE T,0\n", 23, 14},         // a weight below 1
    {"T QTABLE *1,0,1,2\n", 49, 12},     // the queue by a parameter
    {" SAVEVALUE 1,MX$M(1)\n", 10, 20},  // the column missing
};

TEST(MatrixErrors, CardAndColumn) {
  for (const BadCard& c : kBadCards) {
    TMSLst listing;
    int result = 0;
    AssembleExtended(std::string(c.model) + " END\n", listing, result);
    ASSERT_EQ(result, 1) << c.model;
    const std::string n = std::to_string(c.error);
    const std::string mark = std::string(static_cast<size_t>(c.column) + 8, ' ') + "^ Error " +
                             std::string(4 - n.size(), ' ') + n;
    EXPECT_NE(listing.Text().find(mark), std::string::npos) << c.model << listing.Text();
  }
}

}  // namespace
}  // namespace orvela::test
