// The removal torture test, at length: COUNT random trees from SEED on, each
// grown, scanned, partly selected, removed through the removal job (to the
// Trash for even seeds, at once for odd ones) and checked (see
// tests/Removal/RemovalTorture.h). Prints every violation, a line per
// hundred trees, and last "removal-torture: <N> trees, <M> violations".
//
//     bench/run removal-torture SEED COUNT
#include "Preamble.h"

#include "Core/PathsGenerator.h"
#include "Model/Removal/RemoveDisplayInfoRemovePossibilityChecker.h"
#include "tests/Removal/AdministratorAnswer.h"
#include "tests/Removal/RemovalTorture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench/run removal-torture SEED COUNT\n");
        return 64;
    }
    const uint64_t first = std::strtoull(argv[1], nullptr, 10);
    const uint64_t count = std::strtoull(argv[2], nullptr, 10);
    if (const int status = Bench::preamble("removal-torture", Bench::WithKnowledgeBase))
        return status;
    if (!RemovalTest::acceptAdministratorPrompts()) {
        std::fprintf(stderr, "removal-torture: the administrator password could not be set\n");
        return 70;
    }
    // The trees need no real second between the checks of their sizes.
    RemoveDisplayInfoRemovePossibilityChecker::setCheckInterval(0.05);

    QElapsedTimer clock;
    clock.start();
    uint64_t violations = 0;
    uint64_t selected = 0;
    uint64_t failed = 0;
    uint64_t parentSwaps = 0;
    uint64_t modeChanges = 0;
    uint64_t ambiguous = 0;
    for (uint64_t index = 0; index < count; ++index) {
        const uint64_t seed = first + index;
        const RemovalTorture::TreeResult result = RemovalTorture::runTree(seed);
        selected += uint64_t(result.selected);
        failed += uint64_t(result.failed);
        parentSwaps += uint64_t(result.parentSwaps);
        modeChanges += uint64_t(result.modeChanges);
        ambiguous += uint64_t(result.ambiguous);
        violations += uint64_t(result.violations.size());
        for (const QString& line : result.violations)
            std::printf("%s\n", line.toUtf8().constData());
        if ((index + 1) % 100 == 0) {
            std::printf("%llu trees, %llu items selected (%llu of two entries), %llu failed, %llu folders on the way "
                        "swapped, %llu modes changed, %.1f s\n",
                (unsigned long long)(index + 1), (unsigned long long)selected, (unsigned long long)ambiguous,
                (unsigned long long)failed, (unsigned long long)parentSwaps, (unsigned long long)modeChanges,
                double(clock.elapsed()) / 1000.0);
        }
        std::fflush(stdout);
    }
    std::printf(
        "removal-torture: %llu trees, %llu violations\n", (unsigned long long)count, (unsigned long long)violations);
    return violations == 0 ? 0 : 1;
}
