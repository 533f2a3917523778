// orvela-cli: assembles and simulates one GPSS model without windows and writes its listing,
// standard report and a JSON summary. Exit status: 0 clean run, 1 assembler errors, 2 error
// stop or stopped by a signal, 3 bad usage or a file that cannot be read or written.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/assembler.h"
#include "cli/json_writer.h"
#include "common/data_folder.h"
#include "common/ms_lst.h"
#include "processor/processor.h"

namespace orvela {
namespace {

constexpr const char* kVersion = "0.1";

enum ExitStatus { kExitClean = 0, kExitModelErrors = 1, kExitStopped = 2, kExitFailure = 3 };

// Set by SIGINT/SIGTERM; the host's progress answer turns it into an orderly stop.
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int sig) {
  if (g_stopSignal.exchange(sig) != 0) {
    // A second signal: the user does not want to wait for the orderly end.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
}

void InstallStopHandlers() {
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked read of the model returns and sees the flag
  // A SIGINT ignored from the start (a background job, nohup) stays ignored.
  struct sigaction old {};
  if (sigaction(SIGINT, nullptr, &old) != 0 || old.sa_handler != SIG_IGN)
    sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

bool StopRequested() {
  return g_stopSignal.load() != 0;
}

std::string StopSignalName() {
  return g_stopSignal.load() == SIGINT ? "SIGINT" : "SIGTERM";
}

std::string SystemReason(int err) {
  return std::strerror(err);
}

void PrintError(const std::string& text) {
  std::string line = "orvela-cli: " + text + "\n";
  std::fputs(line.c_str(), stderr);
}

bool WriteAll(int fd, std::string_view data, int& err) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool WriteStdout(std::string_view text, std::string& error) {
  int err = 0;
  if (WriteAll(STDOUT_FILENO, text, err)) return true;
  error = "cannot write standard output: " + SystemReason(err);
  return false;
}

/// The host of a headless run: messages and error stops go to standard error.
class CliHost : public Host {
 public:
  CliHost() : beep_(::isatty(STDERR_FILENO) == 1) {}

  void Beep() override {
    // Only a terminal can ring; a BEL in a log file is noise.
    if (beep_) {
      int err = 0;
      WriteAll(STDERR_FILENO, "\a", err);
    }
  }

  void ShowMessage(const std::string& text) override {
    // An error stop separates its two lines with a carriage return.
    std::string out;
    out.reserve(text.size() + 1);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r') {
        out.push_back('\n');
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else {
        out.push_back(text[i]);
      }
    }
    out.push_back('\n');
    int err = 0;
    WriteAll(STDERR_FILENO, out, err);
  }

  bool Progress(int, int) override { return !StopRequested(); }

 private:
  bool beep_;
};

/// One output file. It is prepared before the run, so that a file that cannot be written is
/// reported before any work is done, and is written into a temporary file beside the target
/// that replaces the target only once it is complete.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { Discard(); }

  bool IsStdout() const { return path_ == "-"; }
  const std::string& Path() const { return path_; }

  /// Checks that `path` can be written and opens its temporary file. On failure `error` says
  /// why, naming the file.
  bool Prepare(const std::string& path, mode_t defaultMode, std::string& error) {
    path_ = path;
    if (IsStdout()) return true;
    target_ = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      // Replace the file the link points to and keep the link.
      if (char* real = ::realpath(path.c_str(), nullptr)) {
        target_ = real;
        std::free(real);
      }
    }
    mode_t mode = defaultMode;
    if (::stat(target_.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) return Fail(EISDIR, error);
      if (::access(target_.c_str(), W_OK) != 0) return Fail(errno, error);
      exists_ = true;
      dev_ = st.st_dev;
      ino_ = st.st_ino;
      if (!S_ISREG(st.st_mode)) {
        // A device or a pipe is written in place; renaming over it would replace it.
        direct_ = true;
        return true;
      }
      mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
      return Fail(errno, error);
    }
    size_t slash = target_.rfind('/');
    std::string dir = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    std::string tmpl = dir + "." + base + ".tmpXXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    fd_ = ::mkstemp(buf.data());
    if (fd_ < 0) return Fail(errno, error);
    temp_ = buf.data();
    ::fchmod(fd_, mode);
    return true;
  }

