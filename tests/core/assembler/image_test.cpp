// The compiled image where the listing cannot show a fault: operand slots, postfix order,
// numbering, side tables placed by entity number.

#include "assemble_helpers.h"

namespace orvela {
namespace {

std::string Describe(const TStatementOperand& op) {
  auto ref = [](const TEntityRef& r) {
    return r.IsParam ? "*" + std::to_string(r.ParamNumber) : std::to_string(r.Number);
  };
  switch (op.OperandForm) {
    case kConstant:
      return "C" + std::to_string(op.Value);
    case kReference:
      return "R" + ref(op.Ref);
    case kAttribute:
      return "A" + std::to_string(op.AttrCode) + ":" + ref(op.Ref);
    default:
      return "-";
  }
}

std::vector<std::string> Slots(const TStatement& st, size_t count) {
  std::vector<std::string> out;
  for (size_t i = 0; i < count; ++i) out.push_back(Describe(st.Operands[i]));
  return out;
}

std::vector<std::string> Tokens(const ModelImage& image, int variable, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    const TExpressionToken& t = image.ExpressionTable[variable][i];
    out.push_back(t.IsOperand ? Describe(t.Operand) : std::string(1, t.Operator));
  }
  return out;
}

// Blocks 1..6 are labelled ONE, TWO, BACK, LOOP, FULL, AWAY; then function EXPO, savevalue
// TOT, storage STO, facility MACH (block 7), logic switch SWT (block 8), chain CHN (block 9).
// The card under test is statement 13; as a block it is block 10, so the next block is 11.
const char* kContext =
    "ONE MARK\nTWO MARK\nBACK MARK\nLOOP MARK\nFULL MARK\nAWAY MARK\n"
    "EXPO FUNCTION RN1,C0\n INITIAL X$TOT,0\nSTO STORAGE 2\n SEIZE MACH\n LOGIC S SWT\n"
    " LINK CHN,FIFO\n";

struct SlotCase {
  std::string card;
  std::vector<std::string> slots;
  bool extended = false;  ///< read in the extended dialect
};

class OperandSlots : public testing::TestWithParam<SlotCase> {};

TEST_P(OperandSlots, HoldWhatTheCardSays) {
  const SlotCase& c = GetParam();
  ModelImage image;
  TMSLst listing;
  ASSERT_EQ(
      Assemble(std::string(kContext) + c.card + "\n END\n", test::AssemblerMessages(), image,
               listing, AssemblerOptions{c.extended ? Dialect::kExtended : Dialect::kClassic, 1}),
      0)
      << listing.Text();
  // An extended model without SIMULATE and START gets both after its cards.
  ASSERT_EQ(image.StatementCount(), c.extended ? 16 : 14);
  EXPECT_EQ(Slots(image.Statement(13), c.slots.size()), c.slots) << c.card;
}

INSTANTIATE_TEST_SUITE_P(
    Statements, OperandSlots,
    testing::ValuesIn(std::vector<SlotCase>{
        {" GENERATE 10", {"C10", "C0", "C0", "C2147483647", "C0"}},
        {" GENERATE 10,,,5", {"C10", "C0", "C0", "C5", "C0"}},
        {" GENERATE FN$EXPO,RN1,3,4,127", {"A12:1", "A30:1", "C3", "C4", "C127"}},
        {" ADVANCE 10", {"C10", "C0"}},
        {" ADVANCE 10,5XYZ", {"C10", "C5"}},
        {" ADVANCE Q*12,M1", {"A22:*12", "A16:0"}},
        {" ADVANCE MP", {"A18:0", "C0"}},
        {" ASSIGN 3+,1", {"R3", "C1", "C1"}},
        {" ASSIGN 2,FN$EXPO", {"R2", "C0", "A12:1"}},
        {" SAVEVALUE TOT-,P1", {"R1", "C-1", "A20:1"}},
        {" SAVEVALUE ,PR", {"-", "C0", "A21:0"}},
        {" GATE U MACH", {"C8", "R1", "R0"}},
        {" GATE SNF STO,AWAY", {"C6", "R1", "R6"}},
        {" GATE LS SWT,1500", {"C2", "R1", "R1500"}},
        {" TEST GE Q1,5,FULL", {"C2", "A22:1", "C5", "R5"}},
        {" TEST L MP,PR", {"C5", "A18:0", "A21:0", "R0"}},
        {" TRANSFER .5,ONE,TWO", {"C500", "R1", "R2"}},
        {" TRANSFER .375,,TWO", {"C375", "R11", "R2"}},
        {" TRANSFER .3755,ONE,TWO", {"C375", "R1", "R2"}},
        {" TRANSFER BOTH,ONE", {"C1000", "R1", "R11"}},
        {" TRANSFER ,LOOP", {"C0", "R4", "R0"}},
        {" TRANSFER ,", {"C0", "-", "R0"}},
        {" LINK CHN,P3", {"R1", "C3"}},
        {" LINK 7,LIFO", {"R7", "C52"}},
        {" LINK ,FIFO", {"-", "C51"}},
        {" UNLINK CHN,BACK,ALL", {"R1", "R3", "C2147483647", "R11"}},
        {" UNLINK *2,BACK,5,LOOP", {"R*2", "R3", "C5", "R4"}},
        {" TERMINATE", {"C0"}},
        {" TERMINATE FN$EXPO", {"A12:1"}},
        {" SEIZE M1", {"A16:0"}},
        {" SEIZE 7", {"R7"}},
        {" QUEUE *25", {"R*25"}},
        {" DEPART *3", {"R*3"}},
        {" LOGIC I SWT", {"C3", "R1"}},
        {" MARK anything at all", {}},
        {" START 100", {"C100", "C1"}},
        {" START 100,NP", {"C100", "C0"}},
        {" CLEAR X1,X$TOT", {"R1", "R1", "R0", "R0", "R0"}},
        {" CLEAR", {"R0", "R0", "R0", "R0", "R0"}},
        {" INITIAL X$SAV,-25", {"R2", "C-25"}},
        {"TTR TABLE M1,0,10,20", {"A16:0", "C0", "C10", "C20"}},
        {"SST STORAGE 4", {"C4"}},
        {"ARR FUNCTION RN1,D0", {"A30:1", "C0"}},
        {"SUM VARIABLE X$TOT+S$STO", {"C3"}},
        // Extended operand forms.
        {" GENERATE ,,,4", {"C0", "C0", "C0", "C4", "C0"}, true},
        {" ENTER STO,3", {"R1", "C3"}, true},
        {" ENTER STO,", {"R1", "C1"}, true},
        {" LEAVE STO,P1", {"R1", "A20:1"}, true},
        {" LEAVE STO", {"R1", "-"}, true},
        {" MARK 3", {"R3"}, true},
        {" MARK TIMEIN", {"R1"}, true},
        {" ASSIGN SIZE+,P*1", {"R2", "C1", "A20:*1"}, true},
        {"CNT FUNCTION P1,L2\n1,5/2,6", {"A20:1", "C2", "C1"}, true},
        {"PIK FUNCTION P1,E1\n1,X$TOT", {"A20:1", "C-1", "C2"}, true},
        {"RMP FUNCTION P1,M1\n1,X$TOT", {"A20:1", "C1", "C3"}, true},
        {" MSAVEVALUE 7+,1,P1,5", {"R7", "C1", "C1", "A20:1", "C5"}, true},
        {" TABULATE 3,2", {"R3", "C2"}, true},
        {"QTB QTABLE 4,0,5,10", {"R4", "C0", "C5", "C10"}, true},
        {"MAT MATRIX X,3,4", {"C0", "C3", "C4"}, true},
        // Preemption and availability.
        {" PREEMPT MACH,PR,BACK,2,RE", {"R1", "C1", "R3", "C2", "C1"}, true},
        {" PREEMPT MACH", {"R1", "C0", "R0", "C0", "C0"}, true},
        {" FUNAVAIL MACH,RE,AWAY,3", {"R1", "C1", "R6", "C3", "C0", "R0", "C0", "R0"}, true},
        {" FUNAVAIL MACH,CO", {"R1", "C2", "R0", "C0", "C0", "R0", "C0", "R0"}, true},
        {" FUNAVAIL MACH,,,,RE,AWAY,CO", {"R1", "C0", "R0", "C0", "C1", "R6", "C2", "R0"}, true},
        {" FUNAVAIL MACH,,AWAY,2,CO,,RE,BACK",
         {"R1", "C0", "R6", "C2", "C2", "R0", "C1", "R3"},
         true},
        {" RETURN MACH", {"R1"}, true},
        {" FAVAIL MACH", {"R1"}, true},
        {" SUNAVAIL STO", {"R1"}, true},
        {" SAVAIL STO", {"R1"}, true},
        {" GATE FNV MACH,AWAY", {"C12", "R1", "R6"}, true},
        {" GATE SV STO", {"C13", "R1", "R0"}, true},
        {" SAVEVALUE TOT,FI$MACH", {"R1", "C0", "A11:1"}, true},
        {" SAVEVALUE TOT,FV$MACH", {"R1", "C0", "A15:1"}, true},
        {" SAVEVALUE TOT,SV$STO", {"R1", "C0", "A37:1"}, true},
        // Selection and flow blocks.
        {" SELECT MIN 2,1,STO,,S", {"C7", "R2", "R1", "R1", "-", "C31", "R0"}, true},
        {" SELECT E 1,1,3,P2,Q,AWAY", {"C1", "R1", "R1", "R3", "A20:2", "C22", "R6"}, true},
        {" COUNT NU CNT,MACH,3", {"C10", "R1", "R1", "R3", "-", "-"}, true},
        {" LOOP 2,BACK", {"R2", "R3"}, true},
        {" INDEX 3,4", {"R3", "C4"}, true},
        {" TRANSFER SBR,AWAY,5", {"C1101", "R6", "R5", "-"}, true},
        {" TRANSFER SIM,,FULL", {"C1102", "R11", "R5", "-"}, true},
        {" TRANSFER PICK,ONE,TWO", {"C1103", "R1", "R2", "C1"}, true},
        {" TRANSFER FN,EXPO,2", {"C1104", "A12:1", "C2", "-"}, true},
        {" TRANSFER P,4", {"C1105", "A20:4", "C0", "-"}, true},
        {" TRANSFER ALL,ONE,AWAY,5", {"C1106", "R1", "R6", "C5"}, true},
    }),
    [](const auto& info) { return "row" + std::to_string(info.index); });

struct PostfixCase {
  std::string expression;
  std::vector<std::string> tokens;
};

class Postfix : public testing::TestWithParam<PostfixCase> {};

TEST_P(Postfix, OperandsBeforeTheirOperator) {
  const PostfixCase& c = GetParam();
  ModelImage image;
  TMSLst listing;
  ASSERT_EQ(test::AssembleSource(" INITIAL X$TOT,0\nSUM VARIABLE " + c.expression + "\n END\n",
                                 image, listing),
            0)
      << listing.Text();
  EXPECT_EQ(image.Statement(2).Operands[0].Value, static_cast<int32_t>(c.tokens.size()));
  EXPECT_EQ(Tokens(image, 1, static_cast<int>(c.tokens.size())), c.tokens);
}

INSTANTIATE_TEST_SUITE_P(Expressions, Postfix,
                         testing::ValuesIn(std::vector<PostfixCase>{
                             {"X1+P2*3", {"A44:1", "A20:2", "C3", "*", "+"}},
                             {"(X1+P2)*3", {"A44:1", "A20:2", "+", "C3", "*"}},
                             {"10-4-3", {"C10", "C4", "-", "C3", "-"}},
                             {"8/2@3^2", {"C8", "C2", "/", "C3", "@", "C2", "^"}},
                             {"((X$TOT))", {"A44:1"}},
                             {"1+",
                              {"C1", "-", "+"}},  // a missing operand is kept as an absent token
                             {"MP-PR", {"A18:0", "A21:0", "-"}},
                         }),
                         [](const auto& info) { return "row" + std::to_string(info.index); });

TEST(Numbering, NamesTakeTheSmallestFreeNumbersInOrderOfFirstUse) {
  ModelImage image;
  TMSLst listing;
  ASSERT_EQ(test::AssembleSource(" SEIZE 2\n SEIZE ONE\n SEIZE 1\n SEIZE TWO\n RELEASE ONE\n"
                                 " QUEUE ONE\n END\n",
                                 image, listing),
            0)
      << listing.Text();
  EXPECT_EQ(image.Statement(2).Operands[0].Ref.Number, 3);  // 1 and 2 are taken by number
  EXPECT_EQ(image.Statement(4).Operands[0].Ref.Number, 4);
  EXPECT_EQ(image.Statement(5).Operands[0].Ref.Number, 3);
  EXPECT_EQ(image.Statement(6).Operands[0].Ref.Number, 1);  // queues are counted apart
  EXPECT_EQ(image.Statement(2).Operands[0].Ref.Name, MakeName("ONE"));
}

TEST(Numbering, SideTablesAreIndexedByEntityNumber) {
  ModelImage image;
  TMSLst listing;
  ASSERT_EQ(test::AssembleSource("2 FUNCTION RN1,C1\n0,5\n1 FUNCTION RN1,D1\n0,7\n"
                                 "NAM FUNCTION RN1,C1\n0,9\n"
                                 "3 VARIABLE 30\nABC VARIABLE 10\n END\n",
                                 image, listing),
            0)
      << listing.Text();
  EXPECT_EQ(image.FunctionPointTable[2][0].Y, 5);
  EXPECT_EQ(image.FunctionPointTable[1][0].Y, 7);
  EXPECT_EQ(image.FunctionPointTable[3][0].Y, 9);  // NAM: the first free number
  EXPECT_EQ(image.Statement(3).Number, 3);
  EXPECT_EQ(Tokens(image, 3, 1), std::vector<std::string>{"C30"});
  EXPECT_EQ(Tokens(image, 1, 1), std::vector<std::string>{"C10"});
  EXPECT_EQ(image.Statement(5).Number, 1);
}

TEST(Numbering, PointsSpreadOverCardsReadInOrder) {
  ModelImage image;
  TMSLst listing;
  ASSERT_EQ(test::AssembleSource("ARR FUNCTION RN1,C3\n0,0\n.5,1/\n-1.25,3. comment\n END\n", image,
                                 listing),
            0)
      << listing.Text();
  const auto& p = image.FunctionPointTable[1];
  EXPECT_EQ(p[0].X, 0);
  EXPECT_EQ(p[1].X, 0.5);
  EXPECT_EQ(p[1].Y, 1);
  EXPECT_EQ(p[2].X, -1.25);
  EXPECT_EQ(p[2].Y, 3);
}

TEST(Redefinition, AfterStartTouchesNoOtherEntity) {
  ModelImage image;
  TMSLst listing;
  ASSERT_EQ(test::AssembleSource("AAA FUNCTION RN1,C2\n0,1/1,2\nBBB FUNCTION RN1,C1\n0,3\n"
                                 "VVV VARIABLE 1+2\nWWW VARIABLE 7\n"
                                 "LAB GENERATE 1\n TERMINATE 1\n START 1\n"
                                 "AAA FUNCTION RN1,C3\n0,4/1,5/2,6\nVVV VARIABLE 9\n"
                                 "LAB TERMINATE 1\n START 1\n END\n",
                                 image, listing),
            0)
      << listing.Text();
  // The latest definition's points and tokens stand for AAA and VVV ...
  EXPECT_EQ(image.FunctionPointTable[1][0].Y, 4);
  EXPECT_EQ(image.FunctionPointTable[1][2].Y, 6);
  EXPECT_EQ(Tokens(image, 1, 1), std::vector<std::string>{"C9"});
  // ... and nothing of BBB or WWW changes.
  EXPECT_EQ(image.FunctionPointTable[2][0].Y, 3);
  EXPECT_EQ(image.FunctionPointTable[2][1].Y, 0);
  EXPECT_EQ(Tokens(image, 2, 1), std::vector<std::string>{"C7"});
  EXPECT_EQ(image.Statement(8).Number, 1);  // AAA again
  EXPECT_EQ(image.Statement(9).Number, 1);  // VVV again
  // The block label repeated after START names the first block again.
  EXPECT_EQ(image.Statement(10).Number, 1);
  EXPECT_EQ(image.Statement(10).StatementClass, kBlockClass);
}

TEST(Statements, ControlRecordsAndLabels) {
  ModelImage image;
  TMSLst listing;
  ASSERT_EQ(test::AssembleSource(" SIMULATE\n START 1\n END\nnever read !!!\n", image, listing), 0)
      << listing.Text();
  ASSERT_EQ(image.StatementCount(), 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(image.Statement(i).StatementClass, kControlClass);
  EXPECT_EQ(image.Statement(3).Kind, kEnd);

  ASSERT_EQ(test::AssembleSource("   LOOP   SEIZE MACH\n END\n", image, listing), 0);
  EXPECT_EQ(image.Statement(1).Label, MakeName("LOOP"));
  EXPECT_EQ(image.Statement(1).Number, 1);
}

// Numbers with a fraction: the extended dialect reads them in every operand that takes a
// number (a fraction other than zero makes a real constant); TRANSFER's selection is a
// fraction or thousandths. The classic dialect keeps its integers and thousandths.
struct NumberCase {
  const char* card;
  Dialect language;
  size_t slot;
  uint8_t form;  ///< kConstant or kRealConstant; kAbsent: the card is an error
  double value;
};

class Numbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Numbers, AreReadByTheDialect) {
  const NumberCase& c = GetParam();
  const std::string source = std::string("         SIMULATE\n") + c.card +
                             "\n         TERMINATE 1\n         START 1\n         END\n";
  ModelImage image;
  TMSLst listing;
  AssemblerOptions options;
  options.Language = c.language;
  const int result = Assemble(source, test::AssemblerMessages(), image, listing, options);
  if (c.form == kAbsent) {
    EXPECT_EQ(result, 1) << c.card;
    return;
  }
  ASSERT_EQ(result, 0) << c.card;
  const TStatementOperand& op = image.Statement(2).Operands[c.slot];
  EXPECT_EQ(op.OperandForm, c.form) << c.card;
  EXPECT_EQ(op.OperandForm == kRealConstant ? op.Real : op.Value, c.value) << c.card;
}

constexpr Dialect kX = Dialect::kExtended;
constexpr Dialect kC = Dialect::kClassic;
INSTANTIATE_TEST_SUITE_P(
    RealOperands, Numbers,
    ::testing::Values(NumberCase{"         GENERATE 444.444,0.5", kX, 0, kRealConstant, 444.444},
                      NumberCase{"         GENERATE 444.444,0.5", kX, 1, kRealConstant, 0.5},
                      NumberCase{"         ADVANCE 2.5,.25", kX, 0, kRealConstant, 2.5},
                      NumberCase{"         ADVANCE 2.5,.25", kX, 1, kRealConstant, 0.25},
                      NumberCase{"         ADVANCE 3.000", kX, 0, kConstant, 3},
                      NumberCase{"         ADVANCE 7.", kX, 0, kConstant, 7},
                      NumberCase{"         ADVANCE 16", kX, 0, kConstant, 16},
                      NumberCase{"         TERMINATE 1.5", kX, 0, kRealConstant, 1.5},
                      NumberCase{"         TEST L C1,12.75,3", kX, 2, kRealConstant, 12.75},
                      // the selection, in thousandths
                      NumberCase{"         TRANSFER 0.2,,3", kX, 0, kConstant, 200},
                      NumberCase{"         TRANSFER .2,,3", kX, 0, kConstant, 200},
                      NumberCase{"         TRANSFER .2345,,3", kX, 0, kRealConstant, 234.5},
                      NumberCase{"         TRANSFER 250,,3", kX, 0, kConstant, 250},
                      // 1000 is BOTH's code: a certain C is beyond every draw
                      NumberCase{"         TRANSFER 1.0,,3", kX, 0, kConstant, 1001},
                      NumberCase{"         ADVANCE .", kX, 0, kAbsent, 0},
                      // TABLE: a lower limit (signed) and a width with a fraction
                      NumberCase{"1        TABLE M1,0,0.5,20", kX, 1, kConstant, 0},
                      NumberCase{"1        TABLE M1,0,0.5,20", kX, 2, kRealConstant, 0.5},
                      NumberCase{"1        TABLE M1,-2.5,.25,10", kX, 1, kRealConstant, -2.5},
                      NumberCase{"1        TABLE M1,-2.5,.25,10", kX, 2, kRealConstant, 0.25},
                      NumberCase{"1        TABLE M1,-10,2.0,10", kX, 1, kConstant, -10},
                      NumberCase{"1        TABLE M1,-10,2.0,10", kX, 2, kConstant, 2},
                      NumberCase{"1        TABLE M1,1,-.5,10", kX, 2, kAbsent, 0},
                      NumberCase{"1        TABLE M1,1,.5,1.5", kX, 3, kAbsent, 0},
                      NumberCase{"1        TABLE M1,-,.5,10", kX, 1, kAbsent, 0},
                      // classic: integers, and thousandths to the third decimal
                      NumberCase{"         ADVANCE 2.5", kC, 0, kAbsent, 0},
                      NumberCase{"         GENERATE 444.444", kC, 0, kAbsent, 0},
                      NumberCase{"         TRANSFER 0.2,,3", kC, 0, kAbsent, 0},
                      NumberCase{"         TRANSFER .2345,,3", kC, 0, kConstant, 234},
                      NumberCase{"         TRANSFER .2,,3", kC, 0, kConstant, 200},
                      NumberCase{"1        TABLE M1,0,0.5,20", kC, 2, kAbsent, 0},
                      NumberCase{"1        TABLE M1,-2,1,20", kC, 1, kAbsent, 0},
                      NumberCase{"1        TABLE M1,0,5,20", kC, 2, kConstant, 5}));

}  // namespace
}  // namespace orvela
