#pragma once

#include <QMimeData>

namespace orvela {

/// A text widget that takes only plain text from the clipboard and from drops.
///
/// Qt 6.4's own insertFromMimeData crashes on a mime object without text, which is what the
/// X11 clipboard hands over when it has no owner (Ctrl+V right after login, or after the
/// program that copied has closed). Taking the text ourselves never reaches that code.
template <class Edit>
class PlainPaste : public Edit {
 public:
  using Edit::Edit;

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override {
    return source != nullptr && source->hasText();
  }
  void insertFromMimeData(const QMimeData* source) override {
    if (source == nullptr || !source->hasText()) return;
    this->insertPlainText(source->text());
  }
};

}  // namespace orvela
