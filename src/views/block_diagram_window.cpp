// The block diagram window: the laid-out blocks drawn with QPainter, the run's counts and
// transactions on them, and the SVG and PDF exports.

#include "views/block_diagram_window.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <map>

#include "gui_common/dialogs.h"
#include "processor/result_tables.h"
#include "results/export.h"

namespace orvela {

namespace {

const QColor kLinija(40, 40, 40);
const QColor kPopuna(250, 250, 245);
const QColor kSkok(30, 90, 170);      // TRANSFER
const QColor kUslov(190, 70, 20);     // TEST and GATE exits
const QColor kLanac(110, 60, 150);    // LINK and UNLINK
const QColor kTacka(215, 40, 40);     // a transaction
const QColor kBuduca(120, 120, 120);  // a transaction on the future events chain
const QColor kBrojac(0, 110, 0);
const QColor kKopije(0, 130, 130);  // SPLIT's copies, the displaced owner

QColor BojaIvice(EdgeKind k) {
  switch (k) {
    case EdgeKind::kSequential:
      return kLinija;
    case EdgeKind::kTransfer:
      return kSkok;
    case EdgeKind::kTestFalse:
    case EdgeKind::kGateFalse:
    case EdgeKind::kNoneFound:
      return kUslov;
    case EdgeKind::kLoopBack:
      return kSkok;
    case EdgeKind::kSplitCopy:
    case EdgeKind::kDisplaced:
      return kKopije;
    default:
      return kLanac;
  }
}

QFont Slova(double points, bool bold = false) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

QPainterPath Obris(SymbolShape shape, const QRectF& r) {
  QPainterPath p;
  const double k = std::min(14.0, r.height() / 3);
  switch (shape) {
    case SymbolShape::kGenerate:
      p.moveTo(r.topLeft());
      p.lineTo(r.topRight());
      p.lineTo(r.right(), r.bottom() - k);
      p.quadTo(r.right(), r.bottom(), r.right() - 2 * k, r.bottom());
      p.lineTo(r.left() + 2 * k, r.bottom());
      p.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - k);
      p.closeSubpath();
      break;
    case SymbolShape::kTerminate:
      p.moveTo(r.bottomLeft());
      p.lineTo(r.bottomRight());
      p.lineTo(r.right(), r.top() + k);
      p.quadTo(r.right(), r.top(), r.right() - 2 * k, r.top());
      p.lineTo(r.left() + 2 * k, r.top());
      p.quadTo(r.left(), r.top(), r.left(), r.top() + k);
      p.closeSubpath();
      break;
    case SymbolShape::kTest:
      p.moveTo(r.left() + k, r.top());
      p.lineTo(r.right() - k, r.top());
      p.lineTo(r.right(), r.center().y());
      p.lineTo(r.right() - k, r.bottom());
      p.lineTo(r.left() + k, r.bottom());
      p.lineTo(r.left(), r.center().y());
      p.closeSubpath();
      break;
    case SymbolShape::kTransfer:
      p.moveTo(r.topLeft());
      p.lineTo(r.topRight());
      p.lineTo(r.right(), r.bottom() - k / 2);
      p.lineTo(r.center().x(), r.bottom());
      p.lineTo(r.left(), r.bottom() - k / 2);
      p.closeSubpath();
      break;
    case SymbolShape::kAssign:
      p.moveTo(r.topLeft());
      p.lineTo(r.right() - k, r.top());
      p.lineTo(r.right(), r.top() + k);
      p.lineTo(r.bottomRight());
      p.lineTo(r.bottomLeft());
      p.closeSubpath();
      break;
    case SymbolShape::kLink:
      p.moveTo(r.left() + k / 2, r.top());
      p.lineTo(r.right(), r.top());
      p.lineTo(r.right() - k / 2, r.bottom());
      p.lineTo(r.left(), r.bottom());
      p.closeSubpath();
      break;
    default:
      p.addRect(r);
      break;
  }
  return p;
}

/// The marks that tell symbols of one outline apart.
void Oznake(QPainter& p, SymbolShape shape, const QRectF& r) {
  const double h = r.height();
  switch (shape) {
    case SymbolShape::kFacility:
      // A facility: a circle on the right edge.
      p.drawEllipse(QPointF(r.right(), r.center().y()), 5, 5);
      break;
    case SymbolShape::kStorage:
      p.drawRect(QRectF(r.right() - 5, r.center().y() - 5, 10, 10));
      break;
    case SymbolShape::kQueue:
      for (int i = 0; i < 3; ++i) {
        const double x = r.right() - 4 - 4 * i;
        p.drawLine(QPointF(x, r.top() + 3), QPointF(x, r.top() + 3 + h / 4));
      }
      break;
    case SymbolShape::kGate:
      p.drawLine(QPointF(r.left() + 4, r.top()), QPointF(r.left() + 4, r.bottom()));
      p.drawLine(QPointF(r.right() - 4, r.top()), QPointF(r.right() - 4, r.bottom()));
      break;
    case SymbolShape::kLogic:
      p.drawEllipse(QPointF(r.right() - 7, r.top() + 7), 3, 3);
      p.drawLine(QPointF(r.right() - 7, r.top() + 7), QPointF(r.right() - 2, r.top() + 2));
      break;
    case SymbolShape::kMark:
      p.drawLine(QPointF(r.right() - 8, r.top() + 2), QPointF(r.right() - 8, r.top() + 12));
      p.drawLine(QPointF(r.right() - 8, r.top() + 2), QPointF(r.right() - 2, r.top() + 5));
      p.drawLine(QPointF(r.right() - 2, r.top() + 5), QPointF(r.right() - 8, r.top() + 8));
      break;
    case SymbolShape::kTabulate:
      p.drawLine(QPointF(r.left(), r.top() + h / 3), QPointF(r.right(), r.top() + h / 3));
      break;
    case SymbolShape::kAdvance:
      p.drawLine(QPointF(r.left() + 3, r.top()), QPointF(r.left() + 3, r.bottom()));
      break;
    default:
      break;
  }
}

void Strelica(QPainter& p, QPointF od, QPointF vrh) {
  const QPointF d = vrh - od;
  const double duzina = std::hypot(d.x(), d.y());
  if (duzina < 0.01) return;
  const QPointF u = d / duzina;
  const QPointF n(-u.y(), u.x());
  const double a = 8, b = 3.5;
  QPolygonF glava;
  glava << vrh << vrh - u * a + n * b << vrh - u * a - n * b;
  p.save();
  p.setBrush(p.pen().color());
  p.drawLine(od, vrh - u * a * 0.8);
  p.drawPolygon(glava);
  p.restore();
}

/// The chain a transaction is on, as the panel names it.
QString Lanac(const TransactionView& t) {
  switch (t.Chain) {
    case ChainKind::kCurrent:
      return QStringLiteral("tekuci dogadjaji");
    case ChainKind::kFuture:
      return QStringLiteral("buduci dogadjaji");
    case ChainKind::kUser:
      return QStringLiteral("korisnicki lanac %1").arg(t.Holder);
    case ChainKind::kInterrupt:
      return QStringLiteral("prekinut na uredjaju %1").arg(t.Holder);
    case ChainKind::kAssembly:
      return QStringLiteral("ceka clanove skupa u bloku %1").arg(t.Holder);
  }
  return {};
}

/// A dot's colour: filled for the event chains, a ring for a transaction held off them.
QColor BojaTacke(ChainKind k) {
  switch (k) {
    case ChainKind::kCurrent:
      return kTacka;
    case ChainKind::kFuture:
      return kBuduca;
    case ChainKind::kUser:
      return kLanac;
    case ChainKind::kInterrupt:
      return kUslov;
    case ChainKind::kAssembly:
      return kKopije;
  }
  return kTacka;
}

bool Prazna(ChainKind k) {
  return k != ChainKind::kCurrent && k != ChainKind::kFuture;
}

constexpr int kNajviseTacaka = 5;  // a block shows this many dots and "+k" for the rest

}  // namespace

