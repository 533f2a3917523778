// Reading the statements' cards back out of a listing.

#include "assembler/listing_cards.h"

#include <cctype>
#include <string_view>

#include "assembler/card_fields.h"

namespace orvela {

namespace {

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

/// A card line "  12|...": its card number and what follows the bar; false for other lines.
bool CardLine(std::string_view line, int& card, std::string_view& rest) {
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  const size_t digits = i;
  card = 0;
  while (i < line.size() && IsDigit(line[i]) && card < 100000000)
    card = card * 10 + (line[i++] - '0');
  if (i == digits || i >= line.size() || line[i] != '|') return false;
  rest = line.substr(i + 1);
  return true;
}

/// The card as written: a block statement's line starts with its number right-aligned in
/// four columns and two blanks, any other statement's (and a FUNCTION's point card's) with
/// five blanks; comment and blank cards stand as they are.
std::string_view CardText(std::string_view rest) {
  if (rest.size() >= 6 && IsDigit(rest[3]) && rest[4] == ' ' && rest[5] == ' ') {
    size_t i = 0;
    while (i < 3 && rest[i] == ' ') ++i;
    bool number = true;
    for (size_t k = i; k < 4; ++k) number = number && IsDigit(rest[k]);
    if (number) return rest.substr(6);
  }
  if (rest.substr(0, 5) == "     ") return rest.substr(5);
  return rest;
}

}  // namespace

int StatementCard(const std::vector<std::string>& listing, int statement) {
  if (statement < 1) return 0;
  CardContext context;
  int count = 0;
  for (const std::string& line : listing) {
    int card = 0;
    std::string_view rest;
    if (!CardLine(line, card, rest)) continue;
    const std::string_view text = CardText(rest);
    // An extended ";" comment card holds no statement.
    const size_t first = text.find_first_not_of(' ');
    if (first != std::string_view::npos && text[first] == ';') continue;
    const CardFields fields = SplitCard(text, context);
    if (fields.Kind == CardKind::kStatement && ++count == statement) return card;
  }
  return 0;
}

}  // namespace orvela
