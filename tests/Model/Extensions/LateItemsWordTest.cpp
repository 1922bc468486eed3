/*
 * Runs a real scan of an extension group on a sample Mac and checks whether, and how early, the
 * scanner says that its late items carry no bundle identifiers. Each case fills and builds a
 * SampleMac, takes a scanner from the group and starts it with a Listener that merely sets flags.
 * The run loop turns until both the completion callback and the last word have come, and then the
 * flags are compared with the case.
 */
#include "Model/Extensions/ExtensionScan.h"

#include "Model/Extensions/ExtScanner.h"
#include "Model/Extensions/ExtScannerDelegate.h"
#include "fixtures/SampleMac.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace LateItemsWordTestFile {

namespace {

// Stands in for a scanner's group: takes its items and hears its words.
class Listener : public ExtScannerDelegate {
public:
    void addItem(const std::shared_ptr<GenericExtItem>&, const std::shared_ptr<ExtScanner>&) override { }
    void onScannerKnowsLateItemsCarryNoBundleIDs(const std::shared_ptr<ExtScanner>&) override
    {
        toldNone = true;
        // The order is caught at the moment of the call: true means that the word about late items
        // had not yet been followed by the last one.
        toldBeforeLast = !lastCame;
    }
    void onScannerReportedItemsAfterCompletion(const std::shared_ptr<ExtScanner>&) override { lastCame = true; }

    // Atomic, so that a scanner may set them from another thread while runUntil polls lastCame.
    std::atomic<bool> toldNone = false;
    std::atomic<bool> toldBeforeLast = false;
    std::atomic<bool> lastCame = false;
};

struct Case {
    const char* name;
    ExtGroupType kind;
    std::function<void(SampleMac&)> fill;
    bool toldNone;
};

} // namespace

TEST(LateItemsWordTest, AScannerSaysItsLateItemsCarryNoIdentifierOnlyWhenNoneDoes)
{
    const Case cases[] = {
        { "an application without a helper", ExtGroupTypeLoginItems,
            [](SampleMac& mac) { mac.addApplication({ .name = "Syncer", .bundleId = "com.syncer.mac" }); }, true },
        { "a helper inside an application", ExtGroupTypeLoginItems,
            [](SampleMac& mac) {
                const QString syncer = mac.addApplication({ .name = "Syncer", .bundleId = "com.syncer.mac" });
                mac.addApplication({ .name = "SyncHelper",
                    .bundleId = "com.syncer.helper",
                    .folder = syncer + "/Contents/Library/LoginItems" });
            },
            false },
        { "a package the query finds", ExtGroupTypeInstallations,
            [](SampleMac& mac) { mac.addFile("~/Downloads/Old/Installer.pkg", 4096); }, true },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        SampleMac mac;
        each.fill(mac);
        ASSERT_TRUE(mac.build());
        DiskAccessRestoreManager::GetInstance().updateIsUserFolderAccessibleCachedValue();
        const auto group = ExtensionScan::group(each.kind);
        ASSERT_TRUE(group);
        // Two cases use the same kind of group, so items left by the one before are cleared first.
        group->clearContent();
        const auto scanner = group->buildScanner();
        ASSERT_TRUE(scanner && scanner->reportsItemsAfterCompletion());
        const auto listener = std::make_shared<Listener>();
        bool completed = false;
        scanner->startScanWithDelegate(listener, [&completed] { completed = true; });
        // Completion alone is not the end here, since items may still follow it; the wait gives up
        // after 30 seconds.
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return completed && listener->lastCame; }, 30.0));
        EXPECT_EQ(listener->toldNone, each.toldNone);
        if (each.toldNone) {
            EXPECT_TRUE(listener->toldBeforeLast) << "told only after the last word came through the main queue";
        }
        // Queued calls are run off before the sample Mac and the captured flag go out of scope, so
        // that none reaches the next case.
        ASSERT_TRUE(TestSupport::drainMainQueue());
    }
}

} // namespace LateItemsWordTestFile
