// Results that leave the program: grids as CSV and tab-separated text, charts as PNG and SVG,
// the report as a paged PDF.
#include "results/export.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

#include "gui_common/dialogs.h"
#include "results/bar_chart.h"
#include "results/string_grid.h"

namespace orvela {

namespace {

/// Rows of cells: the titles, then every row that holds something.
QList<QStringList> Rows(const QTableWidget* grid) {
  QList<QStringList> rows;
  for (int r = 0; r < grid->rowCount(); ++r) {
    QStringList cells;
    bool any = false;
    for (int c = 0; c < grid->columnCount(); ++c) {
      QString text = StringGridCell(grid, r, c);
      if (r == 0 && text.isEmpty() && grid->horizontalHeaderItem(c))
        text = grid->horizontalHeaderItem(c)->text();
      any = any || !text.isEmpty();
      cells << text;
    }
    if (r == 0 || any) rows << cells;
  }
  return rows;
}

QString Quoted(const QString& field, QChar separator) {
  const bool needs = field.contains(separator) || field.contains(QLatin1Char('"')) ||
                     field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r')) ||
                     field != field.trimmed();
  if (!needs) return field;
  QString q = field;
  q.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

QString Join(const QTableWidget* grid, QChar separator, const QString& eol) {
  QString out;
  for (const QStringList& row : Rows(grid)) {
    QStringList fields;
    for (const QString& cell : row) fields << Quoted(cell, separator);
    out += fields.join(separator) + eol;
  }
  return out;
}

bool WriteWhole(const QString& path, const QByteArray& data) {
  QSaveFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.commit();
}

/// Draws the chart onto `painter` at `size`; a size other than the shown one is laid out
/// afresh on a copy, so the axes and labels fit that size instead of being stretched.
void DrawChart(BarChart* chart, QPainter& painter, QSize size) {
  chart->Refresh();
  if (size.isEmpty() || size == chart->viewport()->size()) {
    chart->render(&painter, QRectF(QPointF(0, 0), chart->viewport()->size()),
                  chart->viewport()->rect());
    return;
  }
  BarChart copy;
  copy.setAttribute(Qt::WA_DontShowOnScreen);
  copy.setFont(chart->font());
  for (int i = 0; i < chart->Count(); ++i)
    copy.Add(chart->Value(i), chart->Label(i), chart->Color(i));
  copy.SetSeriesTitle(chart->SeriesTitle());
  copy.SetMonochrome(chart->Monochrome());
  copy.SetView3D(chart->View3D());
  copy.SetActive(chart->Active());
  copy.SetMaxPointsPerPage(chart->MaxPointsPerPage());
  copy.resize(size);
  copy.show();
  copy.Chart()->layout()->activate();
  copy.Refresh();
  copy.render(&painter, QRectF(QPointF(0, 0), size), copy.viewport()->rect());
}

}  // namespace

QByteArray GridAsCsv(const QTableWidget* grid) {
  return Join(grid, QLatin1Char(','), QStringLiteral("\r\n")).toUtf8();
}

QString GridAsTsv(const QTableWidget* grid) {
  return Join(grid, QLatin1Char('\t'), QStringLiteral("\n"));
}

QImage ChartImage(BarChart* chart, QSize size) {
  if (size.isEmpty()) size = chart->viewport()->size();
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawChart(chart, painter, size);
  return image;
}

bool SaveChartPng(BarChart* chart, const QString& path, QSize size) {
  QByteArray data;
  {
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!ChartImage(chart, size).save(&buffer, "PNG")) return false;
  }
  return WriteWhole(path, data);
}

bool SaveChartSvg(BarChart* chart, const QString& path, QSize size) {
  if (size.isEmpty()) size = chart->viewport()->size();
  QByteArray data;
  {
    QBuffer buffer(&data);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setResolution(96);  // so a browser shows it at the size asked for
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(chart->SeriesTitle());
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    DrawChart(chart, painter, size);
    painter.end();
  }
  return WriteWhole(path, data);
}

bool SaveReportPdf(const QStringList& lines, const QString& title, const QString& path) {
  // Written beside the target first: a failed export leaves an older file whole.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  {
    QPdfWriter pdf(&file);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("Orvela"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&pdf)) return false;
    const QRectF page = pdf.pageLayout().paintRectPixels(pdf.resolution());

    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    qsizetype longest = 1;
    for (const QString& l : lines) longest = std::max(longest, l.size());
    // As large as ten points, as small as the longest line needs, never under six.
    double points = 10;
    for (; points > 6; points -= 0.5) {
      font.setPointSizeF(points);
      if (QFontMetricsF(font, &pdf).horizontalAdvance(QString(longest, QLatin1Char('M'))) <=
          page.width())
        break;
    }
    font.setPointSizeF(points);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &pdf);
    const double step = metrics.lineSpacing();
    const double footer = 2.5 * step;
    const int perPage = std::max(1, static_cast<int>((page.height() - footer) / step));
    const int pages = std::max<int>(1, static_cast<int>((lines.size() + perPage - 1) / perPage));

    for (int p = 0; p < pages; ++p) {
      if (p > 0) pdf.newPage();
      for (int i = 0; i < perPage; ++i) {
        const qsizetype n = qsizetype(p) * perPage + i;
        if (n >= lines.size()) break;
        painter.drawText(QPointF(0, metrics.ascent() + i * step), lines[n]);
      }
      const QRectF bottom(0, page.height() - step * 1.2, page.width(), step * 1.2);
      painter.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter, title);
      painter.drawText(bottom, Qt::AlignRight | Qt::AlignVCenter,
                       QStringLiteral("Strana %1 od %2").arg(p + 1).arg(pages));
    }
    if (!painter.end()) return false;
  }
  return file.commit();
}

QString ExportFolder() {
  // The dialogs' work folder: the model's, so its results land beside it.
  return WorkFolder();
}

void RememberExportFolder(const QString& file) {
  RememberChosenFile(file);
}

}  // namespace orvela
