// The bar chart of the tables-and-charts page, flat or with depth, in colour or monochrome.

#include "results/bar_chart.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QClipboard>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace orvela {

namespace {
constexpr double kBarWidth = 0.6;  // share of a category that a bar covers
constexpr int kMaxDepth = 14;      // pixels of 3D depth at most
constexpr QChar kInvisible(0x200B);
const QColor kBoxEdge(200, 100, 0);
const QColor kBoxFill(255, 165, 0, 110);
const QColor kBoxFillGrey(255, 255, 255, 110);

// Monochrome keeps the lightness order of colours but stays light enough for the shaded
// faces of 3D bars to show.
QColor Grey(const QColor& c) {
  const int g = 150 + qGray(c.rgb()) * 2 / 5;
  return QColor(g, g, g);
}
}  // namespace

BarChart::BarChart(QWidget* parent) : QChartView(parent) {
  setFrameShape(QFrame::NoFrame);
  setRenderHint(QPainter::Antialiasing, false);
  auto* chart = new QChart;
  chart->setAnimationOptions(QChart::NoAnimation);
  // The white background and the walls are drawn by drawBackground, so that the 3D walls
  // can lie behind the bars.
  chart->setBackgroundVisible(false);
  chart->setPlotAreaBackgroundVisible(false);
  chart->setDropShadowEnabled(false);
  chart->legend()->hide();
  chart->setTitle(QString());

  series_ = new QBarSeries(chart);
  series_->setBarWidth(kBarWidth);
  series_->setLabelsVisible(false);
  set_ = new QBarSet(QString(), series_);
  series_->append(set_);
  chart->addSeries(series_);

  axisX_ = new QBarCategoryAxis(chart);
  axisX_->setTruncateLabels(false);
  axisX_->setGridLineVisible(false);
  axisY_ = new QValueAxis(chart);
  chart->addAxis(axisX_, Qt::AlignBottom);
  chart->addAxis(axisY_, Qt::AlignLeft);
  series_->attachAxis(axisX_);
  series_->attachAxis(axisY_);
  setChart(chart);

  connect(chart, &QChart::plotAreaChanged, this, [this] {
    UpdateLabelAngle();
    resetCachedContent();
    viewport()->update();
  });
  ApplyLook();
  UpdateAxes();
}

BarChart::~BarChart() = default;

void BarChart::Clear() {
  values_.clear();
  labels_.clear();
  colors_.clear();
  spreads_.clear();
  // A blank chart says nothing of what it showed before.
  SetCaption(QString());
  axisX_->setTitleText(QString());
  axisY_->setTitleText(QString());
  pictureTitle_.clear();
  categories_.clear();
  usedCategories_.clear();
  stale_ = false;
  if (set_->count() > 0) set_->remove(0, set_->count());
  axisX_->clear();
  UpdateAxes();
}

void BarChart::Add(double value, const QString& label, const QColor& color) {
  values_.push_back(value);
  labels_.push_back(label);
  colors_.push_back(color);
  // The category axis takes only distinct, non-empty names; empty and repeated labels get
  // invisible padding so that every bar keeps its own slot.
  QString category = label.isEmpty() ? QString(kInvisible) : label;
  while (usedCategories_.contains(category)) category += kInvisible;
  usedCategories_.insert(category);
  categories_.push_back(category);
  // Qt Charts relays out on every appended value; the bars go in together.
  if (!stale_) {
    stale_ = true;
    QTimer::singleShot(0, this, &BarChart::Refresh);
  }
}

void BarChart::SetSpread(int i, const Spread& spread) {
  if (i < 0 || i >= Count()) return;
  spreads_.resize(static_cast<size_t>(Count()));
  spreads_[static_cast<size_t>(i)] = spread;
  UpdateAxes();
}

std::optional<BarChart::Spread> BarChart::SpreadOf(int i) const {
  if (i < 0 || i >= static_cast<int>(spreads_.size())) return std::nullopt;
  return spreads_[static_cast<size_t>(i)];
}

void BarChart::Refresh() {
  if (!stale_) return;
  stale_ = false;
  if (set_->count() > 0) set_->remove(0, set_->count());
  set_->append(QList<qreal>(values_.begin(), values_.end()));
  axisX_->setCategories(categories_);
  ApplyLook();
  UpdateAxes();
}

