// Where config.dat, the scratch source and the recent list go: a writable program folder keeps
// them, a read-only or installed one is never written into.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "shell/auto_menu.h"
#include "shell/main_window.h"
#include "shell/precica.h"
#include "shell/program_folders.h"
#include "support/fake_dialogs.h"
#include "support/file_bytes.h"

using namespace orvela;

namespace {

const QString kModel = QStringLiteral(
    " SIMULATE\n GENERATE 18,6\n QUEUE RED\n SEIZE BER\n DEPART RED\n ADVANCE 16,4\n"
    " RELEASE BER\n TERMINATE 1\n START 20\n END");

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QString ConfigFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/');
}

}  // namespace

class ShellProgramFoldersTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void init() {
    QDir(ConfigFolder()).removeRecursively();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    root_ = dir_->path() + QLatin1Char('/');
    prog_ = root_ + QStringLiteral("prog/");
    QVERIFY(QDir().mkpath(prog_));
    for (const char* f : {"GPSSASM.ERR", "GPSS.ERR"})
      QVERIFY(QFile::copy(QStringLiteral(ORVELA_RESOURCES_DIR "/") + QLatin1String(f),
                          prog_ + QLatin1String(f)));
    QVERIFY(QDir::setCurrent(root_));
  }

  void cleanup() {
    QFile::setPermissions(prog_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir::setCurrent(QDir::tempPath());
    QDir(ConfigFolder()).removeRecursively();
  }

  void configFileFollowsWhetherTheFolderMayBeWritten_data() {
    QTest::addColumn<bool>("writable");
    QTest::newRow("writable program folder") << true;
    QTest::newRow("read-only program folder") << false;
  }
  void configFileFollowsWhetherTheFolderMayBeWritten() {
    QFETCH(bool, writable);
    const ProgramFolders f = ProgramFolders::ForFolder(prog_, writable);
    QCOMPARE(f.Program, prog_);
    QCOMPARE(f.KeepFilesInProgram, writable);
    QVERIFY(!f.Installed);
    const QString expected = (writable ? prog_ : ConfigFolder()) + QStringLiteral("config.dat");
    QCOMPARE(f.ConfigFile(), expected);
    QVERIFY(QFileInfo(expected).dir().exists());  // ready for the exit hook's write
  }

  void executableFolderOrInstalledDataFolder() {
    // A build folder or portable copy: the files beside the executable.
    QCOMPARE(ProgramFolders::ForExecutable(prog_).Program, prog_);
    QVERIFY(ProgramFolders::ForExecutable(prog_).KeepFilesInProgram);
    // Installed: bin/ holds the executable, share/orvela/ the files; never written into,
    // even when the process could (root, or a prefix the user owns).
    QVERIFY(QDir().mkpath(root_ + QStringLiteral("usr/bin")));
    QVERIFY(QDir().mkpath(root_ + QStringLiteral("usr/share")));
    QVERIFY(QDir().rename(prog_, root_ + QStringLiteral("usr/share/orvela")));
    const ProgramFolders f = ProgramFolders::ForExecutable(root_ + QStringLiteral("usr/bin"));
    QCOMPARE(f.Program, root_ + QStringLiteral("usr/share/orvela/"));
    QVERIFY(f.Installed);
    QVERIFY(!f.KeepFilesInProgram);
    QCOMPARE(f.ConfigFile(), ConfigFolder() + QStringLiteral("config.dat"));
  }

  void writableProbe() {
    QVERIFY(FolderWritable(prog_));
    QVERIFY(!FolderWritable(root_ + QStringLiteral("missing")));
    QVERIFY(!FolderWritable(prog_ + QStringLiteral("GPSS.ERR")));  // a file is no folder
    if (::geteuid() == 0) QSKIP("root may write into any folder its mode bits close");
    QVERIFY(QFile::setPermissions(prog_, QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(!FolderWritable(prog_));
  }

  void scratchFolder_data() { configFileFollowsWhetherTheFolderMayBeWritten_data(); }
  void scratchFolder() {
    QFETCH(bool, writable);
    QString error;
    QString temp;
    {
      ScratchFolder scratch(ProgramFolders::ForFolder(prog_, writable));
      const QString path = scratch.Path(error);
      QVERIFY(error.isEmpty());
      QCOMPARE(scratch.Path(error), path);  // one folder for the program's life
      if (writable) {
        QCOMPARE(path, prog_);
        return;
      }
      QVERIFY(!path.startsWith(prog_));
      QVERIFY(path.endsWith(QLatin1Char('/')));
      // Private: only the owner may enter it.
      QCOMPARE(QFileInfo(path).permissions() &
                   (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
               QFileDevice::Permissions());
      temp = path;
      WriteAll(temp + QStringLiteral(".gps"), "x");
    }
    QVERIFY(!QFileInfo::exists(temp));  // removed, scratch file and all
  }

  // Scratch folders that killed programs left behind go at the next start; nothing else does.
  void staleScratchFoldersAreRemoved() {
    const QString temp = root_ + QStringLiteral("tmp/");
    QVERIFY(QDir().mkpath(temp));
    // A process that has ended.
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    QVERIFY(ended.waitForStarted());
    const qint64 deadPid = ended.processId();
    QVERIFY(ended.waitForFinished());
    auto makeFolder = [&](const QString& name, const QByteArray& marker) {
      QVERIFY(QDir().mkpath(temp + name + QStringLiteral("/sub")));
      WriteAll(temp + name + QStringLiteral("/sub/scratch.gps"), "x");
      if (!marker.isNull()) WriteAll(temp + name + QStringLiteral("/.orvela-pid"), marker);
    };
    const QByteArray dead = "ORVELA SCRATCH 1\n" + QByteArray::number(deadPid) + "\n1\n";
    // Our own process id with another start time: the id was used again, the owner is gone.
    const QByteArray reused =
        "ORVELA SCRATCH 1\n" + QByteArray::number(QCoreApplication::applicationPid()) + "\n1\n";
    makeFolder(QStringLiteral("Orvela-dead01"), dead);
    makeFolder(QStringLiteral("Orvela-reuse1"), reused);
    makeFolder(QStringLiteral("Orvela-nomark"), QByteArray());              // not provably ours
    makeFolder(QStringLiteral("Orvela-badmrk"), "something else\n1\n1\n");  // not our marker
    makeFolder(QStringLiteral("Other-dead01"), dead);                       // not our name
    makeFolder(QStringLiteral("Orvela-toolong1"), dead);
    makeFolder(QStringLiteral("target"), dead);
    QVERIFY(QFile::link(temp + QStringLiteral("target"), temp + QStringLiteral("Orvela-link01")));
    ScratchFolder running(ProgramFolders::ForFolder(prog_, false), temp);
    QString error;
    const QString live = running.Path(error);
    QVERIFY(live.startsWith(temp + QStringLiteral("Orvela-")));
    QVERIFY(QFile::exists(live + QStringLiteral(".orvela-pid")));

    QCOMPARE(RemoveStaleScratchFolders(temp), 2);
    QStringList left = Entries(temp);
    left.removeOne(QFileInfo(live.chopped(1)).fileName());  // the running program's stays
    QCOMPARE(left, QStringList({"Orvela-badmrk", "Orvela-link01", "Orvela-nomark",
                                "Orvela-toolong1", "Other-dead01", "target"}));
    QVERIFY(QFile::exists(temp + QStringLiteral("target/sub/scratch.gps")));
  }

  // The replications dialog's last choice lasts across starts, in postavke.ini beside
  // config.dat, written when chosen.
  void replicationChoiceLastsAcrossStarts_data() {
    configFileFollowsWhetherTheFolderMayBeWritten_data();
  }
  void replicationChoiceLastsAcrossStarts() {
    QFETCH(bool, writable);
    FakeDialogs dialogs;
    const ProgramFolders folders = ProgramFolders::ForFolder(prog_, writable);
    QCOMPARE(folders.SettingsFile(), (writable ? prog_ : ConfigFolder()) + "postavke.ini");
    const ReplicationChoice choice{3, 0.9, 77};
    {
      TAForm first(folders);
      QCOMPARE(first.IzborPonavljanja(), ReplicationChoice{});
      first.kod->setPlainText(kModel);
      dialogs.replicationChoices = {choice};
      first.PonavljanjaClick();
      QCOMPARE(first.IzborPonavljanja(), choice);
      // Already written while the first program runs.
      TAForm second(folders);
      QCOMPARE(second.IzborPonavljanja(), choice);
    }
    QVERIFY(ReadAll(folders.SettingsFile()).contains("Seme=77"));
    QCOMPARE(dialogs.errors, QStringList());
  }

  void recentListFile() {
    const QString start = root_ + QStringLiteral("start/");
    QVERIFY(QDir().mkpath(start));
    QCOMPARE(RecentListFile(start, QStringLiteral("ORVELA.ini")),
             start + QStringLiteral("ORVELA.ini"));
    QCOMPARE(RecentListFile(root_ + QStringLiteral("gone"), QStringLiteral("ORVELA.ini")),
             ConfigFolder() + QStringLiteral("ORVELA.ini"));
    QVERIFY(QFileInfo(ConfigFolder()).isDir());
  }

  // The whole window with a program folder it may not write: a clean run, a run with errors
  // and the exit write nothing there; the font and the recent list still last.
  void windowNeverWritesIntoAReadOnlyProgramFolder() {
    FakeDialogs dialogs;
    // A list file already there is rewritten through a temporary file.
    WriteAll(root_ + QStringLiteral("ORVELA.ini"), "[Spisak precica]\r\n[Kraj spiska precica]\r\n");
    const QStringList before = Entries(prog_);
    if (::geteuid() != 0) QVERIFY(QFile::setPermissions(prog_, QFile::ReadOwner | QFile::ExeOwner));
    {
      TAForm w(ProgramFolders::ForFolder(prog_, false));
      QCOMPARE(w.FolderPrograma, prog_);
      QCOMPARE(w.ConfigPath(), ConfigFolder() + QStringLiteral("config.dat"));
      w.kod->setPlainText(kModel);
      w.Simuliraj1Click();
      QCOMPARE(dialogs.errors, QStringList());
      QCOMPARE(dialogs.informations, QStringList({"Simulacija je uspesno zavrsena"}));
      QVERIFY(w.Rezultati->toPlainText().contains(QStringLiteral("Relative clock")));
      w.kod->setPlainText(QStringLiteral(" SIMULATE\n NOSUCH 1\n END"));
      w.Simuliraj1Click();
      QVERIFY(dialogs.informations.contains(QStringLiteral("U modelu ima gresaka!!!")));
      QCOMPARE(Entries(prog_), before);

      QFont font = w.font();
      font.setFamily(QStringLiteral("DejaVu Serif"));
      font.setBold(true);
      w.setFont(font);
      w.AM->Precica()->Dodaj(root_ + QStringLiteral("model"));
      w.AM->Terminate = [] {};
      w.AM->Kraj();
      QCOMPARE(dialogs.errors, QStringList());
    }
    QCOMPARE(Entries(prog_), before);
    QVERIFY(ReadAll(ConfigFolder() + QStringLiteral("config.dat")).contains("DejaVu Serif"));
    // Started from a writable folder, the recent list is there, as always.
    QVERIFY(ReadAll(root_ + QStringLiteral("ORVELA.ini")).contains(root_.toUtf8() + "model"));
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString root_;
  QString prog_;
};

QTEST_MAIN(ShellProgramFoldersTest)
#include "shell_program_folders_test.moc"
