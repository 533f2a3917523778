// The dialogs seam: the Qt dialogs the application shows, behind one interface tests can answer.

#include "gui_common/dialogs.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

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
  // folder would show up as a file name to type over: start in the current folder instead.
  if (folder.isEmpty()) return folder;
  const QFileInfo info(folder);
  return (info.isDir() ? info.absoluteFilePath() : QDir::currentPath()) + QLatin1Char('/');
}

QString QtDialogs::OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter) {
  return QFileDialog::getOpenFileName(parent, caption, FileDialogStart(dir), filter);
}

QString QtDialogs::SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter) {
  return QFileDialog::getSaveFileName(parent, caption, FileDialogStart(dir), filter);
}

bool QtDialogs::ChooseFont(QWidget* parent, QFont& font, int maxSize) {
  FontDialog dialog(font, maxSize, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  font = dialog.SelectedFont();
  return true;
}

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
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("U redu"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Otkazi"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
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
