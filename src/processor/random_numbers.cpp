// The multiplicative random number generators and their seeds.

#include "processor/attributes.h"

namespace orvela {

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
