#pragma once

#include <functional>

#include <QDialog>

class QPlainTextEdit;

namespace orvela {

/// The block diagram editor window. Shown modally from the main window's "Blok dijagram"
/// menu; keeps its diagram for the life of the program.
class TFormDijagram : public QDialog {
  Q_OBJECT

 public:
  /// `kod` is the main window's source editor that translation writes into;
  /// `showSource` brings the source page to the front.
  TFormDijagram(QWidget* parent, QPlainTextEdit* kod, std::function<void()> showSource);

 private:
  QPlainTextEdit* kod_;
  std::function<void()> showSource_;
};

}  // namespace orvela
