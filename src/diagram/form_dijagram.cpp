#include "diagram/form_dijagram.h"

namespace orvela {

// Placeholder until the diagram editor lands.
TFormDijagram::TFormDijagram(QWidget* parent, QPlainTextEdit* kod,
                             std::function<void()> showSource)
    : QDialog(parent), kod_(kod), showSource_(std::move(showSource)) {}

}  // namespace orvela
