// Arbitrary bytes as a config.dat: the font settings must be read without reading past the end.

#include <QByteArray>
#include <QFont>
#include <cstddef>
#include <cstdint>

#include "fuzz_gui_app.h"
#include "shell/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvela::FuzzGuiApp();
  // A copy the exact size of the input, so ASan sees any read past its end.
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QFont font;
  orvela::FontIzConfig(bytes, font);
  return 0;
}
