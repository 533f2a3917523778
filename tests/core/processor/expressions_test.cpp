// Extended expressions, variables, ampervariables and distributions in running models, each
// value worked out by hand; the errors an expression can make, at assembly and at run time.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "assembler/assembler.h"
#include "processor/error_stop.h"
#include "replications/batch.h"
#include "test_support.h"

namespace orvela::test {
namespace {

ModelImage Extended(const std::string& model) {
  TMSLst listing;
  int errors = 0;
  ModelImage image = AssembleExtended(model, listing, errors);
  EXPECT_EQ(errors, 0) << listing.Text();
  return image;
}

std::string ExtendedListing(const std::string& model) {
  TMSLst listing;
  int errors = 0;
  AssembleExtended(model, listing, errors);
  return listing.Text();
}

// The savevalues a run ends with (every one that is not 0).
std::map<int, int> Savevalues(const RunResult& run) {
  std::map<int, int> x;
  for (const auto& v : run.Output.Savevalues) x[v.Number] = v.Value;
  return x;
}

// Around every expression: P1 = 4, queue LINE holds one transaction, the clock is 6, X$A is
// 9, &I is 7 and &X 2.5, LIMIT is 7 by EQU; HALF (FVARIABLE) is 3.5, WHOLE (VARIABLE) 3,
// ON (BVARIABLE) 1. The expression's value times 1000 goes into savevalue 1.
std::string ModelAround(const std::string& expression) {
  return "LIMIT EQU 7\n INTEGER &I\n REAL &X\n LET &X=2.5\n LET &I=(&X*3)\n"
         "HALF FVARIABLE 7/2\nWHOLE VARIABLE 7/2\nON BVARIABLE 5'G'2\n INITIAL X$A,9\n"
         " GENERATE 6,,,1\n ASSIGN 1,4\nTAKE QUEUE LINE\n SAVEVALUE 1,(1000*(" +
         expression + "))\n TERMINATE 1\n START 1\n";
}

struct ValueCase {
  const char* expression;
  int thousandths;
};

const ValueCase kValues[] = {
    {"2+3*4", 14000},
    {"(2+3)*4", 20000},
    {"2*3^2", 18000},
    {"2^3^2", 512000},  // right to left
    {"-2^2", -4000},
    {"2^-1", 500},
    {"5#2", 10000},
    {"7/2", 3500},
    {"7\\2", 3000},
    {"-7\\2", -3000},  // towards zero
    {"7@3", 1000},
    {"2+7@3", 3000},  // @ before +
    {"2*7@3", 2000},  // * before @: 14@3
    {"10-4-3", 3000},
    {"3'G'2", 1000},
    {"3'GE'3", 1000},
    {"3'E'4", 0},
    {"3'NE'4", 1000},
    {"3'L'2", 0},
    {"2'LE'2", 1000},
    {"3>2", 1000},
    {"3>=4", 0},
    {"3=3", 1000},
    {"3<>3", 0},
    {"2<3", 1000},
    {"3<=2", 0},
    {"1+1=2", 1000},  // comparisons after +
    {"1<2&3<2", 0},
    {"1<2|3<2", 1000},
    {"0|0", 0},
    {"2&3", 1000},
    {"1<2'AND'2<3", 1000},
    {"ABS(-3.5)", 3500},
    {"INT(-2.7)", -2000},
    {"SQR(16)+EXP(0)+LOG(1)", 5000},
    {"ABS(P1-10)*2", 12000},
    {"P1*X$A", 36000},
    {"Q$LINE+C1", 7000},
    {"N$TAKE+W$TAKE", 2000},  // still in TAKE while SAVEVALUE reads
    {"&I+&X", 9500},
    {"LIMIT*2", 14000},
    {"V$HALF+V$WHOLE+BV$ON", 7500},
    {"( 2 + 3 ) * 2", 10000},  // blanks inside parentheses
};

class ExpressionValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ExpressionValue, IsWorkedOutByHand) {
  const ValueCase& c = GetParam();
  RunResult run = RunImage(Extended(ModelAround(c.expression)));
  ASSERT_EQ(run.Output.ErrorNumber, 0) << run.Output.ErrorMessage;
  const auto x = Savevalues(run);
  EXPECT_EQ(x.count(1) ? x.at(1) : 0, c.thousandths);
}

INSTANTIATE_TEST_SUITE_P(Table, ExpressionValue, ::testing::ValuesIn(kValues));

TEST(Expressions, AmpervariablesLetAndBlet) {
  // &N counts arrivals with BLET; LET after the run doubles it; the second START's
  // transactions see the doubled value.
  RunResult run = RunImage(
      Extended(" INTEGER &N\n REAL &R\n GENERATE 1,,,3\n BLET &N=&N+1\n BLET &R=&R+0.5\n"
               " SAVEVALUE 1,&N\n SAVEVALUE 2,(&R*10)\n TERMINATE 1\n START 3\n LET &N=&N*2\n"
               " LET &R=(&N/4)\n GENERATE 1,,,1\n SAVEVALUE 3,&N\n SAVEVALUE 4,(&R*10)\n"
               " TERMINATE 1\n START 1\n"));
  ASSERT_EQ(run.Output.ErrorNumber, 0) << run.Output.ErrorMessage;
  EXPECT_EQ(Savevalues(run), (std::map<int, int>{{1, 3}, {2, 15}, {3, 6}, {4, 15}}));
}

TEST(Expressions, IntegerAmpervariableKeepsTheWholePart) {
  RunResult run =
      RunImage(Extended(" INTEGER &K\n LET &K=(-7/2)\n GENERATE ,,,1\n"
                        " SAVEVALUE 1,(&K*10)\n TERMINATE 1\n START 1\n"));
  EXPECT_EQ(Savevalues(run), (std::map<int, int>{{1, -30}}));
}

// Expressions in block operands: the delay, the entity, the exit.
TEST(Expressions, WorkInBlockOperands) {
  RunResult run =
      RunImage(Extended(" GENERATE ,,,1\n ASSIGN 1,2\n ADVANCE (P1*2.5)\n SEIZE (P1+1)\n"
                        " SAVEVALUE 1,(F3*100+C1)\n RELEASE (P1+1)\n TERMINATE 1\n START 1\n"));
  ASSERT_EQ(run.Output.ErrorNumber, 0) << run.Output.ErrorMessage;
  EXPECT_EQ(Savevalues(run), (std::map<int, int>{{1, 105}}));
}

struct RunErrorCase {
  const char* name;
  const char* operand;
  int error;
};

const RunErrorCase kRunErrors[] = {
    {"DivideByZero", "(10/(P1-4))", kErrExpressionDivide},
    {"IntegerDivideByZero", "(10\\(P1-4))", kErrExpressionDivide},
    {"ModuloByZero", "(10@(P1-4))", kErrExpressionDivide},
    {"LogOfZero", "LOG(P1-4)", kErrBuiltinDomain},
    {"SquareRootOfNegative", "SQR(-P1)", kErrBuiltinDomain},
    {"StreamOutOfRange", "Uniform(31,0,1)", kErrGeneratorTable},
};

class ExpressionRunError : public ::testing::TestWithParam<RunErrorCase> {};

// The stop names the block (4, on card 4), the transaction (1) and the clock (5).
TEST_P(ExpressionRunError, StopsWithBlockTransactionAndClock) {
  const RunErrorCase& c = GetParam();
  RunResult run = RunImage(Extended(" GENERATE 5,,,1\n ASSIGN 1,4\n ADVANCE 0\n SAVEVALUE 1," +
                                    std::string(c.operand) + "\n TERMINATE 1\n START 1\n"));
  EXPECT_EQ(run.Output.ErrorNumber, c.error);
  EXPECT_EQ(run.Output.Error.Block, 4);
  EXPECT_EQ(run.Output.Error.Card, 4);
  EXPECT_EQ(run.Output.Error.Transaction, 1u);
  EXPECT_EQ(run.Output.Error.RelativeClock, 5);
}

INSTANTIATE_TEST_SUITE_P(Table, ExpressionRunError, ::testing::ValuesIn(kRunErrors),
                         [](const auto& info) { return std::string(info.param.name); });

struct AssemblyErrorCase {
  const char* name;
  const char* card;
  const char* mark;  ///< the listing's error line, the caret under the column
};

const AssemblyErrorCase kAssemblyErrors[] = {
    {"MissingClosingParenthesis", " ADVANCE (2+3", "             ^ Error   63"},
    {"ExtraClosingParenthesis", " SAVEVALUE 1,(2+3))", "                   ^ Error    9"},
    {"UnknownFunction", " ADVANCE Expo(1,5)", "                 ^ Error   61"},
    {"WrongArgumentCount", " ADVANCE ABS(1,2)", "                ^ Error   62"},
    {"DistributionWithoutStream", " ADVANCE Exponential(0,5)",
     "                        ^ Error   62"},
    {"UndefinedName", " ADVANCE (NOPE+1)", "              ^ Error   64"},
    {"UndeclaredAmpervariable", " ADVANCE &Z", "          ^ Error   64"},
    {"OperatorWithoutValue", " ADVANCE (2+*3)", "            ^ Error   22"},
    {"UnknownFile", " PUTPIC FILE=OUT,(1)\nX *", "             ^ Error   68"},
    {"FiledefWithoutQuotes", "OUT FILEDEF out.txt", "            ^ Error   67"},
};

class ExpressionAssemblyError : public ::testing::TestWithParam<AssemblyErrorCase> {};

TEST_P(ExpressionAssemblyError, MarksTheColumn) {
  const AssemblyErrorCase& c = GetParam();
  const std::string text =
      ExtendedListing(" GENERATE 1\n" + std::string(c.card) + "\n TERMINATE 1\n START 1\n");
  EXPECT_NE(text.find(std::string(c.mark) + "\n"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Table, ExpressionAssemblyError, ::testing::ValuesIn(kAssemblyErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Expressions, ClassicDialectReadsNoExpression) {
  ModelImage image;
  TMSLst listing;
  EXPECT_EQ(Assemble(" SIMULATE\n GENERATE 1\n ADVANCE (2+3)\n TERMINATE 1\n START 1\n END\n",
                     AssemblerMessages(), image, listing),
            1);
  EXPECT_NE(listing.Text().find("^ Error"), std::string::npos);
  EXPECT_TRUE(image.Expressions.empty());
}

TEST(Expressions, TooDeepIsRefused) {
  std::string deep = "1";
  for (int i = 0; i < kMaxExpressionDepth; ++i) deep = "1+(" + deep + ")";
  EXPECT_NE(ExtendedListing(" GENERATE 1\n ADVANCE (" + deep + ")\n TERMINATE 1\n START 1\n")
                .find("Error   65"),
            std::string::npos);
}

// PUTPIC writes where it stands between the runs, with the values of that moment; a picture
// of several lines takes its values in turn.
TEST(Pictures, WriteTheirLinesBetweenRuns) {
  RunResult run =
      RunImage(Extended(" REAL &X\n LET &X=2.5\n PUTPIC LINES=2,(&X,-&X,7/3)\nX = **.* and ****\n"
                        "third *.***\n GENERATE 4,,,1\n TERMINATE 1\n START 1\n"
                        " PUTPIC (C1)\nClock ***\n"));
  ASSERT_EQ(run.Output.ErrorNumber, 0) << run.Output.ErrorMessage;
  EXPECT_EQ(run.Host.UserLines,
            (std::vector<std::string>{"X =  2.5 and   -3", "third 2.333", "Clock   4"}));
}

TEST(Pictures, AFileThatCannotBeWrittenStopsTheRunNamingIt) {
  RunResult run =
      RunImage(Extended("OUT FILEDEF \"/nonexistent-folder/out.txt\"\n"
                        " GENERATE 1,,,1\n BPUTPIC FILE=OUT,(C1)\n***\n"
                        " TERMINATE 1\n START 1\n"));
  EXPECT_EQ(run.Output.ErrorNumber, kErrUserFile);
  EXPECT_EQ(run.Output.Error.Block, 2);
  EXPECT_NE(run.Output.ErrorMessage.find("/nonexistent-folder/out.txt"), std::string::npos)
      << run.Output.ErrorMessage;
}

// RN s feeds a distribution: a plain run draws from the classic generator of that number, a
// replication from its own stream, whether it runs alone or in a batch.
TEST(Distributions, DrawFromTheirStreamAloneAndInABatch) {
  const ModelImage image = Extended(
      " GENERATE ,,,1\n SAVEVALUE 1,(1000000*Uniform(3,0,1))\n"
      " SAVEVALUE 2,(1000000*Uniform(3,0,1))\n"
      " SAVEVALUE 3,RN3\n TERMINATE 1\n START 1\n");
  // Classic RN3: seed 9, then 9 * 16807 = 151263, then 151263 * 16807 = 2542277241, whose
  // low 32 bits read as a negative int, folded by adding 2^31: 394793593. The samples are
  // the seeds / 2147483, in thousandths.
  RunResult plain = RunImage(image);
  const auto x = Savevalues(plain);
  EXPECT_EQ(x.at(1), static_cast<int>(1000 * (151263 / 2147483.0)));
  EXPECT_EQ(x.at(2), static_cast<int>(1000 * (394793593 / 2147483.0)));

  BatchSettings settings;
  settings.Replications = 4;
  settings.Seed = 11;
  settings.Jobs = 2;
  BatchObserver observer;
  const BatchResult batch = RunBatch(image, ProcessorMessages(), settings, observer);
  ASSERT_EQ(batch.Runs.size(), 4u);
  for (const ReplicationRun& r : batch.Runs) {
    RecordingHost host;
    SimulationOutput alone;
    RunReplication(image, ProcessorMessages(), host, alone,
                   StreamKey{settings.Seed, static_cast<uint32_t>(r.Replication)});
    EXPECT_EQ(alone.Savevalues.size(), r.Output.Savevalues.size());
    for (size_t i = 0; i < alone.Savevalues.size(); ++i)
      EXPECT_EQ(alone.Savevalues[i].Value, r.Output.Savevalues[i].Value);
    // Draws 1 and 2 of stream 3 are the two uniforms; RN3 is draw 3.
    const StreamKey key{settings.Seed, static_cast<uint32_t>(r.Replication)};
    EXPECT_EQ(alone.Savevalues[0].Value, static_cast<int>(1000 * StreamSample(key, 3, 0)));
  }
}

// M/M/1 with arrivals every Exponential(1,0,10) and service Exponential(2,0,5): rho = .5 and
// the mean wait in the queue is rho * 5 / (1 - rho) = 5. Over 20 replications of 20,000
// customers after 2,000 of warm-up, the 95% interval of QT$LINE holds 5.
TEST(Distributions, MM1MeanWaitMatchesTheFormula) {
  const ModelImage image = Extended(
      " GENERATE (Exponential(1,0,10))\n QUEUE LINE\n SEIZE DESK\n DEPART LINE\n"
      " ADVANCE (Exponential(2,0,5))\n RELEASE DESK\n TERMINATE 1\n START 2000,NP\n RESET\n"
      " START 20000\n");
  BatchSettings settings;
  settings.Replications = 20;
  settings.Seed = 2026;
  settings.KeepReports = false;
  BatchObserver observer;
  const BatchResult batch = RunBatch(image, ProcessorMessages(), settings, observer);
  bool found = false;
  for (const StatisticSummary& s : batch.Summary) {
    if (s.Id.Entity != "queue" || s.Id.Statistic != "averageTime") continue;
    found = true;
    ASSERT_TRUE(s.HalfWidth.has_value());
    EXPECT_LT(std::fabs(s.Mean - 5.0), *s.HalfWidth) << s.Mean << " +- " << *s.HalfWidth;
    EXPECT_LT(*s.HalfWidth, 0.5);
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace orvela::test
