// The monkey test: random menu commands, key presses, clicks and typing of mutated example
// models, with every modal dialog answered at random, for ORVELA_MONKEY_SECONDS (60 unless
// set). It fails on a crash (and, in the sanitizer build, on any sanitizer report) and when
// the program stops answering for longer than kHangSeconds. ORVELA_MONKEY_SEED repeats a run.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "diagram/form_dijagram.h"
#include "gui_common/dialogs.h"
#include "shell/about.h"
#include "shell/application.h"
#include "shell/auto_menu.h"
#include "shell/main_window.h"
#include "shell/splash.h"
#include "support/file_bytes.h"

using namespace orvela;

namespace {

// How long the heartbeat may stay stale before the watchdog aborts. The heartbeat is refreshed
// every 100 ms and checked every 500 ms, so a hang is reported between 60 and about 60.5 seconds
// after the last beat.
constexpr int kHangSeconds = 60;

// Every random choice in the test comes from this one generator, built on the first call. The seed
// is printed and flushed at once so that a later crash still leaves it in the log. Setting the
// same seed replays the same sequence of choices, but the number of steps still depends on timing.
QRandomGenerator& Random() {
  static QRandomGenerator random = [] {
    const quint32 seed = qEnvironmentVariableIsSet("ORVELA_MONKEY_SEED")
                             ? quint32(qEnvironmentVariableIntValue("ORVELA_MONKEY_SEED"))
                             : QRandomGenerator::system()->generate();
    std::printf("monkey seed: %u (ORVELA_MONKEY_SEED=%u repeats this run)\n", seed, seed);
    std::fflush(stdout);
    return QRandomGenerator(seed);
  }();
  return random;
}

// Returns a uniform value in [0, n), or 0 when n is not positive, a bound that bounded() would not
// accept. For example, Pick(3) == 0 is a one-in-three chance.
int Pick(int n) {
  return n <= 0 ? 0 : Random().bounded(n);
}

/// Answers every dialog of the seam at random; files only ever inside `folder`.
class RandomDialogs : public Dialogs {
 public:
  // Installs itself as the dialog seam for its whole lifetime. In randomUse it is declared before
  // the windows, so it is destroyed after them and stays in place while any of them can still open
  // a dialog.
  explicit RandomDialogs(QString folder) : folder_(std::move(folder)) { SetDialogs(this); }
  ~RandomDialogs() override { SetDialogs(nullptr); }

  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override {
    return Name();
  }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override {
    return Name();
  }
  // Declines one time in three. Otherwise the size is 1..maxSize, or 1..40 when maxSize is not
  // positive; for example, maxSize 12 gives 1 + Pick(12), which is 1 to 12.
  bool ChooseFont(QWidget*, QFont& font, int maxSize) override {
    if (Pick(3) == 0) return false;
    const char* families[] = {"DejaVu Sans", "Liberation Serif", "Ottawa YU", "Courier New"};
    font = QFont(QString::fromLatin1(families[Pick(4)]), 1 + Pick(maxSize > 0 ? maxSize : 40));
    font.setBold(Pick(2));
    font.setItalic(Pick(2));
    return true;
  }
  // Declines one time in four; otherwise the width is 50..1549 and the height 50..1049.
  bool ChooseImageSize(QWidget*, QSize& size) override {
    if (Pick(4) == 0) return false;
    size = QSize(50 + Pick(1500), 50 + Pick(1000));
    return true;
  }
  // Declines one time in three; otherwise fills the choice, in field order, with 2..6, 0.9 and
  // 0..999.
  bool ChooseReplications(QWidget*, ReplicationChoice& choice) override {
    if (Pick(3) == 0) return false;
    choice = ReplicationChoice{2 + Pick(5), 0.9, quint32(Pick(1000))};
    return true;
  }
  bool ChooseStartCount(QWidget*, int& count) override {
    if (Pick(3) == 0) return false;
    count = 1 + Pick(100);
    return true;
  }
  void Information(QWidget*, const QString&) override {}
  // Keeps drawing among Yes, No and Cancel until the draw is one of the offered buttons, so each
  // offered button is equally likely.
  QMessageBox::StandardButton Question(QWidget*, const QString&,
                                       QMessageBox::StandardButtons buttons) override {
    const QMessageBox::StandardButton all[] = {QMessageBox::Yes, QMessageBox::No,
                                               QMessageBox::Cancel};
    for (;;) {
      const QMessageBox::StandardButton b = all[Pick(3)];
      if (buttons & b) return b;
    }
  }
  void Error(QWidget*, const QString&) override {}

