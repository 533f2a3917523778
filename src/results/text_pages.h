#pragma once

#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace orvela {

/// How lines of fixed-width text go onto pages: the size of the face, the page's
/// orientation, and the lines as they are printed (a line too long for the page goes on
/// in the next ones).
struct TextPagesLayout {
  double Points = 10;
  bool Landscape = false;
  QStringList Lines;
  int LinesPerPage = 1;
  int Pages = 1;
};

/// Prints lines of text as a document on a printer or PDF writer whose page size and
/// margins are set: a fixed-width face of 10 points, down to 8 where the longest line needs
/// it, the page turned to landscape where even 8 points do not fit, and lines still too
/// long carried on in the next line. As many pages as the lines need, each with `title` and
/// "Strana n od N" at its foot. False when the device could not be painted on.
bool PrintTextPages(QPagedPaintDevice& device, const QStringList& lines, const QString& title);

/// The layout PrintTextPages chooses for these lines on this device (it may turn the
/// device's page to landscape).
TextPagesLayout LayOutTextPages(QPagedPaintDevice& device, const QStringList& lines);

}  // namespace orvela
