// The editor's view of a card's fields agrees with the card reader.

#include "assembler/card_fields.h"

#include "assemble_helpers.h"

namespace orvela {
namespace {

std::string Text(std::string_view line, CardSpan span) {
  return std::string(line.substr(span.Start, span.Length));
}

struct FieldCase {
  const char* line;
  CardKind kind;
  const char* label;
  const char* operation;
  const char* operands;
  const char* comment;
};

TEST(CardFields, FieldsOfATableOfCards) {
  const FieldCase cases[] = {
      {"* a comment card", CardKind::kComment, "", "", "", "* a comment card"},
      {"   ", CardKind::kBlank, "", "", "", ""},
      {"       SEIZE MACH  waits here", CardKind::kStatement, "", "SEIZE", "MACH", "waits here"},
      {"LOOP   SEIZE MACH", CardKind::kStatement, "LOOP", "SEIZE", "MACH", ""},
      {"   LOOP   seize mach", CardKind::kStatement, "LOOP", "seize", "mach", ""},
      // One blank only: a second blank or a TAB leaves the operand field empty.
      {"       SEIZE  MACH", CardKind::kStatement, "", "SEIZE", "", "MACH"},
      {"       SEIZE\tMACH", CardKind::kStatement, "", "SEIZE", "", "MACH"},
      {"\tGENERATE 10,5 arrivals", CardKind::kStatement, "", "GENERATE", "10,5", "arrivals"},
      {"10 FUNCTION RN1,C2", CardKind::kStatement, "10", "FUNCTION", "RN1,C2", ""},
      {"       TERMINATE", CardKind::kStatement, "", "TERMINATE", "", ""},
      {"ONLY", CardKind::kStatement, "ONLY", "", "", ""},
  };
  for (const FieldCase& c : cases) {
    CardContext context;
    const CardFields f = SplitCard(c.line, context);
    EXPECT_EQ(f.Kind, c.kind) << c.line;
    EXPECT_EQ(Text(c.line, f.Label), c.label) << c.line;
    EXPECT_EQ(Text(c.line, f.Operation), c.operation) << c.line;
    EXPECT_EQ(Text(c.line, f.Operands), c.operands) << c.line;
    EXPECT_EQ(Text(c.line, f.Comment), c.comment) << c.line;
  }
}

TEST(CardFields, PointCardsAndCardsAfterEnd) {
  const char* model[] = {"TIME FUNCTION RN1,C3",    "0,0/.5,1",   ".9,4 end of points",
                         "       GENERATE FN$TIME", "       END", "not read"};
  const CardKind kinds[] = {CardKind::kStatement, CardKind::kPoints,    CardKind::kPoints,
                            CardKind::kStatement, CardKind::kStatement, CardKind::kAfterEnd};
  CardContext context;
  for (size_t i = 0; i < std::size(model); ++i) {
    const CardFields f = SplitCard(model[i], context);
    EXPECT_EQ(f.Kind, kinds[i]) << model[i];
  }
  CardContext points{3, false};
  const CardFields f = SplitCard(".9,4 end of points", points);
  EXPECT_EQ(Text(".9,4 end of points", f.Operands), ".9,4");
  EXPECT_EQ(Text(".9,4 end of points", f.Comment), "end of points");
  EXPECT_EQ(points.PendingPoints, 2);
}

// Every verdict is the assembler's own: a block labelled with the name assembles exactly when
// the name is accepted.
TEST(CardFields, SymbolicLabelsAsTheAssemblerReadsThem) {
  const char* names[] = {"A",   "AB",   "ABC",    "A1",           "AB1",           "ABC1",
                         "X1",  "MP",   "PR",     "RN",           "FN1",           "seize",
                         "abc", "ABC$", "DRUGI",  "ABCDEFGHIJKL", "ABCDEFGHIJKLM", "1AB",
                         "",    "A BC", "IZLAZ1", "TERMINATE"};
  for (const char* name : names) {
    const std::string n = name;
    ModelImage image;
    TMSLst listing;
    const std::string model = "       SIMULATE\n       GENERATE 10\n       TRANSFER ," + n + "\n" +
                              n + " TERMINATE 1\n       START 1\n       END\n";
    const bool assembles = !n.empty() && test::AssembleSource(model, image, listing) == 0;
    EXPECT_EQ(IsSymbolicLabel(n), assembles) << "\"" << n << "\"\n" << listing.Text();
  }
}

}  // namespace
}  // namespace orvela
