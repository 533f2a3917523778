// Extended cards and framing: the classic form each card is read in, the listing, the error
// columns, and a free-format model without SIMULATE and END run to its end.

#include <algorithm>
#include <string>
#include <vector>

#include "assemble_helpers.h"
#include "assembler/assembler_state.h"
#include "core/shipped_messages.h"
#include "processor/processor.h"

namespace orvela {
namespace {

struct FormCase {
  const char* name;
  std::string card;
  std::string form;  // without the three blanks every card ends with
};

std::vector<FormCase> FormCases() {
  return {
      {"FreeFormat", " GENERATE 10,2", " GENERATE 10,2"},
      {"Tabs", "\tGENERATE\t10,2", " GENERATE 10,2"},
      {"LabelAndTabs", "WAIT\tQUEUE\t\tLINE", "WAIT QUEUE LINE"},
      {"SeveralBlanks", "     ADVANCE      15,5     ", " ADVANCE 15,5"},
      {"SemicolonAfterOperands", " TERMINATE 1;done", " TERMINATE 1"},
      {"SemicolonAfterBlank", " TERMINATE 1   ; done", " TERMINATE 1"},
      {"SemicolonAfterOperation", " TERMINATE; done", " TERMINATE"},
      {"CommentWithoutSemicolon", " SEIZE MACH the barber", " SEIZE MACH"},
      {"SemicolonInQuotesStays", " WRITE \"A; B\",X ; note", " WRITE \"A; B\",X"},
      {"BlankAfterComma", "  ENTER  BOX, 2", " ENTER BOX,2"},
      {"BlanksInParentheses", "SUM VARIABLE ( Q1 + 2 )*3 rest", "SUM VARIABLE (Q1+2)*3"},
      {"StatementNameInColumnOne", "MARK ADVANCE 5", "MARK ADVANCE 5"},
      {"NumericLabel", "10   FUNCTION  RN1,D2", "10 FUNCTION RN1,D2"},
      {"FixedColumns", "BOX      STORAGE  2         capacity", "BOX STORAGE 2"},
      {"FixedColumnsNoLabel", "         ENTER    BOX,1", " ENTER BOX,1"},
      {"SemicolonCommentCard", "; a comment", "*"},
      {"IndentedSemicolonCard", "   ; a comment", "*"},
      {"StarCommentCard", "* a comment", "* a comment"},
      {"BlankCard", " \t ", ""},
      {"TestRelationWord", "\tTEST   L\tC1, 12 ; wait", " TEST L C1,12"},
      {"GateModeWord", " gate  U  BOX", " gate U BOX"},
      {"LogicModeWord", "SW LOGIC S   SW1 done", "SW LOGIC S SW1"},
  };
}

class ExtendedCard : public testing::TestWithParam<FormCase> {};

TEST_P(ExtendedCard, ReadsInItsClassicForm) {
  EXPECT_EQ(ExtendedCardForm(GetParam().card), GetParam().form + "   ");
}

INSTANTIATE_TEST_SUITE_P(Forms, ExtendedCard, testing::ValuesIn(FormCases()),
                         [](const auto& info) { return std::string(info.param.name); });

int AssembleExtended(const std::string& source, ModelImage& image, TMSLst& listing,
                     int32_t startCount, AssemblyNotes* notes = nullptr) {
  AssemblerOptions options;
  options.Language = Dialect::kExtended;
  options.StartCount = startCount;
  AssemblyNotes ignored;
  return Assemble(source, test::AssemblerMessages(), image, listing, options,
                  notes != nullptr ? *notes : ignored);
}

TEST(ExtendedCards, LabelInColumnOneNamesTheBlockAndTheListingShowsTheCard) {
  ModelImage image;
  TMSLst listing;
  const std::string source =
      "MARK\tADVANCE  5 ; wait\n"
      "BOX      STORAGE  2\n"
      "         GENERATE 10, 2\n";
  ASSERT_EQ(AssembleExtended(source, image, listing, 1), 0) << listing.Text();
  const TStatement& advance = image.Statement(1);
  EXPECT_EQ(advance.Kind, kAdvance);
  EXPECT_EQ(NameText(advance.Label), "MARK");
  EXPECT_EQ(advance.Operands[0].OperandForm, kConstant);
  EXPECT_EQ(advance.Operands[0].Value, 5);
  const TStatement& generate = image.Statement(3);
  EXPECT_EQ(generate.Kind, kGenerate);
  EXPECT_EQ(generate.Operands[0].Value, 10);
  EXPECT_EQ(generate.Operands[1].Value, 2);
  // The listing shows each card as written (a TAB as five blanks).
  EXPECT_EQ(listing.Lines[2], "   1|   1  MARK     ADVANCE  5 ; wait   ");
  EXPECT_EQ(listing.Lines[4], "   3|   2  " + std::string(9, ' ') + "GENERATE 10, 2   ");
}

TEST(ExtendedCards, PointCardsTakeBlanksCommentsAndCommentCards) {
  ModelImage image;
  TMSLst listing;
  const std::string source =
      "SERV FUNCTION RN1, D4   ; four points\n"
      "0.25,5  0.5 , 10 ; first two\n"
      "; the rest\n"
      "\n"
      "0.75,15/ 1,20 end of the points\n"
      " ADVANCE FN$SERV\n";
  ASSERT_EQ(AssembleExtended(source, image, listing, 1), 0) << listing.Text();
  const auto& points = image.FunctionPointTable[1];
  const double expected[4][2] = {{0.25, 5}, {0.5, 10}, {0.75, 15}, {1, 20}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(points[k].X, expected[k][0]) << k;
    EXPECT_EQ(points[k].Y, expected[k][1]) << k;
  }
  EXPECT_EQ(image.Statement(1).Operands[1].Value, -4);  // D4
  EXPECT_EQ(image.Statement(2).Kind, kAdvance);
  EXPECT_EQ(listing.Lines[4], "   3|; the rest   ");
  EXPECT_EQ(listing.Lines[5], "   4|");
}

struct ColumnCase {
  const char* name;
  std::string card;
  int error;
  int column;  // the user's column of the mark
};

class ExtendedErrorColumn : public testing::TestWithParam<ColumnCase> {};

TEST_P(ExtendedErrorColumn, MarksTheUsersColumn) {
  const ColumnCase& c = GetParam();
  ModelImage image;
  TMSLst listing;
  ASSERT_EQ(AssembleExtended(c.card + "\n", image, listing, 1), 1);
  std::string shown;
  for (char ch : c.card) shown += ch == '\t' ? std::string(5, ' ') : std::string(1, ch);
  shown += "   ";
  ASSERT_GE(listing.Lines.size(), 4u);
  EXPECT_EQ(listing.Lines[2], "   1|***  " + shown.substr(0, c.column));
  const std::string n = std::to_string(c.error);
  EXPECT_EQ(listing.Lines[3],
            std::string(c.column + 8, ' ') + "^ Error " + std::string(4 - n.size(), ' ') + n);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, ExtendedErrorColumn,
    testing::Values(
        // "MA" is neither a name nor an attribute: the mark stands after it, on the ";".
        ColumnCase{"AfterWordBeforeComment", "  SEIZE   MA);comment", 9, 13},
        // TABs count five columns: the digits are columns 18 to 27.
        ColumnCase{"AfterTabs", "\tADVANCE\t1234567890", 16, 28},
        // A statement name in column 1 is a label: "100" is then the operation.
        ColumnCase{"StatementNameAsLabel", "START    100", 15, 10},
        // The blanks after the comma are dropped; the bad operand keeps its column.
        ColumnCase{"AfterDroppedBlanks", " ADVANCE  10,   +", 18, 17}),
    [](const auto& info) { return std::string(info.param.name); });

// A free-format model with ";" comments and neither SIMULATE nor END. A customer arrives
// every 10 minutes and holds one of two chairs for 15: customer i leaves at 10i + 15, so
// the fifth leaves at 65, when customer 6 (arrived at 60) sits in ADVANCE and the seventh is
// still to come.
const char kChairs[] =
    "; two chairs, free format\n"
    "CHAIRS  STORAGE   2            ; two chairs\n"
    "        GENERATE  10           ; a customer every 10 minutes\n"
    "        ENTER     CHAIRS       ; takes a chair\n"
    "        ADVANCE   15, 0\n"
    "        LEAVE     CHAIRS\n"
    "        TERMINATE 1            ; one customer done\n";

class SilentHost : public Host {
 public:
  void Beep() override {}
  void ShowMessage(const std::string&) override {}
};

SimulationOutput RunExtended(const std::string& source, int32_t startCount) {
  ModelImage image;
  TMSLst listing;
  EXPECT_EQ(AssembleExtended(source, image, listing, startCount), 0) << listing.Text();
  SilentHost host;
  SimulationOutput output;
  RunSimulation(image, test::ProcessorMessages(), host, output);
  return output;
}

void ExpectFiveCustomers(const SimulationOutput& out) {
  EXPECT_EQ(out.ErrorNumber, 0) << out.ErrorMessage;
  EXPECT_EQ(out.RelativeClock, 65);
  ASSERT_EQ(out.BlockCounts.size(), 5u);
  const int totals[] = {6, 6, 6, 5, 5};
  const int currents[] = {0, 0, 1, 0, 0};
  for (int b = 0; b < 5; ++b) {
    EXPECT_EQ(out.BlockCounts[b].Total, totals[b]) << "block " << b + 1;
    EXPECT_EQ(out.BlockCounts[b].Current, currents[b]) << "block " << b + 1;
  }
}

TEST(ExtendedFraming, ModelWithoutSimulateAndEndRuns) {
  ExpectFiveCustomers(
      RunExtended(std::string(kChairs) + "        START     5 ; five customers", 0));
}

TEST(ExtendedFraming, StatementsKnowTheirCardsPastSemicolonComments) {
  ModelImage image;
  TMSLst listing;
  ASSERT_EQ(AssembleExtended(kChairs, image, listing, 5), 0);
  // Statement 3 is the ENTER block on card 4, after the comment card and two statements.
  EXPECT_EQ(image.Statement(3).Card, 4);
  EXPECT_EQ(image.Statement(6).Card, 7);
  // The SIMULATE, START and END the model leaves out come from no card.
  for (const TStatement& st : image.StatementTable) {
    if (st.StatementClass == kControlClass) {
      EXPECT_EQ(st.Card, 0) << st.Kind;
    }
  }
}

TEST(ExtendedFraming, StartBeforeTheBlocksRunsTheWholeModel) {
  ExpectFiveCustomers(RunExtended("        START 5\n" + std::string(kChairs), 0));
}

TEST(ExtendedFraming, StartCountStandsForAMissingStart) {
  ExpectFiveCustomers(RunExtended(kChairs, 5));
}

TEST(ExtendedFraming, MissingStartIsAnErrorTheCallerCanAskAbout) {
  ModelImage image;
  TMSLst listing;
  AssemblyNotes notes;
  EXPECT_EQ(AssembleExtended(kChairs, image, listing, 0, &notes), 1);
  EXPECT_TRUE(notes.MissingStart);
  const std::vector<std::string>& lines = listing.Lines;
  // heading, seven cards, the mark on card 8, the closing lines
  ASSERT_GE(lines.size(), 14u);
  EXPECT_EQ(lines[9], "   8|***  ");
  EXPECT_EQ(lines[10], std::string(8, ' ') + "^ Error   60");
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "Model nema START: zadajte broj zavrsenih transakcija"),
      lines.end());

