// The source editor's find and replace bar.
#include "shell/find_replace.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

namespace orvela {

FindReplaceBar::FindReplaceBar(QPlainTextEdit* editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {
  setObjectName(QStringLiteral("PronadjiZameni"));
  FindText = new QLineEdit(this);
  FindText->setObjectName(QStringLiteral("Trazi"));
  ReplaceText = new QLineEdit(this);
  ReplaceText->setObjectName(QStringLiteral("ZameniSa"));
  // Mnemonics of their own: Alt with P, S or U must still open the menus while the bar is open.
  MatchCase = new QCheckBox(QStringLiteral("Razlikuj velika i &mala slova"), this);
  Note = new QLabel(this);

  auto* next = new QPushButton(QStringLiteral("S&ledece"), this);
  next->setObjectName(QStringLiteral("Sledece"));
  auto* previous = new QPushButton(QStringLiteral("Pr&ethodno"), this);
  previous->setObjectName(QStringLiteral("Prethodno"));
  auto* replace = new QPushButton(QStringLiteral("&Zameni"), this);
  replace->setObjectName(QStringLiteral("Zameni"));
  auto* replaceAll = new QPushButton(QStringLiteral("Zameni s&ve"), this);
  replaceAll->setObjectName(QStringLiteral("ZameniSve"));
  auto* close = new QToolButton(this);
  close->setText(QStringLiteral("X"));
  close->setToolTip(QStringLiteral("Zatvori (Esc)"));
  close->setAutoRaise(true);
  for (QPushButton* b : {next, previous, replace, replaceAll}) b->setAutoDefault(false);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 2, 4, 2);
  auto* findLabel = new QLabel(QStringLiteral("P&ronadji:"), this);
  findLabel->setBuddy(FindText);
  grid->addWidget(findLabel, 0, 0);
  grid->addWidget(FindText, 0, 1);
  grid->addWidget(next, 0, 2);
  grid->addWidget(previous, 0, 3);
  grid->addWidget(MatchCase, 0, 4);
  grid->addWidget(Note, 0, 5);
  grid->addWidget(close, 0, 6, Qt::AlignRight);
  grid->setColumnStretch(5, 1);

  replaceRow_ = new QWidget(this);
  auto* row = new QHBoxLayout(replaceRow_);
  row->setContentsMargins(0, 0, 0, 0);
  replaceLabel_ = new QLabel(QStringLiteral("Zameni s&a:"), this);
  replaceLabel_->setBuddy(ReplaceText);
  grid->addWidget(replaceLabel_, 1, 0);
  grid->addWidget(ReplaceText, 1, 1);
  row->addWidget(replace);
  row->addWidget(replaceAll);
  row->addStretch(1);
  grid->addWidget(replaceRow_, 1, 2, 1, 3);

  connect(FindText, &QLineEdit::returnPressed, this, [this] { FindNext(); });
  connect(FindText, &QLineEdit::textEdited, this, [this] { Note->clear(); });
  connect(ReplaceText, &QLineEdit::returnPressed, this, [this] { ReplaceOne(); });
  connect(next, &QPushButton::clicked, this, [this] { FindNext(); });
  connect(previous, &QPushButton::clicked, this, [this] { FindNext(true); });
  connect(replace, &QPushButton::clicked, this, [this] { ReplaceOne(); });
  connect(replaceAll, &QPushButton::clicked, this, [this] { ReplaceAll(); });
  connect(close, &QToolButton::clicked, this, [this] {
    hide();
    editor_->setFocus();
  });
  hide();
}

void FindReplaceBar::Open(bool replace) {
  const QString selected = editor_->textCursor().selectedText();
  if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
    FindText->setText(selected);
  Note->clear();
  replaceRow_->setVisible(replace);
  ReplaceText->setVisible(replace);
  replaceLabel_->setVisible(replace);
  show();
  FindText->setFocus();
  FindText->selectAll();
}

void FindReplaceBar::ShowFind() {
  Open(false);
}

void FindReplaceBar::ShowReplace() {
  Open(true);
}

bool FindReplaceBar::FindNext(bool backward) {
  if (!Find(backward)) {
    Note->setText(QStringLiteral("Tekst \"%1\" nije pronadjen.").arg(FindText->text()));
    return false;
  }
  Note->clear();
  return true;
}

bool FindReplaceBar::Find(bool backward) {
  const QString sought = FindText->text();
  if (sought.isEmpty()) return false;
  QTextDocument::FindFlags flags;
  if (backward) flags |= QTextDocument::FindBackward;
  if (MatchCase->isChecked()) flags |= QTextDocument::FindCaseSensitively;
  QTextDocument* doc = editor_->document();
  QTextCursor found = doc->find(sought, editor_->textCursor(), flags);
  if (found.isNull()) {
    // Round the end of the text to its other end.
    QTextCursor from(doc);
    if (backward) from.movePosition(QTextCursor::End);
    found = doc->find(sought, from, flags);
  }
  if (found.isNull()) return false;
  editor_->setTextCursor(found);
  editor_->ensureCursorVisible();
  return true;
}

bool FindReplaceBar::SelectionMatches() const {
  const QString selected = editor_->textCursor().selectedText();
  const Qt::CaseSensitivity cs = MatchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  return !selected.isEmpty() && selected.compare(FindText->text(), cs) == 0;
}

bool FindReplaceBar::ReplaceOne() {
  if (FindText->text().isEmpty()) return false;
  if (!SelectionMatches() && !FindNext()) return false;
  QTextCursor c = editor_->textCursor();
  c.insertText(ReplaceText->text());
  editor_->setTextCursor(c);
  emit Replaced();
  // The replacement succeeded: the note says so, and whether more remain.
  Note->setText(
      Find()
          ? QStringLiteral("Zamenjeno.")
          : QStringLiteral("Zamenjeno; tekst \"%1\" se vise ne pojavljuje.").arg(FindText->text()));
  return true;
}

int FindReplaceBar::ReplaceAll() {
  const QString sought = FindText->text();
  if (sought.isEmpty()) return 0;
  QTextDocument::FindFlags flags;
  if (MatchCase->isChecked()) flags |= QTextDocument::FindCaseSensitively;
  QTextDocument* doc = editor_->document();
  QTextCursor edit(doc);
  edit.beginEditBlock();
  int count = 0;
  QTextCursor found = doc->find(sought, 0, flags);
  while (!found.isNull()) {
    found.insertText(ReplaceText->text());
    ++count;
    found = doc->find(sought, found, flags);
  }
  edit.endEditBlock();
  Note->setText(QStringLiteral("Zamenjeno: %1").arg(count));
  if (count > 0) emit Replaced();
  return count;
}

void FindReplaceBar::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    editor_->setFocus();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace orvela
