// The driver: opens the model, runs the card loop, resolves names, closes the listing.

#include "assembler/assembler.h"

#include <cstring>
#include <exception>

#include "assembler/assembler_state.h"

namespace orvela {

namespace {

void SkipBlanks(AssemblerState& s) {
  while (s.CurrentChar == ' ' && !s.StopReading) NextChar(s);
}

// Writes the card line of a statement read without error.
void ListStatement(AssemblerState& s) {
  if (s.ErrorReported) return;
  const TStatement& st = s.Statement();
  if (st.StatementClass == kBlockClass)
    s.Listing->Write(RightAligned(st.Number, 4) + "  ");
  else
    s.Listing->Write("     ");
  WriteCardText(s);
  s.Listing->WriteLn();
}

void StatementStep(AssemblerState& s) {
  if (s.Image->StatementCount() + 1 > kMaxStatements) return ReportError(s, kAsmStatementLimit);
  s.Image->StatementTable.emplace_back();
  TStatement& st = s.Statement();
  st.Kind = s.StatementKind;
  st.Label = s.LabelName;
  switch (ClassOfKind(s.StatementKind)) {
    case kDefinitionClass:
      st.StatementClass = kDefinitionClass;
      st.Number = s.LabelNumber;
      EncodeDefinition(s);
      break;
    case kBlockClass:
      BlockLabelStep(s);
      EncodeBlock(s);
      break;
    case kControlClass:
      st.StatementClass = kControlClass;
      st.Number = s.LabelNumber;
      if (s.LabelNumber != 0 || !IsBlankName(s.LabelName)) return ReportError(s, kAsmControlLabel);
      EncodeControl(s);
      break;
  }
  ListStatement(s);
}

void CardStep(AssemblerState& s) {
  if (s.StopReading) return;
  s.LabelNumber = 0;
  s.LabelName = MakeName("");
  s.StatementKind = 0;
  NextChar(s);
  // Comment and blank cards, in any order.
  for (;;) {
    if (s.StopReading) return;
    if (s.Column == 1 && s.CurrentChar == '*') {
      WriteCardText(s);
      s.Listing->WriteLn();
      ReadCard(s);
      NextChar(s);
      continue;
    }
    bool blankCard = false;
    while (s.CurrentChar == ' ' && !s.StopReading) {
      NextChar(s);
      if (s.Column == s.CardLength - 1) {
        blankCard = true;
        break;
      }
    }
    if (s.StopReading) return;
    if (!blankCard) break;
    s.Listing->WriteLn();
    ReadCard(s);
    NextChar(s);
  }

  int kind = 0;
  if (IsDigit(s.CurrentChar)) {
    s.LabelNumber = ReadInteger(s, IntegerMode::kLabel);
    SkipBlanks(s);
    if (s.StopReading) return;
    if (!IsLetter(s.CurrentChar)) return ReportError(s, kAsmExpectedLetter);
    kind = ReadWord(s);
    if (s.StopReading) return;
    if (kind <= 0) return ReportError(s, kAsmUnknownStatement);
  } else if (IsLetter(s.CurrentChar)) {
    kind = ReadWord(s);
    if (s.StopReading) return;
    if (kind < 0) return ReportError(s, kAsmUnknownStatement);
    if (kind == 0) {
      s.LabelName = s.Word;
      if (s.CurrentChar != ' ') return ReportError(s, kAsmExpectedBlank);
      SkipBlanks(s);
      if (s.StopReading) return;
      if (!IsLetter(s.CurrentChar)) return ReportError(s, kAsmExpectedLetter);
      kind = ReadWord(s);
      if (s.StopReading) return;
      if (kind <= 0) return ReportError(s, kAsmUnknownStatement);
    }
  } else {
    return ReportError(s, kAsmBadCharacter);
  }
  s.StatementKind = kind;
  StatementStep(s);
}

}  // namespace

int Assemble(const std::string& baseName, const std::string& messageFolder, ModelImage& image,
             TMSLst& listing) {
  // The previous image goes first, so that a failed assembly never leaves one behind.
  image.Clear();
  image.StatementTable.reserve(kMaxStatements);
  listing.Lines.clear();
  AssemblerState s;
  s.Image = &image;
  s.Listing = &listing;
  s.MessageFolder = messageFolder;

  const std::string path = baseName + ".gps";
  WriteHeading(s);
  if (!s.Source.Open(path)) {
    listing.WriteLn("*** Izvorni fajl \"" + path +
                    "\" ne moze da se otvori: " + std::strerror(s.Source.Error));
    s.ErrorReported = true;
    s.Result = 1;
    WriteClosingLines(s);
    return 1;
  }
  try {
    while (!s.StopReading) {
      ReadCard(s);
      CardStep(s);
    }
    if (!s.ErrorReported) {
      NumberSymbols(s);
      ResolveReferences(s);
    }
    if (!WriteClosingLines(s)) return 1;
  } catch (const std::exception& e) {
    // Out of memory and the like: the listing stays as far as it got.
    listing.WriteLn();
    listing.WriteLn(std::string("*** ") + e.what());
    return 1;
  }
  return s.Result;
}

}  // namespace orvela
