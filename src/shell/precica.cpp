// The recent-files list and its file.

#include "shell/precica.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include "gui_common/dialogs.h"
#include "shell/file_errors.h"
#include "shell/program_folders.h"

namespace orvela {

namespace {

const char kTempName[] = "prectemp.tmp";

/// The file's lines without their CR LF or LF endings.
bool ReadLines(const QString& path, QStringList& lines, QString& error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    error = PorukaOGresci(f, Radnja::Citanje);
    return false;
  }
  lines = LinijePrecica(f.readAll());
  return true;
}

bool WriteLines(QFile& f, const QStringList& lines) {
  for (const QString& line : lines) {
    QByteArray bytes = line.toUtf8();
    bytes.append("\r\n");
    if (f.write(bytes) != bytes.size()) return false;
  }
  return true;
}

}  // namespace

QStringList LinijePrecica(const QByteArray& data) {
  QStringList lines;
  if (data.isEmpty()) return lines;
  const QList<QByteArray> raw = data.split('\n');
  for (qsizetype i = 0; i < raw.size(); ++i) {
    QByteArray line = raw[i];
    if (i == raw.size() - 1 && line.isEmpty()) break;  // text after the last line end
    if (line.endsWith('\r')) line.chop(1);
    lines << QString::fromUtf8(line);
  }
  return lines;
}

QStringList PreciceIzLinija(const QStringList& lines, const QString& pocetak, const QString& kraj) {
  QStringList out;
  qsizetype i = 0;
  while (i < lines.size() && lines[i] != pocetak) ++i;
  if (i == lines.size()) return out;
  for (++i; i < lines.size() && lines[i] != kraj; ++i) out << lines[i];
  return out;
}

TPrecica::TPrecica(QObject* vlasnik) : QObject(vlasnik) {}

TPrecica::~TPrecica() {
  RoditeljDijaloga = nullptr;  // the owner window may already be going
  Zapisi();
}

QStringList TPrecica::Stavke() const {
  QStringList out;
  for (int i = 1; i <= brojStavki_; ++i) out << stavke_[i];
  return out;
}

void TPrecica::SetMax_Broj_Stavki(int vrednost) {
  if (vrednost > kMaxStavki || vrednost < 0) return;
  maxBrojStavki_ = vrednost;
  Osvezi();
}

void TPrecica::SetNadredjena_stavka(QMenu* meni) {
  if (meni == nadredjena_) return;
  UkloniStavke(nadredjena_);
  nadredjena_ = meni;
  UkloniStavke(nadredjena_);
  Osvezi();
}

void TPrecica::SetNaziv_Fajla(const QString& naziv) {
  if (naziv == nazivFajla_) return;
  if (!QFileInfo(nazivFajla_).fileName().isEmpty()) Zapisi();
  Procitaj(naziv);
}

void TPrecica::SetAko_nema_precice(TANP vrednost) {
  if (vrednost == akoNemaPrecice_) return;
  Zapisi();
  akoNemaPrecice_ = vrednost;
  Procitaj(QString());
}

void TPrecica::Dodaj(const QString& naziv) {
  QString carried = naziv;
  bool found = false;
  for (int i = 1; i <= brojStavki_ + 1 && i <= kMaxStavki + 1; ++i) {
    std::swap(carried, stavke_[i]);
    if (carried == naziv) {
      found = true;
      break;
    }
  }
  if (!found && brojStavki_ < kMaxStavki) ++brojStavki_;
  stavke_[kMaxStavki + 1].clear();
  Osvezi();
  // Written at once, so a program that is killed keeps the models it opened.
  Zapisi();
}

void TPrecica::Izaberi(int n) {
  if (n < 1 || n > brojStavki_) return;
  const QString naziv = stavke_[n];
  if (Auto_Ubaci) Dodaj(naziv);
  if (OnSelect) OnSelect(this, naziv);
}

