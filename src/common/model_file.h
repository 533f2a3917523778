#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/text_encoding.h"

namespace orvela {

/// How far into a file the start of an RTF body is looked for: past the binary header a GPSS
/// editor on Windows writes before it.
inline constexpr size_t kRtfSearchBytes = 8192;

/// Where the RTF body (`{\rtf`) of a model file starts, or npos when the file is no RTF. The
/// body counts only at the very start of the file or after a binary header (one holding a
/// control byte other than a tab, line end or form feed), so no text file is ever taken for
/// RTF, whatever its comments say.
size_t FindRtfBody(std::string_view bytes);

/// The plain text of an RTF document (UTF-8, lines ended by "\n"): \par and \line end lines,
/// \tab is a TAB, \'hh is read in the code page of the document (\ansicpg) or of the font
/// (\fcharset), \uN is the Unicode character (its \ucN fallback skipped), and the font and
/// colour tables, style sheet, document information, pictures, objects and \* destinations
/// are left out. Reads any bytes to their end without failing: unbalanced braces, cut escapes
/// and huge numbers only end or shorten the text.
std::string RtfToPlainText(std::string_view rtf);

/// A model file's text: the plain text of an RTF model file (one a GPSS editor on Windows
/// saved), nothing for any other file.
std::optional<std::string> RtfModelText(std::string_view bytes);

/// Reads a model file's bytes: an RTF model file as its plain text (in UTF-8), any other file
/// as DecodeText reads it (`legacy`, `cut`: as there).
DecodedText DecodeModelFile(std::string_view bytes, std::string_view legacy = kLegacyCodePage,
                            bool cut = false);

}  // namespace orvela
