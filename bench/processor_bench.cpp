// Simulation speed through the core: the barber shop of one million customers, and a
// congested single server whose queue keeps growing, at two lengths so the scaling shows.
// Assembly is done once, outside the timed loop.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "assembler/assembler.h"
#include "processor/processor.h"
#include "processor/run_view.h"

namespace orvela {
namespace {

class SilentHost : public Host {
 public:
  void Beep() override {}
  void ShowMessage(const std::string& text) override { last = text; }
  std::string last;
};

/// Wants a view at every progress poll, as the desktop's "Stanje modela" would with no time
/// limit: the most a live view can cost a run.
class WatchingHost : public SilentHost {
 public:
  bool WantsView(bool last) override {
    (void)last;
    return true;
  }
  void ShowView(const RunView& view) override {
    ++views;
    benchmark::DoNotOptimize(view.Queues.data());
  }
  int64_t views = 0;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The current contents of queue 1 in the last report section, or -1.
int WaitingInQueue1(const SimulationOutput& out) {
  for (auto t = out.ResultTables.rbegin(); t != out.ResultTables.rend(); ++t) {
    if (t->Caption != "Redovi") continue;
    for (const auto& row : t->Rows) {
      if (row.size() > 7 && row[0] == "1") return std::atoi(row[7].c_str());
    }
  }
  return -1;
}

template <typename RunHost = SilentHost>
void RunModel(benchmark::State& state, const std::string& model, int terminations) {
  const MessageFile messages = MessageFile::Read(ORVELA_BIN_DIR, kProcessorMessageFile);
  ModelImage image;
  TMSLst listing;
  if (Assemble(model, MessageFile::Read(ORVELA_BIN_DIR, kAssemblerMessageFile), image, listing) !=
      0) {
    state.SkipWithError(("model does not assemble:\n" + listing.Text()).c_str());
    return;
  }
  RunHost host;
  SimulationOutput out;
  for (auto _ : state) {
    out = SimulationOutput{};
    RunSimulation(image, messages, host, out);
    if (out.ErrorNumber != 0) {
      state.SkipWithError(("error stop: " + host.last).c_str());
      break;
    }
    benchmark::DoNotOptimize(out.RelativeClock);
  }
  state.SetItemsProcessed(state.iterations() * terminations);
  state.counters["relative_clock"] = out.RelativeClock;
  state.counters["waiting_at_end"] = WaitingInQueue1(out);
}

// GENERATE 18,6 / QUEUE / SEIZE / DEPART / ADVANCE 16,4 / RELEASE / TERMINATE 1, START 1000000.
void BM_BarberShop1M(benchmark::State& state) {
  RunModel(state, ReadFile(std::string(ORVELA_BENCH_DIR) + "/models/barber_1m.gps"), 1000000);
}
BENCHMARK(BM_BarberShop1M)->Unit(benchmark::kMillisecond);

// The same run with a host that takes a view of the run at every progress poll (every 65536
// events) and at the end: against BM_BarberShop1M, the cost of the live tables at their most.
void BM_BarberShop1MWithViews(benchmark::State& state) {
  RunModel<WatchingHost>(state, ReadFile(std::string(ORVELA_BENCH_DIR) + "/models/barber_1m.gps"),
                         1000000);
}
BENCHMARK(BM_BarberShop1MWithViews)->Unit(benchmark::kMillisecond);

// Arrivals every 10, service 11: about one more customer waits every 110 time units, so after
// N customers some N/10 are waiting. A scan that retries every waiting transaction at every
// clock value makes this quadratic; the goal is at most 2.1 times the time for twice N.
void BM_CongestedServer(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string model =
      "       SIMULATE\n"
      "       GENERATE 10\n"
      "       QUEUE WAIT\n"
      "       SEIZE SERVER\n"
      "       DEPART WAIT\n"
      "       ADVANCE 11\n"
      "       RELEASE SERVER\n"
      "       TERMINATE 1\n"
      "       START " +
      std::to_string(n) +
      "\n"
      "       END\n";
  RunModel(state, model, n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_CongestedServer)->Arg(20000)->Arg(40000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvela

BENCHMARK_MAIN();