bool TPrecica::Prihvati(const QString& linija) {
  if (linija.isEmpty()) return false;
  if (akoNemaPrecice_ == TANP_Ignorisi) return true;
  // A file named like the entry's last component with any extension, in the current directory.
  const QString prefix = QFileInfo(linija).fileName() + QLatin1Char('.');
  const QStringList files = QDir::current().entryList(QDir::Files | QDir::Hidden);
  for (const QString& f : files)
    if (f.startsWith(prefix)) return true;
  if (akoNemaPrecice_ == TANP_AutomatskiIzbaci) return false;
  const QString question = QStringLiteral("Precica : \"") + linija +
                           QStringLiteral("\" ne postoji. Da li zelite da ignorisem ovu precicu?");
  return CurrentDialogs().Question(RoditeljDijaloga, question,
                                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes;
}

void TPrecica::Procitaj(const QString& noviNaziv) {
  if (!noviNaziv.isEmpty()) nazivFajla_ = noviNaziv;
  if (QFileInfo(nazivFajla_).fileName().isEmpty() || !QFileInfo::exists(nazivFajla_)) return;
  brojStavki_ = 0;
  QStringList lines;
  QString error;
  if (!ReadLines(nazivFajla_, lines, error)) {
    CurrentDialogs().Error(RoditeljDijaloga, error);
    Osvezi();
    return;
  }
  for (const QString& line : PreciceIzLinija(lines, Pocetak_Opisa, Kraj_Opisa)) {
    if (brojStavki_ >= kMaxStavki) break;
    if (Prihvati(line)) stavke_[++brojStavki_] = line;
  }
  Osvezi();
}

void TPrecica::Zapisi() {
  // The list is written at every change: a failure is told once, not at every change, until a
  // write succeeds again.
  const bool uspeh = ZapisiJednom();
  if (uspeh) prijavljenaGreska_ = false;
}

void TPrecica::Prijavi(const QString& poruka, bool greska) {
  if (prijavljenaGreska_) return;
  prijavljenaGreska_ = true;
  if (greska)
    CurrentDialogs().Error(RoditeljDijaloga, poruka);
  else
    CurrentDialogs().Information(RoditeljDijaloga, poruka);
}

bool TPrecica::ZapisiJednom() {
  if (QFileInfo(nazivFajla_).fileName().isEmpty()) return true;
  QStringList block;
  block << Pocetak_Opisa << Stavke() << Kraj_Opisa;

  if (!QFileInfo::exists(nazivFajla_)) {
    QFile f(nazivFajla_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !WriteLines(f, block)) {
      Prijavi(PorukaOGresci(f, Radnja::Pisanje), true);
      return false;
    }
    return true;
  }
  // In the current directory; where that may not be written (a read-only program folder after
  // a run, or a read-only start folder), beside the list file.
  const QDir tempFolder =
      FolderWritable(QDir::currentPath()) ? QDir::current() : QFileInfo(nazivFajla_).dir();
  const QString temp = tempFolder.absoluteFilePath(QString::fromLatin1(kTempName));
  if (QFileInfo::exists(temp)) {
    Prijavi(QStringLiteral("Prectemp.tmp exists. Please remove if not needed!"), false);
    return false;
  }
  QStringList old;
  QString error;
  if (!ReadLines(nazivFajla_, old, error)) {
    Prijavi(error, true);
    return false;
  }
  QStringList out;
  qsizetype i = 0;
  while (i < old.size() && old[i] != Pocetak_Opisa) out << old[i++];
  out << block;
  if (i < old.size()) {
    ++i;
    while (i < old.size() && old[i] != Kraj_Opisa) ++i;
    if (i < old.size()) ++i;
    while (i < old.size()) out << old[i++];
  }
  {
    QFile t(temp);
    if (!t.open(QIODevice::WriteOnly | QIODevice::Truncate) || !WriteLines(t, out) || !t.flush()) {
      Prijavi(PorukaOGresci(t, Radnja::Pisanje), true);
      t.close();
      QFile::remove(temp);
      return false;
    }
  }
  QFile::remove(nazivFajla_);
  if (QFile::rename(temp, nazivFajla_)) return true;
  // The move failed after the old list was deleted: copy instead, and if even that fails keep
  // the temporary file, which holds the whole list, so nothing is lost.
  if (QFile::copy(temp, nazivFajla_)) {
    QFile::remove(temp);
    return true;
  }
  Prijavi(QStringLiteral("%1 se ne moze preimenovati u %2; spisak je sacuvan u %1.")
              .arg(QDir::toNativeSeparators(temp), QDir::toNativeSeparators(nazivFajla_)),
          true);
  return false;
}

void TPrecica::UkloniStavke(QMenu* meni) {
  if (!meni) return;
  const QList<QAction*> actions = meni->actions();
  for (QAction* a : actions) {
    meni->removeAction(a);
    if (a->parent() == meni) delete a;
  }
}

void TPrecica::Osvezi() {
  if (!nadredjena_) return;
  UkloniStavke(nadredjena_);
  const int shown = std::min(brojStavki_, maxBrojStavki_);
  for (int n = 1; n <= shown; ++n) {
    // "&" in a path is text, not a mnemonic.
    QString text = stavke_[n];
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    auto* a = new QAction(QString::number(n) + QStringLiteral(": ") + text, nadredjena_);
    a->setData(n);
    a->setObjectName(QStringLiteral("Stavka_Precice") + QString::number(n));
    connect(a, &QAction::triggered, this, [this, n] { Izaberi(n); });
    nadredjena_->addAction(a);
  }
  nadredjena_->menuAction()->setEnabled(brojStavki_ > 0);
}

}  // namespace orvela
