// Arbitrary bytes as a stored report (.rez): read as RTF or plain text, then written back.

#include <QByteArray>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

#include "fuzz_gui_app.h"
#include "shell/rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvela::FuzzGuiApp();
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QTextDocument doc;
  orvela::LoadReport(bytes, doc);
  orvela::WriteRtf(doc);
  return 0;
}
