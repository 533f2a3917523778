// Reading the assembler's error report back out of its listing, for the jump to the card.
#include "shell/listing_error.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <string>

#include "assembler/card_fields.h"
#include "shell/code_editor.h"

namespace orvela {

namespace {

// "  12|***  <card cut after the column>" and under it "<Column + 8 blanks>^ Error   27".
const QRegularExpression kCutCard(QStringLiteral("^\\s*(\\d+)\\|\\*\\*\\*  "));
const QRegularExpression kMark(QStringLiteral("^( *)\\^ Error +(\\d+)\\s*$"));
// "*** FATAL error * Facilty MACH          not specified"
const QRegularExpression kFatal(
    QStringLiteral("^\\*\\*\\* FATAL error \\* (\\S+) (.*\\S)\\s+not specified"));

bool IsMark(const QStringList& lines, int i) {
  return i > 0 && i < lines.size() && kMark.match(lines[i]).hasMatch() &&
         kCutCard.match(lines[i - 1]).hasMatch();
}

}  // namespace

bool FindListingError(const QStringList& lines, ListingError& error) {
  for (int i = 1; i < lines.size(); ++i) {
    const QRegularExpressionMatch mark = kMark.match(lines[i]);
    const QRegularExpressionMatch card = kCutCard.match(lines[i - 1]);
    if (!mark.hasMatch() || !card.hasMatch()) continue;
    error = ListingError{};
    error.Card = card.captured(1).toInt();
    error.Column = static_cast<int>(mark.captured(1).size()) - 8;
    error.Number = mark.captured(2).toInt();
    error.ListingLine = i;
    // The message is the line after "Error detected".
    for (int j = i + 1; j + 1 < lines.size(); ++j) {
      if (lines[j] == QLatin1String("Error detected")) {
        error.Text = lines[j + 1].trimmed();
        break;
      }
    }
    return true;
  }
  for (int i = 0; i < lines.size(); ++i) {
    const QRegularExpressionMatch fatal = kFatal.match(lines[i]);
    if (!fatal.hasMatch()) continue;
    error = ListingError{};
    error.Name = fatal.captured(2).trimmed();
    error.Text = lines[i].trimmed();
    error.ListingLine = i;
    return true;
  }
  return false;
}

bool IsListingErrorLine(const QStringList& lines, int line) {
  if (line < 0 || line >= lines.size()) return false;
  return IsMark(lines, line) || IsMark(lines, line + 1) || kFatal.match(lines[line]).hasMatch();
}

namespace {

// The first card whose operands use `name`: where the unresolved name is to be fixed.
int CardUsing(const QTextDocument* doc, const QString& name, int& column) {
  const QRegularExpression word(QStringLiteral("(^|[^A-Za-z0-9])(") +
                                    QRegularExpression::escape(name) +
                                    QStringLiteral(")($|[^A-Za-z0-9])"),
                                QRegularExpression::CaseInsensitiveOption);
  CardContext context;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    const std::string line = b.text().toLatin1().toStdString();
    const CardFields f = SplitCard(line, context);
    if (f.Kind != CardKind::kStatement || f.Operands.Length == 0) continue;
    const QString operands = b.text().mid(f.Operands.Start, f.Operands.Length);
    const QRegularExpressionMatch m = word.match(operands);
    if (!m.hasMatch()) continue;
    const int position = f.Operands.Start + static_cast<int>(m.capturedStart(2));
    column = 0;
    for (int i = 0; i <= position && i < b.text().size(); ++i)
      column += b.text()[i] == QLatin1Char('\t') ? 5 : 1;
    return b.blockNumber() + 1;
  }
  return 0;
}

}  // namespace

QString ShowListingError(const QStringList& listing, CodeEditor* editor) {
  ListingError error;
  if (!FindListingError(listing, error)) return QString();
  if (error.Number == 0) {
    int column = 0;
    const int card = CardUsing(editor->document(), error.Name, column);
    if (card > 0) editor->ShowCard(card, column);
    return QStringLiteral("Naziv %1 nije definisan (%2)").arg(error.Name, error.Text);
  }
  // The end of the file is reported on the card after the last one.
  const int card = std::min(error.Card, std::max(1, editor->document()->blockCount()));
  editor->ShowCard(card, error.Card == card ? error.Column : 1);
  return QStringLiteral("Greska %1 u kartici %2, kolona %3: %4")
      .arg(error.Number)
      .arg(error.Card)
      .arg(error.Column)
      .arg(error.Text);
}

}  // namespace orvela
