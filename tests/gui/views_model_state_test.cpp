// "Stanje modela": the entity tables of a plain run, fed by the run while the window is open
// and left at the final state; the matrices of an extended model.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/main_window.h"
#include "support/fake_dialogs.h"
#include "views/entity_tables_view.h"

using namespace orvela;

namespace {

// Arrivals every 10, service 12: customer k leaves at 12k + 10, so the 20001st ends the run at
// 240022. The count is checked between scans, so that scan goes on: customer 20002 seizes at
// 240022. By then floor(240022 / 10) = 24002 have come and 20002 have seized. Queue 1: 24002
// entries, 1 without waiting (customer 1), 4000 inside, 4001 at most (between 240020 and
// 240022). Facility 1: held by 20002, 20002 captures.
const QString kQueueModel = QStringLiteral(
    " SIMULATE\n GENERATE 10\n QUEUE 1\n SEIZE 1\n DEPART 1\n ADVANCE 12\n RELEASE 1\n"
    " TERMINATE 1\n START 20001\n END");

// Matrix M (1, 2 x 3): M(1,2) = 7 + 5 = 12, M(2,3) = 0 - 4 = -4, M(2,1) = 2.5, the rest 0.
const QString kMatrixModel = QStringLiteral(
    "M MATRIX ,2,3\n SIMULATE\n GENERATE ,,,1\n MSAVEVALUE M,1,2,7\n MSAVEVALUE M+,1,2,5\n"
    " MSAVEVALUE M-,2,3,4\n MSAVEVALUE M,2,1,2.5\n TERMINATE 1\n START 1\n END");

QStringList Row(const QTableWidget* t, int row) {
  QStringList cells;
  for (int c = 0; c < t->columnCount(); ++c) {
    const QTableWidgetItem* item = t->item(row, c);
    cells << (item != nullptr ? item->text() : QString());
  }
  return cells;
}

bool TabShown(const EntityTablesView* v, const QTableWidget* t) {
  return v->isTabVisible(v->indexOf(const_cast<QTableWidget*>(t)));
}

}  // namespace

class ViewsModelStateTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("prog")));
    prog_ = dir_->filePath(QStringLiteral("prog")) + QLatin1Char('/');
    for (const char* f : {"GPSSASM.ERR", "GPSS.ERR"})
      QVERIFY(QFile::copy(QStringLiteral(ORVELA_RESOURCES_DIR "/") + QLatin1String(f),
                          prog_ + QLatin1String(f)));
  }

  void showsTheRunAndItsFinalState() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    QCOMPARE(w.StanjeModela1->objectName(), QStringLiteral("StanjeModela1"));
    w.StanjeModela1->trigger();
    ModelStateWindow* s = w.ProzorStanja();
    QVERIFY(s != nullptr && s->isVisible());
    w.kod->setPlainText(kQueueModel);
    w.Simuliraj1->trigger();
    QCOMPARE(dialogs.informations, QStringList({"Simulacija je uspesno zavrsena"}));
    // One view at the first progress poll (some 140000 entry attempts, a poll every 65536)
    // and the final state.
    QVERIFY2(s->Shown() >= 2, qPrintable(QString::number(s->Shown())));
    QVERIFY(s->Satovi->text().startsWith(QStringLiteral(
        "Relativno vreme: 240022    Apsolutno vreme: 240022    Preostalo do kraja: 0")));
    QVERIFY(s->Satovi->text().contains(QStringLiteral("Simulacija je zavrsena")));
    const EntityTablesView* t = s->Tabele;
    QCOMPARE(Row(t->Redovi, 0), QStringList({"1", "4000", "24002", "1", "4001"}));
    QCOMPARE(Row(t->Uredjaji, 0), QStringList({"1", "da", "20002", "20002", ""}));
    // Blocks: 24002 came through GENERATE and QUEUE, 4000 wait before the SEIZE, 20001 left.
    QCOMPARE(t->Blokovi->rowCount(), 7);
    QCOMPARE(Row(t->Blokovi, 0), QStringList({"1", "GENERATE", "", "0", "24002"}));
    QCOMPARE(Row(t->Blokovi, 1), QStringList({"2", "QUEUE", "", "4000", "24002"}));
    QCOMPARE(Row(t->Blokovi, 6), QStringList({"7", "TERMINATE", "", "0", "20001"}));
    QVERIFY(TabShown(t, t->Blokovi) && TabShown(t, t->Redovi) && TabShown(t, t->Uredjaji));
    QVERIFY(!TabShown(t, t->Skladista) && !TabShown(t, t->Matrice));

    // Closed, it is left out of the next run.
    s->close();
    const int shown = s->Shown();
    dialogs.informations.clear();
    w.Simuliraj1->trigger();
    QCOMPARE(dialogs.informations, QStringList({"Simulacija je uspesno zavrsena"}));
    QCOMPARE(s->Shown(), shown);
  }

  void showsTheMatricesOfAnExtendedModel() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.ProsireniGPSS1->trigger();
    QVERIFY(w.ProsireniGPSS1->isChecked());
    w.StanjeModela1->trigger();
    w.kod->setPlainText(kMatrixModel);
    w.Simuliraj1->trigger();
    QCOMPARE(dialogs.informations, QStringList({"Simulacija je uspesno zavrsena"}));
    const EntityTablesView* t = w.ProzorStanja()->Tabele;
    QVERIFY(TabShown(t, t->Matrice));
    QCOMPARE(t->Matrice->columnCount(), 5);
    QCOMPARE(t->Matrice->horizontalHeaderItem(2)->text(), QStringLiteral("1"));
    QCOMPARE(t->Matrice->rowCount(), 2);
    QCOMPARE(Row(t->Matrice, 0), QStringList({"1 M", "1", "0", "12", "0"}));
    QCOMPARE(Row(t->Matrice, 1), QStringList({"", "2", "2.5", "0", "-4"}));
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString prog_;
};

QTEST_MAIN(ViewsModelStateTest)
#include "views_model_state_test.moc"
