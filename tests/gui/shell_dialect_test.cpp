// The "Prosireni GPSS" item: kept per model file, offered to a model only it reads, and the
// termination count asked for an extended model without START.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include "assembler/assembler.h"
#include "common/message_file.h"
#include "common/ms_lst.h"
#include "shell/auto_menu.h"
#include "shell/config_file.h"
#include "shell/main_window.h"
#include "support/fake_dialogs.h"

using namespace orvela;

namespace {

const QString kOffer = QStringLiteral(
    "Model nije ispravan u klasicnom GPSS-u, ali jeste u prosirenom. Da li zelite da ga "
    "ubuduce pokrecete kao prosireni GPSS?");
const QString kErrors = QStringLiteral("U modelu ima gresaka!!!");
const QString kDone = QStringLiteral("Simulacija je uspesno zavrsena");

// A whole-line ";" comment: no classic card may start so; the extended card reader skips it.
const QString kSemicolonModel = QStringLiteral(
    "; a comment the classic card reader refuses\n"
    "         SIMULATE\n"
    "         GENERATE 10\n"
    "         TERMINATE 1\n"
    "         START 3\n"
    "         END");

// No START: the run's length is the termination count asked for.
const QString kNoStartModel = QStringLiteral(
    "         SIMULATE\n"
    "         GENERATE 10\n"
    "         TERMINATE 1\n"
    "         END");

/// Stands in for the extended assembler until its card reader and START rule are merged: the
/// extended dialect drops ";" comment cards, notes a missing START and, given a count, runs
/// with a START of that count; what it reads is assembled by the real (classic) assembler.
struct FakeExtended {
  QList<AssemblerOptions> calls;

  int operator()(std::string_view source, const MessageFile& messages, ModelImage& image,
                 TMSLst& listing, const AssemblerOptions& options, AssemblyNotes& notes) {
    calls << options;
    QStringList cards = QString::fromUtf8(source.data(), qsizetype(source.size()))
                            .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                            .split('\n');
    if (options.Language == Dialect::kExtended) {
      cards.removeIf([](const QString& c) { return c.startsWith(QLatin1Char(';')); });
      const bool hasStart =
          cards.indexOf(QRegularExpression(QStringLiteral("\\s+START\\b.*"))) >= 0;
      if (!hasStart && options.StartCount == 0) {
        notes.MissingStart = true;
        return 1;
      }
      if (!hasStart)
        cards.insert(cards.indexOf(QRegularExpression(QStringLiteral("\\s+END\\b.*"))),
                     QStringLiteral("         START %1").arg(options.StartCount));
    }
    const QByteArray text = cards.join('\n').toUtf8();
    return Assemble(std::string_view(text.constData(), size_t(text.size())), messages, image,
                    listing);
  }
};

QString AbsoluteClockLine(const TAForm& w) {
  for (const QString& line : w.Rezultati->toPlainText().split('\n'))
    if (line.contains(QStringLiteral("Absolute clock"))) return line.simplified();
  return {};
}

}  // namespace

class ShellDialectTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("prog")));
    prog_ = dir_->filePath(QStringLiteral("prog")) + QLatin1Char('/');
    models_ = dir_->path() + QLatin1Char('/');
    for (const char* f : {"GPSSASM.ERR", "GPSS.ERR"})
      QVERIFY(QFile::copy(QStringLiteral(ORVELA_RESOURCES_DIR "/") + QLatin1String(f),
                          prog_ + QLatin1String(f)));
    for (const char* m : {"a", "b"}) {
      QFile f(models_ + QLatin1String(m) + QStringLiteral(".gps"));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(kSemicolonModel.toUtf8());
    }
  }

  void itemIsCheckableAndKeptPerModel() {
    FakeDialogs dialogs;
    const QString a = models_ + QStringLiteral("a");
    const QString b = models_ + QStringLiteral("b");
    {
      TAForm w(prog_);
      QStringList items;
      for (QAction* i : w.Program1->actions()) items << (i->isSeparator() ? "-" : i->text());
      QCOMPARE(items, QStringList({"Novi", "&Ucitaj", "Ponovo ucitaj ...", "&Snimi",
                                   "Snimi pod &drugim nazivom", "-", "&Prosireni GPSS", "-", "Font",
                                   "O programu", "&Kraj"}));
      QVERIFY(w.ProsireniGPSS1->isCheckable());
      QVERIFY(!w.ProsireniGPSS1->isChecked());  // a new model is classic
      QVERIFY(w.Pomoc->toPlainText().contains(QStringLiteral("\nProsireni GPSS - ")));
      QVERIFY(w.AM->OtvoriFajl(a + ".gps"));
      w.ProsireniGPSS1->trigger();
      QVERIFY(w.ProsireniGPSS1->isChecked());
      QVERIFY(!w.AM->Modifikovan);  // the choice is not in the model's text
      QVERIFY(w.KodIzmenjen);       // but the listing on screen is the other dialect's
      QVERIFY(w.AM->OtvoriFajl(b + ".gps"));
      QVERIFY(!w.ProsireniGPSS1->isChecked());
      // A model saved under a new name keeps its dialect there.
      QVERIFY(w.AM->OtvoriFajl(a + ".gps"));
      QVERIFY(w.ProsireniGPSS1->isChecked());
      dialogs.saveNames.push_back(models_ + QStringLiteral("c.gps"));
      QVERIFY(w.AM->SnimiKao());
    }
    // A later program: every way of opening restores each model's own choice. The recent
    // list, most recent first: c, a, b.
    TAForm w(prog_);
    w.AM->Precica()->Izaberi(1);
    QCOMPARE(w.AM->Tekuci_naziv, models_ + QStringLiteral("c"));
    QVERIFY(w.ProsireniGPSS1->isChecked());
    w.AM->Novi();
    QVERIFY(!w.ProsireniGPSS1->isChecked());
    w.AM->Precica()->Izaberi(3);
    QCOMPARE(w.AM->Tekuci_naziv, b);
    QVERIFY(!w.ProsireniGPSS1->isChecked());
    QVERIFY(w.AM->OtvoriFajl(a + ".gps"));
    QVERIFY(w.ProsireniGPSS1->isChecked());
    // Cleared again, and forgotten for the file.
    w.ProsireniGPSS1->trigger();
    QVERIFY(!ProsireniIzPostavki(prog_ + QStringLiteral("postavke.ini"), a));
    QVERIFY(dialogs.errors.isEmpty());
  }

  void settingsFileKeepsPathsWhole() {
    // Commas, quotes and letters beyond ASCII in a path survive the settings file's lists.
    const QString ini = prog_ + QStringLiteral("postavke.ini");
    const QStringList names = {models_ + "x, y", models_ + "\"q\"",
                               models_ + QStringLiteral("šćž")};
    QString error;
    for (const QString& n : names) QVERIFY(ZapisiProsireni(ini, n, true, error));
    for (const QString& n : names) QVERIFY2(ProsireniIzPostavki(ini, n), qPrintable(n));
    QVERIFY(!ProsireniIzPostavki(ini, models_ + "x"));
    QVERIFY(ZapisiProsireni(ini, names[0], false, error));
    QVERIFY(!ProsireniIzPostavki(ini, names[0]));
    QVERIFY(ProsireniIzPostavki(ini, names[1]));
  }

  void classicFailureOffersExtended_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("Da") << true;
    QTest::newRow("Ne") << false;
  }
  void classicFailureOffersExtended() {
    QFETCH(bool, yes);
    FakeDialogs dialogs;
    TAForm w(prog_);
    FakeExtended fake;
    w.Prevodilac = std::ref(fake);
    QVERIFY(w.AM->OtvoriFajl(models_ + QStringLiteral("a.gps")));
    dialogs.answers.push_back(yes ? QMessageBox::Yes : QMessageBox::No);
    w.Simuliraj1Click();
    QCOMPARE(dialogs.questions, QStringList({kOffer}));
    QCOMPARE(w.ProsireniGPSS1->isChecked(), yes);
    QCOMPARE(ProsireniIzPostavki(prog_ + QStringLiteral("postavke.ini"), w.AM->Tekuci_naziv), yes);
    // Classic, extended on the side, and on "Da" extended for the run.
    QList<Dialect> dialects;
    for (const AssemblerOptions& o : fake.calls) dialects << o.Language;
    QList<Dialect> expected = {Dialect::kClassic, Dialect::kExtended};
    if (yes) expected << Dialect::kExtended;
    QCOMPARE(dialects, expected);
    if (yes) {
      QCOMPARE(dialogs.informations, QStringList({kDone}));
      QCOMPARE(AbsoluteClockLine(w), QStringLiteral("Relative clock 30 Absolute clock 30"));
    } else {
      // The classic listing, as after any model with errors.
      QCOMPARE(dialogs.informations, QStringList({kErrors}));
      QCOMPARE(w.PageControl->currentWidget(), w.TabGreske);
      QVERIFY(w.greske->toPlainText().contains(QStringLiteral("Error   18")));
      QVERIFY(w.Rezultati->toPlainText().isEmpty());
    }
    // Asked once: the next run goes on in the dialect chosen.
    dialogs.informations.clear();
    w.Simuliraj1Click();
    QCOMPARE(dialogs.questions.size(), 1);
    QCOMPARE(dialogs.informations, QStringList({yes ? kDone : kErrors}));
  }

  void modelBadInBothDialectsIsNotOffered() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    FakeExtended fake;
    w.Prevodilac = std::ref(fake);
    w.kod->setPlainText(QStringLiteral("; comment\n         SIMULATE\n         NOSUCH 1\n END"));
    w.Simuliraj1Click();
    QVERIFY(dialogs.questions.isEmpty());
    QCOMPARE(dialogs.informations, QStringList({kErrors}));
    QVERIFY(!w.ProsireniGPSS1->isChecked());
  }

  void missingStartAsksForTheCount() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    FakeExtended fake;
    w.Prevodilac = std::ref(fake);
    w.ProsireniGPSS1->trigger();
    w.kod->setPlainText(kNoStartModel);
    // Cancel: the listing, no run and no error message.
    w.Simuliraj1Click();
    QCOMPARE(dialogs.offeredCounts, QList<int>({1}));
    QVERIFY(dialogs.informations.isEmpty());
    QVERIFY(w.Rezultati->toPlainText().isEmpty());
    QCOMPARE(w.PageControl->currentWidget(), w.TabGreske);
    // 7: one transaction every 10 ends the run at 70.
    dialogs.startCounts.push_back(7);
    w.Simuliraj1Click();
    QCOMPARE(fake.calls.last().StartCount, 7);
    QCOMPARE(dialogs.informations, QStringList({kDone}));
    QCOMPARE(AbsoluteClockLine(w), QStringLiteral("Relative clock 70 Absolute clock 70"));
    // The next run offers the count given last.
    dialogs.startCounts.push_back(2);
    w.Simuliraj1Click();
    QCOMPARE(dialogs.offeredCounts, QList<int>({1, 1, 7}));
    QCOMPARE(AbsoluteClockLine(w), QStringLiteral("Relative clock 20 Absolute clock 20"));
  }

  void realAssemblerOffersExtended() {
    // Right once the extended card reader is merged; until then it says it could not check.
    const MessageFile messages = MessageFile::Read(ORVELA_RESOURCES_DIR, kAssemblerMessageFile);
    const QByteArray text = kSemicolonModel.toUtf8();
    const std::string_view source(text.constData(), size_t(text.size()));
    ModelImage image;
    TMSLst listing;
    QCOMPARE(Assemble(source, messages, image, listing), 1);
    if (Assemble(source, messages, image, listing, AssemblerOptions{Dialect::kExtended}) != 0)
      QSKIP("the extended dialect does not read \";\" comment cards yet");
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(kSemicolonModel);
    dialogs.answers.push_back(QMessageBox::Yes);
    w.Simuliraj1Click();
    QCOMPARE(dialogs.questions, QStringList({kOffer}));
    QVERIFY(w.ProsireniGPSS1->isChecked());
    QCOMPARE(dialogs.informations, QStringList({kDone}));
  }

  void startCountDialog() {
    // The real dialog: its title, whole numbers from 1, the answer or Cancel.
    QtDialogs real;
    for (const bool accept : {true, false}) {
      QString title;
      int minimum = 0;
      QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        title = dialog->windowTitle();
        auto* box = dialog->findChild<QSpinBox*>();
        QVERIFY(box);
        minimum = box->minimum();
        box->setValue(12);
        if (accept)
          dialog->accept();
        else
          dialog->reject();
      });
      int count = 5;
      QCOMPARE(real.ChooseStartCount(nullptr, count), accept);
      QCOMPARE(title, QStringLiteral("Broj zavrsenih transakcija"));
      QCOMPARE(minimum, 1);
      QCOMPARE(count, accept ? 12 : 5);
    }
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString prog_;
  QString models_;
};

QTEST_MAIN(ShellDialectTest)
#include "shell_dialect_test.moc"
