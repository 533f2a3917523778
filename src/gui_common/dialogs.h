#pragma once

#include <QFont>
#include <QMessageBox>
#include <QSize>
#include <QString>

#include "gui_common/replications_dialog.h"

class QWidget;

namespace orvela {

/// Every modal dialog the windows open goes through this seam, so tests can answer them
/// without a window ever blocking. The application installs QtDialogs; tests install a
/// recorder with canned answers.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  /// Empty string when cancelled.
  virtual QString OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter) = 0;
  virtual QString SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter) = 0;
  /// Lets the user pick a font starting from `font`, offering no size above `maxSize` points
  /// (0: no limit); false when cancelled.
  virtual bool ChooseFont(QWidget* parent, QFont& font, int maxSize) = 0;
  /// Asks for a picture size in pixels, offering `size`; false when cancelled.
  virtual bool ChooseImageSize(QWidget* parent, QSize& size) = 0;
  /// Asks how many replications to run and how, offering `choice`; false when cancelled.
  virtual bool ChooseReplications(QWidget* parent, ReplicationChoice& choice) = 0;
  /// Information box with an OK button.
  virtual void Information(QWidget* parent, const QString& text) = 0;
  /// Confirmation question; `buttons` is Yes|No or Yes|No|Cancel. Returns the button chosen.
  virtual QMessageBox::StandardButton Question(QWidget* parent, const QString& text,
                                               QMessageBox::StandardButtons buttons) = 0;
  /// The application's general error handler: shows a file system error.
  virtual void Error(QWidget* parent, const QString& text) = 0;
};

/// The real dialogs.
class QtDialogs : public Dialogs {
 public:
  QString OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                       const QString& filter) override;
  QString SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                       const QString& filter) override;
  bool ChooseFont(QWidget* parent, QFont& font, int maxSize) override;
  bool ChooseImageSize(QWidget* parent, QSize& size) override;
  bool ChooseReplications(QWidget* parent, ReplicationChoice& choice) override;
  void Information(QWidget* parent, const QString& text) override;
  QMessageBox::StandardButton Question(QWidget* parent, const QString& text,
                                       QMessageBox::StandardButtons buttons) override;
  void Error(QWidget* parent, const QString& text) override;
};

/// The folder a file dialog really starts in for `folder`: the folder itself (absolute, with a
/// trailing "/") when it exists, otherwise the current folder; "" stays "".
QString FileDialogStart(const QString& folder);

/// The dialogs in use (QtDialogs unless a test installed others).
Dialogs& CurrentDialogs();
/// Installs `dialogs` (not owned); nullptr restores the real dialogs.
void SetDialogs(Dialogs* dialogs);

}  // namespace orvela
