#pragma once

#include <QDialog>
#include <QFont>

class QCheckBox;
class QFontComboBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace orvela {

/// The Font command's dialog: family, style, effects and size, offering no size above the
/// limit the window will apply, and speaking the program's language.
class FontDialog : public QDialog {
  Q_OBJECT

 public:
  /// `maxSize`: the largest size in points offered; 0 means no limit of our own.
  FontDialog(const QFont& initial, int maxSize, QWidget* parent = nullptr);

  QFont SelectedFont() const;
  int MaxSize() const { return maxSize_; }

  QFontComboBox* Family = nullptr;
  QListWidget* Styles = nullptr;
  QListWidget* Sizes = nullptr;
  QSpinBox* Size = nullptr;
  QCheckBox* Underline = nullptr;
  QCheckBox* StrikeOut = nullptr;
  QLabel* Preview = nullptr;

 private:
  void UpdatePreview();
  /// Marks `size` in the list of sizes, or nothing when the list does not hold it.
  void ShowSizeInList(int size);
  int maxSize_;
};

}  // namespace orvela
