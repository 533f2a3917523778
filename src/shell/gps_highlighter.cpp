// Card field colours, from the card reader's own field rules.
#include "shell/gps_highlighter.h"

#include <string>

#include "assembler/card_fields.h"

namespace orvela {

namespace {

// Block states: -1 (no state yet) and 0 read statements, n > 0 awaits n FUNCTION points,
// kAfterEnd means END has been read.
constexpr int kAfterEnd = -2;

CardContext ContextOf(int state) {
  CardContext c;
  c.AfterEnd = state == kAfterEnd;
  c.PendingPoints = state > 0 ? state : 0;
  return c;
}

int StateOf(const CardContext& c) {
  return c.AfterEnd ? kAfterEnd : c.PendingPoints;
}

QTextCharFormat Make(const QColor& color, bool bold, bool italic) {
  QTextCharFormat f;
  f.setForeground(color);
  if (bold) f.setFontWeight(QFont::Bold);
  f.setFontItalic(italic);
  return f;
}

}  // namespace

GpsHighlighter::GpsHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

QTextCharFormat GpsHighlighter::Format(Field field) {
  switch (field) {
    case kLabel:
      return Make(QColor(128, 0, 96), true, false);
    case kOperation:
      return Make(QColor(0, 0, 160), true, false);
    case kUnknownOperation:
      return Make(QColor(200, 0, 0), true, false);
    case kOperands:
      return Make(QColor(0, 96, 0), false, false);
    case kComment:
      return Make(QColor(112, 112, 112), false, true);
    case kNotRead:
    case kFieldCount:
      break;
  }
  return Make(QColor(160, 160, 160), false, false);
}

void GpsHighlighter::highlightBlock(const QString& text) {
  // Positions must stay those of the QString, so every non-ASCII character is one byte.
  std::string line(static_cast<size_t>(text.size()), '?');
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 128) line[static_cast<size_t>(i)] = static_cast<char>(c);
  }
  CardContext context = ContextOf(previousBlockState());
  const CardFields f = SplitCard(line, context);
  setCurrentBlockState(StateOf(context));

  const auto paint = [this](CardSpan span, Field field) {
    if (span.Length > 0) setFormat(span.Start, span.Length, Format(field));
  };
  switch (f.Kind) {
    case CardKind::kBlank:
      break;
    case CardKind::kAfterEnd:
      paint(f.Comment, kNotRead);
      break;
    case CardKind::kComment:
      paint(f.Comment, kComment);
      break;
    case CardKind::kPoints:
      paint(f.Operands, kOperands);
      paint(f.Comment, kComment);
      break;
    case CardKind::kStatement:
      paint(f.Label, kLabel);
      paint(f.Operation, f.StatementKind != 0 ? kOperation : kUnknownOperation);
      paint(f.Operands, kOperands);
      paint(f.Comment, kComment);
      break;
  }
}

}  // namespace orvela
