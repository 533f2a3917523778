// The pictures on the diagram editor's add buttons, drawn rather than loaded.

#include "diagram/slike_dugmadi.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace orvela {

namespace {

// The outline of the kind's block in a 24 x 26 box, as on the symbol pictures.
QPainterPath Obris(const QString& vrsta) {
  QPainterPath path;
  if (vrsta == QLatin1String("generate")) {
    path.moveTo(1.5, 2.5);
    path.lineTo(22.5, 2.5);
    path.lineTo(22.5, 10);
    path.arcTo(QRectF(1.5, 2, 21, 18), 0, -180);
    path.closeSubpath();
    path.moveTo(12, 20);
    path.lineTo(12, 25);
  } else if (vrsta == QLatin1String("advance")) {
    path.moveTo(12, 0);
    path.lineTo(12, 5);
    path.addRect(QRectF(2.5, 5.5, 19, 14));
    path.moveTo(12, 19.5);
    path.lineTo(12, 25);
  } else if (vrsta == QLatin1String("transfer")) {
    path.moveTo(12, 0);
    path.lineTo(12, 5);
    path.addPolygon(QPolygonF({QPointF(4.5, 5.5), QPointF(15.5, 5.5), QPointF(18.5, 8.5),
                               QPointF(18.5, 17.5), QPointF(15.5, 20.5), QPointF(4.5, 20.5),
                               QPointF(1.5, 17.5), QPointF(1.5, 8.5), QPointF(4.5, 5.5)}));
    path.moveTo(12, 20.5);
    path.lineTo(12, 25);
    path.moveTo(18.5, 13);
    path.lineTo(24, 13);
  } else if (vrsta == QLatin1String("terminate")) {
    path.moveTo(12, 0);
    path.lineTo(12, 4);
    path.moveTo(2.5, 22.5);
    path.lineTo(2.5, 13);
    path.arcTo(QRectF(2.5, 4, 19, 18), 180, -180);
    path.lineTo(21.5, 22.5);
    path.closeSubpath();
  } else {
    path.addPolygon(QPolygonF({QPointF(6.5, 3.5), QPointF(21.5, 3.5), QPointF(21.5, 22.5),
                               QPointF(2.5, 22.5), QPointF(2.5, 7.5), QPointF(6.5, 3.5)}));
  }
  return path;
}

}  // namespace

QPixmap SlikaDugmetaZaDodavanje(const QString& vrsta) {
  QPixmap pixmap(92, 28);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.2));
  p.setBrush(QColor(255, 250, 225));
  p.drawPath(Obris(vrsta));
  QFont font(QStringLiteral("DejaVu Sans Condensed"));
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRectF(27, 0, 65, 28), Qt::AlignVCenter | Qt::AlignLeft, vrsta.toUpper());
  return pixmap;
}

}  // namespace orvela
