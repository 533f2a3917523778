#pragma once

#include <QFont>
#include <QList>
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

/// The text size of the model's views (editor, listing, report, help): each keeps its own face
/// and takes the size the Font command chose, magnified by a zoom that Ctrl with the mouse
/// wheel, Ctrl++, Ctrl+- and Ctrl+0 change, so that the text can be read from a projector.
class ViewZoom : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMinSteps = -5;  ///< half the size
  static constexpr int kMaxSteps = 30;  ///< four times the size

  explicit ViewZoom(QObject* parent = nullptr);

  /// Puts `view` under the zoom; its present font is its size at zoom 0.
  void Add(QAbstractScrollArea* view);
  /// The Font command's choice: every view takes its size (in points or pixels, as chosen),
  /// keeping its own face.
  void SetSize(const QFont& chosen);
  /// One step is a tenth of the size at zoom 0.
  void ZoomIn();
  void ZoomOut();
  void ZoomReset();
  int Steps() const { return steps_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Apply();
  struct View {
    QAbstractScrollArea* view;
    QFont base;
  };
  QList<View> views_;
  int steps_ = 0;
  int wheelAngle_ = 0;
};

/// The position in `line` of the card column `column` (1-based) as the listing counts it,
/// with a TAB taking five columns.
int TextPositionOfColumn(const QString& line, int column);

}  // namespace orvela
