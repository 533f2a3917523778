// Source lines become cards; the cursor walks a card one character at a time.

#include <algorithm>

#include "assembler/assembler.h"
#include "assembler/assembler_state.h"
#include "common/text_encoding.h"

namespace orvela {

namespace {

constexpr int kMaxCard = 252;  // longer cards are rejected

}  // namespace

bool SourceText::ReadLine(std::string& line, size_t keep) {
  line.clear();
  if (Pos >= Text.size()) return false;
  size_t end = Pos;
  while (end < Text.size() && Text[end] != '\n' && Text[end] != '\r') ++end;
  line.assign(Text.substr(Pos, std::min(end - Pos, keep)));
  Pos = end;
  if (Pos < Text.size()) {
    // CR LF, LF or a lone CR.
    if (Text[Pos] == '\r' && Pos + 1 < Text.size() && Text[Pos + 1] == '\n') ++Pos;
    ++Pos;
  }
  return true;
}

bool IsLetter(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool ReadSourceCard(AssemblerState& s, const std::string& line, std::string& card) {
  card.clear();
  card.reserve(kMaxSourceLine + 3);
  // Lengths count characters, as in the 8-bit files models come from: a letter that UTF-8
  // writes in two bytes is one column, and a cut never splits it.
  size_t width = 0;
  char previous = ' ';
  for (char c : line) {
    const bool continues = IsUtf8Continuation(c) && static_cast<unsigned char>(previous) >= 0x80;
    previous = c;
    if (!continues && width >= kMaxSourceLine) break;
    if (c == '\t') {
      card.append(5, ' ');
      width += 5;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      // Control bytes (a binary file) would garble the listing; they cannot start or
      // continue anything a card may hold, and neither can "?".
      card.push_back('?');
      ++width;
    } else {
      card.push_back(c);
      if (!continues) ++width;
    }
  }
  if (width > kMaxSourceLine) {  // a TAB's blanks run past the cut
    card.resize(card.size() - (width - kMaxSourceLine));
    width = kMaxSourceLine;
  }
  if (static_cast<int>(width) > kMaxCard) {
    ReportError(s, kAsmCardTooLong);
    return false;
  }
  return true;
}

bool CountSourceCard(AssemblerState& s) {
  ++s.CardCounter;
  s.Listing->Write(RightAligned(s.CardCounter, 4) + "|");
  if (s.CardCounter <= kMaxSourceCards) return true;
  s.Listing->WriteLn();
  s.Listing->WriteLn("*** Izvorni fajl ima vise od " + std::to_string(kMaxSourceCards) +
                     " kartica; ostatak se ne cita");
  s.Listing->Write(RightAligned(s.CardCounter, 4) + "|");
  ReportError(s, kAsmNoEnd);
  return false;
}

namespace {

void ReadClassicCard(AssemblerState& s) {
  if (s.StopReading) return;
  s.Column = 0;
  s.Card.clear();
  s.CardLength = 0;
  if (!CountSourceCard(s)) return;
  std::string line;
  if (!s.Source.ReadLine(line, kMaxSourceLineBytes)) {
    ReportError(s, kAsmNoEnd);
    return;
  }
  std::string card;
  if (!ReadSourceCard(s, line, card)) return;
  s.Card = card + "   ";
  s.CardLength = static_cast<int>(s.Card.size());
}

}  // namespace

const DeckFormat kClassicDeck = {ReadClassicCard, nullptr};

void ReadCard(AssemblerState& s) {
  s.Deck->ReadCard(s);
}

void NextChar(AssemblerState& s) {
  if (s.StopReading) return;
  ++s.Column;
  if (s.Column >= s.CardLength) {
    s.Column = s.CardLength;
    ReportError(s, kAsmCardEnded);
    s.CurrentChar = '*';
    return;
  }
  char c = s.Card[s.Column - 1];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  s.CurrentChar = c;
}

}  // namespace orvela
