#pragma once

#include <QByteArray>
#include <QFont>

namespace orvela {

// config.dat: the window font's name and styles. A 32-bit little-endian name length, the
// name in single-byte characters, then one byte each for bold and italic.

/// Applies a config.dat's font name and styles to `font` (styles are only ever added). False,
/// with `font` untouched, when the data is shorter than its fields claim.
bool FontIzConfig(const QByteArray& data, QFont& font);

/// The config.dat bytes for `font`: its name, bold and italic; nothing else is kept.
QByteArray ConfigIzFonta(const QFont& font);

}  // namespace orvela
