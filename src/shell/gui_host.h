#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "processor/processor.h"

class QProgressDialog;
class QWidget;

namespace orvela {

class ModelStateWindow;

/// The termination counts of the model's START statements, in the order they run.
std::vector<int> StartTerminationCounts(const ModelImage& image);

/// The processor's host in the desktop application: the system beep, message boxes through
/// the dialogs seam, and a progress dialog with "Prekini" once a run takes longer than
/// `ProgressDelayMs`. Its bar shows how much of the running START's termination count is done.
class GuiHost : public Host {
 public:
  explicit GuiHost(QWidget* parent);
  ~GuiHost() override;

  void Beep() override;
  void ShowMessage(const std::string& text) override;
  /// The message box of an error stop says where it happened, below its two lines.
  void ShowErrorStop(const std::string& text, const ErrorLocation& where) override;
  bool Progress(int relativeClock, int terminationCount) override;
  /// Kept for the "Izlaz modela" page, shown when the run is over; beyond
  /// `kMaxUserLines` only counted.
  void WriteUserLine(const std::string& line) override;
  /// `ModelFolder`: the saved model's folder, empty for a model without a name.
  std::string OutputFolder() const override { return ModelFolder; }
  /// A view while "Stanje modela" is open: at most once every `ViewIntervalMs`, and never
  /// more than one twentieth of the run's time spent on views; always the final state.
  bool WantsView(bool last) override;
  void ShowView(const RunView& view) override;
  /// The window the run's views go to; null or closed: none are made.
  QPointer<ModelStateWindow> StanjeModela;
  int ViewIntervalMs = 250;
  /// The lines the model wrote, and a last line saying how many more were left out.
  QStringList UserLines() const;

  static constexpr int kMaxUserLines = 100000;
  std::string ModelFolder;

  int ProgressDelayMs = 500;
  /// The START counts of the model (StartTerminationCounts); without them the count at the
  /// first report of a START stands for its whole.
  std::vector<int> StartCounts;
  /// The progress dialog, once shown.
  QProgressDialog* Dialog() const { return dialog_.get(); }
  bool Cancelled() const { return cancelled_; }
  /// The running START's whole termination count, as far as the reports tell.
  int StartTotal() const { return total_; }

 private:
  QPointer<QWidget> parent_;
  QElapsedTimer started_;
  QElapsedTimer lastUpdate_;
  std::unique_ptr<QProgressDialog> dialog_;
  bool cancelled_ = false;
  bool finished_ = false;
  int start_ = -1;          // the START running, as an index into StartCounts
  int lastRemaining_ = -1;  // the remaining count at the last report
  int total_ = 0;           // the running START's whole count
  QElapsedTimer lastView_;  // since the last view was shown
  QElapsedTimer viewCost_;  // since WantsView said yes: the time the view takes
  qint64 viewWaitMs_ = 0;   // the wait before the next view
  QStringList userLines_;
  long long userLinesLeftOut_ = 0;
};

}  // namespace orvela