 private:
  // One time in five it returns an empty name, which is how a cancelled file dialog answers.
  // Otherwise it returns one of eleven fixed names appended directly to folder_, so folder_ must
  // end with a separator, as prog does.
  QString Name() {
    if (Pick(5) == 0) return QString();  // cancelled
    const char* names[] = {"model",      "barber",       "storage",      "table_function",
                           "novi",       "dijagram.bd",  "grafikon.png", "grafikon.svg",
                           "tabela.csv", "izvestaj.pdf", "bez"};
    return folder_ + QString::fromLatin1(names[Pick(11)]);
  }
  QString folder_;
};

/// Example models, and what a careless hand makes of them.
QString MutatedModel(const QStringList& models) {
  // Needs a non-empty list: Pick(0) returns 0, and models[0] would not exist. randomUse checks for
  // at least three models.
  QStringList lines = models[Pick(models.size())].split('\n');
  // 0 to 5 edits, so one text in six reaches the editor unchanged.
  const int edits = Pick(6);
  const char* pieces[] = {" ",
                          "\t",
                          ",",
                          "*",
                          "A",
                          "1",
                          "$",
                          "SEIZE",
                          "START 1000000",
                          "FUNCTION RN1,C40",
                          "\n",
                          "TRANSFER .5,",
                          "GENERATE 0",
                          "QX*3"};
  for (int e = 0; e < edits && !lines.isEmpty(); ++e) {
    QString& line = lines[Pick(lines.size())];
    switch (Pick(4)) {
      case 0:
        // Removes 1 to 3 characters; QString::remove truncates when the span runs past the end.
        if (!line.isEmpty()) line.remove(Pick(line.size()), 1 + Pick(3));
        break;
      case 1:
        // The position can equal size(), so a piece may be appended. The "\n" piece splits a line
        // only in the joined text, not in the list.
        line.insert(Pick(line.size() + 1), QString::fromLatin1(pieces[Pick(14)]));
        break;
      case 2:
        // Both indexes may be the same, in which case nothing moves.
        lines.swapItemsAt(Pick(lines.size()), Pick(lines.size()));
        break;
      default:
        lines.removeAt(Pick(lines.size()));
        break;
    }
  }
  // The models had '\r' removed, so rejoining with '\n' keeps the line ends uniform.
  return lines.join('\n');
}

// Walks the menu bar breadth-first: each submenu's actions are queued, and only leaf actions other
// than separators are returned. It expects menuBarOwner to have a QMenuBar child.
QList<QAction*> AllActions(QWidget* menuBarOwner) {
  QList<QAction*> out;
  QList<QAction*> todo = menuBarOwner->findChild<QMenuBar*>()->actions();
  while (!todo.isEmpty()) {
    QAction* a = todo.takeFirst();
    if (a->menu())
      todo += a->menu()->actions();
    else if (!a->isSeparator())
      out << a;
  }
  return out;
}

}  // namespace

class MonkeyTest : public QObject {
  Q_OBJECT

