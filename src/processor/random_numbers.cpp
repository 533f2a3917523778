// The multiplicative random number generators and their seeds.

#include "processor/attributes.h"

namespace orvela {

void StepGenerator(TRandomGenerator& g) {
  if (g.Stream != 0) {
    g.Sample = StreamSample(g.Key, g.Stream, g.Draws++);
    return;
  }
  // Low 32 bits of the product as a signed int, then folded to 0 .. 2^31 - 1.
  const uint32_t low = static_cast<uint32_t>(static_cast<int64_t>(g.Seed) * g.Multiplier);
  int64_t seed = static_cast<int32_t>(low);
  if (seed < 0) seed += 2147483648LL;
  g.Seed = static_cast<int32_t>(seed);
  g.Sample = g.Seed / 2147483.0;
}

void SeedGenerators(ProcessorState& s) {
  for (int k = 0; k <= s.RandomGenerators.Capacity(); ++k) {
    TRandomGenerator& g = s.RandomGenerators[k];
    g = TRandomGenerator{};
    if (k >= 1 && k <= 8) g.Seed = 2 * k + 3;
  }
  for (size_t k = 0; k < s.BlockGenerators.size(); ++k) s.BlockGenerators[k] = TRandomGenerator{};
  s.BlockGenerators[kGenerateSpread].Seed = 21;
  s.BlockGenerators[kAdvanceSpread].Seed = 23;
  s.BlockGenerators[kTransferSelection].Seed = 25;
}

void UseStreams(ProcessorState& s, const StreamKey& key) {
  // Only the generators that step: the others yield 0 in a replication run too.
  auto use = [&key](TRandomGenerator& g, uint32_t stream) {
    if (g.Seed == 0) return;
    g.Stream = stream;
    g.Key = key;
    g.Draws = 0;
  };
  for (int k = 1; k <= s.RandomGenerators.Capacity(); ++k)
    use(s.RandomGenerators[k], static_cast<uint32_t>(k));
  for (size_t k = 1; k < s.BlockGenerators.size(); ++k)
    use(s.BlockGenerators[k], kBlockGeneratorBase + static_cast<uint32_t>(k));
}

}  // namespace orvela
