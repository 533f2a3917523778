// The model text of a headless run.

#include "cli/model_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "assembler/assembler.h"
#include "cli/stop_signal.h"

namespace orvela {

namespace {

/// Closes a descriptor of our own on every way out; standard input stays open.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ > STDIN_FILENO) ::close(fd_);
  }
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool ModelSource::Read(const std::string& path, std::string& error) {
  const std::string shown = path == "-" ? "standard input" : "'" + path + "'";
  const auto fail = [&](int err) {
    error = "cannot read " + shown + ": " + std::strerror(err);
    return false;
  };
  const Descriptor fd(path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) return fail(errno);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) return fail(errno);
  if (S_ISDIR(st.st_mode)) return fail(EISDIR);
  exists_ = true;
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  // Beyond kMaxSourceBytes the assembler would never look: an endless pipe or device ends
  // there.
  text_.clear();
  char chunk[1 << 16];
  while (text_.size() < kMaxSourceBytes) {
    const ssize_t n =
        ::read(fd.Get(), chunk, std::min(sizeof chunk, kMaxSourceBytes - text_.size()));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR && !StopRequested()) continue;
      return fail(errno);
    }
    text_.append(chunk, static_cast<size_t>(n));
  }
  // Read as the desktop program reads a model file: an RTF model as its plain text, else UTF-8,
  // else the Windows code page.
  DecodedText decoded = ModelFileText(text_);
  text_ = std::move(decoded.Text);
  encoding_ = std::move(decoded.Encoding);
  return true;
}

}  // namespace orvela
