// Model texts as they come: line endings, case, tabs, binary and oversized input; the file
// form and files that cannot be opened; missing or short message texts.

#include <filesystem>
#include <fstream>
#include <random>

#include "assemble_helpers.h"

namespace orvela {
namespace {

const std::string kModel[] = {"* model", " GENERATE 10", " TERMINATE 1", " START 5", " END"};

std::string Repeat(const std::string& text, int times) {
  std::string out;
  out.reserve(text.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::string Join(const std::string& eol, bool finalEol = true) {
  std::string out;
  for (size_t i = 0; i < std::size(kModel); ++i)
    out += kModel[i] + (i + 1 < std::size(kModel) || finalEol ? eol : "");
  return out;
}

// No listing line may carry a control character, whatever the source held.
void ExpectPrintable(const TMSLst& listing) {
  for (const std::string& line : listing.Lines)
    for (char c : line) ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << line;
}

TEST(SourceInput, LineEndingsAllGiveTheSameListing) {
  ModelImage image;
  TMSLst crlf, lf, cr, noFinal;
  ASSERT_EQ(test::AssembleSource(Join("\r\n"), image, crlf), 0) << crlf.Text();
  ASSERT_EQ(test::AssembleSource(Join("\n"), image, lf), 0);
  ASSERT_EQ(test::AssembleSource(Join("\r"), image, cr), 0);
  ASSERT_EQ(test::AssembleSource(Join("\r\n", false), image, noFinal), 0);
  EXPECT_EQ(lf.Lines, crlf.Lines);
  EXPECT_EQ(cr.Lines, crlf.Lines);
  EXPECT_EQ(noFinal.Lines, crlf.Lines);
  EXPECT_EQ(crlf.Lines[3], "   2|   1   GENERATE 10   ");
}

TEST(SourceInput, LowerCaseIsAcceptedAndListedAsWritten) {
  ModelImage image;
  TMSLst listing;
  ASSERT_EQ(test::AssembleSource("loop generate fn$arr\narr function rn1,c1\n0,1\n"
                                 " transfer ,Loop\n end\n",
                                 image, listing),
            0)
      << listing.Text();
  EXPECT_EQ(listing.Lines[2], "   1|   1  loop generate fn$arr   ");
  EXPECT_EQ(image.Statement(3).Operands[1].Ref.Number, 1);
}

TEST(SourceInput, TabsBecomeFiveBlanks) {
  ModelImage image;
  TMSLst listing;
  // A TAB before the operation is five blanks of indentation ...
  ASSERT_EQ(test::AssembleSource("\tGENERATE 1\n\tEND\n", image, listing), 0) << listing.Text();
  EXPECT_EQ(listing.Lines[2], "   1|   1       GENERATE 1   ");
  // ... and a TAB after it leaves the operand field empty.
  ASSERT_EQ(test::AssembleSource(" SEIZE\tMACH\n END\n", image, listing), 1);
  EXPECT_EQ(listing.Lines[3], std::string(16, ' ') + "^ Error   27");
  // 50 TABs and 2 characters are 252 characters: accepted.
  ASSERT_EQ(test::AssembleSource("*" + std::string(50, '\t') + "x\n END\n", image, listing), 0);
}

TEST(SourceInput, CardOf252CharactersIsAccepted) {
  ModelImage image;
  TMSLst listing;
  ASSERT_EQ(test::AssembleSource("*" + std::string(251, 'x') + "\n END\n", image, listing), 0);
  EXPECT_EQ(listing.Lines[2].size(), 5u + 252 + 3);
}

TEST(SourceInput, OneHugeLineIsCutAndRejected) {
  ModelImage image;
  TMSLst listing;
  std::string huge(8 << 20, 'A');
  ASSERT_EQ(test::AssembleSource(huge, image, listing), 1);
  EXPECT_EQ(listing.Lines[2], "   1|***  ");
  EXPECT_EQ(listing.Lines[3], std::string(8, ' ') + "^ Error    2");
}

TEST(SourceInput, BinaryFilesFailCleanly) {
  std::mt19937 random(7);
  for (int round = 0; round < 100; ++round) {
    std::string bytes(1 + random() % 600, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    if (round % 2) bytes.insert(0, " GENERATE 10\n TERMINATE 1\n");  // get past the first card
    ModelImage image;
    TMSLst listing;
    ASSERT_EQ(test::AssembleSource(bytes, image, listing), 1) << round;
    ExpectPrintable(listing);
    EXPECT_EQ(listing.Lines[listing.Lines.size() - 3], "Error detected");
  }
}

TEST(SourceInput, NulAndControlBytesAreShownAsQuestionMarks) {
  ModelImage image;
  TMSLst listing;
  ASSERT_EQ(test::AssembleSource(std::string("\x01\x00X\n", 4), image, listing), 1);
  EXPECT_EQ(listing.Lines[2], "   1|***  ?");
  EXPECT_EQ(listing.Lines[3], std::string(9, ' ') + "^ Error   18");
  ASSERT_EQ(test::AssembleSource(std::string("*\0\x1b[2J\n END\n", 12), image, listing), 0);
  EXPECT_EQ(listing.Lines[2], "   1|*??[2J   ");
}

TEST(SourceInput, LettersOutsideAsciiAreListedAsWritten) {
  ModelImage image;
  TMSLst listing;
  // A label cannot start with "Č" (error 18): the mark shows the whole letter, not a byte of it.
  ASSERT_EQ(test::AssembleSource("\xC4\x8C"
                                 "EKAJ ADVANCE 5\n END\n",
                                 image, listing),
            1);
  EXPECT_EQ(listing.Lines, (std::vector<std::string>{
                               "GPSS/ZUK - Assembler  Ver. 4.0, 2003",
                               std::string(37, '-'),
                               "   1|***  \xC4\x8C",
                               std::string(9, ' ') + "^ Error   18",
                               std::string(36, '-'),
                               "Error detected",
                               "Neispravan znak na pocetku kartice ili operanda",
                               "",
                           }));
  // "Ž" as a word's second character (error 13): the mark stands under the letter's column.
  ASSERT_EQ(test::AssembleSource("A\xC5\xBD ADVANCE 5\n END\n", image, listing), 1);
  EXPECT_EQ(listing.Lines[2], "   1|***  A\xC5\xBD");
  EXPECT_EQ(listing.Lines[3], std::string(10, ' ') + "^ Error   13");
  // Comments on their own cards and after the operands keep every letter.
  ASSERT_EQ(test::AssembleSource("* \xC4\x8D\xC4\x87\xC5\xA1\xC5\xBE\xC4\x91 "
                                 "\xC4\x8C\xC4\x86\xC5\xA0\xC5\xBD\xC4\x90\n"
                                 " GENERATE 10 dolazak \xC4\x8D"
                                 "ete\n TERMINATE 1\n END\n",
                                 image, listing),
            0)
      << listing.Text();
  EXPECT_EQ(listing.Lines[2], "   1|* čćšžđ ČĆŠŽĐ   ");
  EXPECT_EQ(listing.Lines[3], "   2|   1   GENERATE 10 dolazak čete   ");
}

TEST(SourceInput, CardLengthCountsLettersNotBytes) {
  ModelImage image;
  TMSLst listing;
  const auto letters = [](int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "\xC5\xA1";  // "š", two bytes in UTF-8
    return out;
  };
  // 252 characters are accepted however many bytes they take ...
  ASSERT_EQ(test::AssembleSource("*" + letters(251) + "\n END\n", image, listing), 0);
  EXPECT_EQ(listing.Lines[2], "   1|*" + letters(251) + "   ");
  // ... 253 are error 2, and a longer line is cut between letters, never inside one.
  for (int n : {252, 300}) {
    ASSERT_EQ(test::AssembleSource("*" + letters(n) + "\n END\n", image, listing), 1) << n;
    EXPECT_EQ(listing.Lines[2], "   1|***  ") << n;
    EXPECT_EQ(listing.Lines[3], std::string(8, ' ') + "^ Error    2") << n;
  }
}

TEST(SourceInput, FileFormReadsTheSameListing) {
  const std::string base = ORVELA_TESTS_DIR "/golden/assembler/names";
  ModelImage fromText, fromFile;
  TMSLst textListing, fileListing;
  const int result = test::AssembleSource(test::ReadFile(base + ".gps"), fromText, textListing);
  EXPECT_EQ(AssembleFile(base, test::AssemblerMessages(), fromFile, fileListing), result);
  EXPECT_EQ(fileListing.Lines, textListing.Lines);
  EXPECT_EQ(fromFile.StatementCount(), fromText.StatementCount());
}

TEST(SourceInput, RtfModelFileReadsAsItsText) {
  // A Windows GPSS editor's file: a binary header, then the model as RTF.
  std::string rtf = std::string("GPS\0\x01", 5) + "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier;}}\\f0 ";
  for (const std::string& card : kModel) rtf += card + "\\par\r\n";
  rtf += "}";
  const std::string base = testing::TempDir() + "/rtf_model";
  {
    std::ofstream out(base + ".gps", std::ios::binary);
    out << rtf;
  }
  ModelImage fromText, fromFile;
  TMSLst textListing, fileListing;
  ASSERT_EQ(test::AssembleSource(Join("\n"), fromText, textListing), 0);
  EXPECT_EQ(AssembleFile(base, test::AssemblerMessages(), fromFile, fileListing), 0);
  EXPECT_EQ(fileListing.Lines, textListing.Lines);
  std::filesystem::remove(base + ".gps");
}

TEST(SourceInput, UnopenableSourceReturnsOneAndSaysWhy) {
  ModelImage image;
  TMSLst first;
  ASSERT_EQ(test::AssembleSource(Join("\n"), image, first), 0);
  ASSERT_GT(image.StatementCount(), 0);

  TMSLst listing;
  const std::string missing = testing::TempDir() + "/no_such_model";
  std::filesystem::remove(missing + ".gps");
  EXPECT_EQ(AssembleFile(missing, test::AssemblerMessages(), image, listing), 1);
  EXPECT_EQ(image.StatementCount(), 0);  // no stale image for the caller to simulate
  ASSERT_EQ(listing.Lines.size(), 6u) << listing.Text();
  EXPECT_EQ(listing.Lines[2], "*** Izvorni fajl \"" + missing +
                                  ".gps\" ne moze da se otvori: No such file or directory");
  EXPECT_EQ(listing.Lines[3], std::string(36, '-'));
  EXPECT_EQ(listing.Lines[4], "Error detected");

  // A folder named like the model cannot be read either.
  const std::string folder = testing::TempDir() + "/folder_model";
  std::filesystem::create_directories(folder + ".gps");
  TMSLst again;
  EXPECT_EQ(AssembleFile(folder, test::AssemblerMessages(), image, again), 1);
  EXPECT_EQ(again.Lines[2],
            "*** Izvorni fajl \"" + folder + ".gps\" ne moze da se otvori: Is a directory");
  EXPECT_EQ(again.Lines[4], "Error detected");
}

TEST(SourceInput, MissingMessageFileEndsAfterErrorDetected) {
  ModelImage image;
  TMSLst listing;
  EXPECT_EQ(Assemble(" SEIZE\n", MessageFile(), image, listing), 1);
  ASSERT_GE(listing.Lines.size(), 2u);
  EXPECT_EQ(listing.Lines[listing.Lines.size() - 2], "Error detected");
  EXPECT_EQ(listing.Lines.back(), "");
}

TEST(SourceInput, MessageLineComesFromTheMessageTexts) {
  ModelImage image;
  TMSLst listing;
  // Error 8: the scan ran off the card; line 8 of the texts, cut to 64 characters.
  const MessageFile messages =
      MessageFile::FromText("1\n2\n3\n4\n5\n6\n7\n" + std::string(70, 'e') + "\r\n9\n");
  ASSERT_EQ(Assemble(" SIMULATE\n 5\n", messages, image, listing), 1);
  const std::vector<std::string>& l = listing.Lines;
  EXPECT_EQ(l[l.size() - 3], "Error detected");
  EXPECT_EQ(l[l.size() - 2], std::string(64, 'e'));
  // Texts with fewer lines give an empty message line.
  ASSERT_EQ(Assemble(" SIMULATE\n 5\n", MessageFile::FromText("1\n"), image, listing), 1);
  EXPECT_EQ(l[l.size() - 3], "Error detected");
  EXPECT_EQ(l[l.size() - 2], "");
}

TEST(SourceInput, TextBeyondWhatTheAssemblerReadsChangesNothing) {
  // 100,000 comment cards of 252 characters with CR LF, then more: the reader's limit lies past
  // everything the card reader looks at.
  std::string text = Repeat("*" + std::string(251, 'x') + "\r\n", kMaxSourceCards);
  text.append(kMaxSourceBytes + 1000 - text.size(), 'y');
  ASSERT_GT(text.size(), kMaxSourceBytes);
  ModelImage image;
  TMSLst whole, cut;
  EXPECT_EQ(test::AssembleSource(text, image, whole), 1);
  EXPECT_EQ(test::AssembleSource(text.substr(0, kMaxSourceBytes), image, cut), 1);
  EXPECT_EQ(cut.Lines, whole.Lines);
  EXPECT_EQ(whole.Lines[whole.Lines.size() - 3], "Error detected");
}

TEST(SourceInput, OnlyTheFirstErrorIsReported) {
  ModelImage image;
  TMSLst listing;
  // *26 (error 6) comes before the comma after the operand (error 9).
  ASSERT_EQ(test::AssembleSource(" SEIZE *26,X\n GENERATE 1,,,,999\n", image, listing), 1);
  int marks = 0;
  for (const std::string& line : listing.Lines) marks += line.find("^ Error") != std::string::npos;
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(listing.Lines[3], std::string(19, ' ') + "^ Error    6");
}

TEST(SourceInput, MutatedModelsAlwaysEndWithClosingLines) {
  const std::string model = test::ReadFile(ORVELA_TESTS_DIR "/golden/assembler/names.gps");
  ASSERT_FALSE(model.empty());
  const std::string alphabet = " ,.*$/+-()@^\t\r\n0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZxyz";
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    std::string text = model;
    for (int edits = 1 + random() % 3; edits > 0; --edits) {
      size_t at = random() % text.size();
      char c = alphabet[random() % alphabet.size()];
      switch (random() % 3) {
        case 0:
          text[at] = c;
          break;
        case 1:
          text.insert(at, 1, c);
          break;
        default:
          text.erase(at, 1);
          break;
      }
    }
    ModelImage image;
    TMSLst listing;
    int result = test::AssembleSource(text, image, listing);
    ASSERT_TRUE(result == 0 || result == 1);
    ASSERT_GE(listing.Lines.size(), 4u);
    const std::string& verdict = listing.Lines[listing.Lines.size() - (result ? 3 : 2)];
    if (result == 0 || verdict != "Error detected") {  // fatal lines add no message line
      ASSERT_EQ(listing.Lines[listing.Lines.size() - 2],
                result ? "Error detected" : "No errors detected")
          << text << listing.Text();
    }
    EXPECT_EQ(listing.Lines.back(), "");
  }
}

}  // namespace
}  // namespace orvela
