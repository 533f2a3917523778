// Where the desktop program reads its own files and where it may write.
#include "shell/program_folders.h"

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>

#include "common/data_folder.h"

namespace orvela {

namespace {

QString WithSlash(QString folder) {
  folder = QDir::fromNativeSeparators(folder);
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

/// The user's configuration folder for Orvela, made when missing; ends in '/'.
// The marker inside a scratch folder: this first line, then the owner's process id and the
// time it started (from /proc, so that a process id used again is not taken for the owner).
constexpr char kMarkerName[] = ".orvela-pid";
constexpr char kMarkerHeader[] = "ORVELA SCRATCH 1";

/// The start time of process `pid` as /proc shows it (clock ticks since boot), or -1 when
/// there is no such process or no /proc.
qint64 ProcessStartTime(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray stat = f.readAll();
  // The command name in brackets may hold blanks and brackets: fields follow the last ')'.
  const qsizetype close = stat.lastIndexOf(')');
  if (close < 0) return -1;
  const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
  constexpr int kStartTime = 22 - 3;  // field 22; the first after ')' is field 3
  if (fields.size() <= kStartTime) return -1;
  bool ok = false;
  const qint64 start = fields[kStartTime].toLongLong(&ok);
  return ok ? start : -1;
}

bool ProcessRunning(qint64 pid, qint64 startTime) {
  if (startTime >= 0 && QFileInfo::exists(QStringLiteral("/proc/self/stat")))
    return ProcessStartTime(pid) == startTime;
  // No start time to compare: a process id still in use is taken as the owner.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

QString UserConfigFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  QDir().mkpath(folder);
  return WithSlash(folder);
}

}  // namespace

ProgramFolders ProgramFolders::ForExecutable(const QString& exeFolder) {
  const std::string exe = QFile::encodeName(exeFolder).toStdString();
  if (!IsInstalledLayout(exe)) return ForFolder(exeFolder);
  // Installed: never written into, even by a user (root) who could.
  ProgramFolders f;
  f.Program = WithSlash(QFile::decodeName(QByteArray::fromStdString(DataFolder(exe))));
  f.Installed = true;
  f.KeepFilesInProgram = false;
  return f;
}

ProgramFolders ProgramFolders::ForFolder(const QString& folder) {
  return ForFolder(folder, FolderWritable(folder));
}

ProgramFolders ProgramFolders::ForFolder(const QString& folder, bool writable) {
  ProgramFolders f;
  f.Program = WithSlash(folder);
  f.KeepFilesInProgram = writable;
  return f;
}

QString ProgramFolders::ConfigFile() const {
  return (KeepFilesInProgram ? Program : UserConfigFolder()) + QStringLiteral("config.dat");
}

QString ProgramFolders::SettingsFile() const {
  return (KeepFilesInProgram ? Program : UserConfigFolder()) + QStringLiteral("postavke.ini");
}

bool FolderWritable(const QString& folder) {
  const QFileInfo info(folder);
  return info.isDir() && info.isWritable();
}

QString RecentListFile(const QString& startFolder, const QString& name) {
  if (name.isEmpty()) return WithSlash(startFolder);  // no list file at all
  return (FolderWritable(startFolder) ? WithSlash(startFolder) : UserConfigFolder()) + name;
}

ScratchFolder::ScratchFolder(ProgramFolders folders, QString tempFolder)
    : folders_(std::move(folders)), tempFolder_(std::move(tempFolder)) {}

ScratchFolder::~ScratchFolder() = default;

QString ScratchFolder::Path(QString& error) {
  if (folders_.KeepFilesInProgram) return folders_.Program;
  if (!temp_) {
    // Made with the owner's permissions only; removed, scratch file and all, at the end.
    const QString parent = tempFolder_.isEmpty() ? QDir::tempPath() : tempFolder_;
    auto temp = std::make_unique<QTemporaryDir>(parent + QStringLiteral("/Orvela-XXXXXX"));
    if (!temp->isValid()) {
      error = temp->errorString();
      return {};
    }
    // The marker that lets a later program remove the folder if this one is killed.
    const qint64 pid = QCoreApplication::applicationPid();
    QFile marker(temp->filePath(QString::fromLatin1(kMarkerName)));
    if (marker.open(QIODevice::WriteOnly | QIODevice::NewOnly))
      marker.write(QByteArray(kMarkerHeader) + '\n' + QByteArray::number(pid) + '\n' +
                   QByteArray::number(ProcessStartTime(pid)) + '\n');
    temp_ = std::move(temp);
  }
  return WithSlash(temp_->path());
}

int RemoveStaleScratchFolders(const QString& tempFolder) {
  const QDir folder(tempFolder.isEmpty() ? QDir::tempPath() : tempFolder);
  static const QRegularExpression name(QStringLiteral("^Orvela-[A-Za-z0-9]{6}$"));
  const uint me = ::geteuid();
  int removed = 0;
  const QFileInfoList entries = folder.entryInfoList(
      {QStringLiteral("Orvela-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  for (const QFileInfo& dir : entries) {
    if (!name.match(dir.fileName()).hasMatch() || dir.isSymLink() || !dir.isDir() ||
        dir.ownerId() != me)
      continue;
    const QFileInfo markerInfo(dir.filePath() + QLatin1Char('/') + QLatin1String(kMarkerName));
    if (markerInfo.isSymLink() || !markerInfo.isFile() || markerInfo.ownerId() != me ||
        markerInfo.size() > 100)
      continue;
    QFile marker(markerInfo.filePath());
    if (!marker.open(QIODevice::ReadOnly)) continue;
    const QList<QByteArray> lines = marker.readAll().split('\n');
    marker.close();
    if (lines.size() < 3 || lines[0] != kMarkerHeader) continue;
    bool pidOk = false;
    bool startOk = false;
    const qint64 pid = lines[1].toLongLong(&pidOk);
    const qint64 start = lines[2].toLongLong(&startOk);
    if (!pidOk || !startOk || pid <= 0 || ProcessRunning(pid, start)) continue;
    if (QDir(dir.filePath()).removeRecursively()) ++removed;
  }
  return removed;
}

}  // namespace orvela
