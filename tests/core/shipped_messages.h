#pragma once

// The message files shipped in resources/, read once for every test of one executable.

#include "common/message_file.h"

namespace orvela::test {

inline const MessageFile& AssemblerMessages() {
  static const MessageFile messages =
      MessageFile::Read(ORVELA_RESOURCES_DIR, kAssemblerMessageFile);
  return messages;
}

inline const MessageFile& ProcessorMessages() {
  static const MessageFile messages =
      MessageFile::Read(ORVELA_RESOURCES_DIR, kProcessorMessageFile);
  return messages;
}

}  // namespace orvela::test