 private slots:
  // A value that is not a number reads as 0 seconds. Then the loop never runs, steps stays 0, and
  // the final check fails.
  void randomUse() {
    const int seconds = qEnvironmentVariableIsSet("ORVELA_MONKEY_SECONDS")
                            ? qEnvironmentVariableIntValue("ORVELA_MONKEY_SECONDS")
                            : 60;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Relative paths the program uses now resolve inside the temporary folder.
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString prog = dir.path() + "/";
    // Recovery copies and settings stay inside the test's folder.
    qputenv("XDG_DATA_HOME", (prog + "data").toUtf8());
    QStringList models;
    for (const QString& folder : {QStringLiteral(ORVELA_RESOURCES_DIR "/models"),
                                  QStringLiteral(ORVELA_TESTS_DIR "/golden/processor")}) {
      QDirIterator it(folder, {"*.gps"});
      while (it.hasNext()) {
        const QString path = it.next();
        // Removing '\r' lets MutatedModel split lines on '\n' alone. A copy of each model also
        // goes into the program folder.
        models << QString::fromUtf8(ReadAll(path)).remove('\r');
        QFile::copy(path, prog + QFileInfo(path).fileName());
      }
    }
    // Guards against resource folders that are missing or empty.
    QVERIFY(models.size() >= 3);
    for (const char* f : {"GPSSASM.ERR", "GPSS.ERR", "about.jpg", "splash.jpg"})
      QFile::copy(QStringLiteral(ORVELA_RESOURCES_DIR "/") + f, prog + f);
    QDir().mkpath(prog + "Slicice");
    for (const QString& f : QDir(ORVELA_RESOURCES_DIR "/Slicice").entryList(QDir::Files))
      QFile::copy(QStringLiteral(ORVELA_RESOURCES_DIR "/Slicice/") + f, prog + "Slicice/" + f);

    RandomDialogs dialogs(prog);
    TAForm w(prog);
    TfAbout about(prog + "about.jpg", &w);
    TfSplash splash(prog + "splash.jpg", &w);
    TFormDijagram dijagram(&w, w.kod, [&w] { w.PageControl->setCurrentWidget(w.TabKod); });
    w.PostaviOProgramu(&about);
    w.PostaviUvodniProzor(&splash);
    w.PostaviDijagram(&dijagram);
    int exits = 0;
    // The exit command would otherwise end the test, so it is replaced with a counter whose total
    // is printed at the end.
    w.AM->Terminate = [&exits] { ++exits; };  // the program stays, only the wish is counted
    w.showMaximized();
    // Input is sent only once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // A watchdog outside the event loop: the program must keep answering.
    std::atomic<qint64> lastBeat{QDateTime::currentMSecsSinceEpoch()};
    std::atomic<bool> done{false};
    QTimer heartbeat;
    // The timer fires only while the GUI thread keeps running an event loop. A nested modal loop
    // still beats; a blocked thread does not.
    connect(&heartbeat, &QTimer::timeout, [&] { lastBeat = QDateTime::currentMSecsSinceEpoch(); });
    heartbeat.start(100);
    // Shares lastBeat and done with the main thread through atomics captured by reference, so it
    // must be joined before they go out of scope. std::abort turns a hang into a crash that the
    // harness reports.
    std::thread watchdog([&] {
      while (!done) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (QDateTime::currentMSecsSinceEpoch() - lastBeat > kHangSeconds * 1000) {
          std::fprintf(stderr, "monkey: no answer for %d s: hung\n", kHangSeconds);
          std::abort();
        }
      }
    });

    // Modal windows (About, the diagram, the splash, a run's progress) get random answers of
    // their own: a few clicks and keys inside, then closed or cancelled.
    QTimer modal;
    // A progress dialog is cancelled only one time in eight per tick, so runs have a chance to
    // finish. Otherwise the handler clicks a random button with chance 1/3, rejects the dialog
    // with chance 2/9, and types a number from 0 to 99 with chance 4/9.
    connect(&modal, &QTimer::timeout, [&] {
      QWidget* top = QApplication::activeModalWidget();
      if (!top) return;
      if (auto* progress = qobject_cast<QProgressDialog*>(top)) {
        if (Pick(8) == 0) progress->cancel();
        return;
      }
      if (Pick(3) == 0) {
        const QList<QAbstractButton*> buttons = top->findChildren<QAbstractButton*>();
        if (!buttons.isEmpty()) {
          QAbstractButton* b = buttons[Pick(buttons.size())];
          // findChildren also returns hidden and disabled buttons; those are skipped.
          if (b->isVisible() && b->isEnabled()) b->click();
        }
      } else if (Pick(3) == 0) {
        // Only a QDialog can be rejected; other modal widgets are left alone on this tick.
        if (auto* d = qobject_cast<QDialog*>(top)) d->reject();
      } else {
        QTest::keyClicks(top->focusWidget() ? top->focusWidget() : top, QString::number(Pick(100)));
      }
    });
    modal.start(150);

