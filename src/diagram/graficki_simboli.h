#pragma once

#include <QFrame>
#include <QPixmap>
#include <QString>
#include <stdexcept>

class QLabel;
class QLineEdit;

namespace orvela {

/// Folder of the symbol pictures, "Slicice" unless set; a relative folder is taken from the
/// current directory, which the run command makes the program folder.
QString FolderSlicica();
/// Lets tests and tools point the symbols at another picture folder.
void PostaviFolderSlicica(const QString& folder);

/// A symbol picture that cannot be loaded; what() holds the file system's message.
class TGreskaSlike : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One GPSS block of the block diagram: its picture with the edit boxes for its operands.
/// Creation loads the kind's two pictures and throws TGreskaSlike when one cannot be read,
/// so no symbol without a picture is ever made.
class TSimbol : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kSirina = 141;
  static constexpr int kVisina = 91;

  /// The GPSS statement line: the label field, the keyword and the operands.
  virtual QString TekstBloka() const;
  /// The kind name: "generate", "advance", "transfer", "terminate" or "start".
  virtual QString Vrsta() const = 0;
  /// Shows the symbol as a branch target in the side column.
  virtual void PrikaziLevo();
  /// Shows the symbol in the main column.
  virtual void PrikaziNormalno();
  /// The symbol's line in the diagram file, every field followed by "~".
  virtual QString Zapis() const = 0;

  /// Makes a symbol from one diagram file line, or returns nullptr when the line's kind is
  /// none of the five (nothing is made then). Throws TGreskaSlike like creation.
  static TSimbol* IzZapisa(QString line, QWidget* owner);
  /// Makes an empty symbol of the named kind; nullptr for an unknown kind.
  static TSimbol* Napravi(const QString& vrsta, QWidget* owner);

  QString Labela() const { return labela_; }
  void SetLabela(const QString& labela) { labela_ = labela; }
  QLineEdit* Operand() const { return operand_; }
  /// True while the side-column picture is shown.
  bool PrikazanLevo() const { return levo_; }

 protected:
  TSimbol(QWidget* owner, const QString& slikaNormalna, const QString& slikaLevo);
  /// A one-line edit box on the panel at the given place.
  QLineEdit* NovoPolje(int top, int left, int width);
  /// Reads the fields after the label from a diagram file line.
  virtual void CitajPolja(QString& line);

  QLineEdit* operand_ = nullptr;

 private:
  QString labela_;
  QLabel* slika_;
  QPixmap slikaNormalna_;
  QPixmap slikaLevo_;
  bool levo_ = false;
};

class TSimbolGenerate : public TSimbol {
  Q_OBJECT
 public:
  explicit TSimbolGenerate(QWidget* owner);
  QString TekstBloka() const override;
  QString Vrsta() const override { return QStringLiteral("generate"); }
  QString Zapis() const override;
};

class TSimbolAdvance : public TSimbol {
  Q_OBJECT
 public:
  explicit TSimbolAdvance(QWidget* owner);
  QString TekstBloka() const override;
  QString Vrsta() const override { return QStringLiteral("advance"); }
  QString Zapis() const override;
};

class TSimbolTransfer : public TSimbol {
  Q_OBJECT
 public:
  explicit TSimbolTransfer(QWidget* owner);
  QString TekstBloka() const override;
  QString Vrsta() const override { return QStringLiteral("transfer"); }
  QString Zapis() const override;
  /// The edit box with the branch target's label.
  QLineEdit* Cilj() const { return cilj_; }

 protected:
  void CitajPolja(QString& line) override;

 private:
  QLineEdit* cilj_;
};

class TSimbolTerminate : public TSimbol {
  Q_OBJECT
 public:
  explicit TSimbolTerminate(QWidget* owner);
  QString TekstBloka() const override;
  QString Vrsta() const override { return QStringLiteral("terminate"); }
  QString Zapis() const override;
  void PrikaziLevo() override;
  void PrikaziNormalno() override;
};

class TSimbolStart : public TSimbol {
  Q_OBJECT
 public:
  explicit TSimbolStart(QWidget* owner);
  QString TekstBloka() const override;
  QString Vrsta() const override { return QStringLiteral("start"); }
  QString Zapis() const override;
};

/// The next "~"-ended field of a diagram file line, removed from the line with its "~".
/// A line without "~" gives an empty field and stays as it is.
QString SledecePolje(QString& line);

}  // namespace orvela
