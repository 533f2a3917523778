// Everything the user reads is Serbian, Qt's own dialogs and buttons included.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "shell/application.h"
#include "shell/auto_menu.h"
#include "shell/dialogs.h"

using namespace orvela;

namespace {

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
  void initTestCase() { QVERIFY(InstallSerbianTranslation(*qApp)); }

  void questionBox() {
    // The real dialogs seam, answered by a click on "Ne".
    QStringList seen;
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
    plain.show();
    QCOMPARE(ButtonTexts(&plain), QStringList({"Otkazi", "U redu"}));
  }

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
    QCOMPARE(dialog.findChild<QComboBox*>("fileTypeCombo")->currentText(),
             QString("GPSS modeli (*.gps *.GPS)"));
    for (const char* name : {"backButton", "forwardButton", "toParentButton", "newFolderButton",
                             "listModeButton", "detailModeButton"}) {
      const QString tip = dialog.findChild<QAbstractButton*>(name)->toolTip();
      QVERIFY2(!tip.isEmpty() && QStringList({"Nazad", "Napred", "Nadredjeni folder",
                                              "Napravi novi folder", "Spisak", "Detalji"})
                                     .contains(tip),
               qPrintable(tip));
    }
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QVERIFY(ButtonTexts(&dialog).contains("&Sacuvaj"));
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