void BarChart::SetActive(bool active) {
  series_->setVisible(active);
}
bool BarChart::Active() const {
  return series_->isVisible();
}

void BarChart::SetSeriesTitle(const QString& title) {
  series_->setName(title);
  set_->setLabel(title);
}
QString BarChart::SeriesTitle() const {
  return series_->name();
}

void BarChart::SetAxisTitles(const QString& x, const QString& y) {
  axisX_->setTitleText(x);
  axisY_->setTitleText(y);
}
QString BarChart::AxisTitleX() const {
  return axisX_->titleText();
}
QString BarChart::AxisTitleY() const {
  return axisY_->titleText();
}

namespace {
QString AsHtml(const QString& text) {
  return text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}
}  // namespace

void BarChart::SetCaption(const QString& caption) {
  caption_ = caption;
  chart()->setTitle(AsHtml(caption));
}

void BarChart::Assign(const BarChart& other) {
  Clear();
  setFont(other.font());
  for (int i = 0; i < other.Count(); ++i) Add(other.Value(i), other.Label(i), other.Color(i));
  for (int i = 0; i < other.Count(); ++i)
    if (const std::optional<Spread> s = other.SpreadOf(i)) SetSpread(i, *s);
  SetSeriesTitle(other.SeriesTitle());
  SetAxisTitles(other.AxisTitleX(), other.AxisTitleY());
  SetPictureTitle(other.PictureTitle());
  SetCaption(other.Caption());
  SetMonochrome(other.Monochrome());
  SetView3D(other.View3D());
  SetActive(other.Active());
  SetMaxPointsPerPage(other.MaxPointsPerPage());
}

void BarChart::RenderPicture(QPainter& painter, const QRectF& target, QSize size) {
  Refresh();
  BarChart copy;
  copy.setAttribute(Qt::WA_DontShowOnScreen);
  copy.Assign(*this);
  // The picture title above the caption, both as the chart's (rich text) title.
  QStringList heading;
  if (!pictureTitle_.isEmpty()) heading << QStringLiteral("<b>%1</b>").arg(AsHtml(pictureTitle_));
  if (!caption_.isEmpty()) heading << AsHtml(caption_);
  copy.chart()->setTitle(heading.join(QStringLiteral("<br>")));
  copy.resize(size);
  copy.show();
  copy.chart()->layout()->activate();
  copy.UpdateAxes();
  copy.render(&painter, target, copy.viewport()->rect());
}

void BarChart::SetMaxPointsPerPage(int count) {
  maxPointsPerPage_ = std::max(0, count);
  Refresh();
  UpdateAxes();
}

int BarChart::VisibleCount() const {
  if (maxPointsPerPage_ <= 0) return Count();
  return std::min(Count(), maxPointsPerPage_);
}

void BarChart::SetMonochrome(bool on) {
  monochrome_ = on;
  ApplyLook();
}

void BarChart::SetView3D(bool on) {
  view3D_ = on;
  ApplyLook();
}

QColor BarChart::FrontColor(int i) const {
  const QColor c = colors_.value(i, QColor(0, 0, 255));
  return monochrome_ ? Grey(c) : c;
}

void BarChart::ApplyLook() {
  // Qt Charts gives a bar set one colour; the page only ever draws one colour per series.
  set_->setBrush(FrontColor(0));
  set_->setPen(QPen(Qt::black, 1));
  const QColor text = Qt::black;
  for (QAbstractAxis* axis :
       {static_cast<QAbstractAxis*>(axisX_), static_cast<QAbstractAxis*>(axisY_)}) {
    axis->setLabelsColor(text);
    axis->setTitleBrush(text);
    axis->setLinePen(QPen(Qt::black, 1));
  }
  axisY_->setGridLinePen(QPen(QColor(192, 192, 192), 1));
  // In 3D the grid lies on the back wall, drawn by drawBackground.
  axisY_->setGridLineVisible(!view3D_);
  const int room = view3D_ ? kMaxDepth + 4 : 4;
  chart()->setMargins(QMargins(8, room, room, 4));
  resetCachedContent();
  viewport()->update();
}

