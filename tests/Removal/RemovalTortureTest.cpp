// Twenty fixed trees of the removal torture test, one per test case (the
// long run is the benchmark "removal-torture").

#include "Model/Removal/RemoveDisplayInfoRemovePossibilityChecker.h"
#include "RemovalTorture.h"

#include <gtest/gtest.h>

namespace RemovalTortureTestFile {

namespace {

class RemovalTortureTest : public ::testing::TestWithParam<uint64_t> { };

} // namespace

TEST_P(RemovalTortureTest, NothingButTheSelectionChangesAndTheJobTellsTheTruth)
{
    RemoveDisplayInfoRemovePossibilityChecker::setCheckInterval(0.05);
    const RemovalTorture::TreeResult result = RemovalTorture::runTree(GetParam());
    EXPECT_TRUE(result.violations.isEmpty()) << result.violations.join(QLatin1Char('\n')).toStdString();
    // Every tree selects something of its own (the seeds are chosen so).
    EXPECT_GT(result.selected, 0);
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, RemovalTortureTest,
    ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u, 19u, 20u));

} // namespace RemovalTortureTestFile
