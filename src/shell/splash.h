#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace orvela {

/// The splash window: a borderless picture with rounded corners that closes itself 3000 ms
/// after it was made.
class TfSplash : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kSirina = 594;
  static constexpr int kVisina = 347;

  /// `picture`: path of the JPEG picture (a missing one leaves the window plain).
  explicit TfSplash(const QString& picture, QWidget* parent = nullptr);

  void Timer1Timer();

  QLabel* Image1 = nullptr;
  QTimer* Timer1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  bool isteklo_ = false;  // the 3000 ms are over
};

}  // namespace orvela