std::vector<std::string> CardsOfListing(const QStringList& listing) {
  static const QRegularExpression kRed(
      QStringLiteral("^\\s*(\\d+)\\|(?:\\s{0,3}\\d+  |     |(?=\\*))(.*)$"));
  std::vector<std::string> cards;
  for (const QString& linija : listing) {
    const QRegularExpressionMatch m = kRed.match(linija);
    if (!m.hasMatch()) continue;
    const int n = m.captured(1).toInt();
    if (n < 1 || n > 1000000) continue;
    if (cards.size() < static_cast<size_t>(n)) cards.resize(static_cast<size_t>(n));
    cards[static_cast<size_t>(n - 1)] = m.captured(2).toStdString();
  }
  return cards;
}

std::vector<TransactionDot> DotsOf(const DiagramLayout& layout, const RunView& view) {
  std::vector<TransactionDot> dots;
  std::map<int, int> naBloku;
  for (const auto* lanac : {&view.CurrentEvents, &view.FutureEvents, &view.OffChains}) {
    for (const TransactionView& t : *lanac) {
      const DiagramNode* n = layout.NodeOf(t.CurrentBlock);
      if (n == nullptr) continue;  // a new transaction not yet in its GENERATE
      const int i = naBloku[t.CurrentBlock]++;
      if (i >= kNajviseTacaka) continue;
      // In the room left of the symbol: three to a row, from the symbol outwards.
      const double d = 2 * kDotRadius + 2;
      const double x = n->X - 4 - kDotRadius - (i % 3) * d;
      const double y = n->Y + 14 + kDotRadius + (i / 3) * d;
      dots.push_back({t, QPointF(x, y)});
    }
  }
  return dots;
}

