// Reading and writing text files in UTF-8 or a legacy single-byte code page (glibc iconv).

#include "common/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <string>

namespace orvela {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr const char* kLatin1 = "ISO-8859-1";

/// The length a UTF-8 character starting with byte `lead` has, 0 when none starts so.
size_t ExpectedLength(char lead) {
  const auto c = static_cast<unsigned char>(lead);
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}

/// Length of the UTF-8 character that starts at `s[i]`, 0 when none valid starts there.
size_t CharacterLength(std::string_view s, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = at(i);
  const size_t len = ExpectedLength(s[i]);
  if (len <= 1) return len;
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k)
    if (!IsUtf8Continuation(s[i + k])) return 0;
  // Overlong forms, surrogates and values above U+10FFFF.
  if (len == 3 && ((c == 0xE0 && at(i + 1) < 0xA0) || (c == 0xED && at(i + 1) >= 0xA0))) return 0;
  if (len == 4 && ((c == 0xF0 && at(i + 1) < 0x90) || (c == 0xF4 && at(i + 1) >= 0x90))) return 0;
  return len;
}

void AppendLatin1(std::string& out, unsigned char b) {
  if (b < 0x80) {
    out.push_back(static_cast<char>(b));
  } else {
    out.push_back(static_cast<char>(0xC0 | (b >> 6)));
    out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
  }
}

/// One iconv conversion, closed on every way out.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : cd_(iconv_open(to.c_str(), from.c_str())) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (Ok()) iconv_close(cd_);
  }
  bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  /// Converts `in` onto `out`. At input it cannot convert, calls `stuck(offset)`, which
  /// returns how many input bytes to skip (after appending what stands for them to `out`),
  /// or 0 to give up; false when it gave up.
  template <typename Stuck>
  bool Run(std::string_view in, std::string& out, Stuck stuck) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    size_t done = 0;
    while (done < in.size()) {
      char buffer[4096];
      char* source = const_cast<char*>(in.data()) + done;
      size_t sourceLeft = in.size() - done;
      char* target = buffer;
      size_t targetLeft = sizeof buffer;
      const size_t r = iconv(cd_, &source, &sourceLeft, &target, &targetLeft);
      const int err = errno;
      out.append(buffer, static_cast<size_t>(target - buffer));
      done = in.size() - sourceLeft;
      if (r != static_cast<size_t>(-1) || err == E2BIG) continue;
      const size_t skip = stuck(done);
      if (skip == 0) return false;
      done += skip;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

/// Whether the code page leaves byte `b` undefined (Windows-1250's 0x81, 0x83, ...).
bool Undefined(const std::string& codePage, unsigned char b) {
  Converter c(kUtf8Name, codePage);
  std::string out;
  const char byte = static_cast<char>(b);
  return c.Ok() && !c.Run(std::string_view(&byte, 1), out, [](size_t) { return size_t{0}; });
}

/// `bytes` in the single-byte (or double-byte) code page `codePage`, appended to `out` in
/// UTF-8; false, with `out` as it was, when the system has no such converter.
bool AppendFromCodePage(std::string_view bytes, const std::string& codePage, std::string& out) {
  Converter c(kUtf8Name, codePage);
  const size_t start = out.size();
  if (c.Ok() && c.Run(bytes, out, [&](size_t at) {
        AppendLatin1(out, static_cast<unsigned char>(bytes[at]));
        return size_t{1};
      }))
    return true;
  out.resize(start);
  return false;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {  // most of any model
      ++i;
      continue;
    }
    const size_t len = CharacterLength(bytes, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

DecodedText DecodeText(std::string_view bytes, std::string_view legacy, bool cut) {
  DecodedText d;
  std::string_view body = bytes;
  if (cut) {
    // At most three bytes of one character can be left over.
    size_t start = body.size();
    while (start > 0 && body.size() - start < 3 && IsUtf8Continuation(body[start - 1])) --start;
    if (start > 0 && ExpectedLength(body[start - 1]) > body.size() - (start - 1))
      body = body.substr(0, start - 1);
  }
  const bool bom = body.substr(0, kBom.size()) == kBom;
  if (IsValidUtf8(body)) {
    d.Encoding.Bom = bom;
    d.Text.assign(bom ? body.substr(kBom.size()) : body);
    return d;
  }
  d.Encoding.Name = std::string(legacy);
  d.Text.reserve(bytes.size() + bytes.size() / 8);
  if (AppendFromCodePage(bytes, d.Encoding.Name, d.Text)) return d;
  // No such converter on this system: still nothing lost.
  d.Encoding.Name = kLatin1;
  for (char b : bytes) AppendLatin1(d.Text, static_cast<unsigned char>(b));
  return d;
}

std::string DecodeCodePage(std::string_view bytes, const std::string& codePage) {
  std::string out;
  if (AppendFromCodePage(bytes, codePage, out)) return out;
  for (char b : bytes) AppendLatin1(out, static_cast<unsigned char>(b));
  return out;
}

EncodedText EncodeText(std::string_view text, const TextEncoding& encoding) {
  EncodedText e;
  e.Encoding = encoding;
  if (encoding.IsUtf8()) {
    if (encoding.Bom) e.Bytes.assign(kBom);
    e.Bytes.append(text);
    return e;
  }
  Converter c(encoding.Name, kUtf8Name);
  const bool done = c.Ok() && c.Run(text, e.Bytes, [&](size_t at) -> size_t {
    const size_t len = CharacterLength(text, at);
    const auto second = len == 2 ? static_cast<unsigned char>(text[at + 1]) : 0;
    // A C1 control read from a byte the code page leaves undefined goes back to that byte.
    if (static_cast<unsigned char>(text[at]) == 0xC2 && second >= 0x80 && second <= 0x9F &&
        Undefined(encoding.Name, second)) {
      e.Bytes.push_back(static_cast<char>(second));
      return 2;
    }
    e.Unrepresentable.assign(text.substr(at, len ? len : 1));
    return 0;
  });
  if (done) return e;
  // The code page cannot hold the text (or is not to be had): UTF-8 keeps every character.
  e.Bytes.assign(text);
  e.Encoding = TextEncoding{};
  return e;
}

}  // namespace orvela
