// The diagram's block symbols: their pictures, fields and the GPSS cards they stand for.

#include "diagram/graficki_simboli.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

namespace orvela {

namespace {

// A function-local static, set on first use, shared by FolderSlicica and PostaviFolderSlicica.
QString& Folder() {
  static QString folder = QStringLiteral("Slicice");
  return folder;
}

// Height of every edit box that NovoPolje makes.
constexpr int kVisinaPolja = 21;

// Looks for the file in the picture folder. For a relative folder it falls back to the same path
// under the program's folder, which needs a QCoreApplication instance. The format is taken from
// the data, not the extension. Open and decode failures throw TGreskaSlike.
QPixmap UcitajSliku(const QString& ime) {
  QString path = QDir(FolderSlicica()).filePath(ime);
  // The pictures lie beside the program; until a run makes the program folder current,
  // a relative folder may not be found from the current directory.
  if (!QFileInfo::exists(path) && QDir::isRelativePath(FolderSlicica()) &&
      QCoreApplication::instance()) {
    QString uzProgram = QDir(QCoreApplication::applicationDirPath()).filePath(path);
    if (QFileInfo::exists(uzProgram)) path = uzProgram;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw TGreskaSlike(QStringLiteral("Ne mogu da otvorim fajl \"%1\": %2")
                           .arg(QDir::toNativeSeparators(path), file.errorString())
                           .toStdString());
  }
  QImage image;
  if (!image.loadFromData(file.readAll())) {
    throw TGreskaSlike(QStringLiteral("Fajl \"%1\" nije ispravna slika.")
                           .arg(QDir::toNativeSeparators(path))
                           .toStdString());
  }
  return QPixmap::fromImage(image);
}

/// The label field: a label of up to six characters is padded to seven.
QString PoljeLabele(const QString& labela) {
  // Example: "AB" becomes "AB" plus five spaces, and an empty label becomes seven spaces, so the
  // keyword starts in column 8. A label of seven or more characters is returned as is, with no
  // space before the keyword.
  return labela.size() <= 6 ? labela.leftJustified(7, QLatin1Char(' ')) : labela;
}

const QString kTilda = QStringLiteral("~");

}  // namespace

QString FolderSlicica() {
  return Folder();
}
void PostaviFolderSlicica(const QString& folder) {
  Folder() = folder;
}

// Example: "advance~L1~5~" returns "advance" and leaves "L1~5~". Two more calls give "L1" and "5"
// and leave "". Calling again on "" gives "".
QString SledecePolje(QString& line) {
  const qsizetype kraj = line.indexOf(QLatin1Char('~'));
  if (kraj < 0) return QString();
  QString polje = line.left(kraj);
  line.remove(0, kraj + 1);
  return polje;
}

// --- TSimbol ------------------------------------------------------------------------------

TSimbol::TSimbol(QWidget* owner, const QString& slikaNormalna, const QString& slikaLevo)
    : QFrame(owner) {
  // Load first: a missing picture must leave nothing half made behind.
  slikaNormalna_ = UcitajSliku(slikaNormalna);
  // Kinds with one file for both looks load it once and share the pixmap.
  slikaLevo_ = slikaLevo == slikaNormalna ? slikaNormalna_ : UcitajSliku(slikaLevo);

  setFrameShape(QFrame::NoFrame);
  setFixedSize(kSirina, kVisina);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);

  // Made before the edit boxes that subclass constructors add, so the boxes, as later siblings,
  // are drawn above the picture.
  slika_ = new QLabel(this);
  slika_->setGeometry(0, 0, kSirina, kVisina);
  slika_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  slika_->setPixmap(slikaNormalna_);
}

QLineEdit* TSimbol::NovoPolje(int top, int left, int width) {
  auto* polje = new QLineEdit(this);
  polje->setGeometry(left, top, width, kVisinaPolja);
  return polje;
}

// Only the padded label field; each kind appends its keyword and operands.
QString TSimbol::TekstBloka() const {
  return PoljeLabele(labela_);
}

void TSimbol::PrikaziLevo() {
  slika_->setPixmap(slikaLevo_);
  levo_ = true;
}

void TSimbol::PrikaziNormalno() {
  slika_->setPixmap(slikaNormalna_);
  levo_ = false;
}

// Reads one operand. Every subclass constructor sets operand_ before IzZapisa can call this.
void TSimbol::CitajPolja(QString& line) {
  operand_->setText(SledecePolje(line));
}

// Kind names must match exactly in lower case: "Generate" gives nullptr.
TSimbol* TSimbol::Napravi(const QString& vrsta, QWidget* owner) {
  if (vrsta == QLatin1String("generate")) return new TSimbolGenerate(owner);
  if (vrsta == QLatin1String("advance")) return new TSimbolAdvance(owner);
  if (vrsta == QLatin1String("transfer")) return new TSimbolTransfer(owner);
  if (vrsta == QLatin1String("terminate")) return new TSimbolTerminate(owner);
  if (vrsta == QLatin1String("start")) return new TSimbolStart(owner);
  return nullptr;
}