  /// Writes `content` and puts the file in place.
  bool Commit(std::string_view content, std::string& error) {
    if (IsStdout()) return WriteStdout(content, error);
    int err = 0;
    if (direct_) {
      int fd = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
      if (fd < 0) return Fail(errno, error);
      bool ok = WriteAll(fd, content, err);
      if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
      }
      return ok || Fail(err, error);
    }
    bool ok = WriteAll(fd_, content, err);
    if (ok && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
      ok = false;
      err = errno;
    }
    if (::close(fd_) != 0 && ok) {
      ok = false;
      err = errno;
    }
    fd_ = -1;
    if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0) {
      ok = false;
      err = errno;
    }
    if (!ok) {
      Discard();
      return Fail(err, error);
    }
    temp_.clear();
    return true;
  }

  /// Drops the temporary file; the old file, if any, stays as it was.
  void Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
  }

  /// Whether the target already exists as the file (device, inode) given.
  bool IsFile(dev_t dev, ino_t ino) const { return exists_ && dev_ == dev && ino_ == ino; }
  bool Exists() const { return exists_; }
  dev_t Dev() const { return dev_; }
  ino_t Ino() const { return ino_; }

 private:
  bool Fail(int err, std::string& error) const {
    error = "cannot write '" + path_ + "': " + SystemReason(err);
    return false;
  }

  std::string path_;
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool direct_ = false;
  bool exists_ = false;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
};

/// The model as the assembler wants it: a base name whose ".gps" file holds the text.
class ModelSource {
 public:
  ModelSource() = default;
  ModelSource(const ModelSource&) = delete;
  ModelSource& operator=(const ModelSource&) = delete;
  ~ModelSource() {
    if (!copy_.empty()) ::unlink(copy_.c_str());
    if (!tempDir_.empty()) ::rmdir(tempDir_.c_str());
  }

  /// Opens `path` ("-" = standard input). A regular file named "*.gps" is assembled where it
  /// lies; anything else is copied into a private temporary folder as "model.gps".
  bool Prepare(const std::string& path, std::string& error) {
    const std::string shown = path == "-" ? "standard input" : "'" + path + "'";
    int fd = STDIN_FILENO;
    if (path != "-") {
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        error = "cannot read " + shown + ": " + SystemReason(errno);
        return false;
      }
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      error = "cannot read " + shown + ": " + SystemReason(errno);
      if (fd != STDIN_FILENO) ::close(fd);
      return false;
    }
    if (S_ISDIR(st.st_mode)) {
      error = "cannot read " + shown + ": " + SystemReason(EISDIR);
      if (fd != STDIN_FILENO) ::close(fd);
      return false;
    }
    exists_ = true;
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    const std::string_view suffix = ".gps";
    if (path != "-" && S_ISREG(st.st_mode) && path.size() >= suffix.size() &&
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
      // Read one byte so that a file we may open but not read is reported here, not as an
      // assembler error.
      char probe;
      ssize_t n;
      do {
        n = ::pread(fd, &probe, 1, 0);
      } while (n < 0 && errno == EINTR && !StopRequested());
      int err = errno;
      ::close(fd);
      if (n < 0) {
        error = "cannot read " + shown + ": " + SystemReason(err);
        return false;
      }
      baseName_ = path.substr(0, path.size() - suffix.size());
      return true;
    }
    bool ok = CopyToTemp(fd, shown, error);
    if (fd != STDIN_FILENO) ::close(fd);
    return ok;
  }

  const std::string& BaseName() const { return baseName_; }
  bool IsFile(dev_t dev, ino_t ino) const { return exists_ && dev_ == dev && ino_ == ino; }

 private:
  bool CopyToTemp(int in, const std::string& shown, std::string& error) {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvela-cli.XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
      error = "cannot create a temporary folder in '" + tmpl.substr(0, tmpl.rfind('/')) +
              "': " + SystemReason(errno);
      return false;
    }
    tempDir_ = buf.data();
    copy_ = tempDir_ + "/model.gps";
    int out = ::open(copy_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
      error = "cannot write '" + copy_ + "': " + SystemReason(errno);
      copy_.clear();
      return false;
    }
    std::vector<char> chunk(1 << 16);
    bool ok = true;
    for (;;) {
      ssize_t n = ::read(in, chunk.data(), chunk.size());
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR && !StopRequested()) continue;
        error = "cannot read " + shown + ": " + SystemReason(errno);
        ok = false;
        break;
      }
      int err = 0;
      if (!WriteAll(out, std::string_view(chunk.data(), static_cast<size_t>(n)), err)) {
        error = "cannot write '" + copy_ + "': " + SystemReason(err);
        ok = false;
        break;
      }
    }
    if (::close(out) != 0 && ok) {
      error = "cannot write '" + copy_ + "': " + SystemReason(errno);
      ok = false;
    }
    baseName_ = tempDir_ + "/model";
    return ok;
  }

  std::string baseName_;
  std::string tempDir_;
  std::string copy_;
  bool exists_ = false;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
};

