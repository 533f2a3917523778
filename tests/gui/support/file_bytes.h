#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace orvela {

/// The whole file, or nothing when it cannot be read.
inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

/// Replaces the file's content; fails the test when it cannot be written.
inline void WriteAll(const QString& path, const QByteArray& data) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(data);
}

}  // namespace orvela
