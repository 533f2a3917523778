// A batch of replications on one and on two threads: with two cores, two jobs should finish
// the batch in at most 0.6x the time of one. Compare the two rows' real time.

#include <benchmark/benchmark.h>

#include <fstream>
#include <regex>
#include <string>

#include "assembler/assembler.h"
#include "replications/batch.h"

namespace orvela {
namespace {

void BatchOfEight(benchmark::State& state) {
  std::ifstream in(std::string(ORVELA_BENCH_DIR) + "/models/barber_1m.gps", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 100,000 customers per replication: long enough that starting threads costs nothing.
  text = std::regex_replace(text, std::regex("START 1000000"), "START 100000");
  ModelImage image;
  TMSLst listing;
  if (Assemble(text, MessageFile::Read(ORVELA_BIN_DIR, kAssemblerMessageFile), image, listing) !=
      0) {
    state.SkipWithError("the model does not assemble");
    return;
  }
  const MessageFile messages = MessageFile::Read(ORVELA_BIN_DIR, kProcessorMessageFile);
  BatchSettings settings;
  settings.Replications = 8;
  settings.Jobs = static_cast<int>(state.range(0));
  for (auto _ : state) {
    BatchObserver observer;
    BatchResult result = RunBatch(image, messages, settings, observer);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BatchOfEight)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace orvela

BENCHMARK_MAIN();
