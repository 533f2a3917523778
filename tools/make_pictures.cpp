// Draws the splash (594 x 347) and About (204 x 176) pictures and stores them as JPEG files
// with libjpeg. Build and run with tools/make_pictures.sh.
// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Converting to RGB888 gives three bytes per pixel in R, G, B order, which matches
// input_components 3 and JCS_RGB. The function returns false only when the file cannot be opened;
// libjpeg's standard error handler ends the process on a compression error.
bool SaveJpeg(const QImage& source, const char* path, int quality) {
  const QImage image = source.convertToFormat(QImage::Format_RGB888);
  FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = static_cast<JDIMENSION>(image.width());
  info.image_height = static_cast<JDIMENSION>(image.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Must come after in_color_space is set, because the defaults depend on it. TRUE in
  // jpeg_set_quality limits the tables to baseline values.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // libjpeg's row type is not const, hence the cast; the rows are only read.
    JSAMPROW row = const_cast<uchar*>(image.constScanLine(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  // Finishing flushes the remaining data to the file, so it must happen before fclose.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(out);
  return true;
}

// Sizes are in pixels, so text keeps the same size in the image whatever the screen's DPI.
QFont Sans(int pixels, bool bold = false) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

// A small GPSS block diagram: GENERATE -> QUEUE -> SEIZE -> ADVANCE -> TERMINATE.
void DrawFlow(QPainter& p, QPointF origin, double scale, const QColor& ink) {
  const QStringList names = {QStringLiteral("GENERATE"), QStringLiteral("QUEUE"),
                             QStringLiteral("SEIZE"), QStringLiteral("ADVANCE"),
                             QStringLiteral("TERMINATE")};
  p.setPen(QPen(ink, 2 * scale));
  p.setFont(Sans(int(11 * scale), true));
  // Each box plus its gap takes 104 * scale. At scale 1 the row is 5 * 88 + 4 * 16 = 504 wide, so
  // from x = 32 it ends at 536, inside the splash's 594.
  const double w = 88 * scale, h = 30 * scale, gap = 16 * scale;
  for (int i = 0; i < names.size(); ++i) {
    const QRectF r(origin.x() + i * (w + gap), origin.y(), w, h);
    QPainterPath path;
    path.addRoundedRect(r, 8 * scale, 8 * scale);
    // A translucent white fill lightens the box while the background still shows through.
    p.fillPath(path, QColor(255, 255, 255, 40));
    p.drawPath(path);
    p.drawText(r, Qt::AlignCenter, names[i]);
    // Only boxes that have a successor get an arrow. It starts 2 * scale right of the box and ends
    // 2 * scale before the next one, with a head of two short strokes.
    if (i + 1 < names.size()) {
      const QPointF a(r.right() + 2 * scale, r.center().y());
      const QPointF b(r.right() + gap - 2 * scale, r.center().y());
      p.drawLine(a, b);
      p.drawLine(b, b + QPointF(-5 * scale, -4 * scale));
      p.drawLine(b, b + QPointF(-5 * scale, 4 * scale));
    }
  }
}

QImage Splash() {
  QImage img(594, 347, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // A diagonal gradient from the top-left corner to the bottom-right one.
  QLinearGradient bg(0, 0, 594, 347);
  bg.setColorAt(0, QColor(16, 42, 92));
  bg.setColorAt(1, QColor(8, 110, 140));
  p.fillRect(img.rect(), bg);
  // Queue of transactions drifting across the picture.
  for (int i = 0; i < 14; ++i) {
    // Fourteen glows at x = 40..560 in steps of 40, at heights 250, 242 and 234 in turn. Each
    // fades to transparent at radius 14, the radius of its ellipse, so no edge shows.
    QRadialGradient g(QPointF(40 + i * 40, 250 - (i % 3) * 8), 14);
    g.setColorAt(0, QColor(255, 220, 120, 200));
    g.setColorAt(1, QColor(255, 220, 120, 0));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(40 + i * 40, 250 - (i % 3) * 8), 14, 14);
  }
  p.setPen(QColor(255, 255, 255));
  p.setFont(Sans(64, true));
  p.drawText(QRect(0, 40, 594, 80), Qt::AlignCenter, QStringLiteral("Orvela"));
  p.setFont(Sans(17));
  p.drawText(QRect(0, 118, 594, 30), Qt::AlignCenter,
             QStringLiteral("GPSS okruzenje za simulaciju diskretnih dogadjaja"));
  // At y = 170 with height 30, the row sits between the subtitle, which ends at 148, and the
  // footer at 300.
  DrawFlow(p, QPointF(32, 170), 1.0, QColor(230, 240, 255));
  p.setFont(Sans(12));
  p.setPen(QColor(200, 220, 240));
  p.drawText(QRect(0, 300, 594, 24), Qt::AlignCenter,
             QStringLiteral("GPSS asembler  -  GPSS procesor  -  tabele i grafikoni"));
  p.end();
  return img;
}

QImage About() {
  QImage img(204, 176, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The same two colours as the splash, but vertical.
  QLinearGradient bg(0, 0, 0, 176);
  bg.setColorAt(0, QColor(16, 42, 92));
  bg.setColorAt(1, QColor(8, 110, 140));
  p.fillRect(img.rect(), bg);
  // A facility with its queue: a server circle fed by waiting transactions.
  p.setPen(QPen(QColor(230, 240, 255), 3));
  p.setBrush(QColor(255, 255, 255, 40));
  p.drawEllipse(QPointF(140, 70), 34, 34);
  p.setFont(Sans(13, true));
  // The text box 106..174 x 36..104 is the circle's bounding square, so the text is centred on the
  // circle.
  p.drawText(QRectF(106, 36, 68, 68), Qt::AlignCenter, QStringLiteral("SEIZE"));
  for (int i = 0; i < 4; ++i) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 120));
    // Dots at x = 20, 40, 60 and 80 with radius 7; the last ends at 87, and the line from 94 to
    // 104 leads toward the circle's left edge at 106.
    p.drawEllipse(QPointF(20 + i * 20, 70), 7, 7);
  }
  p.setPen(QPen(QColor(230, 240, 255), 2));
  p.drawLine(QPointF(94, 70), QPointF(104, 70));
  p.setPen(QColor(255, 255, 255));
  p.setFont(Sans(28, true));
  p.drawText(QRect(0, 116, 204, 40), Qt::AlignCenter, QStringLiteral("Orvela"));
  p.setFont(Sans(10));
  // No version in the picture: the About window's labels show the program's one version.
  p.drawText(QRect(0, 150, 204, 20), Qt::AlignCenter, QStringLiteral("GPSS/ZUK"));
  p.end();
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_pictures SPLASH.jpg ABOUT.jpg\n");
    return 2;
  }
  // Drawing text with QPainter needs a GUI application object.
  QGuiApplication app(argc, argv);
  // Because of the short circuit, the About picture is not written when the splash fails. Exit
  // code 1 means a write failure, and 2 means wrong arguments.
  if (!SaveJpeg(Splash(), argv[1], 90) || !SaveJpeg(About(), argv[2], 92)) {
    std::fprintf(stderr, "make_pictures: cannot write the pictures\n");
    return 1;
  }
  return 0;
}
