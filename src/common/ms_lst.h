#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvela {

/// An ordered list of text lines with the two append operations of the listing and the report.
/// A list built only with WriteLn ends with an empty line.
struct TMSLst {
  std::vector<std::string> Lines;

  /// Appends text to the last line, or adds it as the first line of an empty list.
  void Write(std::string_view text);
  /// Write, then start a new empty last line.
  void WriteLn(std::string_view text = {});
  /// All lines joined with the given line ending after each line but the last.
  std::string Text(std::string_view eol = "\n") const;
};

}  // namespace orvela
