// The source editor with card numbers, five-column tabs and the jump to a card.
#include "shell/code_editor.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace orvela {

class LineNumberMargin : public QWidget {
 public:
  explicit LineNumberMargin(CodeEditor* editor) : QWidget(editor), editor_(editor) {}
  QSize sizeHint() const override { return {editor_->LineNumberAreaWidth(), 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override { editor_->PaintLineNumbers(event); }

 private:
  CodeEditor* editor_;
};

CodeEditor::CodeEditor(QWidget* parent) : PlainPaste<QPlainTextEdit>(parent) {
  lineNumbers_ = new LineNumberMargin(this);
  lineNumbers_->setObjectName(QStringLiteral("brojeviKartica"));
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateMargin(); });
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
    if (dy != 0)
      lineNumbers_->scroll(0, dy);
    else
      lineNumbers_->update(0, rect.y(), lineNumbers_->width(), rect.height());
  });
  UpdateMargin();
  UpdateTabStops();
}

int CodeEditor::LineNumberAreaWidth() const {
  int digits = 1;
  for (int max = std::max(1, blockCount()); max >= 10; max /= 10) ++digits;
  digits = std::max(digits, 4);  // the width stays put up to 9999 cards
  return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void CodeEditor::UpdateMargin() {
  setViewportMargins(LineNumberAreaWidth(), 0, 0, 0);
  const QRect r = contentsRect();
  lineNumbers_->setGeometry(r.left(), r.top(), LineNumberAreaWidth(), r.height());
}

void CodeEditor::UpdateTabStops() {
  // The listing shows a TAB as five blanks; so does the editor.
  setTabStopDistance(QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')) * kTabColumns);
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  UpdateMargin();
}

void CodeEditor::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    UpdateTabStops();
    UpdateMargin();
  }
}

void CodeEditor::PaintLineNumbers(QPaintEvent* event) {
  QPainter painter(lineNumbers_);
  const QPalette pal = palette();
  painter.fillRect(event->rect(), pal.color(QPalette::Window));
  painter.setPen(pal.color(QPalette::PlaceholderText));
  painter.setFont(font());
  const int current = textCursor().blockNumber();
  QTextBlock block = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  const int width = lineNumbers_->width() - 4;
  while (block.isValid() && top <= event->rect().bottom()) {
    const int bottom = top + qRound(blockBoundingRect(block).height());
    if (block.isVisible() && bottom >= event->rect().top()) {
      QFont f = font();
      f.setBold(block.blockNumber() == current);
      painter.setFont(f);
      painter.drawText(0, top, width, fontMetrics().height(), Qt::AlignRight,
                       QString::number(block.blockNumber() + 1));
    }
    block = block.next();
    top = bottom;
  }
}

int TextPositionOfColumn(const QString& line, int column) {
  int col = 0;
  for (int i = 0; i < line.size(); ++i) {
    col += line[i] == QLatin1Char('\t') ? 5 : 1;
    if (col >= column) return i;
  }
  return static_cast<int>(line.size());
}

bool CodeEditor::ShowCard(int card, int column) {
  const QTextBlock block = document()->findBlockByNumber(card - 1);
  if (!block.isValid()) return false;
  // The whole card selected, the view on its start...
  QTextCursor c(block);
  c.movePosition(QTextCursor::EndOfBlock);
  c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
  setTextCursor(c);
  ensureCursorVisible();
  // ...and moved right as far as it takes to see the column of the mark.
  QTextCursor mark(block);
  mark.setPosition(block.position() + TextPositionOfColumn(block.text(), std::max(1, column)));
  const int right =
      cursorRect(mark).right() + fontMetrics().horizontalAdvance(QLatin1Char('M')) * 4;
  if (right > viewport()->width()) {
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(bar->value() + right - viewport()->width());
  }
  return true;
}

ViewZoom::ViewZoom(QObject* parent) : QObject(parent) {}

void ViewZoom::Add(QAbstractScrollArea* view) {
  views_.push_back({view, view->font()});
  // The wheel reaches the viewport first; read-only views would otherwise zoom on their own.
  view->viewport()->installEventFilter(this);
  connect(view, &QObject::destroyed, this,
          [this, view] { views_.removeIf([view](const View& v) { return v.view == view; }); });
}

void ViewZoom::SetSize(const QFont& chosen) {
  for (View& v : views_) {
    if (chosen.pixelSize() > 0)
      v.base.setPixelSize(chosen.pixelSize());
    else if (chosen.pointSizeF() > 0)
      v.base.setPointSizeF(chosen.pointSizeF());
  }
  Apply();
}

void ViewZoom::ZoomIn() {
  steps_ = std::min(steps_ + 1, kMaxSteps);
  Apply();
}

void ViewZoom::ZoomOut() {
  steps_ = std::max(steps_ - 1, kMinSteps);
  Apply();
}

void ViewZoom::ZoomReset() {
  steps_ = 0;
  Apply();
}

void ViewZoom::Apply() {
  const double factor = 1.0 + steps_ / 10.0;
  for (const View& v : views_) {
    QFont f = v.base;
    if (v.base.pixelSize() > 0)
      f.setPixelSize(std::max(1, static_cast<int>(std::lround(v.base.pixelSize() * factor))));
    else
      f.setPointSizeF(std::max(1.0, v.base.pointSizeF() * factor));
    v.view->setFont(f);
  }
}

bool ViewZoom::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers() & Qt::ControlModifier) {
      // One step per notch of the wheel (120 eighths of a degree); a touchpad sends a notch
      // in small parts.
      wheelAngle_ += wheel->angleDelta().y();
      for (; wheelAngle_ >= 120; wheelAngle_ -= 120) ZoomIn();
      for (; wheelAngle_ <= -120; wheelAngle_ += 120) ZoomOut();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace orvela
