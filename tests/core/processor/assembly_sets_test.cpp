// Assembly sets (SPLIT, ASSEMBLE, GATHER, MATCH, ADOPT) and the scan-order blocks (PRIORITY,
// BUFFER) of the extended dialect: small models with their savevalues, clocks, block counts
// and order of entries worked out by hand, the operands the assembler refuses (with the
// column), and the same cards in classic, where they are no statements.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sstream>

#include "assembler/assembler.h"
#include "assembler/assembler_errors.h"
#include "processor/error_stop.h"
#include "test_support.h"

namespace orvela::test {
namespace {

struct AssemblyCase {
  const char* name;
  const char* model;
  std::map<int, int> savevalues;  ///< every non-zero savevalue
  int error = 0;
  int clock = -1;                          ///< relative clock at the end; -1 not checked
  std::vector<std::array<int, 3>> blocks;  ///< {block, current count, total count}
};

const AssemblyCase kCases[] = {
    // T1 (number 1) has P2 = 10; its copies T2..T4 get P2 = 11, 12, 13 and set 1. The parent
    // goes first (SPLIT's next block), then the copies in order: X3 = 36, X4 = 3 * 1, X5 = 3.
    // SPLIT counts the parent's entry only; X6: the parent's P2 stays 10.
    {"SplitNumbersItsCopiesAfterTheParentsValue",
     " GENERATE ,,,1\n ASSIGN 2,10\n SPLIT 3,COPY,2\n SAVEVALUE 1,XN1\n SAVEVALUE 2,A1\n"
     " SAVEVALUE 6,P2\n TERMINATE\nCOPY SAVEVALUE 3+,P2\n SAVEVALUE 4+,A1\n SAVEVALUE 5+,1\n"
     " TERMINATE 1\n START 3\n",
     {{1, 1}, {2, 1}, {3, 36}, {4, 3}, {5, 3}, {6, 10}},
     0,
     0,
     {{3, 0, 1}, {8, 0, 3}}},
    // Fork and join. T1 (P1 = 5) and its copies T2 (P1 = 6), T3 (P1 = 7) leave ADVANCE P1 at
    // 5, 6, 7. GATHER 3: T1 and T2 wait, T3 at 7 lets all go: X1 = 3 * 7. T3 goes on first and
    // is the first at ASSEMBLE; T1 and T2 follow (behind it, released at 7) and are destroyed
    // there; then T3 goes on alone: X2 = 3, X3 = 7.
    {"SplitThenGatherThenAssemble",
     " GENERATE ,,,1\n ASSIGN 1,5\n SPLIT 2,JOIN,1\nJOIN ADVANCE P1\n GATHER 3\n"
     " SAVEVALUE 1+,C1\n ASSEMBLE 3\n SAVEVALUE 2,XN1\n SAVEVALUE 3,C1\n TERMINATE 1\n"
     " START 1\n",
     {{1, 21}, {2, 3}, {3, 7}},
     0,
     7,
     {{5, 0, 3}, {7, 0, 3}, {8, 0, 1}}},
    // T1 waits at FIRST from 4; its copy T2 reaches SECMT at 9, where MB$FIRST reads 1 (X3),
    // and releases T1: both go on at 9 (X1, X2).
    {"MatchPairGoesOnTogether",
     " GENERATE ,,,1\n SPLIT 1,SECOND\n ADVANCE 4\nFIRST MATCH SECMT\n SAVEVALUE 1,C1\n"
     " TERMINATE 1\nSECOND ADVANCE 9\n SAVEVALUE 3,MB$FIRST\nSECMT MATCH FIRST\n"
     " SAVEVALUE 2,C1\n TERMINATE\n START 1\n",
     {{1, 9}, {2, 9}, {3, 1}},
     0,
     9,
     {{4, 0, 1}, {9, 0, 1}}},
    // Arrivals at 2, 4, 6 join set 100 and wait until the third: each adds 6.
    {"AdoptedTransactionsGatherAsOneSet",
     " GENERATE 2,,,3\n ADOPT 100\n SAVEVALUE 1,A1\n GATHER 3\n SAVEVALUE 2+,C1\n"
     " TERMINATE 1\n START 3\n",
     {{1, 100}, {2, 18}},
     0,
     6,
     {}},
    // Two unrelated arrivals are two sets: ASSEMBLE 2 holds each alone; W of the block is 2.
    {"DifferentSetsDoNotAssemble",
     " GENERATE 1,,,2\n ASSEMBLE 2\n TERMINATE 1\n GENERATE 10\n TERMINATE 1\n START 1\n",
     {},
     0,
     10,
     {{2, 2, 2}}},
    // A count of 1 lets the first member through at once.
    {"AssembleOfOneGoesOn",
     " GENERATE ,,,1\n ASSEMBLE 1\n SAVEVALUE 1,N2\n TERMINATE 1\n START 1\n",
     {{1, 1}},
     0,
     0,
     {}},
    // T1, T2, T3 at 0. Each writes its number, goes behind its peers at BUFFER, and writes
    // its number + 3 on its second turn: 1 2 3 4 5 6. (Without BUFFER: 1 4 2 5 3 6.)
    {"BufferLetsThePeersGoFirst",
     " GENERATE ,,,3\n SAVEVALUE 1,(X1*10+XN1)\n BUFFER\n SAVEVALUE 1,(X1*10+XN1+3)\n"
     " TERMINATE 1\n START 3\n",
     {{1, 123456}},
     0,
     0,
     {}},
    // Priorities become 1, 0, 1 (XN1 @ 2), each time behind the new peers, and the scan
    // starts again. BU: T1 (now first) goes on, 1 4; T2 goes behind T3, 2; T3 rises to the
    // front and goes on, 3 6; T2, 5. X2 adds the priorities: 2.
    {"PriorityBuRestartsTheScan",
     " GENERATE ,,,3\n SAVEVALUE 1,(X1*10+XN1)\n PRIORITY (XN1@2),BU\n"
     " SAVEVALUE 1,(X1*10+XN1+3)\n SAVEVALUE 2+,PR\n TERMINATE 1\n START 3\n",
     {{1, 142365}, {2, 2}},
     0,
     0,
     {}},
    // Without BU each goes straight on: 1 4, 2 5, 3 6.
    {"PriorityWithoutBuGoesOn",
     " GENERATE ,,,3\n SAVEVALUE 1,(X1*10+XN1)\n PRIORITY (XN1@2)\n"
     " SAVEVALUE 1,(X1*10+XN1+3)\n SAVEVALUE 2+,PR\n TERMINATE 1\n START 3\n",
     {{1, 142536}, {2, 2}},
     0,
     0,
     {}},
    // T1 waits at ASSEMBLE 5 and its two copies are destroyed there (W 1, N 3); the run ends
    // at 3. CLEAR frees T1 and the second run is the first again (W would be 2 if T1 stayed).
    {"ClearFreesTheHeldMembers",
     " GENERATE ,,,1\n SPLIT 2,NEXT\nNEXT ASSEMBLE 5\n TERMINATE 1\n GENERATE 3\n"
     " SAVEVALUE 1+,1\n TERMINATE 1\n START 1\n CLEAR\n START 1\n",
     {{1, 1}},
     0,
     3,
     {{3, 1, 3}}},
    // Operands out of place at run time.
    {"AssembleCountBelowOneStops",
     " GENERATE ,,,1\n ASSEMBLE (P1)\n TERMINATE 1\n START 1\n",
     {},
     kErrAssemblyOperand,
     -1,
     {}},
    {"SplitOfNegativeCountStops",
     " GENERATE ,,,1\n SPLIT (P1-1),3\n TERMINATE 1\n START 1\n",
     {},
     kErrAssemblyOperand,
     -1,
     {}},
    {"MatchWithoutAConjugateMatchStops",
     " GENERATE ,,,1\n MATCH 1\n TERMINATE 1\n START 1\n",
     {},
     kErrAssemblyOperand,
     -1,
     {}},
};

class AssemblySets : public ::testing::TestWithParam<AssemblyCase> {};

TEST_P(AssemblySets, EndAsWorkedOut) {
  const AssemblyCase& c = GetParam();
  RunResult run = RunExtended(c.model);
  EXPECT_EQ(run.Output.ErrorNumber, c.error);
  std::map<int, int> x;
  for (const auto& v : run.Output.Savevalues) x[v.Number] = v.Value;
  EXPECT_EQ(x, c.savevalues);
  if (c.clock >= 0) {
    EXPECT_EQ(run.Output.RelativeClock, c.clock);
  }
  for (const auto& [block, current, total] : c.blocks) {
    ASSERT_LE(static_cast<size_t>(block), run.Output.BlockCounts.size());
    const auto& count = run.Output.BlockCounts[static_cast<size_t>(block - 1)];
    EXPECT_EQ(count.Block, block);
    EXPECT_EQ(count.Current, current) << "block " << block;
    EXPECT_EQ(count.Total, total) << "block " << block;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AssemblySets, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first error of a listing: its number and the card column its mark stands under.
std::pair<int, int> FirstError(const TMSLst& listing) {
  for (const std::string& line : listing.Lines) {
    const size_t at = line.find("^ Error");
    if (at == std::string::npos) continue;
    return {std::stoi(line.substr(at + 7)), static_cast<int>(at) - 8};
  }
  return {0, 0};
}

struct BadCard {
  const char* card;
  int error;
  int column;  ///< 1-based, where the reading stood
};

// Columns: " ASSEMBLE 0" reads the 0 (column 11) and stops after it, at 12.
const BadCard kBadCards[] = {
    {" ASSEMBLE 0", kAsmBadOperand, 12},      {" ADOPT 0", kAsmBadOperand, 9},
    {" GATHER", kAsmMissingOperand, 9},       {" SPLIT 2", kAsmExpectedComma, 9},
    {" SPLIT 2,LAB,26", kAsmParamNumber, 16}, {" PRIORITY 3,BX", kAsmBadOperand, 14},
    {" MATCH (P1+1)", kAsmBadOperand, 14},
};

TEST(AssemblySets, BadOperandsAreRefusedWithTheirColumn) {
  for (const BadCard& c : kBadCards) {
    TMSLst listing;
    int errors = 0;
    AssembleExtended(std::string(" GENERATE 1\nLAB TERMINATE 1\n") + c.card + "\n START 1\n",
                     listing, errors);
    EXPECT_EQ(errors, 1) << c.card;
    EXPECT_EQ(FirstError(listing), std::make_pair(c.error, c.column)) << c.card << "\n"
                                                                      << listing.Text();
  }
}

// Classic knows none of these statements or attributes: each card is the error an unknown
// operation or word always was.
TEST(AssemblySets, ClassicReadsThemAsBefore) {
  const auto classicError = [](const std::string& card) {
    ModelImage image;
    TMSLst listing;
    Assemble(" SIMULATE\n GENERATE 1\n" + card + "\n TERMINATE 1\n START 1\n END\n",
             AssemblerMessages(), image, listing);
    return FirstError(listing);
  };
  // An unknown word of the same length is a plain name there too.
  for (const std::string word : {"SPLIT", "ADOPT", "GATHER", "MATCH", "ASSEMBLE", "PRIORITY"}) {
    const std::pair<int, int> unknown = classicError(" " + std::string(word.size(), 'Q') + " 2,3");
    ASSERT_NE(unknown.first, 0);
    EXPECT_EQ(classicError(" " + word + " 2,3"), unknown) << word;
  }
  EXPECT_EQ(classicError(" BUFFER"), classicError(" QQQQQQ"));
  // MB1 is no attribute in classic: the same error as another two-letter word.
  EXPECT_EQ(classicError(" SAVEVALUE 1,MB1"), classicError(" SAVEVALUE 1,MZ1"));
}

}  // namespace
}  // namespace orvela::test