void BarChart::UpdateAxes() {
  if (stale_) return;
  const int visible = VisibleCount();
  // A chart without bars is empty: no axes, no walls, no leftover scale.
  axisX_->setVisible(visible > 0);
  axisY_->setVisible(visible > 0);
  if (visible > 0) {
    axisX_->setRange(categories_.first(), categories_.at(visible - 1));
  }
  double low = 0;
  double high = 0;
  for (int i = 0; i < visible; ++i) {
    low = std::min(low, values_[i]);
    high = std::max(high, values_[i]);
    if (const std::optional<Spread> s = SpreadOf(i)) {
      low = std::min({low, s->Min, s->Low});
      high = std::max({high, s->Max, s->High});
    }
  }
  if (high <= low) high = low + 1;
  axisY_->setRange(low, high);
  axisY_->setTickCount(6);
  axisY_->applyNiceNumbers();
  // Plain numbers with as many decimals as the ticks' step has: 1500000, not 1.5e+06.
  const double step = (axisY_->max() - axisY_->min()) / std::max(1, axisY_->tickCount() - 1);
  int decimals = 0;
  for (double scaled = step; decimals < 10 && std::fabs(scaled - std::round(scaled)) >
                                                  1e-6 * std::max(1.0, std::fabs(scaled));
       scaled *= 10)
    ++decimals;
  axisY_->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
  UpdateLabelAngle();
  resetCachedContent();
  viewport()->update();
}

void BarChart::UpdateLabelAngle() {
  const int visible = VisibleCount();
  if (visible == 0) return;
  QRectF plot = chart()->plotArea();
  const double plotWidth = plot.width() > 10 ? plot.width() : viewport()->width() * 0.85;
  const double slot = plotWidth / visible;
  const QFontMetrics metrics(axisX_->labelsFont());
  int widest = 0;
  for (int i = 0; i < visible; ++i)
    widest = std::max(widest, metrics.horizontalAdvance(labels_[i]));
  // Labels that do not fit beside each other stand upright; the choice depends on the
  // width only, so it settles after one relayout.
  const int angle = widest + 4 > slot ? -90 : 0;
  if (axisX_->labelsAngle() != angle) axisX_->setLabelsAngle(angle);
}

QRectF BarChart::PlotRect() const {
  return chart()->mapRectToScene(chart()->plotArea());
}

double BarChart::Depth() const {
  const int visible = std::max(1, VisibleCount());
  const double gap = PlotRect().width() / visible * (1 - kBarWidth);
  return std::clamp(gap * 0.8, 2.0, double(kMaxDepth));
}

QRectF BarChart::BarRect(int i) const {
  const double base = std::clamp(0.0, axisY_->min(), axisY_->max());
  const QPointF top = chart()->mapToPosition(QPointF(i - kBarWidth / 2, values_[i]), series_);
  const QPointF bottom = chart()->mapToPosition(QPointF(i + kBarWidth / 2, base), series_);
  return chart()->mapRectToScene(QRectF(top, bottom).normalized());
}

void BarChart::drawBackground(QPainter* painter, const QRectF& rect) {
  painter->fillRect(rect, Qt::white);
  if (!view3D_ || VisibleCount() == 0) return;
  const QRectF plot = PlotRect();
  if (plot.width() < 2 || plot.height() < 2) return;
  const double d = Depth();
  const QPointF shift(d, -d);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  const QPen wallPen(QColor(128, 128, 128), 1);
  painter->setPen(wallPen);
  painter->setBrush(Qt::white);
  painter->drawRect(plot.translated(shift));
  painter->setBrush(QColor(236, 236, 236));
  painter->drawPolygon(QPolygonF(
      {plot.topLeft(), plot.topLeft() + shift, plot.bottomLeft() + shift, plot.bottomLeft()}));
  painter->setBrush(QColor(216, 216, 216));
  painter->drawPolygon(QPolygonF({plot.bottomLeft(), plot.bottomRight(), plot.bottomRight() + shift,
                                  plot.bottomLeft() + shift}));
  // Grid lines on the back and left walls, at the value axis ticks.
  painter->setPen(QPen(QColor(192, 192, 192), 1));
  const int ticks = axisY_->tickCount();
  for (int t = 1; t + 1 < ticks; ++t) {
    const double v = axisY_->min() + (axisY_->max() - axisY_->min()) * t / (ticks - 1);
    const double y = chart()->mapToScene(chart()->mapToPosition(QPointF(0, v), series_)).y();
    painter->drawLine(QPointF(plot.left(), y), QPointF(plot.left() + d, y - d));
    painter->drawLine(QPointF(plot.left() + d, y - d), QPointF(plot.right() + d, y - d));
  }
  painter->restore();
}

