// Heading, error mark, symbol dump, fatal lines and closing lines of the listing.

#include <fstream>

#include "assembler/assembler_state.h"

namespace orvela {

namespace {

constexpr int kMessageWidth = 64;

// ORDER SYMBOL: row = class - 1.
constexpr std::array<const char*, kEntitySymbolClasses> kDumpHeaders = {
    "Chains ",  "Facility ", "Function ", "Logic ",   "Savevalue ",
    "Storage ", "Queue ",    "Table ",    "Variable "};
constexpr std::array<const char*, kBlockSymbols> kFatalWords = {
    "Chain",   "Facilty", "Function", "Logic",    "Savevalue",
    "Storage", "Queue",   "Table",    "Variable", "Block"};

}  // namespace

std::string RightAligned(long long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) >= width) return digits;
  return std::string(width - digits.size(), ' ') + digits;
}

void WriteHeading(AssemblerState& s) {
  s.Listing->WriteLn("GPSS/ZUK - Assembler  Ver. 4.0, 2003");
  s.Listing->WriteLn(std::string(37, '-'));
}

void ReportError(AssemblerState& s, AssemblerError n) {
  if (s.ErrorReported) return;
  s.Result = 1;
  s.FirstError = n;
  s.ErrorReported = true;
  s.StopReading = true;
  size_t shown = std::min<size_t>(s.Column > 0 ? s.Column : 0, s.Card.size());
  s.Listing->Write("***  ");
  s.Listing->WriteLn(std::string_view(s.Card).substr(0, shown));
  s.Listing->Write(std::string(s.Column + 8, ' '));
  s.Listing->Write("^ Error ");
  s.Listing->WriteLn(RightAligned(n, 4));
}

void WriteCardText(AssemblerState& s) {
  s.Listing->Write(s.Card);
}

void WriteSymbolDump(AssemblerState& s, int symbolClass) {
  bool first = true;
  for (const TSymbolEntry& e : s.Table(symbolClass)) {
    if (IsBlankName(e.Name)) continue;
    if (first) {
      s.Listing->WriteLn();
      s.Listing->Write(kDumpHeaders[symbolClass - 1]);
      s.Listing->WriteLn("symbols and corresponding numbers");
      first = false;
    }
    s.Listing->Write(RightAligned(e.Number, 4));
    s.Listing->Write(":    ");
    s.Listing->WriteLn(std::string_view(e.Name.data(), e.Name.size()));
  }
}

void WriteFatalLine(AssemblerState& s, int symbolClass, const TName& name) {
  s.Listing->WriteLn();
  s.Listing->Write("*** FATAL error * ");
  s.Listing->Write(kFatalWords[symbolClass - 1]);
  s.Listing->WriteLn(" " + std::string(name.begin(), name.end()) + "  not specified");
  s.ErrorReported = true;
  s.Result = 1;
}

bool WriteClosingLines(AssemblerState& s) {
  s.Listing->WriteLn(std::string(36, '-'));
  bool ok = true;
  if (s.ErrorReported) {
    s.Listing->WriteLn("Error detected");
    if (s.FirstError > 0) {
      std::string path =
          s.MessageFolder.empty() ? std::string("GPSSASM.ERR") : s.MessageFolder + "/GPSSASM.ERR";
      std::ifstream messages(path, std::ios::binary);
      if (!messages.is_open()) {
        ok = false;
      } else {
        std::string line;
        int read = 0;
        while (read < s.FirstError && std::getline(messages, line)) ++read;
        if (messages.bad()) {
          ok = false;
        } else {
          // A file with fewer lines has no message for this error.
          if (read < s.FirstError) line.clear();
          if (!line.empty() && line.back() == '\r') line.pop_back();
          if (line.size() > kMessageWidth) line.resize(kMessageWidth);
          s.Listing->WriteLn(line);
        }
      }
    }
  } else {
    s.Listing->WriteLn("No errors detected");
  }
  s.Source.Close();
  return ok;
}

}  // namespace orvela