void PaintBlockDiagram(QPainter& p, const DiagramLayout& layout, const RunView* view) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Edges under the symbols.
  for (const DiagramEdge& e : layout.Edges) {
    if (e.Points.empty()) continue;
    QPen pen(BojaIvice(e.Kind), 1.2);
    if (e.Kind == EdgeKind::kLinkChain) pen.setStyle(Qt::DashLine);
    if (e.Kind == EdgeKind::kMatchPair) pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath path(QPointF(e.Points[0].X, e.Points[0].Y));
    // An exit from the side starts at the symbol, not at the edge of its room.
    if (const DiagramNode* from = layout.NodeOf(e.From)) {
      const QPointF start(e.Points[0].X, e.Points[0].Y);
      if (start.x() > from->X + from->Width + 0.5)
        path = QPainterPath(QPointF(from->X + from->Width, start.y())), path.lineTo(start);
    }
    for (size_t i = 1; i + 2 < e.Points.size(); i += 3) {
      path.cubicTo(QPointF(e.Points[i].X, e.Points[i].Y),
                   QPointF(e.Points[i + 1].X, e.Points[i + 1].Y),
                   QPointF(e.Points[i + 2].X, e.Points[i + 2].Y));
    }
    p.drawPath(path);
    p.setPen(QPen(BojaIvice(e.Kind), 1.2));
    const DiagramPoint& last = e.Points.back();
    Strelica(p, QPointF(last.X, last.Y), QPointF(e.ArrowTip.X, e.ArrowTip.Y));
    if (!e.Text.empty()) {
      // A little way along the edge, clear of the symbol it leaves.
      const QPointF at = path.pointAtPercent(path.percentAtLength(std::min(16.0, path.length())));
      p.setFont(Slova(6.5));
      p.drawText(at + QPointF(3, -2), QString::fromStdString(e.Text));
    }
  }
  std::map<int, const BlockView*> brojevi;
  if (view != nullptr) {
    for (const BlockView& b : view->Blocks) brojevi[b.Number] = &b;
  }
  for (const DiagramNode& n : layout.Nodes) {
    const QRectF r(n.X, n.Y, n.Width, n.Height);
    const bool aktivan =
        view != nullptr && view->ActiveTransaction != 0 && view->ActiveBlock == n.Block;
    p.setPen(QPen(kLinija, aktivan ? 2.2 : 1.1));
    p.setBrush(aktivan ? QColor(255, 236, 140) : kPopuna);
    p.drawPath(Obris(n.Shape, r));
    p.setBrush(Qt::NoBrush);
    Oznake(p, n.Shape, r);
    if (n.ComputedExit) {
      // A way on known only at run time: a short dashed arrow to nowhere and a question mark.
      p.save();
      p.setPen(QPen(kSkok, 1.1, Qt::DashLine));
      const QPointF od(r.right() - 6, r.bottom());
      const QPointF vrh(r.right() + 10, r.bottom() + 9);
      Strelica(p, od, vrh);
      p.setFont(Slova(7, true));
      p.drawText(vrh + QPointF(2, 0), QStringLiteral("?"));
      p.restore();
    }
    const double red = (r.height() - 6) / 3;
    p.setPen(kLinija);
    p.setFont(Slova(6.5));
    QString vrh = QString::number(n.Block);
    if (!n.Label.empty()) vrh += QStringLiteral("  ") + QString::fromStdString(n.Label);
    p.drawText(QRectF(r.left() + 2, r.top() + 3, r.width() - 4, red),
               Qt::AlignHCenter | Qt::AlignVCenter, vrh);
    p.setFont(Slova(7.5, true));
    p.drawText(QRectF(r.left() + 2, r.top() + 3 + red, r.width() - 4, red),
               Qt::AlignHCenter | Qt::AlignVCenter, QString::fromStdString(n.Operation));
    p.setFont(Slova(7));
    p.drawText(QRectF(r.left() + 2, r.top() + 3 + 2 * red, r.width() - 4, red),
               Qt::AlignHCenter | Qt::AlignVCenter, QString::fromStdString(n.Operands));
    if (const auto b = brojevi.find(n.Block); b != brojevi.end()) {
      // Current and total count, left of the symbol's top.
      p.setPen(kBrojac);
      p.setFont(Slova(6.5, true));
      p.drawText(QRectF(r.left() - 46, r.top(), 44, 12), Qt::AlignRight | Qt::AlignVCenter,
                 QStringLiteral("%1/%2").arg(b->second->Current).arg(b->second->Total));
    }
  }
  if (view != nullptr) {
    std::map<int, int> naBloku;
    for (const auto* lanac : {&view->CurrentEvents, &view->FutureEvents, &view->OffChains}) {
      for (const TransactionView& t : *lanac) ++naBloku[t.CurrentBlock];
    }
    for (const TransactionDot& d : DotsOf(layout, *view)) {
      const QColor boja = BojaTacke(d.Transaction.Chain);
      if (Prazna(d.Transaction.Chain)) {
        // Held off the event chains: a ring with the number in its colour.
        p.setPen(QPen(boja, 1.6));
        p.setBrush(Qt::white);
        p.drawEllipse(d.Centre, kDotRadius - 0.8, kDotRadius - 0.8);
        p.setPen(boja);
      } else {
        p.setPen(QPen(Qt::white, 0.8));
        p.setBrush(boja);
        p.drawEllipse(d.Centre, kDotRadius, kDotRadius);
      }
      p.setFont(Slova(d.Transaction.Number >= 100 ? 4.5 : 6, true));
      p.drawText(QRectF(d.Centre.x() - kDotRadius, d.Centre.y() - kDotRadius, 2 * kDotRadius,
                        2 * kDotRadius),
                 Qt::AlignCenter, QString::number(d.Transaction.Number));
    }
    for (const auto& [blok, broj] : naBloku) {
      const DiagramNode* n = layout.NodeOf(blok);
      if (n == nullptr || broj <= kNajviseTacaka) continue;
      p.setPen(kTacka);
      p.setFont(Slova(6.5, true));
      p.drawText(QPointF(n->X - 16, n->Y + n->Height - 2),
                 QStringLiteral("+%1").arg(broj - kNajviseTacaka));
    }
  }
  p.restore();
}

