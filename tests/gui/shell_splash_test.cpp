// Start-up windows: the splash closes by itself, once; the About window and its button.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "assembler/assembler.h"
#include "assembler/model_image.h"
#include "common/message_file.h"
#include "common/ms_lst.h"
#include "processor/processor.h"
#include "shell/about.h"
#include "shell/auto_menu.h"
#include "shell/main_window.h"
#include "shell/splash.h"
#include "support/fake_dialogs.h"

using namespace orvela;

namespace {
const QString kRes = QStringLiteral(ORVELA_RESOURCES_DIR "/");
}

class ShellSplashTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(dir_->path()));
  }

  void splashClosesByItself() {
    TfSplash splash(kRes + "splash.jpg");
    QCOMPARE(splash.size(), QSize(594, 347));
    QCOMPARE(splash.windowTitle(), QStringLiteral("Orvela"));
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!splash.Image1->pixmap().isNull());
    QCOMPARE(splash.Image1->pixmap().size(), QSize(594, 347));
    // The corners are cut off; the middle is not.
    QVERIFY(!splash.mask().contains(QPoint(0, 0)));
    QVERIFY(!splash.mask().contains(QPoint(593, 346)));
    QVERIFY(splash.mask().contains(QPoint(297, 0)));
    QVERIFY(splash.mask().contains(QPoint(297, 173)));
    QElapsedTimer clock;
    clock.start();
    splash.exec();  // returns when the timer closes it
    QVERIFY(clock.elapsed() >= 2500);
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(splash.Timer1->interval(), 600000);
  }

  void splashShownLateClosesAtOnce() {
    TfSplash splash(kRes + "splash.jpg");
    splash.Timer1Timer();
    QElapsedTimer clock;
    clock.start();
    splash.exec();
    QVERIFY(clock.elapsed() < 2000);
  }

  void missingPictureIsNoError() {
    TfSplash splash(QStringLiteral("/nonexistent.jpg"));
    QVERIFY(splash.Image1->pixmap().isNull());
    TfAbout about(QStringLiteral("/nonexistent.jpg"));
    QVERIFY(about.Image1->pixmap().isNull());
  }

  void splashOverFirstActivationOnly() {
    FakeDialogs dialogs;
    TAForm w(dir_->path());
    TfSplash splash(kRes + "splash.jpg", &w);
    w.PostaviUvodniProzor(&splash);
    w.move(100, 120);
    w.show();
    // The splash runs its own modal loop; watch it from a timer.
    bool seen = false;
    bool mainShownMeanwhile = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, [&] {
      if (splash.isVisible()) {
        seen = true;
        mainShownMeanwhile = mainShownMeanwhile || w.isVisible();
      }
    });
    poll.start();
    QEvent activate(QEvent::WindowActivate);  // what the window system sends
    QApplication::sendEvent(&w, &activate);
    QVERIFY(!w.PrviPut);
    QTRY_VERIFY_WITH_TIMEOUT(seen && !splash.isVisible(), 8000);
    QVERIFY(!mainShownMeanwhile);  // out of sight meanwhile
    QTRY_VERIFY(w.isVisible());
    QTRY_COMPARE(w.pos(), QPoint(100, 120));
    // Later activations do not show it again.
    QEvent again(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &again);
    seen = false;
    QTest::qWait(200);
    QVERIFY(!seen);
  }

  void aboutWindow() {
    TfAbout about(kRes + "about.jpg");
    QCOMPARE(about.windowTitle(), QStringLiteral("O programu..."));
    QCOMPARE(about.size(), QSize(534, 263));
    QCOMPARE(about.Image1->geometry(), QRect(8, 8, 204, 176));
    QVERIFY(!about.Image1->pixmap().isNull());
    QCOMPARE(about.Label3->text(), QStringLiteral("GPSS/ZUK"));
    QCOMPARE(about.Label3->pos(), QPoint(256, 56));
    // One version everywhere: the project's, which the listing and report headings carry too.
    QCOMPARE(about.Label4->text(), QStringLiteral("v" ORVELA_VERSION));
    QVERIFY(about.Label5->text().endsWith(QStringLiteral("ver. " ORVELA_VERSION)));
    struct Quiet : Host {
      void Beep() override {}
      void ShowMessage(const std::string&) override {}
    } host;
    ModelImage image;
    TMSLst listing;
    QCOMPARE(Assemble(" SIMULATE\n GENERATE 1\n TERMINATE 1\n START 1\n END", MessageFile(), image,
                      listing),
             0);
    SimulationOutput output;
    RunSimulation(image, MessageFile(), host, output);
    const std::string heading = " Ver. " ORVELA_VERSION ", ";
    QVERIFY(listing.Lines.front().find(heading) != std::string::npos);
    QVERIFY(output.Report.Lines.front().find(heading) != std::string::npos);
    QCOMPARE(about.Label8->geometry(), QRect(224, 160, 265, 33));
    QCOMPARE(about.BitBtn1->text(), QStringLiteral("&Nazad"));
    QCOMPARE(about.BitBtn1->geometry(), QRect(192, 200, 121, 25));
    for (QLabel* l : {about.Label1, about.Label2, about.Label6, about.Label7})
      QCOMPARE(l->cursor().shape(), Qt::PointingHandCursor);
    // "&Nazad" closes it, any number of times.
    for (int i = 0; i < 3; ++i) {
      QTimer::singleShot(50, about.BitBtn1, &QPushButton::click);
      QCOMPARE(about.exec(), int(QDialog::Accepted));
      QVERIFY(!about.isVisible());
    }
  }

  void aboutFromTheMenu() {
    FakeDialogs dialogs;
    TAForm w(dir_->path());
    TfAbout about(kRes + "about.jpg", &w);
    w.PostaviOProgramu(&about);
    QTimer::singleShot(50, about.BitBtn1, &QPushButton::click);
    w.AM->Stavka(8)->trigger();
    QVERIFY(dialogs.informations.isEmpty());  // no message of the file menu's own
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(ShellSplashTest)
#include "shell_splash_test.moc"
