// Draws the eight block diagram symbol pictures. Each is 141 x 91 with the flow line on
// x = 70 (entering at the top, leaving at the bottom), so the blocks of the main column,
// placed 90 pixels apart, join into one line; TRANSFER's branch leaves at y = 45 to the
// side column, where the side pictures (TERMINATE, ADVANCE, TRANSFER) take it in from the
// left. The edit boxes the editor puts on a symbol are marked here only by free space.
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int kWidth = 141;
constexpr int kHeight = 91;
constexpr double kAxis = 70.5;  // centre of the pixel column x = 70

const QColor kInk(0, 0, 0);
const QColor kFill(255, 250, 225);  // a light paper tone so the body stands out on white

QFont KeywordFont(int pixels) {
  QFont f(QStringLiteral("DejaVu Sans Condensed"));
  f.setPixelSize(pixels);
  f.setBold(true);
  return f;
}

void ArrowHead(QPainter& p, QPointF tip, QPointF dir) {
  QPointF side(-dir.y(), dir.x());
  QPolygonF head;
  head << tip << tip - dir * 7 + side * 3.5 << tip - dir * 7 - side * 3.5;
  p.save();
  p.setBrush(kInk);
  p.drawPolygon(head);
  p.restore();
}

void Line(QPainter& p, QPointF a, QPointF b, bool arrow) {
  p.drawLine(a, b);
  if (arrow) {
    QPointF d = b - a;
    double len = std::hypot(d.x(), d.y());
    ArrowHead(p, b, d / len);
  }
}

// Writes `text` centred in `box`, shrinking the font until it fits with a little margin.
void Keyword(QPainter& p, const QRectF& box, const QString& text, int pixels) {
  while (pixels > 7 && QFontMetrics(KeywordFont(pixels)).horizontalAdvance(text) > box.width() - 6)
    --pixels;
  p.save();
  p.setFont(KeywordFont(pixels));
  p.drawText(box, Qt::AlignCenter, text);
  p.restore();
}

