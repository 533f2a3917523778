#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

#include "gui_common/replications_dialog.h"

namespace orvela {

// config.dat: the window font's name and styles. A 32-bit little-endian name length, the
// name in single-byte characters, then one byte each for bold and italic.

/// Applies a config.dat's font name and styles to `font` (styles are only ever added). False,
/// with `font` untouched, when the data is shorter than its fields claim.
bool FontIzConfig(const QByteArray& data, QFont& font);

/// The config.dat bytes for `font`: its name, bold and italic; nothing else is kept.
QByteArray ConfigIzFonta(const QFont& font);

// postavke.ini, beside config.dat: our own settings, kept apart so config.dat's format stays.

/// The replications dialog's last choice from the settings file at `path`; a missing file or
/// value, or one outside the dialog's limits, gives the default for that field.
ReplicationChoice IzborPonavljanjaIzPostavki(const QString& path);
/// Writes the choice into the settings file at `path`; false, with `error` set, when it could
/// not be written.
bool ZapisiIzborPonavljanja(const QString& path, const ReplicationChoice& izbor, QString& error);

/// The models that run as extended GPSS, by the full path of each (without extension): a list
/// in the settings file, the most recently chosen first. A model not in it runs as classic GPSS.
inline constexpr int kMaxProsirenihModela = 500;
/// Whether the model `naziv` (a path without extension) runs as extended GPSS.
bool ProsireniIzPostavki(const QString& path, const QString& naziv);
/// Keeps the choice for `naziv` in the settings file at `path` (nothing is written when the
/// file already holds it); false, with `error` set, when it could not be written.
bool ZapisiProsireni(const QString& path, const QString& naziv, bool prosireni, QString& error);

}  // namespace orvela
