#pragma once
// What a PDF shows, read back with Poppler's tools: its text, its words with their boxes on
// the page, its page count and size.

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace orvela {

inline QString RunTool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(30000) || p.exitCode() != 0)
    return QStringLiteral("<%1 failed>").arg(tool);
  return QString::fromUtf8(p.readAllStandardOutput());
}

/// One word as pdftotext finds it: its text, its page (from 1) and its box in millimetres.
struct PdfWord {
  QString Text;
  int Page = 0;
  double Width = 0;
  double Height = 0;
};

inline QList<PdfWord> PdfWords(const QString& pdf) {
  constexpr double kMm = 25.4 / 72;
  const QString boxes = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, "-"});
  const QRegularExpression item(QStringLiteral(
      "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"
      "([^<]*)<"));
  QList<PdfWord> words;
  int page = 0;
  for (auto it = item.globalMatch(boxes); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0).startsWith(QLatin1String("<page"))) {
      ++page;
      continue;
    }
    words.push_back({m.captured(5), page,
                     (m.captured(3).toDouble() - m.captured(1).toDouble()) * kMm,
                     (m.captured(4).toDouble() - m.captured(2).toDouble()) * kMm});
  }
  return words;
}

/// The words of page `page` (from 1) in the order they were drawn, one blank between them;
/// unlike a layout this reads the same on a page turned by a quarter.
inline QString PdfPageWords(const QList<PdfWord>& words, int page) {
  QStringList texts;
  for (const PdfWord& w : words)
    if (w.Page == page) texts << w.Text;
  return texts.join(QLatin1Char(' '));
}

/// How tall the letters of a word of three or more letters are: the smaller side of its box,
/// which also holds for a word printed turned by a quarter.
inline double LetterHeight(const PdfWord& w) {
  return std::min(w.Width, w.Height);
}

/// The text of page `page` (from 1), laid out as on the page.
inline QString PdfPageText(const QString& pdf, int page) {
  const QString n = QString::number(page);
  return RunTool(QStringLiteral("pdftotext"), {"-layout", "-f", n, "-l", n, pdf, "-"});
}

inline QString PdfInfo(const QString& pdf, const QString& field) {
  return RunTool(QStringLiteral("pdfinfo"), {pdf})
      .section(field + QLatin1Char(':'), 1)
      .section(QLatin1Char('\n'), 0, 0)
      .simplified();
}

inline int PdfPages(const QString& pdf) {
  return PdfInfo(pdf, QStringLiteral("Pages")).toInt();
}

/// Whether the pages are wider than high, counting a page turned by a quarter as turned.
inline bool PdfLandscape(const QString& pdf) {
  const QStringList size = PdfInfo(pdf, QStringLiteral("Page size")).split(QLatin1Char(' '));
  const bool wide = size.value(0).toDouble() > size.value(2).toDouble();
  const int rotation = PdfInfo(pdf, QStringLiteral("Page rot")).toInt();
  return wide != (rotation % 180 == 90);
}

}  // namespace orvela
