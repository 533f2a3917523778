// Arbitrary bytes as a .bd block diagram file: every line goes through the symbol reader.

#include <QByteArray>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "diagram/form_dijagram.h"
#include "diagram/graficki_simboli.h"
#include "fuzz_gui_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QWidget* parking = [] {
    orvela::FuzzGuiApp();
    orvela::PostaviFolderSlicica(QStringLiteral(ORVELA_RESOURCES_DIR "/Slicice"));
    return new QWidget;
  }();
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), size);
  for (const QString& line : orvela::LinijeFajla(bytes)) {
    std::unique_ptr<orvela::TSimbol> s(orvela::TSimbol::IzZapisa(line, parking));
    if (s) {
      s->TekstBloka();
      s->Zapis();
    }
  }
  return 0;
}