// --- the canvas ---

BlockDiagramCanvas::BlockDiagramCanvas(QWidget* parent) : QWidget(parent) {
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

void BlockDiagramCanvas::Resize() {
  if (layout_ == nullptr) return;
  resize(static_cast<int>(std::ceil(layout_->Width * zoom_)),
         static_cast<int>(std::ceil(layout_->Height * zoom_)));
  update();
}

void BlockDiagramCanvas::SetZoom(double zoom) {
  zoom_ = std::clamp(zoom, 0.2, 4.0);
  Resize();
}

void BlockDiagramCanvas::paintEvent(QPaintEvent*) {
  if (layout_ == nullptr) return;
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.scale(zoom_, zoom_);
  PaintBlockDiagram(p, *layout_, view_ != nullptr && view_->has_value() ? &**view_ : nullptr);
}

uint32_t BlockDiagramCanvas::TransactionAt(QPointF point) const {
  if (layout_ == nullptr || view_ == nullptr || !view_->has_value()) return 0;
  const QPointF d = point / zoom_;
  for (const TransactionDot& dot : DotsOf(*layout_, **view_)) {
    const QPointF r = d - dot.Centre;
    if (r.x() * r.x() + r.y() * r.y() <= (kDotRadius + 1) * (kDotRadius + 1))
      return dot.Transaction.Number;
  }
  return 0;
}

void BlockDiagramCanvas::mousePressEvent(QMouseEvent* event) {
  if (const uint32_t t = TransactionAt(event->position()); t != 0) emit TransactionClicked(t);
  QWidget::mousePressEvent(event);
}

void BlockDiagramCanvas::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    SetZoom(zoom_ * (event->angleDelta().y() > 0 ? 1.15 : 1 / 1.15));
    event->accept();
    return;
  }
  QWidget::wheelEvent(event);
}

