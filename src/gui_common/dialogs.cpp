// The dialogs seam: the Qt dialogs the application shows, behind one interface tests can answer.

#include "gui_common/dialogs.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeView>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "gui_common/font_dialog.h"

namespace orvela {

namespace {
QtDialogs& RealDialogs() {
  static QtDialogs real;
  return real;
}
Dialogs* installed = nullptr;
}  // namespace

Dialogs& CurrentDialogs() {
  return installed ? *installed : RealDialogs();
}
void SetDialogs(Dialogs* dialogs) {
  installed = dialogs;
}

QString FileDialogStart(const QString& folder) {
  // The file dialog takes a path that is no folder as the name to offer, so a missing start
  // folder would show up as a file name to type over: start in the work folder instead.
  const QFileInfo info(folder);
  if (folder.isEmpty() || !info.isDir()) return WorkFolder();
  return info.absoluteFilePath() + QLatin1Char('/');
}

namespace {

struct CurrentModel {
  QPointer<QObject> owner;
  std::function<QString()> model;
};

CurrentModel& Model() {
  static CurrentModel current;
  return current;
}

QString& LastChosenFolder() {
  static QString folder;
  return folder;
}

QString WithSlash(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

const QLocale& Serbian() {
  static const QLocale sr(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia);
  return sr;
}

/// The file dialog's size, kind and date columns in Serbian; the file system model writes
/// them in the system's locale, which is often "C" and always English for the kinds.
class SerbianFileColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
      return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QFileInfo info = files->fileInfo(source);
    switch (index.column()) {
      case 1:
        return info.isDir() ? QString() : FileSizeText(info.size());
      case 2:
        return FileKindText(info);
      default:
        return Serbian().toString(files->lastModified(source), QLocale::ShortFormat);
    }
  }
};

}  // namespace

QString WorkFolder() {
  const CurrentModel& current = Model();
  if (current.owner && current.model) {
    const QString model = current.model();
    if (!model.isEmpty()) {
      const QFileInfo folder(QFileInfo(model).absolutePath());
      if (folder.isDir()) return WithSlash(folder.absoluteFilePath());
    }
  }
  const QString& last = LastChosenFolder();
  if (!last.isEmpty() && QFileInfo(last).isDir()) return WithSlash(last);
  return WithSlash(QDir::homePath());
}

void SetCurrentModel(QObject* owner, std::function<QString()> model) {
  Model() = {owner, std::move(model)};
}

void RememberChosenFile(const QString& path) {
  if (!path.isEmpty()) LastChosenFolder() = QFileInfo(path).absolutePath();
}

QString FileSizeText(qint64 bytes) {
  if (bytes >= 1024)
    return Serbian().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
  // 1, 21, 101 bajt; 2-4, 22-24 bajta; 0, 5-20, 25-30, 111-114 bajtova.
  const qint64 ones = bytes % 10;
  const qint64 tens = bytes % 100;
  const char* unit = "bajtova";
  if (ones == 1 && tens != 11)
    unit = "bajt";
  else if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14))
    unit = "bajta";
  return QString::number(bytes) + QLatin1Char(' ') + QLatin1String(unit);
}

QString FileKindText(const QFileInfo& info) {
  if (info.isDir()) return QStringLiteral("Fascikla");
  static const std::pair<const char*, const char*> kinds[] = {
      {"gps", "GPSS model"},       {"lst", "Listing"},        {"rez", "Rezultati"},
      {"bd", "Blok dijagram"},     {"ini", "Podesavanja"},    {"txt", "Tekst"},
      {"csv", "Tabela (CSV)"},     {"json", "Podaci (JSON)"}, {"pdf", "Dokument PDF"},
      {"rtf", "Dokument RTF"},     {"png", "Slika PNG"},      {"jpg", "Slika JPEG"},
      {"jpeg", "Slika JPEG"},      {"svg", "Slika SVG"},      {"bmp", "Slika BMP"},
      {"err", "Poruke o greskama"}};
  const QString suffix = info.suffix().toLower();
  for (const auto& [ext, kind] : kinds)
    if (suffix == QLatin1String(ext)) return QString::fromLatin1(kind);
  if (suffix.isEmpty()) return QStringLiteral("Fajl");
  return QStringLiteral("Fajl ") + info.suffix().toUpper();
}

void PrepareFileDialog(QFileDialog& dialog) {
  dialog.setProxyModel(new SerbianFileColumns(&dialog));
  // Every column as wide as what it shows, in the dialog's font, whatever size that is: the
  // list scrolls sideways rather than cut a column.
  const QFontMetrics metrics(dialog.font());
  const int letter = metrics.horizontalAdvance(QLatin1Char('w'));
  if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
  }
  // The places on the left wide enough for their names ("Racunar").
  if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter")))
    splitter->setSizes({letter * 8, letter * 60});
  QSize wanted(letter * 75, metrics.height() * 26);
  if (const QScreen* screen = dialog.screen())
    wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
  dialog.resize(wanted.expandedTo(dialog.sizeHint()));
}

