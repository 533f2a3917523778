#pragma once

#include <QChartView>
#include <QColor>
#include <QImage>
#include <QSet>
#include <QString>
#include <QVector>
#include <optional>
#include <vector>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QPrinter;
class QValueAxis;

namespace orvela {

/// The chart of the tables-and-charts page: one bar series, bars at X positions 0, 1, 2,
/// ..., each with a value, a label and a colour. Draws flat or with visible depth ("3D"),
/// in colour or monochrome.
class BarChart : public QChartView {
  Q_OBJECT

 public:
  /// How one bar's value spreads across replications: its range, drawn as a whisker with
  /// caps, and its confidence interval, drawn as a narrow box on the whisker.
  struct Spread {
    double Min = 0;
    double Max = 0;
    double Low = 0;
    double High = 0;
  };

  explicit BarChart(QWidget* parent = nullptr);
  ~BarChart() override;

  void Clear();
  /// Adds a bar at the next X position. The chart shows it after Refresh, which the
  /// event loop runs by itself.
  void Add(double value, const QString& label, const QColor& color);
  /// Puts the bars added since the last refresh into the chart.
  void Refresh();
  int Count() const { return static_cast<int>(values_.size()); }
  double Value(int i) const { return values_.value(i); }
  QString Label(int i) const { return labels_.value(i); }
  QColor Color(int i) const { return colors_.value(i); }
  /// Gives bar i (already added) a spread; Clear removes every spread.
  void SetSpread(int i, const Spread& spread);
  std::optional<Spread> SpreadOf(int i) const;

  /// The axes' titles: what the bars stand for and what their height measures.
  void SetAxisTitles(const QString& x, const QString& y);
  QString AxisTitleX() const;
  QString AxisTitleY() const;
  /// What the chart shows, for a picture of it that leaves the program (saved, printed),
  /// where the page's selectors no longer say it.
  void SetPictureTitle(const QString& title) { pictureTitle_ = title; }
  QString PictureTitle() const { return pictureTitle_; }
  /// A note above the bars, plain text whose lines break at '\n' (the spread's legend
  /// after replications); Clear removes it.
  void SetCaption(const QString& caption);
  QString Caption() const { return caption_; }

  /// Takes over everything `other` draws: bars, spreads, titles, caption and options.
  void Assign(const BarChart& other);
  /// Draws the chart as a picture of `size` into `target` of `painter`, laid out afresh
  /// for that size (axes and labels fit it instead of being stretched) and with its picture
  /// title above it.
  void RenderPicture(QPainter& painter, const QRectF& target, QSize size);

  void SetActive(bool active);
  bool Active() const;
  void SetSeriesTitle(const QString& title);
  QString SeriesTitle() const;

  /// Bars beyond this many are on later pages and not drawn; 0 shows all.
  void SetMaxPointsPerPage(int count);
  int MaxPointsPerPage() const { return maxPointsPerPage_; }
  /// How many bars are drawn at once.
  int VisibleCount() const;

  void SetMonochrome(bool on);
  bool Monochrome() const { return monochrome_; }
  void SetView3D(bool on);
  bool View3D() const { return view3D_; }

  /// The chart at its current size on a white background.
  QImage ToImage();
  void CopyToClipboard();
  /// Prints the chart as one page, landscape, laid out for the page, with its picture
  /// title; false when the printer could not be started.
  bool Print(QPrinter& printer);

  QChart* Chart() const { return chart(); }
  QBarSeries* Series() const { return series_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void drawBackground(QPainter* painter, const QRectF& rect) override;
  void drawForeground(QPainter* painter, const QRectF& rect) override;

 private:
  void ApplyLook();
  void UpdateAxes();
  void UpdateLabelAngle();
  QColor FrontColor(int i) const;
  /// The front face of bar i in scene coordinates.
  QRectF BarRect(int i) const;
  /// How far the 3D faces reach right and up, in pixels.
  double Depth() const;
  QRectF PlotRect() const;
  void DrawSpreads(QPainter* painter);

  QBarSeries* series_ = nullptr;
  QBarSet* set_ = nullptr;
  QBarCategoryAxis* axisX_ = nullptr;
  QValueAxis* axisY_ = nullptr;
  QVector<double> values_;
  QVector<QString> labels_;
  QVector<QColor> colors_;
  std::vector<std::optional<Spread>> spreads_;
  QString pictureTitle_;
  QString caption_;
  QStringList categories_;
  QSet<QString> usedCategories_;
  bool stale_ = false;
  int maxPointsPerPage_ = 30;
  bool monochrome_ = false;
  bool view3D_ = true;
};

}  // namespace orvela
