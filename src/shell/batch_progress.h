#pragma once

#include <QDialog>
#include <QPointer>
#include <atomic>
#include <functional>

#include "replications/batch.h"
#include "replications/comparison.h"
#include "replications/sweep.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace orvela {

/// The progress window of a batch: replications finished of N, and "Prekini".
class BatchProgressDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BatchProgressDialog(int total, QWidget* parent = nullptr);

  void SetFinished(int finished);
  /// The work's size as its worker tells it (a comparison runs every design's replications).
  void SetTotal(int total);
  /// "Prekini" was pressed (or the window was closed): the batch stops in order.
  bool StopRequested() const { return stopRequested_; }

  QLabel* Label = nullptr;
  QProgressBar* Bar = nullptr;
  QPushButton* Prekini = nullptr;

 signals:
  void Stop();

 protected:
  /// Escape and the window's close button mean "Prekini"; the window goes when the batch has.
  void reject() override;

 private:
  void RequestStop();
  int total_;
  bool stopRequested_ = false;
};

/// Runs a batch on a worker thread while the window stays responsive: a progress window
/// shows once the batch takes longer than `ProgressDelayMs`, and its "Prekini" stops the
/// batch in order. The observer hands progress over to the user-interface thread.
class BatchRunner : public QObject, public BatchObserver {
  Q_OBJECT

 public:
  explicit BatchRunner(QWidget* parent);
  ~BatchRunner() override;

  /// Returns when the batch has ended, with the replications that finished.
  BatchResult Run(const ModelImage& image, const MessageFile& messages,
                  const BatchSettings& settings);

  /// How a comparison is run: CompareDesigns, unless a test puts another in.
  using Comparison = std::function<ComparisonResult(const std::vector<Design>&, const MessageFile&,
                                                    const BatchSettings&, bool, BatchObserver&)>;
  /// Returns when the comparison has ended, as the batch above.
  ComparisonResult Compare(const std::vector<Design>& designs, const MessageFile& messages,
                           const BatchSettings& settings, bool joint,
                           const Comparison& compare = CompareDesigns);

  /// Returns when the sweep has ended (RunSweep: false with `error` when a value's model
  /// could not be built), as the batch above.
  bool Sweep(const SweepModel& model, const std::string& factor, const std::vector<double>& values,
             const MessageFile& messages, const BatchSettings& settings, SweepResult& result,
             std::string& error);

  /// Runs `work` on a worker thread with the progress window for `total` replications; the
  /// work tells its progress through this runner's ReplicationFinished and asks KeepGoing.
  void Execute(int total, const std::function<void()>& work);

  int ProgressDelayMs = 500;
  /// The progress window while a batch runs, once shown.
  BatchProgressDialog* Dialog() const { return dialog_; }

  // Called from the batch's worker threads.
  void ReplicationFinished(int finished, int total) override;
  bool KeepGoing() override;

 private:
  void ShowProgress();
  QPointer<QWidget> parent_;
  QPointer<BatchProgressDialog> dialog_;
  std::atomic<bool> stop_{false};
  std::atomic<int> finished_{0};
  std::atomic<int> total_{0};
  std::atomic<bool> updatePosted_{false};
};

}  // namespace orvela
