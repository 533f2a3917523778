#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "processor/processor.h"

class QProgressDialog;
class QWidget;

namespace orvela {

/// The processor's host in the desktop application: the system beep, message boxes through
/// the dialogs seam, and a progress dialog with "Prekini" once a run takes longer than
/// `ProgressDelayMs`.
class GuiHost : public Host {
 public:
  explicit GuiHost(QWidget* parent);
  ~GuiHost() override;

  void Beep() override;
  void ShowMessage(const std::string& text) override;
  /// The message box of an error stop says where it happened, below its two lines.
  void ShowErrorStop(const std::string& text, const ErrorLocation& where) override;
  bool Progress(int relativeClock, int terminationCount) override;

  int ProgressDelayMs = 500;
  /// The listing of the model run, for the card an error stop names.
  std::vector<std::string> Listing;
  /// The progress dialog, once shown.
  QProgressDialog* Dialog() const { return dialog_.get(); }
  bool Cancelled() const { return cancelled_; }

 private:
  QPointer<QWidget> parent_;
  QElapsedTimer started_;
  QElapsedTimer lastUpdate_;
  std::unique_ptr<QProgressDialog> dialog_;
  bool cancelled_ = false;
  bool finished_ = false;
};

}  // namespace orvela
