#pragma once

#include <QPixmap>
#include <QString>

namespace orvela {

/// The picture of an add button: a small outline of the block and its keyword.
/// `vrsta` is a symbol kind name ("generate", ...).
QPixmap SlikaDugmetaZaDodavanje(const QString& vrsta);

}  // namespace orvela