    // Collected once, after every window has been wired to the main window.
    const QList<QAction*> actions = AllActions(&w);
    const int keys[] = {Qt::Key_A,     Qt::Key_1,         Qt::Key_Space,    Qt::Key_Return,
                        Qt::Key_Tab,   Qt::Key_Backspace, Qt::Key_Left,     Qt::Key_Down,
                        Qt::Key_F3,    Qt::Key_F8,        Qt::Key_Escape,   Qt::Key_Delete,
                        Qt::Key_Comma, Qt::Key_Asterisk,  Qt::Key_PageDown, Qt::Key_Home};
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier,
                                               Qt::ControlModifier};
    QElapsedTimer clock;
    clock.start();
    int steps = 0;
    while (clock.elapsed() < seconds * 1000) {
      ++steps;
      QWidget* target = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &w;
      // Shares of the ten values: menu actions 20%, a mutated model 10%, single keys 30%, typed
      // text 10%, clicks 30%.
      switch (Pick(10)) {
        case 0:
        case 1: {
          QAction* a = actions[Pick(actions.size())];
          // Triggering an action directly bypasses modality, so actions are fired only when no
          // modal widget is open.
          if (a->isEnabled() && !QApplication::activeModalWidget()) a->trigger();
          break;
        }
        case 2:
          if (!QApplication::activeModalWidget()) {
            w.PageControl->setCurrentWidget(w.TabKod);
            w.kod->setPlainText(MutatedModel(models));
            // setPlainText clears the modified flag; setting it again makes the text look edited
            // by hand.
            w.kod->document()->setModified(true);
            // Half the time the new text is simulated at once.
            if (Pick(2)) w.Simuliraj1->trigger();
          }
          break;
        case 3:
        case 4:
        case 5: {
          QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : target;
          // NoModifier appears twice, so half of the key presses are plain, a quarter use Shift
          // and a quarter use Control.
          QTest::keyClick(focus, Qt::Key(keys[Pick(16)]), modifiers[Pick(4)]);
          break;
        }
        case 6:
          QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : target,
                           " SEIZE X$A,2 ");
          break;
        default: {
          // A click on whatever lies at a random place of the window in front.
          const QPoint at(Pick(target->width()), Pick(target->height()));
          QWidget* child = target->childAt(at);
          QWidget* hit = child ? child : target;
          // childAt returns a descendant of target, so mapFrom can convert the point into hit's
          // own coordinates.
          QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(target, at));
          break;
        }
      }
      // A 0 to 29 ms wait runs the event loop between steps, which also lets the modal timer and
      // the heartbeat fire.
      QTest::qWait(Pick(30));
    }
    // Stopping the timer first means no random answers arrive after the loop ends. Setting done
    // makes the watchdog leave within 500 ms, so join returns.
    modal.stop();
    done = true;
    watchdog.join();
    std::printf("monkey: %d steps in %d s, %d exit wishes\n", steps, seconds, exits);
    // Fails when the run made no steps at all, for example when the duration is zero.
    QVERIFY(steps > 0);
  }
};

int main(int argc, char** argv) {
  // However the machine is set up, the monkey never reaches a real printer.
  qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
  // PrepareApplication sets up the application as the program itself does before the test runs.
  QApplication app(argc, argv);
  PrepareApplication(app);
  MonkeyTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "monkey_test.moc"
