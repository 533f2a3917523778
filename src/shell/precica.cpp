#include "shell/precica.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include "shell/dialogs.h"
#include "shell/program_folders.h"

namespace orvela {

namespace {

const char kTempName[] = "prectemp.tmp";

/// The file's lines without their CR LF or LF endings.
bool ReadLines(const QString& path, QStringList& lines, QString& error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    error = f.errorString();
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

TPrecica::TPrecica(QObject* owner) : QObject(owner) {}

TPrecica::~TPrecica() {
  DialogParent = nullptr;  // the owner window may already be going
  Zapisi();
}

QStringList TPrecica::Stavke() const {
  QStringList out;
  for (int i = 1; i <= count_; ++i) out << slots_[i];
  return out;
}

void TPrecica::SetMax_Broj_Stavki(int value) {
  if (value > kMaxStavki || value < 0) return;
  maxBrojStavki_ = value;
  Osvezi();
}

void TPrecica::SetNadredjena_stavka(QMenu* holder) {
  if (holder == holder_) return;
  UkloniStavke(holder_);
  holder_ = holder;
  UkloniStavke(holder_);
  Osvezi();
}

void TPrecica::SetNaziv_Fajla(const QString& name) {
  if (name == nazivFajla_) return;
  if (!QFileInfo(nazivFajla_).fileName().isEmpty()) Zapisi();
  Procitaj(name);
}

void TPrecica::SetAko_nema_precice(TANP value) {
  if (value == akoNemaPrecice_) return;
  Zapisi();
  akoNemaPrecice_ = value;
  Procitaj(QString());
}

void TPrecica::Dodaj(const QString& naziv) {
  QString carried = naziv;
  bool found = false;
  for (int i = 1; i <= count_ + 1 && i <= kMaxStavki + 1; ++i) {
    std::swap(carried, slots_[i]);
    if (carried == naziv) {
      found = true;
      break;
    }
  }
  if (!found && count_ < kMaxStavki) ++count_;
  slots_[kMaxStavki + 1].clear();
  Osvezi();
}

void TPrecica::Izaberi(int n) {
  if (n < 1 || n > count_) return;
  const QString naziv = slots_[n];
  if (Auto_Ubaci) Dodaj(naziv);
  if (OnSelect) OnSelect(this, naziv);
}

bool TPrecica::Prihvati(const QString& line) {
  if (line.isEmpty()) return false;
  if (akoNemaPrecice_ == TANP_Ignorisi) return true;
  // A file named like the entry's last component with any extension, in the current directory.
  const QString prefix = QFileInfo(line).fileName() + QLatin1Char('.');
  const QStringList files = QDir::current().entryList(QDir::Files | QDir::Hidden);
  for (const QString& f : files)
    if (f.startsWith(prefix)) return true;
  if (akoNemaPrecice_ == TANP_AutomatskiIzbaci) return false;
  const QString question = QStringLiteral("Precica : \"") + line +
                           QStringLiteral("\" ne postoji. Da li zelite da ignorisem ovu precicu?");
  return CurrentDialogs().Question(DialogParent, question, QMessageBox::Yes | QMessageBox::No) !=
         QMessageBox::Yes;
}

void TPrecica::Procitaj(const QString& newName) {
  if (!newName.isEmpty()) nazivFajla_ = newName;
  if (QFileInfo(nazivFajla_).fileName().isEmpty() || !QFileInfo::exists(nazivFajla_)) return;
  count_ = 0;
  QStringList lines;
  QString error;
  if (!ReadLines(nazivFajla_, lines, error)) {
    CurrentDialogs().Error(DialogParent, nazivFajla_ + QStringLiteral(": ") + error);
    Osvezi();
    return;
  }
  for (const QString& line : PreciceIzLinija(lines, Pocetak_Opisa, Kraj_Opisa)) {
    if (count_ >= kMaxStavki) break;
    if (Prihvati(line)) slots_[++count_] = line;
  }
  Osvezi();
}

void TPrecica::Zapisi() {
  if (QFileInfo(nazivFajla_).fileName().isEmpty()) return;
  QStringList block;
  block << Pocetak_Opisa << Stavke() << Kraj_Opisa;

  if (!QFileInfo::exists(nazivFajla_)) {
    QFile f(nazivFajla_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !WriteLines(f, block))
      CurrentDialogs().Error(DialogParent, nazivFajla_ + QStringLiteral(": ") + f.errorString());
    return;
  }
  // In the current directory; where that may not be written (a read-only program folder after
  // a run, or a read-only start folder), beside the list file.
  const QDir tempFolder =
      FolderWritable(QDir::currentPath()) ? QDir::current() : QFileInfo(nazivFajla_).dir();
  const QString temp = tempFolder.absoluteFilePath(QString::fromLatin1(kTempName));
  if (QFileInfo::exists(temp)) {
    CurrentDialogs().Information(
        DialogParent, QStringLiteral("Prectemp.tmp exists. Please remove if not needed!"));
    return;
  }
  QStringList old;
  QString error;
  if (!ReadLines(nazivFajla_, old, error)) {
    CurrentDialogs().Error(DialogParent, nazivFajla_ + QStringLiteral(": ") + error);
    return;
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
      CurrentDialogs().Error(DialogParent, temp + QStringLiteral(": ") + t.errorString());
      t.close();
      QFile::remove(temp);
      return;
    }
  }
  QFile::remove(nazivFajla_);
  if (QFile::rename(temp, nazivFajla_)) return;
  // The move failed after the old list was deleted: copy instead, and if even that fails keep
  // the temporary file, which holds the whole list, so nothing is lost.
  if (QFile::copy(temp, nazivFajla_)) {
    QFile::remove(temp);
    return;
  }
  CurrentDialogs().Error(DialogParent, QStringLiteral("%1 se ne moze preimenovati u %2; spisak je "
                                                      "sacuvan u %1.")
                                           .arg(temp, nazivFajla_));
}

void TPrecica::UkloniStavke(QMenu* holder) {
  if (!holder) return;
  const QList<QAction*> actions = holder->actions();
  for (QAction* a : actions) {
    holder->removeAction(a);
    if (a->parent() == holder) delete a;
  }
}

void TPrecica::Osvezi() {
  if (!holder_) return;
  UkloniStavke(holder_);
  const int shown = std::min(count_, maxBrojStavki_);
  for (int n = 1; n <= shown; ++n) {
    // "&" in a path is text, not a mnemonic.
    QString text = slots_[n];
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    auto* a = new QAction(QString::number(n) + QStringLiteral(": ") + text, holder_);
    a->setData(n);
    a->setObjectName(QStringLiteral("Stavka_Precice") + QString::number(n));
    connect(a, &QAction::triggered, this, [this, n] { Izaberi(n); });
    holder_->addAction(a);
  }
  holder_->menuAction()->setEnabled(count_ > 0);
}

}  // namespace orvela
