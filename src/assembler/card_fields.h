#pragma once

// Where the fields of one source line lie, by the card reader's own rules. The editor colours
// cards with it; the assembler itself never calls it.

#include <string_view>

namespace orvela {

/// Characters [Start, Start + Length) of the line as typed.
struct CardSpan {
  int Start = 0;
  int Length = 0;
};

enum class CardKind {
  kBlank,      ///< nothing but blanks
  kComment,    ///< "*" in column 1
  kStatement,  ///< label, operation, operands, comment
  kPoints,     ///< a FUNCTION's point card
  kAfterEnd,   ///< after END: never read
};

struct CardFields {
  CardKind Kind = CardKind::kBlank;
  CardSpan Label;
  CardSpan Operation;
  CardSpan Operands;  ///< for a point card: the points
  CardSpan Comment;
  int StatementKind = 0;  ///< the operation's statement code, 0 when it names no statement
};

/// What the reader expects of the next line.
struct CardContext {
  int PendingPoints = 0;  ///< FUNCTION points still to come
  bool AfterEnd = false;
};

/// Splits one line (TAB and blank both separate; a TAB right after the operation leaves the
/// operand field empty, as its five blanks do) and moves `context` on to the next line.
CardFields SplitCard(std::string_view line, CardContext& context);

/// True when `name` reads as a symbolic label: the card reader takes it whole as one name
/// (three letters first, then letters or digits, at most 12) that is no statement name.
bool IsSymbolicLabel(std::string_view name);

}  // namespace orvela
