// Replication runs: every stepping generator draws from its own stream of the experiment.
#include <gtest/gtest.h>

#include <cmath>

#include "core/processor/test_support.h"
#include "replications/random_stream.h"

namespace orvela::test {
namespace {

const char* const kShop =
    " SIMULATE\n GENERATE 18,6\n QUEUE 1\n SEIZE 1\n DEPART 1\n ADVANCE 16,4\n RELEASE 1\n"
    " TRANSFER .300,,9\n TERMINATE 1\n TERMINATE 1\n START 200\n END\n";

SimulationOutput Replication(const ModelImage& image, StreamKey key) {
  RecordingHost host;
  SimulationOutput out;
  RunReplication(image, ORVELA_RESOURCES_DIR, host, out, key);
  EXPECT_EQ(out.ErrorNumber, 0);
  return out;
}

TEST(ReplicationTest, AReplicationIsAFunctionOfSeedAndNumberOnly) {
  const ModelImage image = BuildImage(kShop);
  const std::vector<std::string> classic = RunImage(image).Output.Report.Lines;
  const std::vector<std::string> r3 = Replication(image, {1, 3}).Report.Lines;
  EXPECT_EQ(Replication(image, {1, 3}).Report.Lines, r3);
  EXPECT_NE(r3, classic);
  EXPECT_NE(Replication(image, {1, 4}).Report.Lines, r3);
  EXPECT_NE(Replication(image, {2, 3}).Report.Lines, r3);
}

TEST(ReplicationTest, RandomNumbersComeFromTheStreamsAndUnseededOnesStayZero) {
  const ModelImage image = BuildImage(
      " SIMULATE\n GENERATE 1,,,1\n SAVEVALUE 1,RN1\n SAVEVALUE 2,RN9\n TERMINATE 1\n"
      " START 1\n END\n");
  const StreamKey key{5, 7};
  const SimulationOutput out = Replication(image, key);
  ASSERT_EQ(out.Savevalues.size(), 1u);  // RN9 yields 0, so X2 is never listed
  EXPECT_EQ(out.Savevalues[0].Number, 1);
  EXPECT_NEAR(out.Savevalues[0].Value, StreamSample(key, 1, 0), 1.0);
}

}  // namespace
}  // namespace orvela::test
