#pragma once

// A strict JSON syntax check (RFC 8259), enough to tell that a file is one valid value.

#include <string_view>

namespace orvela::testing {

class JsonChecker {
 public:
  explicit JsonChecker(std::string_view text) : s_(text) {}

  /// True when the whole text is exactly one JSON value with optional white space around it.
  bool Valid() {
    pos_ = 0;
    Space();
    if (!Value(0)) return false;
    Space();
    return pos_ == s_.size();
  }

 private:
  bool Value(int depth) {
    if (depth > 64 || pos_ >= s_.size()) return false;
    switch (s_[pos_]) {
      case '{':
        return Object(depth);
      case '[':
        return Array(depth);
      case '"':
        return String();
      case 't':
        return Word("true");
      case 'f':
        return Word("false");
      case 'n':
        return Word("null");
      default:
        return Number();
    }
  }
  bool Object(int depth) {
    ++pos_;
    Space();
    if (Peek('}')) return ++pos_, true;
    for (;;) {
      Space();
      if (!String()) return false;
      Space();
      if (!Peek(':')) return false;
      ++pos_;
      Space();
      if (!Value(depth + 1)) return false;
      Space();
      if (Peek('}')) return ++pos_, true;
      if (!Peek(',')) return false;
      ++pos_;
    }
  }
  bool Array(int depth) {
    ++pos_;
    Space();
    if (Peek(']')) return ++pos_, true;
    for (;;) {
      Space();
      if (!Value(depth + 1)) return false;
      Space();
      if (Peek(']')) return ++pos_, true;
      if (!Peek(',')) return false;
      ++pos_;
    }
  }
  bool String() {
    if (!Peek('"')) return false;
    ++pos_;
    while (pos_ < s_.size()) {
      unsigned char c = static_cast<unsigned char>(s_[pos_]);
      if (c == '"') return ++pos_, true;
      if (c < 0x20) return false;
      if (c == '\\') {
        if (++pos_ >= s_.size()) return false;
        char e = s_[pos_];
        if (e == 'u') {
          for (int k = 0; k < 4; ++k) {
            if (++pos_ >= s_.size() || !IsHex(s_[pos_])) return false;
          }
        } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
          return false;
        }
        ++pos_;
      } else if (c >= 0x80) {
        if (!Utf8()) return false;
      } else {
        ++pos_;
      }
    }
    return false;
  }
  bool Utf8() {
    unsigned char c = static_cast<unsigned char>(s_[pos_]);
    size_t len = c >= 0xc2 && c <= 0xdf   ? 2
                 : c >= 0xe0 && c <= 0xef ? 3
                 : c >= 0xf0 && c <= 0xf4 ? 4
                                          : 0;
    if (!len || pos_ + len > s_.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(s_[pos_ + k]) & 0xc0) != 0x80) return false;
    }
    pos_ += len;
    return true;
  }
  bool Number() {
    size_t start = pos_;
    if (Peek('-')) ++pos_;
    if (Peek('0')) {
      ++pos_;
    } else if (!Digits()) {
      return false;
    }
    if (Peek('.')) {
      ++pos_;
      if (!Digits()) return false;
    }
    if (Peek('e') || Peek('E')) {
      ++pos_;
      if (Peek('+') || Peek('-')) ++pos_;
      if (!Digits()) return false;
    }
    return pos_ > start;
  }
  bool Digits() {
    size_t start = pos_;
    while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
    return pos_ > start;
  }
  bool Word(std::string_view w) {
    if (s_.substr(pos_, w.size()) != w) return false;
    pos_ += w.size();
    return true;
  }
  void Space() {
    while (pos_ < s_.size() && std::string_view(" \t\r\n").find(s_[pos_]) != std::string_view::npos)
      ++pos_;
  }
  bool Peek(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
  static bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }

  std::string_view s_;
  size_t pos_ = 0;
};

inline bool IsValidJson(std::string_view text) {
  return JsonChecker(text).Valid();
}

}  // namespace orvela::testing