// --- the window ---

BlockDiagramWindow::BlockDiagramWindow(const ModelImage& image, const QStringList& listing,
                                       QWidget* parent)
    : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Blok dijagram modela"));
  setAttribute(Qt::WA_DeleteOnClose);
  DiagramInput input;
  input.Image = &image;
  input.CardTexts = CardsOfListing(listing);
  layout_ = LayOutBlockDiagram(input);

  SacuvajSvg = new QPushButton(QStringLiteral("Sacuvaj kao SVG..."));
  SacuvajPdf = new QPushButton(QStringLiteral("Sacuvaj kao PDF..."));
  Uvecaj = new QPushButton(QStringLiteral("Uvecaj (+)"));
  Umanji = new QPushButton(QStringLiteral("Umanji (-)"));
  Uklopi = new QPushButton(QStringLiteral("Uklopi u prozor"));
  auto* dugmad = new QHBoxLayout();
  for (QPushButton* b : {SacuvajSvg, SacuvajPdf, Uvecaj, Umanji, Uklopi}) {
    b->setAutoDefault(false);
    dugmad->addWidget(b);
  }
  dugmad->addStretch(1);

  Canvas = new BlockDiagramCanvas();
  Canvas->SetLayout(&layout_);
  Canvas->SetView(&view_);
  Scroll = new QScrollArea();
  Scroll->setWidget(Canvas);
  Scroll->setBackgroundRole(QPalette::Base);
  Legenda = new QLabel(
      QStringLiteral("Tacke: crvena - tekuci dogadjaji, siva - buduci dogadjaji; prazan krug: "
                     "ljubicast - korisnicki lanac, narandzast - prekinut na uredjaju, "
                     "zelenoplav - ceka clanove skupa."));
  Legenda->setWordWrap(true);
  Panel = new QLabel();
  Panel->setWordWrap(true);
  Panel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Panel->setText(layout_.Error.empty()
                     ? QStringLiteral("Klik na tacku transakcije prikazuje tu transakciju.")
                     : QString::fromStdString(layout_.Error));

  auto* sve = new QVBoxLayout(this);
  sve->addLayout(dugmad);
  sve->addWidget(Scroll, 1);
  sve->addWidget(Legenda);
  sve->addWidget(Panel);

  connect(SacuvajSvg, &QPushButton::clicked, this, [this] { SacuvajKao(false); });
  connect(SacuvajPdf, &QPushButton::clicked, this, [this] { SacuvajKao(true); });
  connect(Uvecaj, &QPushButton::clicked, this, [this] { Canvas->SetZoom(Canvas->Zoom() * 1.25); });
  connect(Umanji, &QPushButton::clicked, this, [this] { Canvas->SetZoom(Canvas->Zoom() / 1.25); });
  connect(Uklopi, &QPushButton::clicked, this, &BlockDiagramWindow::FitToWindow);
  for (const auto& [taster, cinilac] :
       {std::pair{Qt::Key_Plus, 1.25}, std::pair{Qt::Key_Minus, 0.8}}) {
    auto* k = new QShortcut(QKeySequence(taster), this);
    const double c = cinilac;
    connect(k, &QShortcut::activated, this, [this, c] { Canvas->SetZoom(Canvas->Zoom() * c); });
  }
  connect(Canvas, &BlockDiagramCanvas::TransactionClicked, this,
          &BlockDiagramWindow::ShowTransaction);
  resize(760, 640);
}

BlockDiagramWindow::~BlockDiagramWindow() = default;

void BlockDiagramWindow::FitToWindow() {
  if (layout_.Width <= 0 || layout_.Height <= 0) return;
  const QSize mesto = Scroll->viewport()->size();
  Canvas->SetZoom(std::min(mesto.width() / layout_.Width, mesto.height() / layout_.Height));
}

void BlockDiagramWindow::Show(const RunView& view) {
  view_ = view;
  Canvas->update();
}

std::vector<TransactionDot> BlockDiagramWindow::Dots() const {
  if (!view_) return {};
  return DotsOf(layout_, *view_);
}