void BarChart::drawForeground(QPainter* painter, const QRectF&) {
  if (!series_->isVisible() || stale_) return;
  if (!view3D_) return DrawSpreads(painter);
  const double d = Depth();
  const QPointF shift(d, -d);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(QPen(Qt::black, 1));
  const int visible = VisibleCount();
  for (int i = 0; i < visible; ++i) {
    const QRectF bar = BarRect(i);
    const QColor front = FrontColor(i);
    painter->setBrush(front.lighter(135));
    painter->drawPolygon(
        QPolygonF({bar.topLeft(), bar.topRight(), bar.topRight() + shift, bar.topLeft() + shift}));
    painter->setBrush(front.darker(165));
    painter->drawPolygon(QPolygonF(
        {bar.topRight(), bar.topRight() + shift, bar.bottomRight() + shift, bar.bottomRight()}));
  }
  painter->restore();
  DrawSpreads(painter);
}

void BarChart::DrawSpreads(QPainter* painter) {
  const int visible = std::min(VisibleCount(), static_cast<int>(spreads_.size()));
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  for (int i = 0; i < visible; ++i) {
    const std::optional<Spread> s = SpreadOf(i);
    if (!s) continue;
    const QRectF bar = BarRect(i);
    const double x = bar.center().x();
    const auto y = [&](double v) {
      return chart()->mapToScene(chart()->mapToPosition(QPointF(i, v), series_)).y();
    };
    const double cap = bar.width() * 0.2;
    // The whisker black on the bar, so that it shows in colour and in grey alike.
    painter->setPen(QPen(Qt::black, 1.5));
    painter->drawLine(QPointF(x, y(s->Min)), QPointF(x, y(s->Max)));
    painter->drawLine(QPointF(x - cap, y(s->Min)), QPointF(x + cap, y(s->Min)));
    painter->drawLine(QPointF(x - cap, y(s->Max)), QPointF(x + cap, y(s->Max)));
    // The interval box see-through, so that the bar's top (the mean) shows inside it; the
    // mean marked across it as well.
    const double box = std::max(4.0, bar.width() * 0.14);
    painter->setPen(QPen(monochrome_ ? QColor(Qt::black) : kBoxEdge, 1.5));
    painter->setBrush(monochrome_ ? kBoxFillGrey : kBoxFill);
    painter->drawRect(QRectF(QPointF(x - box, y(s->High)), QPointF(x + box, y(s->Low))));
    painter->setPen(QPen(Qt::black, 2));
    painter->drawLine(QPointF(x - box - 2, y(values_[i])), QPointF(x + box + 2, y(values_[i])));
  }
  painter->restore();
}

void BarChart::resizeEvent(QResizeEvent* event) {
  QChartView::resizeEvent(event);
  UpdateLabelAngle();
}

QImage BarChart::ToImage() {
  Refresh();
  QImage image(viewport()->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QWidget::render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

void BarChart::CopyToClipboard() {
  QApplication::clipboard()->setImage(ToImage());
}

bool BarChart::Print(QPrinter& printer) {
  Refresh();
  printer.setPageOrientation(QPageLayout::Landscape);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // Laid out as on a screen of the page's size, then scaled to the printer's resolution.
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  const QSizeF points = printer.pageLayout().paintRect(QPageLayout::Point).size();
  const QSize logical = (points * 96.0 / 72.0).toSize();
  RenderPicture(painter, QRectF(QPointF(0, 0), page.size()), logical);
  return painter.end();
}

}  // namespace orvela
