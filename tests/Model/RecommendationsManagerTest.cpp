// When a recommendation is due and which, over the lists a scan of a small
// Mac filled, on a clock the test moves by hand.

#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/Leftovers/RecommendationListenerProtocol.h"
#include "Model/Leftovers/RecommendationsManager.h"
#include "Platform/UI/ManualClock.h"
#include "ScanDriving.h"
#include "fixtures/SampleMac.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace RecommendationsManagerTestFile {

using namespace ScanDriving;

namespace {

class RecordingListener : public RecommendationListenerProtocol {
public:
    void showAlertButtonForRecommendationType(int32_t type, const QVariantMap& info) override
    {
        types.push_back(type);
        infos.push_back(info);
    }
    std::vector<int32_t> types;
    std::vector<QVariantMap> infos;
};

uint64_t secondsAgo(int64_t seconds)
{
    return uint64_t(QDateTime::currentSecsSinceEpoch() - seconds);
}

class RecommendationsManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Clock::setShared(clock);
        manager().reset();
        NSUserDefaultsSettings::setShowMonitorTrashFolderAlertButton(false);
        NSUserDefaultsSettings::setLastRecommendationTwoDate(0);
        NSUserDefaultsSettings::setLastRecommendationThreeDate(0);
    }
    void TearDown() override
    {
        manager().reset();
        Platform::Clock::setShared(nullptr);
    }

    // Leftovers of exactly `bytes`, and, when asked, an application the
    // user moved to the Trash.
    void scanMac(uint64_t bytes, bool applicationInTrash)
    {
        SampleMac mac;
        mac.addFile(QStringLiteral("~/Library/Preferences/com.heavy.gone.plist"), bytes);
        if (applicationInTrash) {
            mac.addApplication({ .name = QStringLiteral("Thrown"),
                .bundleId = QStringLiteral("com.test.thrown"),
                .folder = "~/.Trash" });
        }
        ASSERT_TRUE(mac.build());
        ScanNotifications notifications;
        AppsListManager::GetInstance()->rescan();
        ASSERT_TRUE(waitForScans(notifications, 1));
    }
    uint64_t leftoversSize() const
    {
        uint64_t sum = 0;
        for (const auto& item : AppsListManager::GetInstance()->getLeftovers()->getAppsWithSort(SortType::Unsorted))
            sum += uint64_t(item->dependenciesContainer()->getTotalSize());
        return sum;
    }
    static RecommendationsManager& manager() { return RecommendationsManager::sharedManager(); }
    void lookNow()
    {
        manager().setLastRecommendationDateToPast();
        manager().tryToShowRecommendationWithListener(listener);
    }

    const std::shared_ptr<Platform::ManualClock> clock = std::make_shared<Platform::ManualClock>();
    const std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
};

} // namespace

TEST_F(RecommendationsManagerTest, LooksEvery121SecondsAndKeeps120SecondsAfterARecommendationWasDealtWith)
{
    NSUserDefaultsSettings::setShowMonitorTrashFolderAlertButton(true);
    // The first look of a run only notes the time.
    manager().tryToShowRecommendationWithListener(listener);
    EXPECT_TRUE(listener->types.empty());
    clock->advance(120.9);
    EXPECT_TRUE(listener->types.empty());
    clock->advance(0.1);
    EXPECT_EQ(listener->types, std::vector<int32_t> { 0 });
    // Told again at every look while it holds.
    clock->advance(121);
    EXPECT_EQ(listener->types, (std::vector<int32_t> { 0, 0 }));

    // Dealt with: two minutes pass before the next.
    manager().someRecommendationProcessed();
    clock->advance(60);
    manager().tryToShowRecommendationWithListener(listener);
    EXPECT_EQ(listener->types.size(), 2u);
    clock->advance(59);
    manager().tryToShowRecommendationWithListener(listener);
    EXPECT_EQ(listener->types.size(), 2u);
    clock->advance(1);
    manager().tryToShowRecommendationWithListener(listener);
    EXPECT_EQ(listener->types.size(), 3u);
    // One look pending, whatever asked for it.
    EXPECT_EQ(clock->activeTimerCount(), 1);

    // Watching the Trash switched on elsewhere: nothing more to recommend.
    NSUserDefaultsSettings::setShowMonitorTrashFolderAlertButton(false);
    clock->advance(121);
    EXPECT_EQ(listener->types.size(), 3u);
}

TEST_F(RecommendationsManagerTest, LeftoversAreRecommendedFromOneByteOverAMillionAndADayAfterTheLast)
{
    scanMac(1000001, false);
    const uint64_t size = leftoversSize();
    ASSERT_EQ(size, 245u * 4096);
    lookNow();
    ASSERT_EQ(listener->types, std::vector<int32_t> { 2 });
    EXPECT_EQ(listener->infos.back().value(RecommendationsManager::kLeftoversSizeKey).toULongLong(), size);

    const struct {
        uint64_t lastDate;
        bool leftoversOnScreen;
        bool told;
    } cases[] = {
        { secondsAgo(86400 - 30), false, false },
        { secondsAgo(86400 + 30), false, true },
        { secondsAgo(86400 + 30), true, false },
        { secondsAgo(-100000), false, false },
    };
    for (const auto& c : cases) {
        NSUserDefaultsSettings::setLastRecommendationThreeDate(c.lastDate);
        manager().setLeftoversTabActive(c.leftoversOnScreen);
        EXPECT_EQ(manager().doWeNeedToShowRecommendationThree(), c.told) << c.lastDate << " " << c.leftoversOnScreen;
    }
}

// Files take whole blocks of 4 KiB on disk: 244 of them are just under a
// million bytes, and the 245 of the test above just over.
TEST_F(RecommendationsManagerTest, LeftoversOfAMillionBytesOrLessAreNotRecommended)
{
    scanMac(244 * 4096, false);
    ASSERT_EQ(leftoversSize(), 999424u);
    lookNow();
    EXPECT_TRUE(listener->types.empty());
    EXPECT_FALSE(manager().doWeNeedToShowRecommendationThree());
}

// An application counts when its executables are still there after the
// files the user removed are dropped: a bundle in the Trash counts as removed
// when removals go to the Trash, so this is the permanent mode's.
TEST_F(RecommendationsManagerTest, ApplicationsInTheTrashComeBeforeTheLeftoversOnceADayHasPassed)
{
    NSUserDefaultsSettings::setRemoveFilesPermanently(true);
    scanMac(2000000, true);
    NSUserDefaultsSettings::setLastRecommendationTwoDate(secondsAgo(86400 - 30));
    lookNow();
    EXPECT_EQ(listener->types, std::vector<int32_t> { 2 });

    NSUserDefaultsSettings::setLastRecommendationTwoDate(secondsAgo(86400 + 30));
    lookNow();
    ASSERT_EQ(listener->types, (std::vector<int32_t> { 2, 1 }));
    const QVariantMap info = listener->infos.back();
    const QVariantList applications = info.value(RecommendationsManager::kAppItemsInTrashKey).toList();
    ASSERT_EQ(applications.size(), 1);
    const auto thrown = applications.front().value<std::shared_ptr<AppsListEntry>>();
    ASSERT_TRUE(thrown);
    EXPECT_EQ(thrown->domainIdentifier()->uniqueIdentifier(), "bi:com.test.thrown");
    EXPECT_EQ(info.value(RecommendationsManager::kTotalSizeKey).toULongLong(),
        uint64_t(thrown->dependenciesContainer()->getTotalSize()));
    EXPECT_GT(info.value(RecommendationsManager::kTotalSizeKey).toULongLong(), 0u);
}

} // namespace RecommendationsManagerTestFile