/// The folder of this executable, symlinks resolved.
std::string ProgramFolder(const char* argv0) {
  std::vector<char> buf(4096);
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  std::string exe = n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : argv0;
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return "";  // the current directory
  return slash == 0 ? "/" : exe.substr(0, slash);
}

struct Options {
  std::optional<std::string> listing;
  std::optional<std::string> report;
  std::optional<std::string> json;
  std::string model;
  bool help = false;
  bool version = false;
};

constexpr const char* kUsage =
    "Usage: orvela-cli [options] MODEL.gps\n"
    "Assembles and simulates a GPSS model and writes its standard report.\n"
    "\n"
    "Options:\n"
    "  --listing FILE  write the assembler listing to FILE\n"
    "  --report FILE   write the report to FILE (default: standard output)\n"
    "  --json FILE     write the clocks, block counts, result tables and savevalues\n"
    "                  as JSON to FILE\n"
    "  -h, --help      show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "FILE \"-\" is standard output; when an option names it, the report goes there only\n"
    "if --report says so. MODEL \"-\" is read from standard input. Error stops and the\n"
    "final message go to standard error. Files are replaced only once they are complete.\n"
    "\n"
    "Exit status: 0 clean run, 1 the model has assembler errors (the listing goes to\n"
    "standard output unless --listing names a file), 2 error stop or stopped by\n"
    "SIGINT/SIGTERM (the report sections finished so far are written), 3 bad usage or a\n"
    "file that cannot be read or written.\n";

bool UsageError(const std::string& text) {
  PrintError(text);
  std::fputs("Try 'orvela-cli --help' for more information.\n", stderr);
  return false;
}

bool ParseArguments(int argc, char** argv, Options& options) {
  bool modelSeen = false;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      if (arg == "-h" || arg == "--help") {
        options.help = true;
        continue;
      }
      if (arg == "--version") {
        options.version = true;
        continue;
      }
      std::string name = arg;
      std::optional<std::string> value;
      if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
      std::optional<std::string>* slot = nullptr;
      if (name == "--listing") slot = &options.listing;
      if (name == "--report") slot = &options.report;
      if (name == "--json") slot = &options.json;
      if (!slot) return UsageError("unknown option '" + arg + "'");
      if (!value) {
        if (i + 1 >= argc) return UsageError("option '" + name + "' needs a file name");
        value = argv[++i];
      }
      if (value->empty()) return UsageError("option '" + name + "' needs a file name");
      if (slot->has_value()) return UsageError("option '" + name + "' given twice");
      *slot = *value;
      continue;
    }
    if (modelSeen) return UsageError("only one model file can be run, got '" + arg + "' too");
    if (arg.empty()) return UsageError("the model file name is empty");
    options.model = arg;
    modelSeen = true;
  }
  if (options.help || options.version) return true;
  if (!modelSeen) return UsageError("no model file given");
  return true;
}

// A closed standard stream would let the next open file take its number, and the report
// would land in a temporary file. Reopened read-only, a write to it fails and is reported.
void GuardStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      int nul = ::open("/dev/null", O_RDONLY);
      if (nul >= 0 && nul != fd) {
        ::dup2(nul, fd);
        ::close(nul);
      }
    }
  }
}

