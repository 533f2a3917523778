// The config.dat format: the window font's name and styles as bytes.
#include "shell/config_file.h"

#include <QString>

namespace orvela {

bool FontIzConfig(const QByteArray& data, QFont& font) {
  // A file shorter than its fields claim is taken as no settings at all.
  if (data.size() < 4) return false;
  const auto* b = reinterpret_cast<const uchar*>(data.constData());
  const qint32 n = static_cast<qint32>(quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 |
                                       quint32(b[3]) << 24);
  if (n < 0 || qint64(n) + 6 > data.size()) return false;
  if (b[4 + n] != 0) font.setBold(true);
  if (b[5 + n] != 0) font.setItalic(true);
  font.setFamily(QString::fromLatin1(data.mid(4, n)));
  return true;
}

QByteArray ConfigIzFonta(const QFont& font) {
  const QByteArray name = font.family().toLatin1();
  QByteArray data;
  const auto n = static_cast<quint32>(name.size());
  for (int i = 0; i < 4; ++i) data += char((n >> (8 * i)) & 0xFF);
  data += name;
  data += char(font.bold() ? 1 : 0);
  data += char(font.italic() ? 1 : 0);
  return data;
}

}  // namespace orvela
