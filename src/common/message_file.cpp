// The message files, read into memory once.

#include "common/message_file.h"

#include <fstream>

namespace orvela {

namespace {

constexpr size_t kMessageWidth = 64;
// No error number comes near these; they only keep a wrong file (a device, a huge log) from
// being read without end.
constexpr size_t kMaxLines = 1000;
constexpr size_t kMaxBytes = 1 << 20;

const std::string kNoLine;

}  // namespace

/// Splits text fed in pieces into lines, keeping only what Line can return.
class MessageFile::Builder {
 public:
  explicit Builder(MessageFile& file) : file_(file) { file_.available_ = true; }

  /// False once no further line can be kept.
  bool Feed(std::string_view text) {
    for (char c : text) {
      if (file_.lines_.size() >= kMaxLines) return false;
      if (c == '\n') {
        EndLine();
      } else {
        // One character past the width tells a cut line from a line ending in CR.
        if (current_.size() <= kMessageWidth) current_.push_back(c);
        open_ = true;
      }
    }
    return file_.lines_.size() < kMaxLines;
  }

  /// A last line without its line end still counts.
  void Finish() {
    if (open_ && file_.lines_.size() < kMaxLines) EndLine();
  }

 private:
  void EndLine() {
    if (!current_.empty() && current_.back() == '\r' && current_.size() <= kMessageWidth)
      current_.pop_back();
    if (current_.size() > kMessageWidth) current_.resize(kMessageWidth);
    file_.lines_.push_back(std::move(current_));
    current_.clear();
    open_ = false;
  }

  MessageFile& file_;
  std::string current_;
  bool open_ = false;
};

MessageFile MessageFile::FromText(std::string_view text) {
  MessageFile file;
  Builder builder(file);
  builder.Feed(text);
  builder.Finish();
  return file;
}

MessageFile MessageFile::Read(const std::string& folder, const std::string& name) {
  std::ifstream in(folder.empty() ? name : folder + "/" + name, std::ios::binary);
  if (!in.is_open()) return {};
  MessageFile file;
  Builder builder(file);
  char buffer[4096];
  size_t total = 0;
  while (total < kMaxBytes && in.read(buffer, sizeof buffer).gcount() > 0) {
    const auto n = static_cast<size_t>(in.gcount());
    total += n;
    if (!builder.Feed(std::string_view(buffer, n))) return file;
    if (!in) break;
  }
  if (in.bad()) return {};
  builder.Finish();
  return file;
}

const std::string& MessageFile::Line(int n) const {
  if (n < 1 || static_cast<size_t>(n) > lines_.size()) return kNoLine;
  return lines_[static_cast<size_t>(n) - 1];
}

}  // namespace orvela
