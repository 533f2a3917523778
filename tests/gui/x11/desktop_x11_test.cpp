// On a real X server with a window manager: the captions the window manager shows, the
// maximised state with its restored bounds, the keyboard back on the main window after a run.
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "diagram/form_dijagram.h"
#include "shell/about.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "support/fake_dialogs.h"
#include "support/file_bytes.h"

using namespace orvela;

namespace {

/// A window property as the window manager reads it.
QString Property(QWidget* w, const char* name) {
  QProcess xprop;
  xprop.start("xprop", {"-id", QString::number(w->winId()), name});
  xprop.waitForFinished(10000);
  return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
}

QString Caption(QWidget* w) {
  // _NET_WM_NAME(UTF8_STRING) = "text"
  return Property(w, "_NET_WM_NAME").section(" = ", 1).remove('"');
}

}  // namespace

class DesktopX11Test : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(dir_->path()));
    prog_ = dir_->path() + "/";
    for (const char* f : {"GPSSASM.ERR", "GPSS.ERR"})
      QVERIFY(QFile::copy(QStringLiteral(ORVELA_RESOURCES_DIR "/") + f, prog_ + f));
  }

  void captionsAsGiven() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    WriteAll(prog_ + "berber1.gps", " SIMULATE\r\n END\r\n");
    w.AMUcitaj(prog_ + "berber1");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE(Caption(&w), QString("Orvela : berber1"));
    TfAbout about(QString(), &w);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTRY_COMPARE(Caption(&about), QString("O programu..."));
    about.hide();
    TFormDijagram dijagram(&w, w.kod, {});
    dijagram.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dijagram));
    QTRY_COMPARE(Caption(&dijagram), QString("Blok dijagram"));
  }

  void maximisedRestoresToItsBounds() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(Property(&w, "_NET_WM_STATE").contains("_NET_WM_STATE_MAXIMIZED_HORZ"));
    QVERIFY(w.isMaximized());
    w.showNormal();  // what the title bar's button does
    QTRY_VERIFY(!Property(&w, "_NET_WM_STATE").contains("MAXIMIZED"));
    QTRY_COMPARE(w.geometry(), QRect(52, 223, 812, 350));
  }

  void keyboardBackOnTheMainWindowAfterARun() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.KasnjenjeNapretkaMs = 0;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE(QApplication::activeWindow(), &w);
    w.kod->setPlainText(" SIMULATE\n GENERATE 1\n TERMINATE 1\n START 300000\n END");
    for (int run = 0; run < 3; ++run) {
      w.Simuliraj1Click();
      QTRY_COMPARE(QApplication::activeWindow(), &w);
    }
    QCOMPARE(dialogs.informations.size(), 3);
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString prog_;
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  PrepareApplication(app);  // exactly as the program starts
  DesktopX11Test test;
  return QTest::qExec(&test, argc, argv);
}

#include "desktop_x11_test.moc"
