#pragma once

#include <QFont>
#include <QMessageBox>
#include <QSize>
#include <QString>
#include <functional>

#include "gui_common/comparison_dialog.h"
#include "gui_common/replications_dialog.h"
#include "gui_common/sweep_dialog.h"

class QFileDialog;
class QFileInfo;
class QObject;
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
  /// Asks which model files to compare and how, offering `choice`; `prosireni` tells whether
  /// a file runs as extended GPSS. False when cancelled (and by default).
  virtual bool ChooseComparison(QWidget* parent, ComparisonChoice& choice,
                                const std::function<bool(const QString&)>& prosireni) {
    (void)parent;
    (void)choice;
    (void)prosireni;
    return false;
  }
  /// Asks which factor to sweep over which values and how, offering `choice`; false when
  /// cancelled (and by default).
  virtual bool ChooseSweep(QWidget* parent, SweepChoice& choice) {
    (void)parent;
    (void)choice;
    return false;
  }
  /// Asks for the sampling step of a mean over replications (a positive time), offering
  /// `step`; false when cancelled (and by default).
  virtual bool ChooseSeriesStep(QWidget* parent, double& step) {
    (void)parent;
    (void)step;
    return false;
  }
  /// Asks how many transactions must terminate before a model without START ends (a whole
  /// number of at least 1), offering `count`; false when cancelled.
  virtual bool ChooseStartCount(QWidget* parent, int& count) = 0;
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
  bool ChooseComparison(QWidget* parent, ComparisonChoice& choice,
                        const std::function<bool(const QString&)>& prosireni) override;
  bool ChooseSweep(QWidget* parent, SweepChoice& choice) override;
  bool ChooseSeriesStep(QWidget* parent, double& step) override;
  bool ChooseStartCount(QWidget* parent, int& count) override;
  void Information(QWidget* parent, const QString& text) override;
  QMessageBox::StandardButton Question(QWidget* parent, const QString& text,
                                       QMessageBox::StandardButtons buttons) override;
  void Error(QWidget* parent, const QString& text) override;
};

/// The folder a file dialog really starts in for `folder`: the folder itself (absolute, with a
/// trailing "/") when it exists, otherwise (and for "") the work folder.
QString FileDialogStart(const QString& folder);

/// Where file dialogs start when their caller names no folder of its own, with a trailing "/":
/// the folder of the model being worked on, else the folder of the file last chosen in a file
/// dialog, else the home folder. Every kind of file starts there, so the user finds the files
/// that belong together in one place.
QString WorkFolder();
/// The model being worked on, as a path (with or without extension; empty for none), asked of
/// `model` for as long as `owner` lives.
void SetCurrentModel(QObject* owner, std::function<QString()> model);
/// A file was chosen in a file dialog (or written through one): later dialogs start in its
/// folder when there is no current model.
void RememberChosenFile(const QString& path);

/// Sets up Qt's own file dialog in the program's language: file sizes, kinds and dates in
/// Serbian (Latin script), columns wide enough for them, and a size that shows them.
void PrepareFileDialog(QFileDialog& dialog);
/// The size of a file as the file dialog shows it ("223 bajta", "1,5 kB").
QString FileSizeText(qint64 bytes);
/// The kind of a file as the file dialog shows it ("GPSS model", "Slika PNG", "Fascikla").
QString FileKindText(const QFileInfo& info);

/// The dialogs in use (QtDialogs unless a test installed others).
Dialogs& CurrentDialogs();
/// Installs `dialogs` (not owned); nullptr restores the real dialogs.
void SetDialogs(Dialogs* dialogs);

}  // namespace orvela
