// The crash-recovery copy of the source editor's unsaved text.
#include "shell/recovery_copy.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <algorithm>

#include "shell/file_errors.h"

namespace orvela {

namespace {

// The first line of every copy; the second holds the model's name, the rest is the text.
constexpr char kHeader[] = "ORVELA OPORAVAK 1";
const QString kSuffix = QStringLiteral(".oporavak");

bool ParseCopy(const QByteArray& data, RecoveryCopy::Found& found, QString& reason) {
  const qsizetype first = data.indexOf('\n');
  const qsizetype second = first < 0 ? -1 : data.indexOf('\n', first + 1);
  if (second < 0 || data.left(first) != kHeader) {
    reason = QStringLiteral("nije kopija za oporavak");
    return false;
  }
  QStringDecoder utf8(QStringDecoder::Utf8);
  found.model = utf8(data.mid(first + 1, second - first - 1));
  found.text = utf8(data.mid(second + 1));
  if (utf8.hasError()) {
    reason = QStringLiteral("tekst nije ispravan UTF-8");
    return false;
  }
  return true;
}

}  // namespace

RecoveryCopy::RecoveryCopy(const QString& folder, QObject* parent) : QObject(parent) {
  folder_ = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                   QStringLiteral("/oporavak")
                             : folder;
  static int windows = 0;
  stamp_ = QStringLiteral("%1-%2-%3")
               .arg(QCoreApplication::applicationPid())
               .arg(QDateTime::currentMSecsSinceEpoch())
               .arg(++windows);
  timer_.setSingleShot(true);
  timer_.setInterval(2000);
  connect(&timer_, &QTimer::timeout, this, [this] { WriteNow(); });
}

RecoveryCopy::~RecoveryCopy() = default;

QString RecoveryCopy::NewPath(const QString& model) const {
  QString base = model.isEmpty() ? QStringLiteral("bez_naziva") : QFileInfo(model).fileName();
  return folder_ + QLatin1Char('/') + base + QLatin1Char('.') + stamp_ + kSuffix;
}

void RecoveryCopy::Changed(const QString& model, std::function<QString()> text) {
  if (model != model_) {
    // The copy carries the model's name; a new name starts a new copy.
    Discard();
    model_ = model;
  }
  text_ = std::move(text);
  pending_ = true;
  // Not restarted by later changes, so steady typing still gets a copy every few seconds.
  if (!timer_.isActive()) timer_.start();
}

bool RecoveryCopy::WriteNow() {
  timer_.stop();
  if (!pending_ || !text_) return true;
  if (path_.isEmpty()) {
    if (!QDir().mkpath(folder_)) {
      lastError_ =
          QDir::toNativeSeparators(folder_) + QStringLiteral(": folder ne moze da se napravi");
      if (!reportedFailure_) emit WriteFailed(lastError_);
      reportedFailure_ = true;
      return false;
    }
    path_ = NewPath(model_);
    lock_ = std::make_unique<QLockFile>(path_ + QStringLiteral(".lock"));
    lock_->setStaleLockTime(0);
    lock_->tryLock(0);
  }
  QByteArray data(kHeader);
  data += '\n';
  data += model_.toUtf8();
  data += '\n';
  data += text_().toUtf8();
  QSaveFile f(path_);
  if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
    lastError_ = QDir::toNativeSeparators(path_) + QStringLiteral(": ") + OpisGreske(f);
    if (!reportedFailure_) emit WriteFailed(lastError_);
    reportedFailure_ = true;
    return false;
  }
  pending_ = false;
  return true;
}

void RecoveryCopy::Discard() {
  timer_.stop();
  pending_ = false;
  if (!path_.isEmpty()) QFile::remove(path_);
  lock_.reset();  // removes the lock file
  path_.clear();
}

void RecoveryCopy::Remove(const QString& path) {
  QFile::remove(path);
  QFile::remove(path + QStringLiteral(".lock"));
}

std::vector<RecoveryCopy::Found> RecoveryCopy::Orphans(std::vector<Broken>& broken) const {
  std::vector<Found> found;
  const QFileInfoList entries = QDir(folder_).entryInfoList({QLatin1Char('*') + kSuffix},
                                                            QDir::Files | QDir::Hidden, QDir::Time);
  for (const QFileInfo& info : entries) {
    const QString path = info.absoluteFilePath();
    if (path == path_) continue;
    // A lock still held means the program that owns the copy is running.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) continue;
    lock.unlock();
    Found f;
    f.path = path;
    f.written = info.lastModified().toMSecsSinceEpoch();
    QString reason;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      reason = OpisGreske(file);
    else if (ParseCopy(file.readAll(), f, reason)) {
      found.push_back(std::move(f));
      continue;
    }
    // Set aside, so the same copy is not reported at every start.
    const QString aside = path + QStringLiteral(".neispravna");
    QFile::remove(aside);
    QFile::rename(path, aside);
    broken.push_back({path, reason});
  }
  return found;
}

}  // namespace orvela
