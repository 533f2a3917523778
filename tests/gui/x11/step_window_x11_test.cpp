// On a real X server with a window manager: the stepping window, frame and all, on the screen
// it opens on, whatever that screen's size (scripts/with_x11.sh, ORVELA_X11_SCREEN).
#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/step_window.h"
#include "support/fake_dialogs.h"

using namespace orvela;

namespace {

QString Opis(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

class StepWindowX11Test : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(dir_->path()));
    prog_ = dir_->path() + "/";
    for (const char* f : {"GPSSASM.ERR", "GPSS.ERR"})
      QVERIFY(QFile::copy(QStringLiteral(ORVELA_RESOURCES_DIR "/") + f, prog_ + f));
  }

  void theWholeWindowLiesOnItsScreen() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The main window's frame as the window manager drew it.
    QTRY_VERIFY(w.frameGeometry() != w.geometry());
    w.kod->setPlainText(
        " SIMULATE\n GENERATE 10,,,1\n SEIZE 1\n ADVANCE 20\n RELEASE 1\n TERMINATE 1\n"
        " START 1\n END");
    w.KorakPoKorak1Click();
    StepWindow* s = w.ProzorKoraka();
    QVERIFY(s != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(s));
    QTRY_VERIFY(s->frameGeometry() != s->geometry());
    const QRect ekran = s->screen()->availableGeometry();
    qInfo("screen %s, window frame %s", qPrintable(Opis(ekran)),
          qPrintable(Opis(s->frameGeometry())));
    // Where the window manager has put it, once it has.
    QTRY_VERIFY2(ekran.contains(s->frameGeometry()),
                 qPrintable(Opis(s->frameGeometry()) + " on " + Opis(ekran)));
    // Nothing squeezed below what its contents need.
    QVERIFY(s->width() >= s->minimumSizeHint().width());
    QVERIFY(s->height() >= s->minimumSizeHint().height());
    // No bigger than it needs to be where there is room.
    QVERIFY(s->width() <= 1100);
    QVERIFY(s->height() <= 700);
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString prog_;
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  PrepareApplication(app);  // exactly as the program starts
  StepWindowX11Test test;
  return QTest::qExec(&test, argc, argv);
}

#include "step_window_x11_test.moc"
