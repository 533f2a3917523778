// Paste that never crashes, and the recovery copy of unsaved editor text.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QLockFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "shell/auto_menu.h"
#include "shell/main_window.h"
#include "shell/recovery_copy.h"
#include "support/fake_dialogs.h"
#include "support/file_bytes.h"

using namespace orvela;

namespace {

void PressPaste(QWidget* w) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
  QApplication::sendEvent(w, &press);
}

void Drop(QWidget* w, const QMimeData* mime) {
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &enter);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &drop);
}

QByteArray Copy(const QByteArray& model, const QByteArray& text) {
  return "ORVELA OPORAVAK 1\n" + model + "\n" + text;
}

}  // namespace

class ShellRecoveryTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("prog")));
    prog_ = dir_->filePath(QStringLiteral("prog")) + QLatin1Char('/');
    folder_ = RecoveryCopy().Folder();
    QDir(folder_).removeRecursively();
    QApplication::clipboard()->clear();
  }

  void cleanup() { QDir(folder_).removeRecursively(); }

  // Run in a child process by unguardedPasteCrashes: Qt's own paste of a mime object
  // without text.
  void unguardedPasteChild() {
    if (!qEnvironmentVariableIsSet("ORVELA_UNGUARDED_PASTE"))
      QSKIP("run as a child of unguardedPasteCrashes");
    QPlainTextEdit bare;
    QApplication::clipboard()->setMimeData(new QMimeData);
    PressPaste(&bare);
  }

  void unguardedPasteCrashes() {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVELA_UNGUARDED_PASTE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("unguardedPasteChild")});
    QVERIFY(child.waitForFinished(60000));
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
      QSKIP("this Qt pastes a mime object without text safely; the guard is then harmless");
  }

  void pasteAndDropNeverCrash_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("cleared clipboard") << 0 << QString();
    QTest::newRow("mime object without text") << 1 << QString();
    QTest::newRow("only an image") << 2 << QString();
    QTest::newRow("rich text comes in plain") << 3 << QStringLiteral("SEIZE JOE");
    QTest::newRow("huge text") << 4 << QString(4 * 1024 * 1024, QLatin1Char('A'));
  }

  void pasteAndDropNeverCrash() {
    QFETCH(int, kind);
    QFETCH(QString, pasted);
    FakeDialogs dialogs;
    TAForm w(prog_);
    auto makeMime = [&] {
      auto* mime = new QMimeData;
      if (kind == 2) mime->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
      if (kind == 3) mime->setHtml(QStringLiteral("<b>SEIZE</b> JOE"));
      if (kind == 3) mime->setText(pasted);
      if (kind == 4) mime->setText(pasted);
      return mime;
    };
    if (kind != 0) QApplication::clipboard()->setMimeData(makeMime());
    PressPaste(w.kod);
    QCOMPARE(w.kod->toPlainText(), pasted);

    w.kod->clear();
    std::unique_ptr<QMimeData> dropped(makeMime());
    Drop(w.kod->viewport(), dropped.get());
    QCOMPARE(w.kod->toPlainText(), pasted);
    // The read-only views take nothing, whatever is offered.
    for (QWidget* view : {static_cast<QWidget*>(w.greske), static_cast<QWidget*>(w.Rezultati),
                          static_cast<QWidget*>(w.Pomoc)}) {
      PressPaste(view);
      Drop(qobject_cast<QAbstractScrollArea*>(view)->viewport(), dropped.get());
    }
    QVERIFY(w.greske->toPlainText().isEmpty());
    QVERIFY(w.Rezultati->toPlainText().isEmpty());
  }

  void copyFollowsUnsavedTextAndGoesOnSaveNewAndExit() {
    FakeDialogs dialogs;
    auto w = std::make_unique<TAForm>(prog_);
    w->Oporavak()->SetDelay(20);
    QTest::keyClicks(w->kod, QStringLiteral("SIMULATE"));
    QTRY_VERIFY(!w->Oporavak()->Path().isEmpty() && QFile::exists(w->Oporavak()->Path()));
    QCOMPARE(ReadAll(w->Oporavak()->Path()), Copy("", "SIMULATE"));
    QVERIFY(w->Oporavak()->Path().contains(QStringLiteral("bez_naziva")));

    // Saved under a name: the copy goes; the next change makes one with the model's name.
    const QString model = dir_->filePath(QStringLiteral("berber"));
    dialogs.saveNames.push_back(model + QStringLiteral(".gps"));
    w->AM->Snimi();
    QVERIFY(QFile::exists(model + QStringLiteral(".gps")));
    QVERIFY(QDir(folder_).entryList(QDir::Files).isEmpty());
    QTest::keyClicks(w->kod, QStringLiteral(" X"));
    QTRY_VERIFY(QFile::exists(w->Oporavak()->Path()));
    QVERIFY(QFileInfo(w->Oporavak()->Path()).fileName().startsWith(QStringLiteral("berber.")));
    QCOMPARE(ReadAll(w->Oporavak()->Path()), Copy(model.toUtf8(), "SIMULATE X"));

    // New, after the save question is answered: gone.
    dialogs.answers.push_back(QMessageBox::No);
    w->AM->Novi();
    QVERIFY(QDir(folder_).entryList(QDir::Files).isEmpty());

    // A normal exit: gone.
    QTest::keyClicks(w->kod, QStringLiteral("END"));
    QTRY_VERIFY(QFile::exists(w->Oporavak()->Path()));
    w.reset();
    QVERIFY(QDir(folder_).entryList(QDir::Files).isEmpty());
  }

  void leftOverCopyIsOfferedAndRestored() {
    QVERIFY(QDir().mkpath(folder_));
    const QString model = dir_->filePath(QStringLiteral("berber"));
    WriteAll(model + QStringLiteral(".gps"), "SIMULATE\r\nEND\r\n");
    const QString copy = folder_ + QStringLiteral("/berber.1-2-3.oporavak");
    WriteAll(copy, Copy(model.toUtf8(), "SIMULATE\nSTART 1\nEND"));

    FakeDialogs dialogs;
    TAForm w(prog_);
    dialogs.answers.push_back(QMessageBox::Yes);
    w.PonudiOporavak();
    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY(dialogs.questions[0].contains(QDir::toNativeSeparators(model) + ".gps"));
    QVERIFY(dialogs.questions[0].contains(QStringLiteral("Da li zelite da ih vratite?")));
    QCOMPARE(w.kod->toPlainText(), QStringLiteral("SIMULATE\nSTART 1\nEND"));
    QVERIFY(w.AM->Modifikovan);
    QVERIFY(w.KodIzmenjen);
    QCOMPARE(w.AM->Tekuci_naziv, model);
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvela : berber*"));  // unsaved changes
    // The old copy is replaced by this program's own at once.
    QVERIFY(!QFile::exists(copy));
    QCOMPARE(ReadAll(w.Oporavak()->Path()), Copy(model.toUtf8(), "SIMULATE\nSTART 1\nEND"));
  }

  void restoredCopyOfAWindows1250ModelIsSavedInItsCodePage() {
    QVERIFY(QDir().mkpath(folder_));
    const QString model = dir_->filePath(QStringLiteral("red"));
    WriteAll(model + QStringLiteral(".gps"), "* \xE8\r\n");  // "* č" in Windows-1250
    // The copy equal to the saved text goes unasked; the edited one is restored.
    WriteAll(folder_ + QStringLiteral("/red.1-2-3.oporavak"),
             Copy(model.toUtf8(), QStringLiteral("* č").toUtf8()));
    WriteAll(folder_ + QStringLiteral("/red.1-2-4.oporavak"),
             Copy(model.toUtf8(), QStringLiteral("* č ž").toUtf8()));

    FakeDialogs dialogs;
    TAForm w(prog_);
    dialogs.answers.push_back(QMessageBox::Yes);
    w.PonudiOporavak();
    QCOMPARE(dialogs.questions.size(), 1);
    QCOMPARE(w.kod->toPlainText(), QStringLiteral("* č ž"));
    w.AMSnimi(model);
    QCOMPARE(ReadAll(model + QStringLiteral(".gps")), QByteArray("* \xE8 \x9E\r\n"));
    QVERIFY(dialogs.informations.isEmpty());
  }

  void answeredNoOrUnchangedCopiesGo() {
    QVERIFY(QDir().mkpath(folder_));
    const QString model = dir_->filePath(QStringLiteral("berber"));
    WriteAll(model + QStringLiteral(".gps"), "SIMULATE\r\nEND\r\n");
    const QString same = folder_ + QStringLiteral("/berber.1-2-3.oporavak");
    WriteAll(same, Copy(model.toUtf8(), "SIMULATE\nEND"));
    const QString unnamed = folder_ + QStringLiteral("/bez_naziva.1-2-4.oporavak");
    WriteAll(unnamed, Copy("", "GENERATE 10"));

    FakeDialogs dialogs;
    TAForm w(prog_);
    dialogs.answers.push_back(QMessageBox::No);
    w.PonudiOporavak();
    // Only the unnamed model is asked about; the copy equal to its saved model is not.
    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY(dialogs.questions[0].startsWith(QStringLiteral("Pronadjen je nesnimljen model bez")));
    QVERIFY(!QFile::exists(same));
    QVERIFY(!QFile::exists(unnamed));
    QVERIFY(w.kod->toPlainText().isEmpty());
  }

  void brokenCopiesAreReportedAndSetAside() {
    QVERIFY(QDir().mkpath(folder_));
    const QString garbage = folder_ + QStringLiteral("/a.1-2-3.oporavak");
    WriteAll(garbage, QByteArray("\x00\x01\x02 not a copy", 15));
    const QString badText = folder_ + QStringLiteral("/b.1-2-4.oporavak");
    WriteAll(badText, Copy("", "\xff\xfe SIMULATE"));

    FakeDialogs dialogs;
    TAForm w(prog_);
    w.PonudiOporavak();
    QCOMPARE(dialogs.errors.size(), 2);
    QVERIFY(dialogs.questions.isEmpty());
    for (const QString& p : {garbage, badText}) {
      QVERIFY(!QFile::exists(p));
      QVERIFY(QFile::exists(p + QStringLiteral(".neispravna")));
    }
    // Set aside once, not reported again at the next start.
    w.PonudiOporavak();
    QCOMPARE(dialogs.errors.size(), 2);
  }

  void twoProgramsKeepSeparateCopies() {
    FakeDialogs dialogs;
    TAForm first(prog_);
    TAForm second(prog_);
    first.Oporavak()->SetDelay(10);
    second.Oporavak()->SetDelay(10);
    QTest::keyClicks(first.kod, QStringLiteral("FIRST"));
    QTest::keyClicks(second.kod, QStringLiteral("SECOND"));
    QTRY_VERIFY(QFile::exists(first.Oporavak()->Path()) &&
                QFile::exists(second.Oporavak()->Path()));
    QVERIFY(first.Oporavak()->Path() != second.Oporavak()->Path());
    // A running program's copy is never offered to another.
    TAForm third(prog_);
    third.PonudiOporavak();
    QVERIFY(dialogs.questions.isEmpty());
    QCOMPARE(QDir(folder_).entryList({QStringLiteral("*.oporavak")}, QDir::Files).size(), 2);
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString prog_;
  QString folder_;
};

QTEST_MAIN(ShellRecoveryTest)
#include "shell_recovery_test.moc"
