// Model files a GPSS editor on Windows saved: a binary header and an RTF body, read as plain text.

#include "common/model_file.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace orvela {

namespace {

constexpr std::string_view kRtfStart = "{\\rtf";
constexpr std::string_view kBom = "\xEF\xBB\xBF";
/// The code page of \ansi, and of a document that names none.
constexpr int kAnsiCodePage = 1252;
/// Groups nested deeper than this share the state of the deepest one, so that no input can
/// make the reader's memory grow with its depth.
constexpr size_t kMaxDepth = 1024;
/// A control word's parameter is kept within this, however many digits it has.
constexpr long kMaxParameter = 1L << 30;
/// The longest control word the format knows; longer runs of letters are no control word.
constexpr size_t kMaxWord = 32;
constexpr char32_t kReplacement = 0xFFFD;

/// Destinations whose text is no part of the document.
constexpr std::string_view kSkipped[] = {"fonttbl",      "colortbl",   "stylesheet",
                                         "info",         "pict",       "object",
                                         "objdata",      "header",     "headerl",
                                         "headerr",      "headerf",    "footer",
                                         "footerl",      "footerr",    "footerf",
                                         "footnote",     "listtable",  "listoverridetable",
                                         "revtbl",       "filetbl",    "rsidtbl",
                                         "xe",           "tc",         "txe",
                                         "rxe",          "template",   "pntext",
                                         "pntxta",       "pntxtb",     "fldinst",
                                         "datafield",    "themedata",  "colorschememapping",
                                         "latentstyles", "datastore",  "generator",
                                         "xmlnstbl",     "nonshppict", "shp"};

/// Characters a control word stands for.
struct SymbolWord {
  std::string_view word;
  char32_t character;
};
constexpr SymbolWord kSymbols[] = {{"par", '\n'},      {"line", '\n'},        {"row", '\n'},
                                   {"tab", '\t'},      {"cell", '\t'},        {"emdash", 0x2014},
                                   {"endash", 0x2013}, {"bullet", 0x2022},    {"lquote", 0x2018},
                                   {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
                                   {"emspace", ' '},   {"enspace", ' '},      {"qmspace", ' '}};

/// The code page of a font's \fcharset; 0 for the document's own.
int CharsetCodePage(long charset) {
  switch (charset) {
    case 77:
      return 10000;
    case 128:
      return 932;
    case 129:
      return 949;
    case 130:
      return 1361;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    case 254:
      return 437;
    case 255:
      return 850;
    default:
      return 0;  // ANSI, default, symbol and the unknown
  }
}

/// A code page's iconv name.
std::string CodePageName(int codePage) {
  switch (codePage) {
    case 65001:
      return kUtf8Name;
    case 10000:
      return "MACINTOSH";
    case 1361:
      return "JOHAB";
    default:
      return "CP" + std::to_string(codePage);
  }
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

/// What a group of the document sets for the groups inside it.
struct Group {
  bool skip = false;       ///< inside a destination left out
  bool fontTable = false;  ///< inside the font table
  int uc = 1;              ///< fallback characters after \uN
  long font = -1;          ///< the font chosen by \fN, -1 for none
};

/// Reads an RTF document from its first byte to the brace that closes it.
class RtfReader {
 public:
  explicit RtfReader(std::string_view in) : in_(in) { groups_.emplace_back(); }

  std::string Read() {
    while (pos_ < in_.size() && !done_) {
      const char c = in_[pos_++];
      switch (c) {
        case '{':
          OpenGroup();
          break;
        case '}':
          CloseGroup();
          break;
        case '\\':
          Control();
          break;
        case '\r':
        case '\n':
          break;  // line ends of the RTF itself are no text
        default:
          ignorableNext_ = false;
          if (static_cast<unsigned char>(c) < 0x20 && c != '\t') break;
          Character(c);
      }
    }
    Flush();
    if (highSurrogate_) AppendUtf8(out_, kReplacement);
    return std::move(out_);
  }

 private:
  Group& Top() { return groups_.back(); }

  void OpenGroup() {
    skipChars_ = 0;  // a group ends the fallback of \uN
    ignorableNext_ = false;
    if (groups_.size() < kMaxDepth)
      groups_.push_back(Top());
    else
      ++overflow_;
  }

  void CloseGroup() {
    skipChars_ = 0;
    ignorableNext_ = false;
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    if (groups_.size() > 1) groups_.pop_back();
    // The brace that closes the document (or one too many) ends it: what follows is no text.
    if (groups_.size() == 1) done_ = true;
  }

  void Control() {
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (IsLetter(c)) {
      ControlWord();
      return;
    }
    ++pos_;
    ignorableNext_ = false;
    switch (c) {
      case '*':
        ignorableNext_ = true;
        return;
      case '\'': {
        const int hi = pos_ < in_.size() ? HexDigit(in_[pos_]) : -1;
        const int lo = pos_ + 1 < in_.size() ? HexDigit(in_[pos_ + 1]) : -1;
        // An escape cut short is dropped with the digit it has.
        if (hi < 0) return;
        ++pos_;
        if (lo < 0) return;
        ++pos_;
        Character(static_cast<char>(hi * 16 + lo));
        return;
      }
      case '\\':
      case '{':
      case '}':
        Character(c);
        return;
      case '~':
        Symbol(0x00A0);
        return;
      case '_':
        Symbol(0x2011);
        return;
      case '\r':
      case '\n':
        Word("par", false, 0);
        return;  // a backslash before a line end is \par
      default:
        return;  // \-, \|, \: and the unknown mark nothing
    }
  }

  void ControlWord() {
    const size_t start = pos_;
    while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;
    const std::string_view word = in_.substr(start, pos_ - start);
    bool negative = false;
    if (pos_ + 1 < in_.size() && in_[pos_] == '-' && IsDigit(in_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    bool hasParameter = false;
    long parameter = 0;
    while (pos_ < in_.size() && IsDigit(in_[pos_])) {
      hasParameter = true;
      parameter = std::min(kMaxParameter, parameter * 10 + (in_[pos_] - '0'));
      ++pos_;
    }
    if (negative) parameter = -parameter;
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the space that ends it is no text
    const bool ignorable = ignorableNext_;
    ignorableNext_ = false;
    if (word.size() > kMaxWord) return;
    if (ignorable) Top().skip = true;  // {\*\destination ...}: one we do not know
    Word(word, hasParameter, parameter);
  }

  void Word(std::string_view word, bool hasParameter, long parameter) {
    if (word == "bin") {
      // Binary data of that many bytes follows, whatever it holds.
      const size_t n = hasParameter && parameter > 0 ? static_cast<size_t>(parameter) : 0;
      pos_ += std::min(n, in_.size() - pos_);
      return;
    }
    if (skipChars_ > 0) {  // part of the fallback of \uN
      --skipChars_;
      return;
    }
    Group& g = Top();
    if (std::find(std::begin(kSkipped), std::end(kSkipped), word) != std::end(kSkipped)) {
      g.skip = true;
      if (word == "fonttbl") g.fontTable = true;
      return;
    }
    if (g.fontTable) {
      FontTableWord(word, parameter);
      return;
    }
    if (g.skip) return;
    if (word == "uc") {
      g.uc = static_cast<int>(std::clamp(parameter, 0L, 255L));
    } else if (word == "u") {
      Unicode(static_cast<char32_t>(parameter < 0 ? parameter + 65536 : parameter));
      skipChars_ = g.uc;
    } else if (word == "f") {
      g.font = parameter;
    } else if (word == "plain") {
      g.font = defaultFont_;
    } else if (word == "deff") {
      defaultFont_ = parameter;
    } else if (word == "ansi") {
      codePage_ = kAnsiCodePage;
    } else if (word == "mac") {
      codePage_ = 10000;
    } else if (word == "pc") {
      codePage_ = 437;
    } else if (word == "pca") {
      codePage_ = 850;
    } else if (word == "ansicpg") {
      if (parameter > 0 && parameter <= 65535) codePage_ = static_cast<int>(parameter);
    } else {
      for (const SymbolWord& s : kSymbols)
        if (word == s.word) {
          Unicode(s.character);
          return;
        }
    }
  }

  void FontTableWord(std::string_view word, long parameter) {
    if (word == "f") {
      definedFont_ = parameter;
    } else if (word == "fcharset") {
      fontCodePages_[definedFont_] = CharsetCodePage(parameter);
    } else if (word == "cpg") {
      if (parameter > 0 && parameter <= 65535)
        fontCodePages_[definedFont_] = static_cast<int>(parameter);
    }
  }

  /// A character of the text as it stands in the file, or the byte of a \'hh.
  void Character(char c) {
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    if (Top().skip) return;
    Byte(c);
  }

  /// A byte of the text in the code page of the current font.
  void Byte(char c) {
    const int codePage = CurrentCodePage();
    if (codePage != pendingCodePage_) Flush();
    pendingCodePage_ = codePage;
    if (highSurrogate_) {
      highSurrogate_ = 0;
      Flush();
      AppendUtf8(out_, kReplacement);
    }
    pending_.push_back(c);
  }

  /// A character a control symbol stands for.
  void Symbol(char32_t c) {
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    Unicode(c);
  }

  void Unicode(char32_t c) {
    if (Top().skip) return;
    Flush();
    const bool low = c >= 0xDC00 && c <= 0xDFFF;
    if (highSurrogate_) {
      if (low) {
        AppendUtf8(out_, 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00));
        highSurrogate_ = 0;
        return;
      }
      AppendUtf8(out_, kReplacement);
      highSurrogate_ = 0;
    }
    if (c >= 0xD800 && c <= 0xDBFF) {
      highSurrogate_ = c;
    } else if (low || c > 0x10FFFF) {
      AppendUtf8(out_, kReplacement);
    } else if (c != 0) {
      AppendUtf8(out_, c);
    }
  }

  int CurrentCodePage() const {
    const auto font = fontCodePages_.find(groups_.back().font);
    return font != fontCodePages_.end() && font->second != 0 ? font->second : codePage_;
  }

  /// The bytes gathered in one code page, into the text.
  void Flush() {
    if (pending_.empty()) return;
    out_.append(DecodeCodePage(pending_, CodePageName(pendingCodePage_)));
    pending_.clear();
  }

  std::string_view in_;
  size_t pos_ = 0;
  bool done_ = false;
  std::vector<Group> groups_;
  size_t overflow_ = 0;         ///< groups opened beyond kMaxDepth and not yet closed
  bool ignorableNext_ = false;  ///< \* was the last thing read
  int skipChars_ = 0;           ///< fallback characters of \uN still to skip
  char32_t highSurrogate_ = 0;  ///< the first half of a character beyond U+FFFF
  int codePage_ = kAnsiCodePage;
  long defaultFont_ = -1;
  long definedFont_ = -1;  ///< the font the font table is describing
  std::map<long, int> fontCodePages_;
  std::string pending_;  ///< bytes of the text not yet decoded
  int pendingCodePage_ = 0;
  std::string out_;
};

}  // namespace

size_t FindRtfBody(std::string_view bytes) {
  const size_t at = bytes.substr(0, kRtfSearchBytes + kRtfStart.size()).find(kRtfStart);
  if (at == std::string_view::npos) return at;
  // "{\rtf" must be the control word rtf (with its version), not the start of a longer one.
  const size_t after = at + kRtfStart.size();
  if (after < bytes.size() && IsLetter(bytes[after])) return std::string_view::npos;
  const std::string_view header = bytes.substr(0, at);
  if (header.empty() || header == kBom) return at;
  const bool binary = std::any_of(header.begin(), header.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || b == 0x7F;
  });
  return binary ? at : std::string_view::npos;
}

std::string RtfToPlainText(std::string_view rtf) {
  return RtfReader(rtf).Read();
}

std::optional<std::string> RtfModelText(std::string_view bytes) {
  const size_t at = FindRtfBody(bytes);
  if (at == std::string_view::npos) return std::nullopt;
  return RtfToPlainText(bytes.substr(at));
}

DecodedText DecodeModelFile(std::string_view bytes, std::string_view legacy, bool cut) {
  if (std::optional<std::string> text = RtfModelText(bytes))
    return DecodedText{std::move(*text), TextEncoding{}};
  return DecodeText(bytes, legacy, cut);
}

}  // namespace orvela
