#pragma once

#include <QString>
#include <memory>

class QTemporaryDir;

namespace orvela {

/// Where the desktop program reads its own files and where it keeps the files it writes.
/// A build folder or a portable copy that the user may write holds everything; an installed
/// program, or one in a folder the user may not write, is never written into: config.dat goes
/// to the user's configuration folder and the scratch source to a private temporary folder.
struct ProgramFolders {
  /// FolderPrograma: the message files, pictures and example models; ends in '/'.
  QString Program;
  /// The program's files lie in the package's data folder, apart from the executable.
  bool Installed = false;
  /// config.dat and the scratch source are kept in `Program`.
  bool KeepFilesInProgram = true;

  /// For the executable in `exeFolder`: its own folder when the message files lie beside it,
  /// otherwise the installed package's data folder.
  static ProgramFolders ForExecutable(const QString& exeFolder);
  /// For a folder that holds the program itself; kept files go there when it is writable.
  static ProgramFolders ForFolder(const QString& folder);
  static ProgramFolders ForFolder(const QString& folder, bool writable);

  /// config.dat's path. Outside the program folder, the folder is made when missing.
  QString ConfigFile() const;
  /// Our own settings beside config.dat (postavke.ini): what config.dat's fixed format has no
  /// room for, such as the last choice of the replications dialog.
  QString SettingsFile() const;
};

/// Whether the process may create files in `folder`.
bool FolderWritable(const QString& folder);

/// The recent-models list file `name` in `startFolder` (the folder the program was started
/// from) when that folder is writable; otherwise in the user's configuration folder, made
/// when missing, so a read-only start folder neither fails nor loses the list.
QString RecentListFile(const QString& startFolder, const QString& name);

/// The folder a run writes its scratch source into: the program folder when the program keeps
/// its files there, otherwise a private temporary folder ("Orvela-XXXXXX" in the system's
/// temporary folder) made on first use and removed with this object. The temporary folder holds
/// a marker naming this process, so that a later program can remove it when this one was
/// killed before it could.
class ScratchFolder {
 public:
  /// `tempFolder`: where the private folder is made; empty means the system's.
  explicit ScratchFolder(ProgramFolders folders, QString tempFolder = QString());
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  /// The folder, ending in '/'; empty, with `error` set, when no temporary folder can be made.
  QString Path(QString& error);

 private:
  ProgramFolders folders_;
  QString tempFolder_;
  std::unique_ptr<QTemporaryDir> temp_;
};

/// Removes the scratch folders in `tempFolder` (empty: the system's temporary folder) that
/// programs which are no longer running left behind (killed, or crashed). Only folders that are
/// provably Orvela's go: named "Orvela-XXXXXX", owned by this user, not a link, and holding the
/// marker that names a process which has ended. Returns how many were removed.
int RemoveStaleScratchFolders(const QString& tempFolder = QString());

}  // namespace orvela