QImage Draw(const std::function<void(QPainter&)>& body) {
  QImage img(kWidth, kHeight, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(QPen(kInk, 1.5));
  body(p);
  p.end();
  return img;
}

// GENERATE: flat top, rounded bottom; transactions leave downwards. Edit box 27..114 x 35..56,
// inside the outline.
void Generate(QPainter& p) {
  QPainterPath path;
  path.moveTo(2.5, 3.5);
  path.lineTo(138.5, 3.5);
  path.lineTo(138.5, 48);
  path.arcTo(QRectF(2.5, 14, 136, 68), 0, -180);
  path.closeSubpath();
  p.fillPath(path, kFill);
  p.drawPath(path);
  Keyword(p, QRectF(2, 6, 137, 27), QStringLiteral("GENERATE"), 13);
  Line(p, {kAxis, 82}, {kAxis, 90.5}, false);
}

// ADVANCE: a plain box. Edit box 27..117 x 30..51.
void AdvanceBody(QPainter& p) {
  QRectF box(18.5, 9.5, 104, 63);
  p.fillRect(box, kFill);
  p.drawRect(box);
  Keyword(p, QRectF(19, 10, 103, 20), QStringLiteral("ADVANCE"), 13);
  Line(p, {kAxis, 72.5}, {kAxis, 90.5}, false);
}

void Advance(QPainter& p) {
  Line(p, {kAxis, 0}, {kAxis, 9}, true);
  AdvanceBody(p);
}

void AdvanceLeft(QPainter& p) {
  Line(p, {0, 45.5}, {18.5, 45.5}, true);
  AdvanceBody(p);
}

// TRANSFER: a box with cut corners, the main exit downwards and the branch exit to the
// right, towards the side column. The body starts low so that the target label box,
// 76..138 x 8..29, stands free above the branch line; edit box 55..90 x 35..56.
void TransferBody(QPainter& p) {
  QPolygonF shape;
  shape << QPointF(34.5, 31.5) << QPointF(106.5, 31.5) << QPointF(114.5, 39.5)
        << QPointF(114.5, 66.5) << QPointF(106.5, 74.5) << QPointF(34.5, 74.5)
        << QPointF(26.5, 66.5) << QPointF(26.5, 39.5);
  QPainterPath path;
  path.addPolygon(shape);
  path.closeSubpath();
  p.fillPath(path, kFill);
  p.drawPath(path);
  Keyword(p, QRectF(27, 57, 87, 17), QStringLiteral("TRANSFER"), 12);
  Line(p, {kAxis, 74.5}, {kAxis, 90.5}, false);
  Line(p, {114.5, 45.5}, {140.5, 45.5}, true);
}

void Transfer(QPainter& p) {
  Line(p, {kAxis, 0}, {kAxis, 31}, true);
  TransferBody(p);
}

// A branch target is entered from the TRANSFER on its left, at the height of the branch line.
void TransferLeft(QPainter& p) {
  Line(p, {0, 45.5}, {26.5, 45.5}, true);
  TransferBody(p);
}

// TERMINATE in the main column: entered from above, rounded top and flat bottom; the
// edit box stands to its right, 107..137 x 35..56.
void Terminate(QPainter& p) {
  Line(p, {kAxis, 0}, {kAxis, 13}, true);
  QPainterPath path;
  path.moveTo(36.5, 78.5);
  path.lineTo(36.5, 40);
  path.arcTo(QRectF(36.5, 13.5, 68, 53), 180, -180);
  path.lineTo(104.5, 78.5);
  path.closeSubpath();
  p.fillPath(path, kFill);
  p.drawPath(path);
  Keyword(p, QRectF(37, 42, 67, 24), QStringLiteral("TERMINATE"), 13);
}

// TERMINATE in the side column: entered from the TRANSFER on its left, whose arrow ends
// on the rounded left side; flat on the right; the edit box stands to its right,
// 72..102 x 35..56.
void TerminateLeft(QPainter& p) {
  QPainterPath path;
  path.moveTo(68.5, 19.5);
  path.lineTo(27.5, 19.5);
  path.arcTo(QRectF(1, 19.5, 53, 52), 90, 180);
  path.lineTo(68.5, 71.5);
  path.closeSubpath();
  p.fillPath(path, kFill);
  p.drawPath(path);
  Keyword(p, QRectF(8, 35, 60, 21), QStringLiteral("TERMINATE"), 13);
}

// START: a control card with a cut corner, outside the transaction flow, so no flow
// lines; edit box 30..110 x 55..76.
void Start(QPainter& p) {
  QPolygonF card;
  card << QPointF(30.5, 6.5) << QPointF(124.5, 6.5) << QPointF(124.5, 84.5) << QPointF(16.5, 84.5)
       << QPointF(16.5, 20.5);
  QPainterPath path;
  path.addPolygon(card);
  path.closeSubpath();
  p.fillPath(path, kFill);
  p.drawPath(path);
  Keyword(p, QRectF(17, 18, 107, 34), QStringLiteral("START"), 16);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/Slicice"));
  if (!out.exists() && !QDir().mkpath(out.path())) {
    std::fprintf(stderr, "cannot create %s\n", qPrintable(out.path()));
    return 1;
  }
  const struct {
    const char* name;
    void (*draw)(QPainter&);
  } pictures[] = {{"Generate.bmp", Generate},           {"Advance.bmp", Advance},
                  {"AdvanceLeft.bmp", AdvanceLeft},     {"Transfer.bmp", Transfer},
                  {"TransferLeft.bmp", TransferLeft},   {"Terminate.bmp", Terminate},
                  {"TerminateLeft.bmp", TerminateLeft}, {"Start.bmp", Start}};
  for (const auto& pic : pictures) {
    QImage img = Draw(pic.draw);
    QImage rgb = img.convertToFormat(QImage::Format_RGB888);
    QString path = out.filePath(QString::fromLatin1(pic.name));
    if (!rgb.save(path, "BMP")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
