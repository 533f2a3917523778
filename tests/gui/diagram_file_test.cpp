// Saving and opening block diagram (.bd) files.

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "diagram_support.h"

using namespace orvela;

namespace {

/// Also records the folders the file dialogs start in.
class FolderDialogs : public FakeDialogs {
 public:
  QStringList folders;
  QStringList filters;
  QString OpenFileName(QWidget* p, const QString& c, const QString& dir,
                       const QString& filter) override {
    folders << dir;
    filters << filter;
    return FakeDialogs::OpenFileName(p, c, dir, filter);
  }
  QString SaveFileName(QWidget* p, const QString& c, const QString& dir,
                       const QString& filter) override {
    folders << dir;
    filters << filter;
    return FakeDialogs::SaveFileName(p, c, dir, filter);
  }
};

QStringList Zapisi(const TFormDijagram& forma) {
  QStringList z;
  for (const TSimbol* s : forma.Simboli()) z << s->Zapis();
  return z;
}

}  // namespace

class DiagramFileTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString Putanja(const QString& ime) const { return dir_.filePath(ime); }

  void Snimi(DijagramFixture& f, const QString& ime) {
    f.dialogs.saveNames.push_back(ime);
    f.forma->SpeedButton4Click();
  }
  void Otvori(DijagramFixture& f, const QString& ime) {
    f.dialogs.openNames.push_back(ime);
    f.forma->SpeedButton3Click();
  }

 private slots:
  void roundTrip() {
    DijagramFixture f;
    f.Sastavi(
        {"generate:10,5", "transfer:.3:A", "terminate:1", "advance:5", "terminate:1", "start:100"});
    f.forma->Simboli()[3]->SetLabela("PETLJA");
    f.forma->Simboli()[3]->Operand()->setText("RN1 š");
    Snimi(f, Putanja("primer.bd"));
    QCOMPARE(f.dialogs.informations, QStringList{"Blok dijagram snimljen!"});
    QCOMPARE(CelFajl(Putanja("primer.bd")), QByteArray("generate~~10,5~\r\n"
                                                       "transfer~~.3~A~\r\n"
                                                       "terminate~A~1~\r\n"
                                                       "advance~PETLJA~RN1 \xC5\xA1~\r\n"
                                                       "terminate~~1~\r\n"
                                                       "start~~100~\r\n"));
    const QStringList pre = Zapisi(*f.forma);

    f.forma->SpeedButton2Click();
    Otvori(f, Putanja("primer.bd"));
    QCOMPARE(f.dialogs.informations.last(), QString("Blok dijagram ucitan!"));
    QCOMPARE(Zapisi(*f.forma), pre);
    QVERIFY(f.forma->Simboli()[2]->PrikazanLevo());  // laid out after opening
    QCOMPARE(f.forma->Simboli()[2]->pos(), QPoint(453, 90));
  }

  void tildeTypedIntoABoxSplitsTheField() {
    DijagramFixture f;
    f.Sastavi({"generate:1~2", "transfer:.3~X:B", "advance:5"});
    Snimi(f, Putanja("tilda.bd"));
    QCOMPARE(CelFajl(Putanja("tilda.bd")), QByteArray("generate~~1~2~\r\n"
                                                      "transfer~~.3~X~B~\r\n"
                                                      "advance~B~5~\r\n"));
    f.forma->SpeedButton2Click();
    Otvori(f, Putanja("tilda.bd"));
    const auto& s = f.forma->Simboli();
    QCOMPARE(s.size(), 3);
    QCOMPARE(s[0]->Operand()->text(), QString("1"));  // "2" is lost
    QCOMPARE(s[1]->Operand()->text(), QString(".3"));
    QCOMPARE(qobject_cast<TSimbolTransfer*>(s[1])->Cilj()->text(), QString("X"));  // "B" lost
    QCOMPARE(s[2]->Labela(), QString("X"));  // the layout after opening labels the target
  }

  void readsLfCrLfAndShortLines() {
    DijagramFixture f;
    QVERIFY(Upisifajl(Putanja("mesano.bd"),
                      "\xEF\xBB\xBFgenerate~~1~\n"  // a byte order mark and LF
                      "transfer~~.5\r\n"            // too few fields
                      "terminate~~2~\r\n"
                      "start~~7~"));  // no final line end
    Otvori(f, Putanja("mesano.bd"));
    QCOMPARE(Zapisi(*f.forma),
             QStringList({"generate~~1~", "transfer~~~~", "terminate~~2~", "start~~7~"}));
    QCOMPARE(f.dialogs.informations, QStringList{"Blok dijagram ucitan!"});
  }

  void windows1250FileShowsItsLetters() {
    // A diagram saved on Windows: labels in its Central European code page.
    DijagramFixture f;
    QVERIFY(Upisifajl(Putanja("stari.bd"),
                      "advance~\xC8"
                      "EKAJ~5~\r\n"
                      "advance~\x8A\x8E\xD0\xC6~6~\r\n"));
    Otvori(f, Putanja("stari.bd"));
    QCOMPARE(f.forma->Simboli().size(), 2);
    QCOMPARE(f.forma->Simboli()[0]->Labela(), QStringLiteral("ČEKAJ"));
    QCOMPARE(f.forma->Simboli()[1]->Labela(), QStringLiteral("ŠŽĐĆ"));
  }

  void unknownLinesAreSkippedAndReportedOnce() {
    DijagramFixture f;
    QVERIFY(Upisifajl(Putanja("strano.bd"),
                      "generate~~1~\r\n"
                      "queue~~RED~\r\n"
                      "\r\n"
                      "   \r\n"
                      "ADVANCE~~5~\r\n"
                      "advance~~5~\r\n"
                      "generate\r\n"
                      "terminate~~1~\r\n"));
    Otvori(f, Putanja("strano.bd"));
    QCOMPARE(Zapisi(*f.forma), QStringList({"generate~~1~", "advance~~5~", "terminate~~1~"}));
    QCOMPARE(f.dialogs.informations,
             QStringList({"Preskoceno redova koji ne opisuju nijedan simbol: 3 (prvi je red 2).",
                          "Blok dijagram ucitan!"}));
    QVERIFY(f.dialogs.errors.isEmpty());
  }

  void blankLinesAloneAreNotReported() {
    DijagramFixture f;
    QVERIFY(Upisifajl(Putanja("prazni.bd"), "\r\nstart~~1~\r\n\r\n"));
    Otvori(f, Putanja("prazni.bd"));
    QCOMPARE(Zapisi(*f.forma), QStringList{"start~~1~"});
    QCOMPARE(f.dialogs.informations, QStringList{"Blok dijagram ucitan!"});
  }

  void openingAppends() {
    DijagramFixture f;
    QVERIFY(Upisifajl(Putanja("dodatak.bd"), "terminate~~1~\r\nstart~~1~\r\n"));
    f.Sastavi({"generate:5", "transfer:.5:K"});
    Otvori(f, Putanja("dodatak.bd"));
    QCOMPARE(Zapisi(*f.forma),
             QStringList({"generate~~5~", "transfer~~.5~K~", "terminate~K~1~", "start~~1~"}));
  }

  void emptyFileAndEmptyDiagram() {
    DijagramFixture f;
    Snimi(f, Putanja("prazan.bd"));
    QCOMPARE(CelFajl(Putanja("prazan.bd")), QByteArray());
    Otvori(f, Putanja("prazan.bd"));
    QVERIFY(f.forma->Simboli().isEmpty());
    QCOMPARE(f.dialogs.informations,
             QStringList({"Blok dijagram snimljen!", "Blok dijagram ucitan!"}));
  }

  void cancelledDialogsDoNothing() {
    DijagramFixture f;
    f.Sastavi({"generate:1"});
    Snimi(f, QString());
    Otvori(f, QString());
    QCOMPARE(f.forma->Simboli().size(), 1);
    QVERIFY(f.dialogs.informations.isEmpty());
    QVERIFY(f.dialogs.errors.isEmpty());
  }

  void dialogsStartInTheirFolders() {
    KoristiSlikeIzIzvora();
    FolderDialogs dialogs;
    QPlainTextEdit kod;
    TFormDijagram forma(nullptr, &kod, {});
    forma.SpeedButton3Click();
    forma.SpeedButton4Click();
    QCOMPARE(dialogs.folders, QStringList({"BlokDijagram", "BlokDijagrami"}));
    QCOMPARE(dialogs.filters, QStringList({"Blok dijagram (*.bd)", "Blok dijagram (*.bd)"}));
    // A folder that is missing is no file name to offer: the dialog starts in the work folder,
    // where the model and the other files are.
    QTemporaryDir tu;
    QVERIFY(QDir::setCurrent(tu.path()));
    const QString here = QDir::currentPath() + "/";
    QCOMPARE(FileDialogStart("BlokDijagram"), WorkFolder());
    QVERIFY(QDir().mkdir("BlokDijagram"));
    QCOMPARE(FileDialogStart("BlokDijagram"), here + "BlokDijagram/");
    QCOMPARE(FileDialogStart(QString()), WorkFolder());
  }

  void typedNameWithoutExtensionGetsBd() {
    DijagramFixture f;
    f.Sastavi({"advance:3"});
    Snimi(f, Putanja("bez"));
    QVERIFY(QFile::exists(Putanja("bez.bd")));
    QVERIFY(!QFile::exists(Putanja("bez")));
    Snimi(f, Putanja("tacka."));
    QVERIFY(QFile::exists(Putanja("tacka.bd")));
    Snimi(f, Putanja("drugi.txt"));  // an extension of its own stays
    QVERIFY(QFile::exists(Putanja("drugi.txt")));

    Otvori(f, Putanja("bez"));
    QCOMPARE(Zapisi(*f.forma), QStringList({"advance~~3~", "advance~~3~"}));
    QVERIFY(f.dialogs.errors.isEmpty());
  }

  void completedNameThatExistsIsAskedAbout() {
    DijagramFixture f;
    QVERIFY(Upisifajl(Putanja("staro.bd"), "start~~1~\r\n"));
    f.Sastavi({"generate:9"});
    f.dialogs.answers.push_back(QMessageBox::No);
    Snimi(f, Putanja("staro"));
    QCOMPARE(f.dialogs.questions.size(), 1);
    QVERIFY(f.dialogs.questions[0].contains("staro.bd"));
    QCOMPARE(CelFajl(Putanja("staro.bd")), QByteArray("start~~1~\r\n"));
    QVERIFY(f.dialogs.informations.isEmpty());

    f.dialogs.answers.push_back(QMessageBox::Yes);
    Snimi(f, Putanja("staro"));
    QCOMPARE(CelFajl(Putanja("staro.bd")), QByteArray("generate~~9~\r\n"));
    QCOMPARE(f.dialogs.informations, QStringList{"Blok dijagram snimljen!"});
  }

  void savingReplacesTheWholeFileAndLeavesNoTemporaryFile() {
    QTemporaryDir folder;
    DijagramFixture f;
    f.Sastavi({"generate:1", "advance:2", "terminate:3", "start:4"});
    Snimi(f, folder.filePath("d.bd"));
    f.forma->SpeedButton2Click();
    f.Sastavi({"start:1"});
    Snimi(f, folder.filePath("d.bd"));
    QCOMPARE(CelFajl(folder.filePath("d.bd")), QByteArray("start~~1~\r\n"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"d.bd"});
  }

  void saveFailureIsReported() {
    DijagramFixture f;
    f.Sastavi({"generate:1"});
    Snimi(f, Putanja("nema/takvog/foldera.bd"));
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.errors[0].contains("foldera.bd"));
    QVERIFY(f.dialogs.informations.isEmpty());
  }

  void openFailureIsReported() {
    DijagramFixture f;
    f.Sastavi({"generate:1"});
    Otvori(f, Putanja("nepostojeci.bd"));
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.errors[0].contains("nepostojeci.bd"));
    QVERIFY(f.dialogs.informations.isEmpty());
    QCOMPARE(f.forma->Simboli().size(), 1);
  }

  void missingPictureLeavesTheDiagramAsItWas() {
    DijagramFixture f;
    f.Sastavi({"generate:1"});
    QVERIFY(Upisifajl(Putanja("slika.bd"), "advance~~1~\r\nstart~~1~\r\n"));
    QTemporaryDir folder;
    for (const char* ime : {"Advance.bmp", "AdvanceLeft.bmp"}) {
      QVERIFY(QFile::copy(QString(ORVELA_RESOURCES_DIR "/Slicice/") + ime, folder.filePath(ime)));
    }
    PostaviFolderSlicica(folder.path());
    Otvori(f, Putanja("slika.bd"));
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.errors[0].contains("Start.bmp"));
    QVERIFY(f.dialogs.informations.isEmpty());
    QCOMPARE(Zapisi(*f.forma), QStringList{"generate~~1~"});
    QCOMPARE(f.forma->findChildren<TSimbol*>().size(), 1);
  }

  void staleTargetLabelIsStoredUntilTheNextLayout() {
    DijagramFixture f;
    f.Sastavi({"transfer:.5:A", "terminate:1"});
    qobject_cast<TSimbolTransfer*>(f.forma->Simboli()[0])->Cilj()->setText("B");
    Snimi(f, Putanja("staro_ime.bd"));
    QCOMPARE(CelFajl(Putanja("staro_ime.bd")), QByteArray("transfer~~.5~B~\r\nterminate~A~1~\r\n"));
  }
};

QTEST_MAIN(DiagramFileTest)
#include "diagram_file_test.moc"
