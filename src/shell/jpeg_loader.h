#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace orvela {

/// Decodes a JPEG picture with libjpeg. A null image when the data is not a readable JPEG.
QImage DecodeJpeg(const QByteArray& data);
/// Reads and decodes the JPEG file at `path`; a null image when it is missing or unreadable.
QImage LoadJpeg(const QString& path);

}  // namespace orvela
