// Source lines become cards; the cursor walks a card one character at a time.

#include <cerrno>
#include <cstring>

#include "assembler/assembler_state.h"

namespace orvela {

namespace {

constexpr size_t kMaxLine = 255;  // longer lines are cut here
constexpr int kMaxCard = 252;     // longer cards are rejected
constexpr size_t kBufferSize = 1 << 16;
// Every card stays in the listing; a source of millions of (blank or comment) lines would
// otherwise cost many times its size in memory. No model with at most 1500 statements
// comes near this.
constexpr int kMaxCards = 100000;

}  // namespace

bool SourceFile::Open(const std::string& path) {
  Close();
  Error = 0;
  File = std::fopen(path.c_str(), "rb");
  if (!File) {
    Error = errno ? errno : ENOENT;
    return false;
  }
  Buffer.resize(kBufferSize);
  Pos = Len = 0;
  // A folder opens on some systems but cannot be read: find that out now.
  if (!Fill() && Error) {
    Close();
    return false;
  }
  return true;
}

void SourceFile::Close() {
  if (File) std::fclose(File);
  File = nullptr;
}

bool SourceFile::Fill() {
  if (!File) return false;
  errno = 0;
  Len = std::fread(Buffer.data(), 1, Buffer.size(), File);
  Pos = 0;
  if (Len == 0 && std::ferror(File)) Error = errno ? errno : EIO;
  return Len > 0;
}

int SourceFile::Get() {
  if (Pos >= Len && !Fill()) return -1;
  return static_cast<unsigned char>(Buffer[Pos++]);
}

int SourceFile::Peek() {
  if (Pos >= Len && !Fill()) return -1;
  return static_cast<unsigned char>(Buffer[Pos]);
}

bool SourceFile::ReadLine(std::string& line, size_t keep) {
  line.clear();
  int c = Get();
  if (c < 0) return false;
  while (c >= 0 && c != '\n' && c != '\r') {
    if (line.size() < keep) line.push_back(static_cast<char>(c));
    c = Get();
  }
  if (c == '\r' && Peek() == '\n') Get();
  return Error == 0;
}

bool IsLetter(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

void ReadCard(AssemblerState& s) {
  if (s.StopReading) return;
  s.Column = 0;
  ++s.CardCounter;
  s.Card.clear();
  s.CardLength = 0;
  s.Listing->Write(RightAligned(s.CardCounter, 4) + "|");

  if (s.CardCounter > kMaxCards) {
    s.Listing->WriteLn();
    s.Listing->WriteLn("*** Izvorni fajl ima vise od " + std::to_string(kMaxCards) +
                       " kartica; ostatak se ne cita");
    s.Listing->Write(RightAligned(s.CardCounter, 4) + "|");
    ReportError(s, kAsmNoEnd);
    return;
  }
  std::string line;
  if (!s.Source.ReadLine(line, kMaxLine)) {
    if (s.Source.Error) {
      // The file went bad under us; treated as the end of the source.
      s.Listing->WriteLn();
      s.Listing->Write("*** Greska pri citanju izvornog fajla: ");
      s.Listing->WriteLn(std::strerror(s.Source.Error));
      s.Listing->Write(RightAligned(s.CardCounter, 4) + "|");
    }
    ReportError(s, kAsmNoEnd);
    return;
  }
  std::string card;
  card.reserve(kMaxLine + 3);
  for (char c : line) {
    if (c == '\t') {
      card.append(5, ' ');
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      // Control bytes (a binary file) would garble the listing; they cannot start or
      // continue anything a card may hold, and neither can "?".
      card.push_back('?');
    } else {
      card.push_back(c);
    }
    if (card.size() >= kMaxLine) break;
  }
  if (card.size() > kMaxLine) card.resize(kMaxLine);
  if (static_cast<int>(card.size()) > kMaxCard) {
    ReportError(s, kAsmCardTooLong);
    return;
  }
  s.Card = card + "   ";
  s.CardLength = static_cast<int>(s.Card.size());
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
