#pragma once

#include <sys/types.h>

#include <string>

#include "common/text_encoding.h"

namespace orvela {

/// The model orvela-cli runs: its text, read from a file or standard input as far as the
/// assembler can ever look and decoded to UTF-8, and which file it came from.
class ModelSource {
 public:
  /// Reads `path` ("-" = standard input). False, with `error` naming the file and giving the
  /// system's reason, when it cannot be read or a stop signal interrupts the reading.
  bool Read(const std::string& path, std::string& error);

  /// The model text in UTF-8.
  const std::string& Text() const { return text_; }
  /// How the file held it (UTF-8, or Windows-1250 when its bytes are not UTF-8); UTF-8 for the
  /// plain text of an RTF model file.
  const TextEncoding& Encoding() const { return encoding_; }
  /// Whether the model came from the file (device, inode) given.
  bool IsFile(dev_t dev, ino_t ino) const { return exists_ && dev_ == dev && ino_ == ino; }

 private:
  std::string text_;
  TextEncoding encoding_;
  bool exists_ = false;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
};

}  // namespace orvela
