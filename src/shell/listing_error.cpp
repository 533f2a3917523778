// Reading the assembler's error report back out of its listing, and a run's error stop out
// of the Results view, for the jump to the card.
#include "shell/listing_error.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <string>

#include "assembler/card_fields.h"
#include "processor/processor.h"
#include "shell/code_editor.h"

namespace orvela {

namespace {

// "  12|***  <card cut after the column>" and under it "<Column + 8 blanks>^ Error   27".
const QRegularExpression kCutCard(QStringLiteral("^\\s*(\\d+)\\|\\*\\*\\*  "));
const QRegularExpression kErrorMark(QStringLiteral("^( *)\\^ Error +(\\d+)\\s*$"));
// "*** FATAL error * Facilty MACH          not specified"
const QRegularExpression kFatal(
    QStringLiteral("^\\*\\*\\* FATAL error \\* (\\S+) (.*\\S)\\s+not specified"));

bool IsMark(const QStringList& lines, int i) {
  return i > 0 && i < lines.size() && kErrorMark.match(lines[i]).hasMatch() &&
         kCutCard.match(lines[i - 1]).hasMatch();
}

}  // namespace

bool FindListingError(const QStringList& lines, ListingError& error) {
  for (int i = 1; i < lines.size(); ++i) {
    const QRegularExpressionMatch mark = kErrorMark.match(lines[i]);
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

QStringList RunErrorLines(const SimulationOutput& output) {
  if (output.ErrorNumber == 0) return {};
  QString message = QString::fromStdString(output.ErrorMessage);
  message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  message.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = message.split(QLatin1Char('\n'));
  lines << QString::fromStdString(ErrorLocationText(output.Error, output.Error.Card));
  return lines;
}

namespace {

const QRegularExpression kRunError(QStringLiteral("^\\*\\*\\*\\* Error (\\d+)\\s*$"));
const QRegularExpression kWhere(QStringLiteral("^Mesto greske: "));
const QRegularExpression kWhereCard(QStringLiteral("kartica (\\d+)"));

}  // namespace

bool FindRunError(const QStringList& results, RunError& error) {
  // The last one: the lines follow the report.
  for (int i = static_cast<int>(results.size()) - 3; i >= 0; --i) {
    const QRegularExpressionMatch number = kRunError.match(results[i]);
    if (!number.hasMatch() || !kWhere.match(results[i + 2]).hasMatch()) continue;
    error = RunError{};
    error.Number = number.captured(1).toInt();
    error.Text = results[i + 1].trimmed();
    error.Where = results[i + 2].trimmed();
    error.Card = kWhereCard.match(error.Where).captured(1).toInt();
    error.ResultsLine = i;
    return true;
  }
  return false;
}

bool IsRunErrorLine(const QStringList& results, int line) {
  RunError error;
  return FindRunError(results, error) && line >= error.ResultsLine && line <= error.ResultsLine + 2;
}

QString ShowRunError(const QStringList& results, CodeEditor* editor) {
  RunError error;
  if (!FindRunError(results, error)) return QString();
  if (error.Card > 0) editor->ShowCard(error.Card, 1);
  return QStringLiteral("Greska %1: %2; %3").arg(error.Number).arg(error.Text, error.Where);
}

}  // namespace orvela
