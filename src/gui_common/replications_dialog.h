#pragma once

#include <QDialog>
#include <cstdint>

class QDoubleSpinBox;
class QSpinBox;

namespace orvela {

/// What the user asks of a batch of replications.
struct ReplicationChoice {
  int Replications = 10;
  double Confidence = 0.95;
  uint32_t Seed = 1;

  friend bool operator==(const ReplicationChoice&, const ReplicationChoice&) = default;
};

/// "Ponavljanja": how many replications, the confidence level and the experiment seed.
class ReplicationsDialog : public QDialog {
  Q_OBJECT

 public:
  /// A batch keeps every run's results in memory, so the count has a ceiling.
  static constexpr int kMinReplications = 2;
  static constexpr int kMaxReplications = 1000;
  static constexpr double kMinConfidence = 0.5;
  static constexpr double kMaxConfidence = 0.999;

  explicit ReplicationsDialog(const ReplicationChoice& initial, QWidget* parent = nullptr);

  ReplicationChoice Choice() const;

  QSpinBox* Replications = nullptr;
  QDoubleSpinBox* Confidence = nullptr;
  /// A double spin box without decimals: a QSpinBox stops at 2^31 - 1, seeds go to 2^32 - 1.
  QDoubleSpinBox* Seed = nullptr;
};

}  // namespace orvela
