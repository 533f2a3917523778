// The stop signals of orvela-cli.

#include "cli/stop_signal.h"

#include <atomic>
#include <csignal>

namespace orvela {

namespace {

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

}  // namespace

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

}  // namespace orvela
