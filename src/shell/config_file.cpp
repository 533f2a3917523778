// config.dat (the window font's name and styles as bytes) and our own settings in postavke.ini.
#include "shell/config_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <limits>

#include "shell/file_errors.h"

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

namespace {

const QString kBroj = QStringLiteral("Ponavljanja/Broj");
const QString kNivo = QStringLiteral("Ponavljanja/NivoPoverenja");
const QString kSeme = QStringLiteral("Ponavljanja/Seme");
const QString kProsireni = QStringLiteral("ProsireniGPSS/Modeli");

/// A model's name as the settings file keeps it: absolute, clean, with '/' separators.
QString KljucModela(const QString& naziv) {
  return QDir::cleanPath(QFileInfo(naziv).absoluteFilePath());
}

bool Sinhronizuj(QSettings& s, const QString& path, QString& error) {
  s.sync();  // now, not at exit: a program that is killed keeps it too
  if (s.status() == QSettings::NoError) return true;
  error = PorukaOGresci(
      path, Radnja::Pisanje,
      OpisGreske(path, QString(),
                 s.status() == QSettings::AccessError ? QFileDevice::WriteError
                                                      : QFileDevice::UnspecifiedError));
  return false;
}

}  // namespace

ReplicationChoice IzborPonavljanjaIzPostavki(const QString& path) {
  ReplicationChoice izbor;
  const QSettings s(path, QSettings::IniFormat);
  bool ok = false;
  const int broj = s.value(kBroj).toString().toInt(&ok);
  if (ok && broj >= ReplicationsDialog::kMinReplications &&
      broj <= ReplicationsDialog::kMaxReplications)
    izbor.Replications = broj;
  const double nivo = s.value(kNivo).toString().toDouble(&ok);
  if (ok && nivo >= ReplicationsDialog::kMinConfidence &&
      nivo <= ReplicationsDialog::kMaxConfidence)
    izbor.Confidence = nivo;
  const qulonglong seme = s.value(kSeme).toString().toULongLong(&ok);
  if (ok && seme <= std::numeric_limits<uint32_t>::max()) izbor.Seed = static_cast<uint32_t>(seme);
  return izbor;
}

bool ZapisiIzborPonavljanja(const QString& path, const ReplicationChoice& izbor, QString& error) {
  QSettings s(path, QSettings::IniFormat);
  s.setValue(kBroj, izbor.Replications);
  s.setValue(kNivo, izbor.Confidence);
  s.setValue(kSeme, qulonglong(izbor.Seed));
  return Sinhronizuj(s, path, error);
}

bool ProsireniIzPostavki(const QString& path, const QString& naziv) {
  if (naziv.isEmpty()) return false;
  const QSettings s(path, QSettings::IniFormat);
  return s.value(kProsireni).toStringList().contains(KljucModela(naziv));
}

bool ZapisiProsireni(const QString& path, const QString& naziv, bool prosireni, QString& error) {
  if (naziv.isEmpty()) return true;
  QSettings s(path, QSettings::IniFormat);
  const QString kljuc = KljucModela(naziv);
  QStringList modeli = s.value(kProsireni).toStringList();
  if (modeli.contains(kljuc) == prosireni) return true;
  modeli.removeAll(kljuc);
  if (prosireni) modeli.prepend(kljuc);
  // The oldest choices go first; such a model is then offered the extended dialect again.
  while (modeli.size() > kMaxProsirenihModela) modeli.removeLast();
  if (modeli.isEmpty())
    s.remove(kProsireni);
  else
    s.setValue(kProsireni, modeli);
  return Sinhronizuj(s, path, error);
}

}  // namespace orvela
