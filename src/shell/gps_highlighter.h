#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace orvela {

/// Colours the fields of GPSS cards in the source editor (label, operation, operands,
/// comment; comment cards, FUNCTION point cards, cards after END) where the assembler's card
/// reader puts their boundaries. Colouring only: the text stays exactly as typed.
class GpsHighlighter : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  enum Field { kLabel, kOperation, kUnknownOperation, kOperands, kComment, kNotRead, kFieldCount };

  explicit GpsHighlighter(QTextDocument* document);

  /// The look of a field.
  static QTextCharFormat Format(Field field);

 protected:
  void highlightBlock(const QString& text) override;
};

}  // namespace orvela
