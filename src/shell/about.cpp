// The About window.

#include "shell/about.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include "shell/jpeg_loader.h"

namespace orvela {

const char TfAbout::kInstitutionUrl[] = "https://www.orvela.example/";
const char TfAbout::kLabUrl[] = "https://www.orvela.example/laboratorija/";
const char TfAbout::kAuthorMail[] = "mailto:autor@orvela.example";

namespace {

QFont Arial(int pixels, bool bold = false) {
  QFont f(QStringLiteral("Arial"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, const QFont& font,
                  bool link) {
  auto* l = new QLabel(text, parent);
  l->setFont(font);
  l->move(left, top);
  l->adjustSize();
  if (link) {
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(QStringLiteral("color: navy;"));
  }
  return l;
}

}  // namespace

TfAbout::TfAbout(const QString& picture, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("O programu..."));
  setObjectName(QStringLiteral("About"));
  setFixedSize(534, 263);
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(11);
  setFont(f);
  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - QPoint(534 / 2, 263 / 2));

  Image1 = new QLabel(this);
  Image1->setGeometry(8, 8, 204, 176);
  const QImage image = LoadJpeg(picture);
  if (!image.isNull()) Image1->setPixmap(QPixmap::fromImage(image));

  Label1 = MakeLabel(this, QStringLiteral("Institut za modeliranje i simulaciju Orvela"), 224, 8,
                     Arial(13, true), true);
  Label2 = MakeLabel(this, QStringLiteral("Laboratorija za simulaciju diskretnih dogadjaja"), 224,
                     24, Arial(13, true), true);
  Label3 = MakeLabel(this, QStringLiteral("GPSS/ZUK"), 256, 56, Arial(19), false);
  // The program's one version, the project's (CMake) version.
  const QString version = QStringLiteral(ORVELA_VERSION);
  Label4 = MakeLabel(this, QStringLiteral("v") + version, 280, 80, Arial(11), false);
  Label5 = MakeLabel(this, QStringLiteral("Orvela - okruzenje za GPSS modeliranje ver. ") + version,
                     224, 112, Arial(11), false);
  Label6 = MakeLabel(this, QStringLiteral("Autor: tim projekta Orvela"), 224, 128, Arial(11, true),
                     true);
  Label7 = MakeLabel(this, QStringLiteral("LSDD, 2003"), 224, 144, Arial(11, true), true);
  Label8 = new QLabel(
      QStringLiteral("Zahvaljujemo se svima koji su svojim primedbama i modelima pomogli "
                     "razvoj ovog programa."),
      this);
  Label8->setFont(Arial(11));
  Label8->setGeometry(224, 160, 265, 33);
  Label8->setWordWrap(true);
  Label8->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  for (QLabel* l : {Label1, Label2, Label6, Label7}) l->installEventFilter(this);

  BitBtn1 = new QPushButton(QStringLiteral("&Nazad"), this);
  BitBtn1->setGeometry(192, 200, 121, 25);
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfAbout::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == Label1) Label1Click();
    if (watched == Label2) Label2Click();
    if (watched == Label6) Label6Click();
    if (watched == Label7) Label7Click();
  }
  return QDialog::eventFilter(watched, event);
}

void TfAbout::Label1Click() {
  QDesktopServices::openUrl(QUrl(QString::fromLatin1(kInstitutionUrl)));
}
void TfAbout::Label2Click() {
  QDesktopServices::openUrl(QUrl(QString::fromLatin1(kLabUrl)));
}
void TfAbout::Label6Click() {
  QDesktopServices::openUrl(QUrl(QString::fromLatin1(kAuthorMail)));
}
void TfAbout::Label7Click() {
  QDesktopServices::openUrl(QUrl(QString::fromLatin1(kLabUrl)));
}

}  // namespace orvela
