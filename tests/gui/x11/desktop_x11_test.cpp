// On a real X server with a window manager: the captions the window manager shows, the
// maximised state with its restored bounds, the keyboard back on the main window after a run,
// the Font command's size on every window, the menu keys, and Alt with a menu's letter while
// the find bar is open. With ORVELA_X11_SHOTS=folder the font walk-through leaves pictures of
// the screen there, to look at.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "diagram/form_dijagram.h"
#include "gui_common/font_dialog.h"
#include "shell/about.h"
#include "shell/application.h"
#include "shell/auto_menu.h"
#include "shell/code_editor.h"
#include "shell/find_replace.h"
#include "shell/main_window.h"
#include "shell/step_window.h"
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

/// Fake dialogs, but the real font and file dialogs, which the tests drive by the keyboard.
class RealFontDialogs : public FakeDialogs {
 public:
  bool ChooseFont(QWidget* parent, QFont& font, int maxSize) override {
    return real.ChooseFont(parent, font, maxSize);
  }
  QString OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                       const QString& filter) override {
    return real.OpenFileName(parent, caption, dir, filter);
  }
  QtDialogs real;
};

/// Leaves a picture of the whole screen in ORVELA_X11_SHOTS, when it names a folder.
void Shot(const QString& name) {
  const QString folder = qEnvironmentVariable("ORVELA_X11_SHOTS");
  if (folder.isEmpty()) return;
  QTest::qWait(300);  // the window manager's frames and the menus drawn
  QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/" + name + ".png");
}

/// Runs `step` on the modal dialog of type T once it is up.
template <class T>
void WhenShown(std::function<void(T*)> step) {
  QTimer::singleShot(0, [step] {
    // Whatever fails, the dialog goes, so the test cannot hang in it.
    const auto close = qScopeGuard([] {
      if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->reject();
    });
    T* dialog = nullptr;
    QTRY_VERIFY((dialog = qobject_cast<T*>(QApplication::activeModalWidget())) != nullptr);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    step(dialog);
  });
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

  void chosenFontSizeReachesEveryWindow() {
    RealFontDialogs dialogs;
    const QFont appFont = QApplication::font();
    const auto restore = qScopeGuard([&] { QApplication::setFont(appFont); });
    TAForm w(prog_);
    w.kod->setPlainText(" SIMULATE\n GENERATE 10\n TERMINATE 1\n START 100\n END");
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.Simulacija1->popup(w.mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(w.Simulacija1));
    const int smallItem = w.Simulacija1->actionGeometry(w.Simuliraj1).height();
    w.Simulacija1->hide();
    // In the real dialog: 20 typed into the size box, Tab on to the list, Enter for OK.
    WhenShown<FontDialog>([](FontDialog* d) {
      d->Size->setFocus();
      d->Size->selectAll();
      QTest::keyClicks(d->Size, "20");
      QTest::keyClick(d->Size, Qt::Key_Tab);
      QCOMPARE(d->focusWidget(), d->Sizes);
      QCOMPARE(d->Size->value(), 20);
      Shot("1-font-dialog");
      QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    });
    w.AM->Stavka(7)->trigger();
    QCOMPARE(w.font().pointSize(), 20);
    for (QWidget* view : {static_cast<QWidget*>(w.kod), static_cast<QWidget*>(w.greske),
                          static_cast<QWidget*>(w.Rezultati)})
      QCOMPARE(view->font().pointSize(), 20);
    // The drop-down menu, opened with Alt+S, is drawn in the chosen size.
    QTRY_COMPARE(QApplication::activeWindow(), &w);
    w.kod->setFocus();
    QTest::keyClick(w.kod, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(w.Simulacija1->isVisible());
    QCOMPARE(w.Simulacija1->font().pointSize(), 20);
    QVERIFY(w.Simulacija1->actionGeometry(w.Simuliraj1).height() > smallItem);
    Shot("2-menu-after-font");
    QTest::keyClick(w.Simulacija1, Qt::Key_Escape);
    QTRY_VERIFY(!w.Simulacija1->isVisible());
    // A run's report in the chosen size, then zoomed for a projector.
    QTest::keyClick(w.kod, Qt::Key_F9);
    QTRY_COMPARE(w.PageControl->currentWidget(), w.TabRezultati);
    QTest::keyClick(w.Rezultati, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(w.Rezultati->font().pointSizeF(), 22.0);
    Shot("3-report-zoomed");
    // The file dialog, in the chosen size too, shows its columns whole.
    WriteAll(prog_ + "berber.gps", " SIMULATE\r\n END\r\n");
    WhenShown<QFileDialog>([](QFileDialog* d) {
      QCOMPARE(d->font().pointSize(), 20);
      Shot("4-file-dialog");
    });
    w.AM->Tekuci_naziv = prog_ + "berber";
    QTest::keyClick(w.kod, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(w.AM->Tekuci_naziv, prog_ + "berber");  // cancelled
  }

  void menuKeys() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.kod->setPlainText(" SIMULATE\n GENERATE 10\n TERMINATE 1\n START 10\n END");
    w.kod->setFocus();
    QTest::keyClick(w.kod, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(w.kod, Qt::Key_S, Qt::ControlModifier);  // no name yet: Save as
    QTest::keyClick(w.kod, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(dialogs.captions, QStringList({"Izaberite fajl koji zelite da ucitate",
                                            "Izaberite naziv pod kojim ce fajl biti snimljen",
                                            "Izaberite naziv pod kojim ce fajl biti snimljen"}));
    QTest::keyClick(w.kod, Qt::Key_F9);
    QTRY_COMPARE(dialogs.informations, QStringList({"Simulacija je uspesno zavrsena"}));
    QTRY_COMPARE(QApplication::activeWindow(), &w);
    w.kod->setFocus();
    QTest::keyClick(w.kod, Qt::Key_F7);
    QTRY_VERIFY(w.ProzorKoraka() && w.ProzorKoraka()->isVisible());
    w.ProzorKoraka()->close();
    w.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &w);
    w.kod->setFocus();
    QTest::keyClick(w.kod, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(w.kod->toPlainText(), QString());
  }

  void findBarLeavesAltToTheMenus() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.kod->setPlainText(" SEIZE MACH\n RELEASE MACH");
    w.kod->setFocus();
    QTest::keyClick(w.kod, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(w.Pronadji->isVisible());
    QTest::keyClicks(w.Pronadji->FindText, "MACH");
    const QTextCursor before = w.kod->textCursor();
    const struct {
      Qt::Key key;
      QMenu* menu;
    } keys[] = {{Qt::Key_S, w.Simulacija1}, {Qt::Key_P, w.Program1}, {Qt::Key_U, w.Uredi1}};
    for (const auto& k : keys) {
      w.Pronadji->FindText->setFocus();
      QTest::keyClick(w.Pronadji->FindText, k.key, Qt::AltModifier);
      QTRY_VERIFY2(k.menu->isVisible(), qPrintable(k.menu->title()));
      QTest::keyClick(k.menu, Qt::Key_Escape);
      QTRY_VERIFY(!k.menu->isVisible());
    }
    // Nothing on the bar was pressed: no search moved the cursor, nothing was replaced.
    QCOMPARE(w.kod->textCursor(), before);
    QCOMPARE(w.kod->toPlainText(), QString(" SEIZE MACH\n RELEASE MACH"));
    // The bar's own keys still work.
    w.Pronadji->FindText->setFocus();
    QTest::keyClick(w.Pronadji->FindText, Qt::Key_L, Qt::AltModifier);  // S&ledece
    QTRY_COMPARE(w.kod->textCursor().selectedText(), QString("MACH"));  // a pressed button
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
