// Arbitrary bytes as an ORVELA.ini: the recent list must read them without crashing or hanging.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "fuzz_gui_app.h"
#include "shell/precica.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvela::FuzzGuiApp();
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), size);
  const QStringList lines = orvela::LinijePrecica(bytes);
  orvela::PreciceIzLinija(lines, QStringLiteral("[Spisak precica]"),
                          QStringLiteral("[Kraj spiska precica]"));
  return 0;
}
