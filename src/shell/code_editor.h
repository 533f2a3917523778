#pragma once

#include <QPlainTextEdit>

#include "shell/plain_paste.h"

namespace orvela {

/// The source editor: plain text with card numbers in a margin on the left, tab stops five
/// columns apart (the assembler counts a TAB as five blanks), and a way to show one card.
class CodeEditor : public PlainPaste<QPlainTextEdit> {
  Q_OBJECT

 public:
  static constexpr int kTabColumns = 5;

  explicit CodeEditor(QWidget* parent = nullptr);

  /// The margin with the card numbers.
  QWidget* LineNumberArea() const { return lineNumbers_; }
  int LineNumberAreaWidth() const;
  /// Selects card `card` (1-based) and scrolls so that its column `column` (1-based, TABs
  /// counted as five, as the listing counts them) is in view, the cursor standing there.
  /// False when the text has no such card.
  bool ShowCard(int card, int column);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class LineNumberMargin;
  void PaintLineNumbers(QPaintEvent* event);
  void UpdateMargin();
  void UpdateTabStops();

  QWidget* lineNumbers_;
};

/// The position in `line` of the card column `column` (1-based) as the listing counts it,
/// with a TAB taking five columns.
int TextPositionOfColumn(const QString& line, int column);

}  // namespace orvela
