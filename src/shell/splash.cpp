// The splash window shown at start.

#include "shell/splash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QTimer>

#include "shell/jpeg_loader.h"

namespace orvela {

TfSplash::TfSplash(const QString& picture, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setWindowTitle(QStringLiteral("Orvela"));
  setObjectName(QStringLiteral("Splash"));
  setFixedSize(kSirina, kVisina);
  setModal(true);
  Image1 = new QLabel(this);
  Image1->setGeometry(0, 0, kSirina, kVisina);
  const QImage image = LoadJpeg(picture);
  if (!image.isNull()) Image1->setPixmap(QPixmap::fromImage(image));
  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - QPoint(kSirina / 2, kVisina / 2));
  FormCreate();
  Timer1 = new QTimer(this);
  Timer1->setInterval(3000);
  connect(Timer1, &QTimer::timeout, this, &TfSplash::Timer1Timer);
  Timer1->start();
}

void TfSplash::FormCreate() {
  // Rounded corners, each an ellipse 30 x 30.
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, width(), height()), 15, 15);
  setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TfSplash::Timer1Timer() {
  Timer1->setInterval(600000);
  isteklo_ = true;
  if (isVisible()) done(QDialog::Accepted);
}

void TfSplash::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Shown only after its time was up (a slow start): close at once rather than wait for the
  // next tick ten minutes later.
  if (isteklo_) QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
}

}  // namespace orvela
