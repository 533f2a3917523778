#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvela {

/// Find and replace in the source editor: a bar under the editor, opened with Ctrl+F (find)
/// or Ctrl+H (find and replace), closed with Esc. Searching wraps around the text.
class FindReplaceBar : public QWidget {
  Q_OBJECT

 public:
  FindReplaceBar(QPlainTextEdit* editor, QWidget* parent = nullptr);

  /// Opens the bar for finding; the selected text (within one card) becomes the text sought.
  void ShowFind();
  /// Opens the bar with the replace row as well.
  void ShowReplace();
  /// Selects the next (or previous) occurrence; false, with a note on the bar, when none.
  bool FindNext(bool backward = false);
  /// Replaces the selected occurrence, then selects the next; false when there is none. The
  /// note says it was replaced, and when no further occurrence is left.
  bool ReplaceOne();
  /// Replaces every occurrence as one undoable edit; returns how many.
  int ReplaceAll();

  QLineEdit* FindText = nullptr;
  QLineEdit* ReplaceText = nullptr;
  QCheckBox* MatchCase = nullptr;
  QLabel* Note = nullptr;

 signals:
  /// The editor's text was changed by a replace.
  void Replaced();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Open(bool replace);
  /// Selects the next (or previous) occurrence, wrapping round; false when there is none.
  bool Find(bool backward = false);
  bool SelectionMatches() const;

  QPlainTextEdit* editor_;
  QWidget* replaceRow_ = nullptr;
  QLabel* replaceLabel_ = nullptr;
};

}  // namespace orvela
