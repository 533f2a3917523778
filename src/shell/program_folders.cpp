// Where the desktop program reads its own files and where it may write.
#include "shell/program_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/data_folder.h"

namespace orvela {

namespace {

QString WithSlash(QString folder) {
  folder = QDir::fromNativeSeparators(folder);
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

/// The user's configuration folder for Orvela, made when missing; ends in '/'.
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

bool FolderWritable(const QString& folder) {
  const QFileInfo info(folder);
  return info.isDir() && info.isWritable();
}

QString RecentListFile(const QString& startFolder, const QString& name) {
  if (name.isEmpty()) return WithSlash(startFolder);  // no list file at all
  return (FolderWritable(startFolder) ? WithSlash(startFolder) : UserConfigFolder()) + name;
}

ScratchFolder::ScratchFolder(ProgramFolders folders) : folders_(std::move(folders)) {}

ScratchFolder::~ScratchFolder() = default;

QString ScratchFolder::Path(QString& error) {
  if (folders_.KeepFilesInProgram) return folders_.Program;
  if (!temp_) {
    // Made with the owner's permissions only; removed, scratch file and all, at the end.
    auto temp = std::make_unique<QTemporaryDir>();
    if (!temp->isValid()) {
      error = temp->errorString();
      return {};
    }
    temp_ = std::move(temp);
  }
  return WithSlash(temp_->path());
}

}  // namespace orvela