namespace {

/// Qt's own file dialog, set up in the program's language; the chosen path, or "" when
/// cancelled.
QString RunFileDialog(QWidget* parent, const QString& caption, const QString& dir,
                      const QString& filter, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, caption, FileDialogStart(dir), filter);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  PrepareFileDialog(dialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return {};
  RememberChosenFile(chosen.first());
  return chosen.first();
}

}  // namespace

QString QtDialogs::OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter) {
  return RunFileDialog(parent, caption, dir, filter, QFileDialog::AcceptOpen);
}

QString QtDialogs::SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter) {
  return RunFileDialog(parent, caption, dir, filter, QFileDialog::AcceptSave);
}

bool QtDialogs::ChooseFont(QWidget* parent, QFont& font, int maxSize) {
  FontDialog dialog(font, maxSize, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  font = dialog.SelectedFont();
  return true;
}

namespace {

/// "U redu" and "Otkazi", accepting and rejecting `dialog`.
QDialogButtonBox* OkCancelButtons(QDialog& dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("U redu"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Otkazi"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

bool QtDialogs::ChooseImageSize(QWidget* parent, QSize& size) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Velicina slike"));
  auto* width = new QSpinBox(&dialog);
  auto* height = new QSpinBox(&dialog);
  for (QSpinBox* box : {width, height}) {
    box->setRange(50, 10000);
    box->setSuffix(QStringLiteral(" px"));
  }
  width->setValue(size.width());
  height->setValue(size.height());
  auto* buttons = OkCancelButtons(dialog);
  auto* form = new QFormLayout(&dialog);
  form->addRow(QStringLiteral("&Sirina:"), width);
  form->addRow(QStringLiteral("&Visina:"), height);
  form->addRow(new QLabel(QStringLiteral("Ponudjena je velicina grafikona na ekranu."), &dialog));
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  size = QSize(width->value(), height->value());
  return true;
}

bool QtDialogs::ChooseReplications(QWidget* parent, ReplicationChoice& choice) {
  ReplicationsDialog dialog(choice, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  choice = dialog.Choice();
  return true;
}

bool QtDialogs::ChooseComparison(QWidget* parent, ComparisonChoice& choice,
                                 const std::function<bool(const QString&)>& prosireni) {
  ComparisonDialog dialog(choice, prosireni, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  choice = dialog.Choice();
  return true;
}

bool QtDialogs::ChooseSweep(QWidget* parent, SweepChoice& choice) {
  SweepDialog dialog(choice, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  choice = dialog.Choice();
  return true;
}

bool QtDialogs::ChooseSeriesStep(QWidget* parent, double& step) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("KorakUzorkovanja"));
  dialog.setWindowTitle(QStringLiteral("Korak uzorkovanja"));
  auto* korak = new QDoubleSpinBox(&dialog);
  korak->setDecimals(3);
  korak->setRange(0.001, 1e12);
  korak->setValue(step > 0 ? step : 1);
  auto* buttons = OkCancelButtons(dialog);
  auto* form = new QFormLayout(&dialog);
  auto* objasnjenje = new QLabel(QStringLiteral("Vrednosti se uzimaju u vremenima 0, T, 2T, ... "
                                                "i usrednjavaju preko ponavljanja."),
                                 &dialog);
  objasnjenje->setWordWrap(true);
  form->addRow(objasnjenje);
  form->addRow(QStringLiteral("&Korak T:"), korak);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  step = korak->value();
  return true;
}

bool QtDialogs::ChooseStartCount(QWidget* parent, int& count) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("BrojZavrsenihTransakcija"));
  dialog.setWindowTitle(QStringLiteral("Broj zavrsenih transakcija"));
  auto* broj = new QSpinBox(&dialog);
  // A START's termination count: a whole number from 1 up.
  broj->setRange(1, std::numeric_limits<int32_t>::max());
  broj->setValue(std::max(count, 1));
  auto* buttons = OkCancelButtons(dialog);
  auto* form = new QFormLayout(&dialog);
  auto* objasnjenje = new QLabel(QStringLiteral("Model nema naredbu START. Simulacija traje dok "
                                                "ne zavrsi zadati broj transakcija."),
                                 &dialog);
  objasnjenje->setWordWrap(true);
  form->addRow(objasnjenje);
  form->addRow(QStringLiteral("&Broj transakcija:"), broj);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  count = broj->value();
  return true;
}

void QtDialogs::Information(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, QStringLiteral("Orvela"), text, QMessageBox::Ok);
}

QMessageBox::StandardButton QtDialogs::Question(QWidget* parent, const QString& text,
                                                QMessageBox::StandardButtons buttons) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Orvela"), text, buttons, parent);
  // The answers in the program's own language.
  const std::pair<QMessageBox::StandardButton, const char*> names[] = {
      {QMessageBox::Yes, "&Da"}, {QMessageBox::No, "&Ne"}, {QMessageBox::Cancel, "Otkazi"}};
  for (const auto& [button, name] : names)
    if (QAbstractButton* b = box.button(button)) b->setText(QString::fromLatin1(name));
  box.exec();
  const QMessageBox::StandardButton answer = box.standardButton(box.clickedButton());
  return answer == QMessageBox::NoButton ? QMessageBox::Cancel : answer;
}

void QtDialogs::Error(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QStringLiteral("Orvela"), text, QMessageBox::Ok);
}

}  // namespace orvela
