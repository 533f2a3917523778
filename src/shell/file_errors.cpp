// Serbian texts for file errors: one place for every file error box of the shell.
#include "shell/file_errors.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace orvela {

QString OpisSistemskeGreske(int broj) {
  switch (broj) {
    case EACCES:
    case EPERM:
      return QStringLiteral("pristup nije dozvoljen");
    case ENOENT:
      return QStringLiteral("fajl ili folder ne postoji");
    case ENOTDIR:
      return QStringLiteral("deo putanje nije folder nego fajl");
    case EISDIR:
      return QStringLiteral("na tom mestu je folder");
    case ENOSPC:
      return QStringLiteral("na disku nema mesta");
    case EDQUOT:
      return QStringLiteral("prekoracena je dozvoljena kolicina prostora na disku");
    case EROFS:
      return QStringLiteral("disk je samo za citanje");
    case EEXIST:
      return QStringLiteral("fajl vec postoji");
    case ENAMETOOLONG:
      return QStringLiteral("naziv je predugacak");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("otvoreno je previse fajlova");
    case EIO:
      return QStringLiteral("greska u citanju ili pisanju na disku");
    case EBUSY:
    case ETXTBSY:
      return QStringLiteral("fajl je zauzet");
    case ELOOP:
      return QStringLiteral("putanja ima previse simbolickih veza");
    case EFBIG:
      return QStringLiteral("fajl je prevelik");
    case EXDEV:
      return QStringLiteral("fajl ne moze da se premesti na drugi disk");
    case EINVAL:
      return QStringLiteral("neispravan naziv");
    case ENXIO:
    case ENODEV:
      return QStringLiteral("uredjaj ne postoji");
    case ENOMEM:
      return QStringLiteral("nema dovoljno memorije");
    default:
      return QStringLiteral("sistemska greska broj %1").arg(broj);
  }
}

namespace {

/// The system error whose text Qt shows as `tekst`, or 0. Qt words file errors with
/// qt_error_string (the C library's message, a few of them translated), so the same call
/// finds the number again.
int BrojGreske(const QString& tekst) {
  if (tekst.isEmpty()) return 0;
  for (int broj = 1; broj < 200; ++broj)
    if (qt_error_string(broj) == tekst) return broj;
  return 0;
}

/// What the path shows about a failure that carries no system error number.
int GreskaPutanje(const QString& putanja) {
  if (putanja.isEmpty()) return 0;
  const QFileInfo fajl(putanja);
  if (fajl.isDir()) return EISDIR;
  QFileInfo folder(fajl.absolutePath());
  if (!folder.exists()) {
    // The nearest part of the path that exists tells whether a folder or a file is in the way.
    QString gore = folder.absoluteFilePath();
    while (!QFileInfo::exists(gore) && gore != QDir::rootPath())
      gore = QFileInfo(gore).absolutePath();
    return QFileInfo(gore).isDir() ? ENOENT : ENOTDIR;
  }
  if (!folder.isDir()) return ENOTDIR;
  if (fajl.exists() ? !fajl.isWritable() : !folder.isWritable()) return EACCES;
  return 0;
}

QString OpisVrste(QFileDevice::FileError vrsta) {
  switch (vrsta) {
    case QFileDevice::ReadError:
      return QStringLiteral("greska pri citanju");
    case QFileDevice::WriteError:
      return QStringLiteral("greska pri pisanju");
    case QFileDevice::FatalError:
      return QStringLiteral("teska greska");
    case QFileDevice::ResourceError:
      return QStringLiteral("nema dovoljno sistemskih resursa (mesta na disku ili memorije)");
    case QFileDevice::OpenError:
      return QStringLiteral("fajl ne moze da se otvori");
    case QFileDevice::AbortError:
      return QStringLiteral("operacija je prekinuta");
    case QFileDevice::TimeOutError:
      return QStringLiteral("isteklo je vreme za operaciju");
    case QFileDevice::RemoveError:
      return QStringLiteral("fajl ne moze da se obrise");
    case QFileDevice::RenameError:
      return QStringLiteral("fajl ne moze da se preimenuje");
    case QFileDevice::PositionError:
      return QStringLiteral("greska pri pomeranju kroz fajl");
    case QFileDevice::ResizeError:
      return QStringLiteral("velicina fajla ne moze da se promeni");
    case QFileDevice::PermissionsError:
      return QStringLiteral("dozvole fajla ne mogu da se promene");
    case QFileDevice::CopyError:
      return QStringLiteral("fajl ne moze da se kopira");
    case QFileDevice::NoError:
    case QFileDevice::UnspecifiedError:
      break;
  }
  return QStringLiteral("nepoznata greska");
}

}  // namespace

QString OpisGreske(const QString& putanja, const QString& qtTekst, QFileDevice::FileError vrsta) {
  if (const int broj = BrojGreske(qtTekst)) return OpisSistemskeGreske(broj);
  if (const int broj = GreskaPutanje(putanja)) return OpisSistemskeGreske(broj);
  return OpisVrste(vrsta);
}

QString OpisGreske(const QFileDevice& f) {
  return OpisGreske(f.fileName(), f.errorString(), f.error());
}

QString PorukaOGresci(const QString& putanja, Radnja radnja, const QString& opis) {
  const QString sta = radnja == Radnja::Citanje   ? QStringLiteral("procita")
                      : radnja == Radnja::Pisanje ? QStringLiteral("zapise")
                                                  : QStringLiteral("obrise");
  return QStringLiteral("%1 ne moze da se %2: %3.")
      .arg(QDir::toNativeSeparators(putanja), sta, opis);
}

QString PorukaOGresci(const QFileDevice& f, Radnja radnja) {
  return PorukaOGresci(f.fileName(), radnja, OpisGreske(f));
}

bool NazivIspravan(const QString& naziv) {
  return !naziv.contains(QChar(0));
}

QString PorukaNeispravanNaziv() {
  return QStringLiteral(
      "Naziv fajla sadrzi nedozvoljen znak (NUL), pa ne moze da se upotrebi. Izaberite drugi "
      "naziv.");
}

}  // namespace orvela
