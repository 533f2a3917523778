#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

#include "assembler/model_image.h"
#include "processor/run_view.h"
#include "views/block_diagram_layout.h"

class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;

namespace orvela {

/// The source cards by card number, read from the listing's lines ("  12|   3  SEIZE ...").
std::vector<std::string> CardsOfListing(const QStringList& listing);

/// Where a transaction's dot is drawn, in diagram points.
struct TransactionDot {
  TransactionView Transaction;
  QPointF Centre;
};

/// Draws the diagram at its own size (points); with a view, the block counts and the dots.
void PaintBlockDiagram(QPainter& p, const DiagramLayout& layout, const RunView* view);
/// The dots a view puts on the diagram.
std::vector<TransactionDot> DotsOf(const DiagramLayout& layout, const RunView& view);
inline constexpr double kDotRadius = 6.5;

/// The diagram drawn at a zoom; a click on a dot names its transaction.
class BlockDiagramCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit BlockDiagramCanvas(QWidget* parent = nullptr);
  void SetLayout(const DiagramLayout* layout) {
    layout_ = layout;
    Resize();
  }
  void SetView(const std::optional<RunView>* view) {
    view_ = view;
    update();
  }
  double Zoom() const { return zoom_; }
  void SetZoom(double zoom);
  /// The transaction whose dot lies under a widget point, 0 when none.
  uint32_t TransactionAt(QPointF point) const;
  /// A dot's centre in widget coordinates.
  QPointF WidgetPoint(QPointF diagramPoint) const { return diagramPoint * zoom_; }

 signals:
  void TransactionClicked(uint32_t number);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Resize();
  const DiagramLayout* layout_ = nullptr;
  const std::optional<RunView>* view_ = nullptr;
  double zoom_ = 1.0;
};

/// "Blok dijagram modela": the model's blocks as a flowchart; beside a stepped run, its
/// counts and transactions. Exports as SVG and PDF.
class BlockDiagramWindow : public QWidget {
  Q_OBJECT

 public:
  /// `listing`: the clean listing's lines, whose cards give the operands as written.
  BlockDiagramWindow(const ModelImage& image, const QStringList& listing,
                     QWidget* parent = nullptr);
  ~BlockDiagramWindow() override;

  /// The run's state at a pause; the counts and dots follow it.
  void Show(const RunView& view);
  const DiagramLayout& Layout() const { return layout_; }
  const std::optional<RunView>& View() const { return view_; }
  /// The dots on view, in diagram points.
  std::vector<TransactionDot> Dots() const;
  /// Shows transaction n in the panel (nothing when it is not on view).
  void ShowTransaction(uint32_t number);

  bool SaveSvg(const QString& path) const;
  bool SavePdf(const QString& path) const;

  BlockDiagramCanvas* Canvas = nullptr;
  QScrollArea* Scroll = nullptr;
  QLabel* Panel = nullptr;    ///< the transaction clicked
  QLabel* Legenda = nullptr;  ///< what the dots' colours mean
  QPushButton* SacuvajSvg = nullptr;
  QPushButton* SacuvajPdf = nullptr;
  QPushButton* Uvecaj = nullptr;
  QPushButton* Umanji = nullptr;
  QPushButton* Uklopi = nullptr;

 private:
  void SacuvajKao(bool pdf);
  void FitToWindow();
  DiagramLayout layout_;
  std::optional<RunView> view_;
  QString title_;
};

}  // namespace orvela
