#pragma once

// Runs the real orvela-cli in a scratch folder and collects what it leaves behind.

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace orvela::testing {

inline std::string CliPath() {
  const char* dir = std::getenv("ORVELA_BIN_DIR");
  return std::string(dir && *dir ? dir : ORVELA_BIN_DIR) + "/orvela-cli";
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

struct CliResult {
  int status = -1;  ///< exit status, -1 when killed by a signal
  std::string out;  ///< standard output
  std::string err;  ///< standard error
};

struct CliRun {
  std::vector<std::string> args;
  std::string input;        ///< standard input
  long fileSizeLimit = -1;  ///< RLIMIT_FSIZE in bytes, -1 for none
  int signal = 0;           ///< sent once `ready` holds (or after `signalDelayMs`)
  int signalDelayMs = 300;
  std::function<bool()> ready;   ///< polled before sending `signal`
  int timeoutMs = 60000;         ///< the child is killed after this
  std::vector<std::string> env;  ///< "NAME=value" settings for the child
  bool closeStdout = false;      ///< start the child with standard output closed
};

/// A scratch folder, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orvela-cli-test.XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    path_ = ::mkdtemp(buf.data());
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  /// Names in the folder, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

/// Runs orvela-cli with `run.args` in `cwd`. Its output comes back through pipes, so that a
/// file size limit on the child touches only the files it writes itself.
inline CliResult RunCli(const ScratchDir& cwd, const CliRun& run) {
  const auto inPath = cwd / ".stdin";
  WriteFile(inPath, run.input);
  std::vector<std::string> argv = {CliPath()};
  argv.insert(argv.end(), run.args.begin(), run.args.end());
  std::vector<char*> cargs;
  for (auto& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);

  int outPipe[2], errPipe[2];
  if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(cwd.Path().c_str()) != 0) ::_exit(120);
    int in = ::open(inPath.c_str(), O_RDONLY);
    if (in < 0) ::_exit(121);
    ::dup2(in, 0);
    ::dup2(outPipe[1], 1);
    ::dup2(errPipe[1], 2);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (run.closeStdout) ::close(1);
    if (run.fileSizeLimit >= 0) {
      std::signal(SIGXFSZ, SIG_IGN);  // a failing write, not a killed process
      struct rlimit lim {};
      lim.rlim_cur = lim.rlim_max = static_cast<rlim_t>(run.fileSizeLimit);
      ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    for (const auto& setting : run.env) {
      size_t eq = setting.find('=');
      ::setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
    }
    ::execv(cargs[0], cargs.data());
    ::_exit(122);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);

  CliResult result;
  const auto start = std::chrono::steady_clock::now();
  bool signalled = run.signal == 0;
  bool killed = false;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    ::poll(fds, 2, 5);
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      ssize_t n = ::read(fds[k].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[k]->append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[k].fd);
        fds[k].fd = -1;
        --open;
      }
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    if (!signalled && ms >= run.signalDelayMs && (!run.ready || run.ready())) {
      ::kill(pid, run.signal);
      signalled = true;
    }
    if (ms > run.timeoutMs && !killed) {
      ::kill(pid, SIGKILL);
      killed = true;
    }
  }
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  std::filesystem::remove(inPath);
  return result;
}

inline CliResult RunCli(const ScratchDir& cwd, std::vector<std::string> args) {
  CliRun run;
  run.args = std::move(args);
  return RunCli(cwd, run);
}

}  // namespace orvela::testing
