// Lines of fixed-width text printed as a document: readable size, as many pages as needed,
// the title and page number at the foot of each page. Shared by printing and the PDF export.
#include "results/text_pages.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace orvela {

namespace {

constexpr double kLargest = 10;  // points
constexpr double kSmallest = 8;  // below this a printed report is hard to read
constexpr double kStep = 0.5;

QFont TextFace(double points) {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSizeF(points);
  return font;
}

QRectF PaintRect(QPagedPaintDevice& device) {
  return device.pageLayout().paintRectPixels(device.logicalDpiX());
}

/// How many characters of the face fit across the page.
int CharactersPerLine(QPagedPaintDevice& device, double points) {
  const QFontMetricsF metrics(TextFace(points), &device);
  const double advance = metrics.horizontalAdvance(QLatin1Char('M'));
  return std::max(1, static_cast<int>(std::floor(PaintRect(device).width() / advance)));
}

/// The foot of each page: a line's height and a half.
double FooterHeight(const QFontMetricsF& metrics) {
  return 2.5 * metrics.lineSpacing();
}

}  // namespace

TextPagesLayout LayOutTextPages(QPagedPaintDevice& device, const QStringList& lines) {
  TextPagesLayout layout;
  qsizetype longest = 1;
  for (const QString& l : lines) longest = std::max(longest, l.size());

  // The largest size that fits the page as it is, then turned to landscape; failing both,
  // the smallest size on a landscape page with long lines carried on.
  bool fits = false;
  for (int turn = 0; turn < 2 && !fits; ++turn) {
    if (turn == 1) {
      if (device.pageLayout().orientation() == QPageLayout::Landscape) break;
      device.setPageOrientation(QPageLayout::Landscape);
    }
    for (double points = kLargest; points >= kSmallest; points -= kStep) {
      if (CharactersPerLine(device, points) >= longest) {
        layout.Points = points;
        fits = true;
        break;
      }
    }
  }
  if (!fits) layout.Points = kSmallest;
  layout.Landscape = device.pageLayout().orientation() == QPageLayout::Landscape;

  const int perLine = CharactersPerLine(device, layout.Points);
  for (const QString& line : lines) {
    if (line.size() <= perLine) {
      layout.Lines << line;
      continue;
    }
    for (qsizetype from = 0; from < line.size(); from += perLine)
      layout.Lines << line.mid(from, perLine);
  }

  const QFontMetricsF metrics(TextFace(layout.Points), &device);
  const double usable = PaintRect(device).height() - FooterHeight(metrics);
  layout.LinesPerPage = std::max(1, static_cast<int>(usable / metrics.lineSpacing()));
  layout.Pages = std::max<int>(
      1, static_cast<int>((layout.Lines.size() + layout.LinesPerPage - 1) / layout.LinesPerPage));
  return layout;
}

bool PrintTextPages(QPagedPaintDevice& device, const QStringList& lines, const QString& title) {
  const TextPagesLayout layout = LayOutTextPages(device, lines);
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const QFont font = TextFace(layout.Points);
  painter.setFont(font);
  const QFontMetricsF metrics(font, &device);
  const QRectF page = PaintRect(device);
  const double step = metrics.lineSpacing();

  for (int p = 0; p < layout.Pages; ++p) {
    if (p > 0 && !device.newPage()) return false;
    for (int i = 0; i < layout.LinesPerPage; ++i) {
      const qsizetype n = qsizetype(p) * layout.LinesPerPage + i;
      if (n >= layout.Lines.size()) break;
      painter.drawText(QPointF(0, metrics.ascent() + i * step), layout.Lines[n]);
    }
    // The foot: the title (shortened in the middle where it is long) and the page number.
    const QString number = QStringLiteral("Strana %1 od %2").arg(p + 1).arg(layout.Pages);
    const double gap = 2 * metrics.horizontalAdvance(QLatin1Char('M'));
    const QString shown = metrics.elidedText(
        title, Qt::ElideMiddle, page.width() - metrics.horizontalAdvance(number) - gap);
    const QRectF foot(0, page.height() - step * 1.2, page.width(), step * 1.2);
    painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter, number);
  }
  return painter.end();
}

}  // namespace orvela
