// `orvela FILE`: a model opens as "Ucitaj" opens it, a diagram in the diagram editor.
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include "diagram/graficki_simboli.h"
#include "diagram_support.h"
#include "shell/auto_menu.h"
#include "shell/main_window.h"
#include "shell/precica.h"
#include "shell/start_file.h"
#include "support/file_bytes.h"

using namespace orvela;

class ShellStartFileTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    KoristiSlikeIzIzvora();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    root_ = dir_->path() + QLatin1Char('/');
    QVERIFY(QDir().mkpath(root_ + QStringLiteral("prog")));
    QVERIFY(QDir::setCurrent(root_));
  }

  void kindByExtension_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    QTest::newRow("model") << "a/b.gps" << int(StartFileKind::Model);
    QTest::newRow("model, upper case") << "B.GPS" << int(StartFileKind::Model);
    QTest::newRow("diagram") << "d.bd" << int(StartFileKind::Diagram);
    QTest::newRow("diagram, mixed case") << "d.Bd" << int(StartFileKind::Diagram);
    QTest::newRow("listing") << "b.lst" << int(StartFileKind::Other);
    QTest::newRow("no extension") << "gps" << int(StartFileKind::Other);
  }
  void kindByExtension() {
    QFETCH(QString, path);
    QFETCH(int, kind);
    QCOMPARE(int(KindOfStartFile(path)), kind);
  }

  void modelOpensAsLoadDoes() {
    WriteAll(root_ + "m.gps", " SIMULATE\r\n END\r\n");
    WriteAll(root_ + "m.lst", "the listing\r\n");
    FakeDialogs dialogs;
    TAForm w(root_ + QStringLiteral("prog"));
    TFormDijagram d(&w, w.kod, [] {});
    OpenStartFile(w, d, QStringLiteral("m.gps"));  // relative to the start folder
    QCOMPARE(dialogs.errors + dialogs.informations, QStringList());
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvela : m"));
    QCOMPARE(w.LinijeKoda(), QStringList({" SIMULATE", " END"}));
    QCOMPARE(w.greske->toPlainText(), QStringLiteral("the listing"));
    QCOMPARE(w.AM->Tekuci_naziv, root_ + QStringLiteral("m"));
    QCOMPARE(w.AM->Precica()->Stavke(), QStringList({root_ + QStringLiteral("m")}));
    QVERIFY(!w.AM->Modifikovan);
    QCOMPARE(StartState(w, d),
             QStringLiteral("caption: Orvela : m\nsource lines: 2\ndiagram symbols: 0\n"));
  }

  void missingOrForeignFileOpensNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("information");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing model") << "gone.gps"
                                   << "Izabrana datoteka ne postoji!"
                                   << "";
    QTest::newRow("missing diagram") << "gone.bd"
                                     << "Izabrana datoteka ne postoji!"
                                     << "";
    QTest::newRow("another kind") << "m.txt"
                                  << ""
                                  << "Orvela otvara GPSS modele (.gps) i blok dijagrame (.bd)";
  }
  void missingOrForeignFileOpensNothing() {
    QFETCH(QString, name);
    QFETCH(QString, information);
    QFETCH(QString, error);
    WriteAll(root_ + "m.txt", "text");
    FakeDialogs dialogs;
    TAForm w(root_ + QStringLiteral("prog"));
    TFormDijagram d(&w, w.kod, [] {});
    OpenStartFile(w, d, root_ + name);
    QCOMPARE(dialogs.informations,
             information.isEmpty() ? QStringList() : QStringList(information));
    QCOMPARE(dialogs.errors.size(), error.isEmpty() ? 0 : 1);
    if (!error.isEmpty()) QVERIFY(dialogs.errors.first().startsWith(error));
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvela"));
    QVERIFY(w.AM->Precica()->Stavke().isEmpty());  // the recent list takes no such name
    QVERIFY(d.Simboli().isEmpty());
  }

  void diagramOpensInTheEditor() {
    WriteAll(root_ + "d.bd", "generate~~10,5~\r\nadvance~~4,2~\r\nterminate~~1~\r\n");
    FakeDialogs dialogs;
    TAForm w(root_ + QStringLiteral("prog"));
    TFormDijagram d(&w, w.kod, [] {});
    OpenStartFile(w, d, root_ + QStringLiteral("d.bd"));
    QCOMPARE(d.Simboli().size(), 3);
    QCOMPARE(dialogs.errors + dialogs.informations, QStringList());
    // Shown once the event loop runs; closed again from inside its own modal loop.
    bool shown = false;
    QTimer::singleShot(0, &d, [&] {
      shown = d.isVisible() && QApplication::activeModalWidget() == &d;
      d.reject();
    });
    QTRY_VERIFY(!d.isVisible() && shown);
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvela"));
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString root_;
};

QTEST_MAIN(ShellStartFileTest)
#include "shell_start_file_test.moc"
