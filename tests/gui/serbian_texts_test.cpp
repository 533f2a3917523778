// Everything the user reads is Serbian, Qt's own dialogs and buttons included.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include "gui_common/dialogs.h"
#include "shell/application.h"
#include "shell/auto_menu.h"

using namespace orvela;

namespace {

// Sorting makes the comparison independent of the order the platform lays buttons out in; hidden
// and textless buttons are skipped.
QStringList ButtonTexts(QWidget* dialog) {
  QStringList texts;
  for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
    if (b->isVisible() && !b->text().isEmpty()) texts << b->text();
  texts.sort();
  return texts;
}

}  // namespace

class SerbianTextsTest : public QObject {
  Q_OBJECT

 private slots:
  // Every later test compares translated texts, so a failed install would fail them all.
  void initTestCase() { QVERIFY(InstallSerbianTranslation(*qApp)); }

  void questionBox() {
    // The real dialogs seam, answered by a click on "Ne".
    QStringList seen;
    // Question blocks in its own event loop; a zero-delay timer runs inside that loop, finds the
    // open box and clicks No, which becomes Question's return value.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      seen = ButtonTexts(box);
      box->button(QMessageBox::No)->click();
    });
    QtDialogs dialogs;
    QCOMPARE(
        dialogs.Question(nullptr, "?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
        QMessageBox::No);
    QCOMPARE(seen, QStringList({"&Da", "&Ne", "Otkazi"}));
    // Qt's own buttons, without our help.
    QMessageBox plain(QMessageBox::Information, "", "", QMessageBox::Ok | QMessageBox::Cancel);
    // ButtonTexts counts only visible buttons, so the box must be shown first.
    plain.show();
    QCOMPARE(ButtonTexts(&plain), QStringList({"Otkazi", "U redu"}));
  }

  // The non-native dialog is built from Qt widgets, so its labels, buttons and tool tips can be
  // found as children.
  void fileDialog() {
    QFileDialog dialog(nullptr, "Izaberite fajl koji zelite da ucitate", QDir::tempPath(),
                       TAutoMenu::QtFilter("GPSS models(*.gps)|*.GPS"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    QStringList labels;
    for (QLabel* l : dialog.findChildren<QLabel*>())
      if (l->isVisible()) labels << l->text();
    labels.sort();
    QCOMPARE(labels, QStringList({"&Naziv fajla:", "Trazi u:", "Vrsta fajlova:"}));
    QCOMPARE(ButtonTexts(&dialog), QStringList({"&Otvori", "Otkazi"}));
    // The filter's description is translated too, and both cases of the pattern appear.
    QCOMPARE(dialog.findChild<QComboBox*>("fileTypeCombo")->currentText(),
             QString("GPSS modeli (*.gps *.GPS)"));
    // Each toolbar button needs a tool tip from the expected set; QVERIFY2 prints the one that
    // failed.
    for (const char* name : {"backButton", "forwardButton", "toParentButton", "newFolderButton",
                             "listModeButton", "detailModeButton"}) {
      const QString tip = dialog.findChild<QAbstractButton*>(name)->toolTip();
      QVERIFY2(!tip.isEmpty() && QStringList({"Nazad", "Napred", "Nadredjena fascikla",
                                              "Napravi novu fasciklu", "Spisak", "Detalji"})
                                     .contains(tip),
               qPrintable(tip));
    }
    // Switching to save mode changes the accept button's text.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QVERIFY(ButtonTexts(&dialog).contains("&Sacuvaj"));
  }

  // The word form depends on the last digits: 1 and 21 take one form; 3, 223 and 1023 take
  // another; 0, 11 and 13 take a third, although 11 and 13 end in 1 and 3.
  void fileSizes_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "0 bajtova";
    QTest::newRow("1") << qint64(1) << "1 bajt";
    QTest::newRow("3") << qint64(3) << "3 bajta";
    QTest::newRow("11") << qint64(11) << "11 bajtova";
    QTest::newRow("13") << qint64(13) << "13 bajtova";
    QTest::newRow("21") << qint64(21) << "21 bajt";
    QTest::newRow("223") << qint64(223) << "223 bajta";
    QTest::newRow("1023") << qint64(1023) << "1023 bajta";
    QTest::newRow("1536") << qint64(1536) << "1,5 kB";  // 1536 / 1024, decimal comma
  }

  void fileSizes() {
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(FileSizeText(bytes), text);
  }

  void fileDialogColumns() {
    // What the file dialog lists, in Serbian, in columns wide enough for it.
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("modeli"));
    // Each file holds 223 bytes, so its size reads "223 bajta".
    const QByteArray bytes(223, 'x');
    for (const char* name : {"berber.gps", "slika.png", "beleske.txt", "podaci.xyz"}) {
      QFile f(folder.filePath(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bytes);
      QVERIFY(f.flush());  // written before the time is set, so closing writes nothing more
      // A fixed modification time makes the date column's text predictable.
      QVERIFY(f.setFileTime(QDateTime(QDate(2026, 3, 9), QTime(14, 5)),
                            QFileDevice::FileModificationTime));
    }
    QFileDialog dialog(nullptr, "Izaberi", folder.path(), "Svi fajlovi (*)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    // PrepareFileDialog runs before show, so the view appears already set up.
    PrepareFileDialog(dialog);
    dialog.show();
    auto* tree = dialog.findChild<QTreeView*>("treeView");
    QVERIFY(tree);
    QMap<QString, QStringList> rows;
    // The file system model fills in asynchronously; five rows are the folder and four files.
    QTRY_COMPARE(tree->model()->rowCount(tree->rootIndex()), 5);
    QAbstractItemModel* model = tree->model();
    // The date column is filled last, so wait until row 0 has one.
    QTRY_VERIFY(!model->index(0, 3, tree->rootIndex()).data().toString().isEmpty());
    for (int r = 0; r < 5; ++r) {
      QStringList cells;
      for (int c = 0; c < 4; ++c) cells << model->index(r, c, tree->rootIndex()).data().toString();
      // Rows are keyed by name because the model's sort order decides their position.
      rows[cells.takeFirst()] = cells;
      // Each column must be wider than the text it shows, so nothing is cut off.
      for (int c = 1; c < 4; ++c)
        QVERIFY2(
            tree->header()->sectionSize(c) > tree->fontMetrics().horizontalAdvance(cells[c - 1]),
            qPrintable(cells[c - 1]));
    }
    QCOMPARE(rows["modeli"].mid(0, 2), QStringList({"", "Fascikla"}));
    QCOMPARE(rows["berber.gps"], QStringList({"223 bajta", "GPSS model", "9.3.26. 14:05"}));
    QCOMPARE(rows["slika.png"], QStringList({"223 bajta", "Slika PNG", "9.3.26. 14:05"}));
    QCOMPARE(rows["beleske.txt"][1], QString("Tekst"));
    QCOMPARE(rows["podaci.xyz"][1], QString("Fajl XYZ"));
    // The headings, too.
    QStringList headings;
    for (int c = 0; c < 4; ++c) headings << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headings, QStringList({"Naziv", "Velicina", "Vrsta", "Izmenjen"}));
  }

  // WorkFolder prefers the current model's folder, then the last chosen file's folder, then home;
  // each result ends in a slash.
  void dialogsStartInTheWorkFolder() {
    QTemporaryDir a;
    QTemporaryDir b;
    const QString home = QDir::homePath() + "/";
    QObject owner;
    QString model;
    SetCurrentModel(&owner, [&model] { return model; });
    QCOMPARE(WorkFolder(), home);  // nothing known yet
    RememberChosenFile(b.filePath("slika.png"));
    QCOMPARE(WorkFolder(), b.path() + "/");  // the last file chosen
    model = a.filePath("berber");
    QCOMPARE(WorkFolder(), a.path() + "/");  // the current model comes first
    QCOMPARE(FileDialogStart(""), a.path() + "/");
    // A start folder that does not exist falls back to the work folder.
    QCOMPARE(FileDialogStart("nema/takve/fascikle"), a.path() + "/");
    QCOMPARE(FileDialogStart(b.path()), b.path() + "/");
    {
      // Once the owner is destroyed, its model is no longer asked, so the last chosen file counts
      // again.
      QObject gone;
      SetCurrentModel(&gone, [] { return QStringLiteral("/nije/vazno"); });
    }
    QCOMPARE(WorkFolder(), b.path() + "/");  // the model's window is gone
  }

  void editMenus() {
    QLineEdit edit("tekst");
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) items << a->text().section('\t', 0, 0);
    QCOMPARE(items, QStringList({"&Ponisti", "&Vrati", "Ise&ci", "&Kopiraj", "&Nalepi", "Obrisi",
                                 "Izaberi sve"}));
  }
};

QTEST_MAIN(SerbianTextsTest)
#include "serbian_texts_test.moc"
