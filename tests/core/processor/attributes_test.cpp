// Attributes, functions, variables and random numbers, read straight from a processor state.

#include "processor/attributes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "processor/definitions.h"
#include "processor/entity_tables.h"
#include "processor/error_stop.h"
#include "processor/numbers.h"
#include "processor/state.h"
#include "test_support.h"

namespace orvela::test {
namespace {

struct State {
  ModelImage image;
  RecordingHost host;
  SimulationOutput output;
  std::unique_ptr<ProcessorState> s = std::make_unique<ProcessorState>();
  std::map<int, std::vector<TFunctionPoint>> pointsOf;
  State() { InitialiseProcessor(*s, image, host, ProcessorMessages(), output); }
  double Read(int code, int index, int indexIsParam = 0) {
    TOperand op;
    op.Form = kAttribute;
    op.AttrCode = code;
    op.Index = index;
    op.IndexIsParam = static_cast<uint8_t>(indexIsParam);
    return ReadAttribute(*s, op);
  }
  /// Function n with the given points, its argument attribute `code` of entity `index`.
  TFunction& DefineFunction(int n, std::vector<TFunctionPoint> points, int code, int index = 0,
                            bool discrete = false) {
    TFunction& f = s->Functions[n];
    f.Exists = 1;
    f.Discrete = discrete;
    f.PointCount = static_cast<int32_t>(points.size());
    // The points live beside the records, as a run's live in the image.
    pointsOf[n] = std::move(points);
    f.Points = pointsOf[n].data();
    f.Argument.Form = kAttribute;
    f.Argument.AttrCode = code;
    f.Argument.Index = index;
    return f;
  }
  /// VARIABLE 1 with the tokens, defined through its statement as a run would.
  void DefineVariable(const std::vector<std::string>& postfix) {
    image = BuildImage(" SIMULATE\n END\n");
    AddVariable(image, 1, postfix);
    s->Image = &image;
    s->StatementIndex = 1;
    s->StatementKind = kVariable;
    ProcessDefinition(*s, 1);
  }
};

TEST(RandomNumbers, MultiplicativeGeneratorsWithTheirSeeds) {
  State st;
  EXPECT_NEAR(st.Read(kAttrRN, 1), 0.0391318, 1e-7);  // 5 * 16807 / 2147483.0
  EXPECT_NEAR(st.Read(kAttrRN, 1), 657.689, 1e-3);
  EXPECT_NEAR(st.Read(kAttrRN, 2), 7 * 16807 / 2147483.0, 1e-12);
  EXPECT_NEAR(st.Read(kAttrRN, 8), 19 * 16807 / 2147483.0, 1e-12);
  EXPECT_EQ(st.Read(kAttrRN, 9), 0);  // seed 0 stays 0
  EXPECT_EQ(st.Read(kAttrRN, 9), 0);
  EXPECT_EQ(st.s->BlockGenerators[kGenerateSpread].Seed, 21);
  EXPECT_EQ(st.s->BlockGenerators[kAdvanceSpread].Seed, 23);
  EXPECT_EQ(st.s->BlockGenerators[kTransferSelection].Seed, 25);
  EXPECT_EQ(st.s->BlockGenerators[4].Seed, 0);
  TRandomGenerator g;  // the product's low 32 bits are folded to 0..2^31-1
  g.Seed = 2147483646;
  StepGenerator(g);
  EXPECT_EQ(g.Seed, static_cast<int32_t>((2147483646LL * 16807) % 2147483648LL));
  EXPECT_EQ(g.Sample, g.Seed / 2147483.0);
}

TEST(Attributes, EnlargementAndUnusedEntities) {
  State st;
  EXPECT_EQ(st.Read(kAttrQ, 7), 0);
  EXPECT_EQ(st.s->Queues.Capacity(), 100);
  EXPECT_EQ(st.Read(kAttrQ, 91), 0);
  EXPECT_EQ(st.s->Queues.Capacity(), 110);
  st.Read(kAttrQ, 95);  // threshold is now Round(0.9 * 110) = 99
  EXPECT_EQ(st.s->Queues.Capacity(), 110);
  EXPECT_EQ(st.Read(kAttrX, 460), 0);
  EXPECT_EQ(st.s->SaveValues.Capacity(), 550);
  EXPECT_EQ(st.Read(kAttrRN, 28), 0);  // enlarged slot: seed 0
  EXPECT_EQ(st.s->RandomGenerators.Capacity(), 33);
  EXPECT_EQ(st.s->RandomGenerators[33].Multiplier, 16807);
  EXPECT_EQ(st.s->ErrorNumber, 0);
}

TEST(Attributes, EntityNumbersOutsideTheTableStopTheRun) {
  for (int number : {200, -1}) {
    State st;
    EXPECT_EQ(st.Read(kAttrQ, number), 0);
    EXPECT_EQ(st.s->ErrorNumber, kErrEntityRange) << number;
    EXPECT_EQ(st.host.Beeps, 4);
    ASSERT_EQ(st.host.Messages.size(), 1u);
    EXPECT_EQ(st.host.Messages[0],
              "**** Error 43\rBroj entiteta je negativan ili van opsega njegove tabele");
  }
}

TEST(Attributes, TransactionAttributes) {
  State st;
  st.Read(kAttrP, 1);
  EXPECT_EQ(st.s->ErrorNumber, kErrNoActiveTransaction);

  State with;
  TTransaction* t = NewTransaction(*with.s);
  with.s->ActiveTransaction = t;
  t->MarkTime = 30;
  t->Priority = 4;
  with.s->AbsoluteClock = 75;
  with.s->RelativeClock = 12;
  EXPECT_EQ(with.Read(kAttrP, 3), 0);  // never passed ASSIGN
  EXPECT_EQ(with.Read(kAttrM1, 0), 45);
  EXPECT_EQ(with.Read(kAttrMP, 0), 30);
  EXPECT_EQ(with.Read(kAttrPR, 0), 4);
  EXPECT_EQ(with.Read(kAttrC1, 0), 12);
  t->Params = with.s->Pool.TakeParams();
  t->Params[3] = 7;
  t->Params[4] = 2;
  EXPECT_EQ(with.Read(kAttrP, 3), 7);
  with.s->SaveValues[2] = 99;
  EXPECT_EQ(with.Read(kAttrX, 4, 1), 99);  // X*4: savevalue number from P4
  EXPECT_EQ(with.s->ErrorNumber, 0);
  with.Read(kAttrP, 26);
  EXPECT_EQ(with.s->ErrorNumber, kErrParamNumber);
}

struct FunctionCase {
  bool discrete;
  double argument;
  double expected;
};

TEST(Functions, ContinuousAndDiscrete) {
  const FunctionCase cases[] = {
      {false, 2.5, 25}, {false, -1, 0}, {false, 11, 100}, {false, 10, 100},
      {true, 2.5, 100}, {true, 0, 0},   {true, 11, 100},  {true, -3, 0},
  };
  for (const FunctionCase& c : cases) {
    State st;
    // FN2 has one point and so always gives the argument wanted for FN1.
    st.DefineFunction(2, {{0, c.argument}}, kAttrC1);
    st.DefineFunction(1, {{0, 0}, {10, 100}}, kAttrFN, 2, c.discrete);
    EXPECT_DOUBLE_EQ(st.Read(kAttrFN, 1), c.expected) << c.discrete << " " << c.argument;
  }
}

TEST(Functions, RandomArgumentIsAFractionAndEmptyFunctionStops) {
  State st;
  st.DefineFunction(1, {{0, 0}, {1, 1000}}, kAttrRN, 1);
  EXPECT_NEAR(st.Read(kAttrFN, 1), 0.0391318, 1e-6);  // x = 0.0000391318
  st.DefineFunction(2, {}, kAttrC1);
  EXPECT_EQ(st.Read(kAttrFN, 2), 0);
  EXPECT_EQ(st.s->ErrorNumber, kErrEmptyFunction);
}

struct VariableCase {
  std::vector<std::string> tokens;
  double expected;
  int error;
};

TEST(Variables, PostfixArithmetic) {
  const VariableCase cases[] = {
      {{"7", "3", "@"}, 1, 0},
      {{"-7", "3", "@"}, -1, 0},
      {{"X1", "2", "/", "2", "@"}, 0, 0},  // X1 = 5: 2.5 @ 2 -> 2 mod 2
      {{"0", "0", "^"}, 0, 0},
      {{"2", "10", "^"}, 1024, 0},
      {{"-2", "2", "^"}, 0, kErrNegativeBase},
      {{"1", "2", "+", "3", "*"}, 9, 0},
      {{"10", "4", "-"}, 6, 0},
      {{"7", "2", "/"}, 3.5, 0},
      {{"7", "0", "/"}, 0, kErrDivideByZero},
      {{"7", "X2", "@"}, 0, kErrDivideByZero},
      {{"1", "+"}, 0, kErrVariableStack},
      {{"1", "2"}, 0, kErrVariableStack},
      {{"_"}, 0, 0},  // an absent operand reads 0
  };
  for (const VariableCase& c : cases) {
    State st;
    st.DefineVariable(c.tokens);
    st.s->SaveValues[1] = 5;
    EXPECT_DOUBLE_EQ(st.Read(kAttrV, 1), c.expected) << c.tokens[0] << " " << c.tokens.back();
    EXPECT_EQ(st.s->ErrorNumber, c.error) << c.tokens[0] << " " << c.tokens.back();
  }
}

TEST(Variables, ARandomOperandStepsItsGeneratorAtEveryEvaluation) {
  State st;
  st.DefineVariable({"RN1", "0", "+"});
  EXPECT_NEAR(st.Read(kAttrV, 1), 0.0391318, 1e-7);
  EXPECT_NEAR(st.Read(kAttrV, 1), 657.689, 1e-3);
}

TEST(Variables, SelfReferenceStopsInsteadOfRecursingForever) {
  State st;
  st.DefineVariable({"V1", "1", "+"});
  st.Read(kAttrV, 1);
  EXPECT_EQ(st.s->ErrorNumber, kErrRecursiveDefinition);
}

TEST(Numbers, IntRangeChecks) {
  State st;
  int32_t out = 0;
  EXPECT_TRUE(TruncToInt(*st.s, -2147483648.9, out));
  EXPECT_EQ(out, INT32_MIN);
  EXPECT_TRUE(RoundToInt(*st.s, 2.5, out));
  EXPECT_EQ(out, 2);
  EXPECT_TRUE(RoundToInt(*st.s, 3.5, out));
  EXPECT_EQ(out, 4);
  EXPECT_FALSE(TruncToInt(*st.s, 2147483648.0, out));
  EXPECT_EQ(st.s->ErrorNumber, kErrIntRange);
}

TEST(Numbers, RoundHalfEvenMatchesTheLibraryRounding) {
  const double halfBelow = std::nextafter(0.5, 0.0);
  const double big = 4503599627370496.0;  // 2^52
  const std::vector<double> cases = {0.0,
                                     -0.0,
                                     0.5,
                                     1.5,
                                     2.5,
                                     -0.5,
                                     -1.5,
                                     -2.5,
                                     0.3,
                                     -0.3,
                                     halfBelow,
                                     -halfBelow,
                                     1e9,
                                     -1e9,
                                     big,
                                     big - 0.5,
                                     big + 1,
                                     -(big - 1.5),
                                     1e300,
                                     -1e300,
                                     2147483647.5,
                                     -2147483648.5,
                                     std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::denorm_min()};
  for (double x : cases) {
    const double want = std::nearbyint(x);
    const double got = RoundHalfEven(x);
    EXPECT_EQ(got, want) << x;
    EXPECT_EQ(std::signbit(got), std::signbit(want)) << x;
  }
  EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""))));
}

}  // namespace
}  // namespace orvela::test
