#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvela {

/// The assembler's and the processor's message files; each lies in the program folder.
inline constexpr const char* kAssemblerMessageFile = "GPSSASM.ERR";
inline constexpr const char* kProcessorMessageFile = "GPSS.ERR";

/// The texts of one message file: line n is the text of error n. Read once before the
/// assembly or the run that may show them, so an error never sends anyone back to the disk.
class MessageFile {
 public:
  /// No file: Available() is false and every line is empty.
  MessageFile() = default;
  /// The lines of a file's contents; lines end with LF or CR LF.
  static MessageFile FromText(std::string_view text);
  /// Reads `name` in `folder` ("" = the current directory); a file that cannot be opened or
  /// read gives a MessageFile that is not Available().
  static MessageFile Read(const std::string& folder, const std::string& name);

  bool Available() const { return available_; }
  /// Line n (from 1) cut to its first 64 characters; empty when the file has no line n.
  const std::string& Line(int n) const;

 private:
  class Builder;

  bool available_ = false;
  std::vector<std::string> lines_;
};

}  // namespace orvela
