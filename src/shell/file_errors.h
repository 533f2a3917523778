#pragma once

#include <QFileDevice>
#include <QString>

namespace orvela {

/// The Serbian text for a system error number (errno), e.g. "pristup nije dozvoljen".
QString OpisSistemskeGreske(int broj);

/// Why a file operation on `putanja` failed, in Serbian. `qtTekst` is the text Qt gave (the
/// system's English message); the system error behind it is looked up, and where there is none
/// the path itself is examined (a folder in the file's place, a missing folder, a file where a
/// folder should be), and last the kind of operation that failed.
QString OpisGreske(const QString& putanja, const QString& qtTekst,
                   QFileDevice::FileError vrsta = QFileDevice::UnspecifiedError);
/// The same for a file object whose operation failed.
QString OpisGreske(const QFileDevice& f);

/// What could not be done to a file.
enum class Radnja { Citanje, Pisanje, Brisanje };
/// The text of a file error box: "<path> ne moze da se zapise: <why>."
QString PorukaOGresci(const QString& putanja, Radnja radnja, const QString& opis);
/// The same for a file object whose operation failed.
QString PorukaOGresci(const QFileDevice& f, Radnja radnja);

/// Whether a file name can be used at all: a NUL character would cut it short.
bool NazivIspravan(const QString& naziv);
/// The message for a name that cannot be used.
QString PorukaNeispravanNaziv();

}  // namespace orvela