void BlockDiagramWindow::ShowTransaction(uint32_t number) {
  if (!view_) return;
  for (const auto* lanac : {&view_->CurrentEvents, &view_->FutureEvents, &view_->OffChains}) {
    for (const TransactionView& t : *lanac) {
      if (t.Number != number) continue;
      const auto vreme = TimeFormatOf(view_->RealClock);
      QStringList parametri;
      for (size_t i = 0; i < t.Parameters.size(); ++i) {
        if (t.Parameters[i] != 0)
          parametri << QStringLiteral("P%1=%2").arg(i + 1).arg(t.Parameters[i]);
      }
      Panel->setText(QStringLiteral("Transakcija %1: blok %2, sledeci blok %3, prioritet %4, vreme "
                                    "markiranja %5, vreme pomeranja %6, lanac: %7, parametri: %8")
                         .arg(t.Number)
                         .arg(t.CurrentBlock)
                         .arg(t.NextBlock)
                         .arg(t.Priority)
                         .arg(QString::fromStdString(vreme(t.MarkTime)))
                         .arg(QString::fromStdString(vreme(t.MoveTime)))
                         .arg(Lanac(t))
                         .arg(parametri.isEmpty() ? QStringLiteral("nema") : parametri.join(' ')));
      return;
    }
  }
}

bool BlockDiagramWindow::SaveSvg(const QString& path) const {
  QByteArray data;
  {
    QBuffer buffer(&data);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    const QSize size(static_cast<int>(std::ceil(layout_.Width)),
                     static_cast<int>(std::ceil(layout_.Height)));
    svg.setSize(size);
    svg.setResolution(72);  // a unit is a point, as in the PDF
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(windowTitle());
    QPainter p;
    if (!p.begin(&svg)) return false;
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    PaintBlockDiagram(p, layout_, view_ ? &*view_ : nullptr);
    p.end();
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) return false;
  return file.commit();
}

bool BlockDiagramWindow::SavePdf(const QString& path) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  {
    QPdfWriter pdf(&file);
    pdf.setTitle(windowTitle());
    pdf.setCreator(QStringLiteral("Orvela"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    pdf.setResolution(72);  // painter units are points
    // Whole width on a page where it fits at a readable size; a larger diagram goes on as
    // many pages as it takes, no smaller than 0.8 of its size.
    const bool siroko = layout_.Width > layout_.Height * 1.2;
    pdf.setPageOrientation(siroko ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QRectF strana = pdf.pageLayout().paintRect(QPageLayout::Point);
    const double w = std::max(1.0, layout_.Width), h = std::max(1.0, layout_.Height);
    double s = std::min({1.0, strana.width() / w, strana.height() / h});
    s = std::max(s, std::min(1.0, strana.width() / w));
    s = std::max(s, 0.8);
    const int kolona = std::max(1, static_cast<int>(std::ceil(w * s / strana.width() - 1e-9)));
    const int redova = std::max(1, static_cast<int>(std::ceil(h * s / strana.height() - 1e-9)));
    QPainter p;
    if (!p.begin(&pdf)) return false;
    for (int red = 0; red < redova; ++red) {
      for (int kol = 0; kol < kolona; ++kol) {
        if (red != 0 || kol != 0) pdf.newPage();
        p.save();
        p.setClipRect(QRectF(0, 0, strana.width(), strana.height()));
        p.translate(-kol * strana.width(), -red * strana.height());
        p.scale(s, s);
        PaintBlockDiagram(p, layout_, view_ ? &*view_ : nullptr);
        p.restore();
      }
    }
    p.end();
  }
  return file.commit();
}

void BlockDiagramWindow::SacuvajKao(bool pdf) {
  const QString vrsta = pdf ? QStringLiteral("pdf") : QStringLiteral("svg");
  QString path = CurrentDialogs().SaveFileName(
      this,
      pdf ? QStringLiteral("Sacuvaj blok dijagram kao PDF")
          : QStringLiteral("Sacuvaj blok dijagram kao SVG"),
      ExportFolder(), pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("SVG (*.svg)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + vrsta;
  RememberExportFolder(path);
  if (!(pdf ? SavePdf(path) : SaveSvg(path)))
    CurrentDialogs().Error(this,
                           QStringLiteral("Blok dijagram ne moze da se zapise u %1").arg(path));
}

}  // namespace orvela
