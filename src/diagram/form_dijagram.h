#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QFrame;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

namespace orvela {

class TSimbol;

/// The block diagram editor window. Shown modally from the main window's "Blok dijagram"
/// menu; keeps its diagram for the life of the program.
class TFormDijagram : public QDialog {
  Q_OBJECT

 public:
  /// `kod` is the main window's source editor that translation writes into;
  /// `prikaziIzvor` brings the source page to the front.
  TFormDijagram(QWidget* parent, QPlainTextEdit* kod, std::function<void()> prikaziIzvor);
  ~TFormDijagram() override;

  /// The diagram's symbols in order.
  const QList<TSimbol*>& Simboli() const { return simboli_; }
  /// The drawing area (sbDijagram); a new one after every layout.
  QScrollArea* Povrsina() const { return sbDijagram_; }

  /// Lays the diagram out: main column centred, branch targets beside their TRANSFER.
  void Rasporedi();
  /// Replaces the drawing area by an empty new one.
  void NovaPovrsina();
  /// Writes the diagram as a GPSS program into the source editor.
  void Prevedi();
  /// The lines Prevedi writes.
  QStringList GpssProgram() const;
  /// One description per TRANSFER whose target label the translation cannot make assemble
  /// (naming the symbol), in diagram order; empty when all are good.
  QStringList LoseOznake() const;

  /// Appends a symbol of the kind and lays the diagram out. Returns the symbol, or nullptr
  /// when it could not be made (the error has then been shown).
  TSimbol* Dodaj(const QString& vrsta);
  /// Appends the symbols of the diagram file `ime` and lays the diagram out, as Open does
  /// after its dialog. False, with the diagram unchanged and the error shown, on failure.
  bool Otvori(const QString& ime);

 public slots:
  void BitBtn1Click();       ///< add a GENERATE
  void BitBtn2Click();       ///< add an ADVANCE
  void BitBtn3Click();       ///< add a TRANSFER
  void BitBtn4Click();       ///< add a TERMINATE
  void BitBtn5Click();       ///< add a START
  void SpeedButton1Click();  ///< Translate
  void SpeedButton2Click();  ///< Clear
  void SpeedButton3Click();  ///< Open
  void SpeedButton4Click();  ///< Save

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void NapraviDugmad();

  QPlainTextEdit* kod_;
  std::function<void()> prikaziIzvor_;
  QVBoxLayout* raspored_;
  QFrame* panVrh_;
  QScrollArea* sbDijagram_ = nullptr;
  QWidget* ostava_;  ///< holds the symbols while the drawing area is replaced
  QList<TSimbol*> simboli_;
  bool centriran_ = false;
};

/// The lines of a diagram file: CR LF or LF endings, no line for a final line end.
QStringList LinijeFajla(const QByteArray& data);

/// Completes a file name typed without an extension with ".bd".
QString SaNastavkomBd(const QString& name);

}  // namespace orvela
