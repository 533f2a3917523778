#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace orvela {

/// The About window.
class TfAbout : public QDialog {
  Q_OBJECT

 public:
  /// `picture`: path of the JPEG picture (a missing one leaves its place empty).
  explicit TfAbout(const QString& picture, QWidget* parent = nullptr);

  static const char kInstitutionUrl[];
  static const char kLabUrl[];
  static const char kAuthorMail[];

  void Label1Click();
  void Label2Click();
  void Label6Click();
  void Label7Click();

  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QPushButton* BitBtn1 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace orvela