  // Any other error comes first and is no missing START.
  EXPECT_EQ(AssembleExtended(" SEIZE MA)\n", image, listing, 0, &notes), 1);
  EXPECT_FALSE(notes.MissingStart);
}

TEST(ExtendedFraming, ClassicDialectStillNeedsEnd) {
  ModelImage image;
  TMSLst listing;
  EXPECT_EQ(test::AssembleSource(" GENERATE 10\n TERMINATE 1\n START 5\n", image, listing), 1);
  EXPECT_EQ(
      listing.Lines.back().empty() ? listing.Lines[listing.Lines.size() - 2] : listing.Lines.back(),
      "Kraj datoteke pre naredbe END");
}

TEST(ExtendedFraming, ImplicitStatementsKeepTheUsersOrder) {
  ModelImage image;
  TMSLst listing;
  // START and RESET before the first block wait for the blocks and the STORAGE after them.
  ASSERT_EQ(AssembleExtended(" START 2,NP\n RESET\n GENERATE 1\n TERMINATE 1\n"
                             "BOX STORAGE 1\n START 3\n",
                             image, listing, 0),
            0)
      << listing.Text();
  std::vector<int32_t> kinds;
  for (const TStatement& st : image.StatementTable) kinds.push_back(st.Kind);
  const std::vector<int32_t> expected = {kGenerate, kTerminate, kStorage, kSimulate,
                                         kStart,    kReset,     kStart,   kEnd};
  EXPECT_EQ(kinds, expected);
  EXPECT_EQ(image.Statement(5).Operands[0].Value, 2);
  EXPECT_EQ(image.Statement(7).Operands[0].Value, 3);
}

}  // namespace
}  // namespace orvela
