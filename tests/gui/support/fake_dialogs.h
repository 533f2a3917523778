#pragma once

#include <QStringList>
#include <deque>

#include "gui_common/dialogs.h"

namespace orvela {

/// Dialogs that answer from queues and record what was asked, so no test ever blocks.
/// Installs itself for its lifetime.
class FakeDialogs : public Dialogs {
 public:
  FakeDialogs() { SetDialogs(this); }
  ~FakeDialogs() override { SetDialogs(nullptr); }

  std::deque<QString> openNames;                    ///< answers to OpenFileName ("" = cancel)
  std::deque<QString> saveNames;                    ///< answers to SaveFileName ("" = cancel)
  std::deque<QMessageBox::StandardButton> answers;  ///< answers to Question
  std::deque<bool> fontAnswers;                     ///< ChooseFont: accept?
  QFont fontToChoose;                               ///< the font an accepted ChooseFont returns
  std::deque<QSize> imageSizes;  ///< ChooseImageSize answers (none: the size offered)
  /// ChooseReplications answers (none: cancel); what was offered is kept in `offered`.
  std::deque<ReplicationChoice> replicationChoices;
  QList<ReplicationChoice> offered;
  /// ChooseComparison answers (none: cancel); what was offered is kept in `offeredComparisons`.
  std::deque<ComparisonChoice> comparisonChoices;
  QList<ComparisonChoice> offeredComparisons;
  /// ChooseSweep answers (none: cancel).
  std::deque<SweepChoice> sweepChoices;
  /// ChooseSeriesStep answers (none: cancel).
  std::deque<double> seriesSteps;
  /// ChooseStartCount answers (none: cancel); the counts offered are kept in `offeredCounts`.
  std::deque<int> startCounts;
  QList<int> offeredCounts;

  QStringList informations;  ///< texts shown with Information
  QStringList questions;     ///< texts asked with Question
  QStringList errors;        ///< texts shown with Error
  QStringList captions;      ///< captions of file dialogs, in order
  QStringList dirs;          ///< folders file dialogs were started in, in order
  QList<int> fontMaxSizes;   ///< largest sizes ChooseFont was told to offer

  QString OpenFileName(QWidget*, const QString& caption, const QString& dir,
                       const QString&) override {
    captions << caption;
    dirs << dir;
    return Take(openNames, QString());
  }
  QString SaveFileName(QWidget*, const QString& caption, const QString& dir,
                       const QString&) override {
    captions << caption;
    dirs << dir;
    return Take(saveNames, QString());
  }
  bool ChooseFont(QWidget*, QFont& font, int maxSize) override {
    fontMaxSizes << maxSize;
    if (!Take(fontAnswers, false)) return false;
    font = fontToChoose;
    return true;
  }
  bool ChooseImageSize(QWidget*, QSize& size) override {
    size = Take(imageSizes, size);
    return size.isValid();  // an invalid size stands for Cancel
  }
  bool ChooseReplications(QWidget*, ReplicationChoice& choice) override {
    offered << choice;
    if (replicationChoices.empty()) return false;
    choice = Take(replicationChoices, choice);
    return true;
  }
  bool ChooseComparison(QWidget*, ComparisonChoice& choice,
                        const std::function<bool(const QString&)>&) override {
    offeredComparisons << choice;
    if (comparisonChoices.empty()) return false;
    choice = Take(comparisonChoices, choice);
    return true;
  }
  bool ChooseSweep(QWidget*, SweepChoice& choice) override {
    if (sweepChoices.empty()) return false;
    choice = Take(sweepChoices, choice);
    return true;
  }
  bool ChooseSeriesStep(QWidget*, double& step) override {
    if (seriesSteps.empty()) return false;
    step = Take(seriesSteps, step);
    return true;
  }
  bool ChooseStartCount(QWidget*, int& count) override {
    offeredCounts << count;
    if (startCounts.empty()) return false;
    count = Take(startCounts, count);
    return true;
  }
  void Information(QWidget*, const QString& text) override { informations << text; }
  QMessageBox::StandardButton Question(QWidget*, const QString& text,
                                       QMessageBox::StandardButtons) override {
    questions << text;
    return Take(answers, QMessageBox::Cancel);
  }
  void Error(QWidget*, const QString& text) override { errors << text; }

 private:
  template <typename T>
  static T Take(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T v = queue.front();
    queue.pop_front();
    return v;
  }
};

}  // namespace orvela