// Fields in order: kind, label, then the kind's own fields. A line without "~" has an empty kind
// and gives nullptr. Missing later fields read as empty.
TSimbol* TSimbol::IzZapisa(QString line, QWidget* owner) {
  TSimbol* simbol = Napravi(SledecePolje(line), owner);
  if (!simbol) return nullptr;
  simbol->labela_ = SledecePolje(line);
  simbol->CitajPolja(line);
  return simbol;
}

// --- the five kinds -----------------------------------------------------------------------

TSimbolGenerate::TSimbolGenerate(QWidget* owner)
    : TSimbol(owner, QStringLiteral("Generate.bmp"), QStringLiteral("Generate.bmp")) {
  // Inside the outline, not over it.
  operand_ = NovoPolje(35, 27, 87);
}

QString TSimbolGenerate::TekstBloka() const {
  return TSimbol::TekstBloka() + QStringLiteral("GENERATE ") + operand_->text();
}

// Example: no label and operand "10" give "generate~~10~".
QString TSimbolGenerate::Zapis() const {
  return Vrsta() + kTilda + Labela() + kTilda + operand_->text() + kTilda;
}

TSimbolAdvance::TSimbolAdvance(QWidget* owner)
    : TSimbol(owner, QStringLiteral("Advance.bmp"), QStringLiteral("AdvanceLeft.bmp")) {
  operand_ = NovoPolje(30, 27, 90);
}

QString TSimbolAdvance::TekstBloka() const {
  return TSimbol::TekstBloka() + QStringLiteral("ADVANCE ") + operand_->text();
}

QString TSimbolAdvance::Zapis() const {
  return Vrsta() + kTilda + Labela() + kTilda + operand_->text() + kTilda;
}

TSimbolTransfer::TSimbolTransfer(QWidget* owner)
    : TSimbol(owner, QStringLiteral("Transfer.bmp"), QStringLiteral("TransferLeft.bmp")) {
  operand_ = NovoPolje(35, 55, 35);
  // Wide enough for a label of the usual length, above the branch line; a longer one shows
  // whole in the tool tip.
  cilj_ = NovoPolje(8, 76, 62);
  // The tool tip always shows the whole target, even when the box is too narrow for it.
  connect(cilj_, &QLineEdit::textChanged, cilj_, &QLineEdit::setToolTip);
}

// Example: no label, operand ".5", target "DRUGI" give seven spaces, then "TRANSFER .5,DRUGI".
QString TSimbolTransfer::TekstBloka() const {
  return TSimbol::TekstBloka() + QStringLiteral("TRANSFER ") + operand_->text() + QLatin1Char(',') +
         cilj_->text();
}

// The operand comes before the target, the same order CitajPolja reads them in.
QString TSimbolTransfer::Zapis() const {
  return Vrsta() + kTilda + Labela() + kTilda + operand_->text() + kTilda + cilj_->text() + kTilda;
}

void TSimbolTransfer::CitajPolja(QString& line) {
  TSimbol::CitajPolja(line);
  cilj_->setText(SledecePolje(line));
}

TSimbolTerminate::TSimbolTerminate(QWidget* owner)
    : TSimbol(owner, QStringLiteral("Terminate.bmp"), QStringLiteral("TerminateLeft.bmp")) {
  operand_ = NovoPolje(35, 107, 30);
}

QString TSimbolTerminate::TekstBloka() const {
  return TSimbol::TekstBloka() + QStringLiteral("TERMINATE ") + operand_->text();
}

QString TSimbolTerminate::Zapis() const {
  return Vrsta() + kTilda + Labela() + kTilda + operand_->text() + kTilda;
}

// The side picture moves the operand box. PrikaziNormalno moves it back, and Rasporedi calls one
// of the two on every layout.
void TSimbolTerminate::PrikaziLevo() {
  TSimbol::PrikaziLevo();
  operand_->move(72, 35);
}

void TSimbolTerminate::PrikaziNormalno() {
  TSimbol::PrikaziNormalno();
  operand_->move(107, 35);
}

TSimbolStart::TSimbolStart(QWidget* owner)
    : TSimbol(owner, QStringLiteral("Start.bmp"), QStringLiteral("Start.bmp")) {
  operand_ = NovoPolje(55, 30, 80);
}

QString TSimbolStart::TekstBloka() const {
  return TSimbol::TekstBloka() + QStringLiteral("START ") + operand_->text();
}

QString TSimbolStart::Zapis() const {
  return Vrsta() + kTilda + Labela() + kTilda + operand_->text() + kTilda;
}

}  // namespace orvela
