#pragma once

#include <string>
#include <string_view>

namespace orvela {

/// The code page of model files written on Windows in Serbian Latin, by its iconv name.
inline constexpr const char* kLegacyCodePage = "Windows-1250";
inline constexpr const char* kUtf8Name = "UTF-8";

/// How a file's bytes hold its text, kept so that the text is written back the same way.
struct TextEncoding {
  std::string Name = kUtf8Name;  ///< "UTF-8", or a single-byte code page by its iconv name
  bool Bom = false;              ///< UTF-8 whose first bytes are a byte order mark

  bool IsUtf8() const { return Name == kUtf8Name; }
  bool operator==(const TextEncoding&) const = default;
};

/// A file's text in UTF-8 and the encoding its bytes were in.
struct DecodedText {
  std::string Text;
  TextEncoding Encoding;
};

/// Reads a text file's bytes: valid UTF-8 as it is (a leading byte order mark dropped and
/// remembered), anything else in the code page `legacy`. A byte the code page leaves undefined
/// becomes the control character of the same number, as Windows reads it, so that writing the
/// text back gives the same byte. `cut`: the bytes stop at a reading limit, so an incomplete
/// UTF-8 character at their very end is dropped instead of making the text a code page's.
/// Never fails: a code page that cannot be had reads as ISO-8859-1, byte for byte.
DecodedText DecodeText(std::string_view bytes, std::string_view legacy = kLegacyCodePage,
                       bool cut = false);

/// The bytes `bytes` read in code page `codePage` (an iconv name), as DecodeText reads its
/// legacy code page, whatever the bytes are: never taken for UTF-8.
std::string DecodeCodePage(std::string_view bytes, const std::string& codePage);

/// Text as the bytes of a file in a given encoding.
struct EncodedText {
  std::string Bytes;
  /// What Bytes are in: the encoding asked for, or UTF-8 without a byte order mark when its
  /// code page cannot hold every character (nothing is ever dropped or replaced).
  TextEncoding Encoding;
  /// The first character (UTF-8) that the asked-for code page cannot hold; empty when none.
  std::string Unrepresentable;
};

/// Writes `text` (UTF-8) in `encoding`; see EncodedText for a code page that cannot hold it.
EncodedText EncodeText(std::string_view text, const TextEncoding& encoding);

/// Whether the bytes are valid UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

/// Whether a byte continues a UTF-8 character rather than starting one.
inline bool IsUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace orvela