int Run(int argc, char** argv) {
  GuardStandardStreams();
  Options options;
  if (!ParseArguments(argc, argv, options)) return kExitFailure;
  if (options.help) {
    std::fputs(kUsage, stdout);
    return std::fflush(stdout) == 0 ? kExitClean : kExitFailure;
  }
  if (options.version) {
    std::printf("orvela-cli %s\n", kVersion);
    return std::fflush(stdout) == 0 ? kExitClean : kExitFailure;
  }

  // Two options naming one file would have the second silently replace the first.
  {
    std::vector<const std::optional<std::string>*> named = {&options.listing, &options.report,
                                                            &options.json};
    for (size_t a = 0; a < named.size(); ++a) {
      for (size_t b = a + 1; b < named.size(); ++b) {
        if (*named[a] && *named[b] && **named[a] != "-" && **named[a] == **named[b]) {
          UsageError("two outputs name the same file '" + **named[a] + "'");
          return kExitFailure;
        }
      }
    }
  }

  InstallStopHandlers();

  const mode_t mask = ::umask(0);
  ::umask(mask);
  const mode_t newFileMode = 0666 & ~mask;

  std::string error;
  OutputFile listingFile, reportFile, jsonFile;
  if ((options.listing && !listingFile.Prepare(*options.listing, newFileMode, error)) ||
      (options.report && !reportFile.Prepare(*options.report, newFileMode, error)) ||
      (options.json && !jsonFile.Prepare(*options.json, newFileMode, error))) {
    PrintError(error);
    return kExitFailure;
  }
  // The report goes to standard output unless some option already claims it.
  const bool reportToStdout = !options.report && !(options.listing && *options.listing == "-") &&
                              !(options.json && *options.json == "-");

  ModelSource model;
  if (!model.Prepare(options.model, error)) {
    PrintError(error);
    return kExitFailure;
  }
  for (const OutputFile* out : {&listingFile, &reportFile, &jsonFile}) {
    if (!out->Path().empty() && out->Exists() && model.IsFile(out->Dev(), out->Ino())) {
      PrintError("refusing to write '" + out->Path() + "' over the model file");
      return kExitFailure;
    }
  }
  if (listingFile.Exists() && (reportFile.IsFile(listingFile.Dev(), listingFile.Ino()) ||
                               jsonFile.IsFile(listingFile.Dev(), listingFile.Ino()))) {
    UsageError("two outputs name the same file '" + listingFile.Path() + "'");
    return kExitFailure;
  }
  if (reportFile.Exists() && jsonFile.IsFile(reportFile.Dev(), reportFile.Ino())) {
    UsageError("two outputs name the same file '" + reportFile.Path() + "'");
    return kExitFailure;
  }

  const std::string messageFolder = DataFolder(ProgramFolder(argv[0]));
  CliHost host;

  ModelImage image;
  TMSLst listing;
  const int assembled = Assemble(model.BaseName(), messageFolder, image, listing);
  const std::string listingText = listing.Text("\n");

  if (assembled != 0) {
    // The listing is what tells the user where the error is, so it is never dropped.
    bool ok =
        options.listing ? listingFile.Commit(listingText, error) : WriteStdout(listingText, error);
    host.ShowMessage("U modelu ima gresaka!!!");
    if (!ok) {
      PrintError(error);
      return kExitFailure;
    }
    return kExitModelErrors;
  }

  if (options.listing && !listingFile.Commit(listingText, error)) {
    PrintError(error);
    return kExitFailure;
  }

  if (StopRequested()) {
    host.ShowMessage("Simulacija je prekinuta");
    PrintError("stopped by " + StopSignalName() + " before the simulation began");
    return kExitStopped;
  }

  SimulationOutput run;
  RunSimulation(image, messageFolder, host, run);

  // A signal that came after the last progress call did not stop anything: the run is whole.
  const int status = run.ErrorNumber != 0 || run.Cancelled ? kExitStopped : kExitClean;
  if (run.Cancelled) {
    PrintError("stopped by " + StopSignalName() +
               "; the report holds the sections finished before it");
  }

  const std::string reportText = run.Report.Text("\n");
  bool writeFailed = false;
  if (options.report) {
    if (!reportFile.Commit(reportText, error)) {
      PrintError(error);
      writeFailed = true;
    }
  } else if (reportToStdout) {
    if (!WriteStdout(reportText, error)) {
      PrintError(error);
      writeFailed = true;
    }
  }
  if (options.json && !jsonFile.Commit(SimulationJson(run), error)) {
    PrintError(error);
    writeFailed = true;
  }
  return writeFailed ? kExitFailure : status;
}

}  // namespace
}  // namespace orvela

int main(int argc, char** argv) {
  return orvela::Run(argc, argv);
}
