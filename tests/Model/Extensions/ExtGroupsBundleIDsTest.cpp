#include "Model/ExtensionGroupsDoubles.h"

#include "Core/DiskAccessRestoreManager.h"
#include "Model/Extensions/ExtScanner.h"
#include "Model/Extensions/ExtScannerDelegate.h"
#include "Model/KnowledgeBase/ExtSkipList.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

namespace ExtGroupsBundleIDsTestFile {

namespace {

constexpr double kWaitLimit = 30.0;

// Reports the items it is given and completes when told, both as scanners
// do: the items from any thread, the completion on the main queue after
// them; with items after its completion, it tells when the last came.
class ScriptedScanner : public ExtScanner, public std::enable_shared_from_this<ScriptedScanner> {
public:
    explicit ScriptedScanner(bool itemsAfterCompletion)
        : m_itemsAfterCompletion(itemsAfterCompletion)
    {
    }
    bool reportsItemsAfterCompletion() const override { return m_itemsAfterCompletion; }
    void startScanWithDelegate(
        const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion) override
    {
        m_delegate = delegate;
        m_completion = std::move(completion);
        started = true;
    }

    void report(const std::shared_ptr<GenericExtItem>& item)
    {
        if (const auto delegate = m_delegate.lock())
            delegate->addItem(item, shared_from_this());
    }
    void complete() { Platform::DispatchQueue::main()->async(completionOnMainQueue()); }
    // As the program's scanners complete: their group hears of it on the
    // calling thread first.
    void completeTellingFirst() { ExtScanner::complete(m_delegate, shared_from_this(), completionOnMainQueue()); }
    // From the calling thread, as the query's scanner does.
    void tellLateItemsCarryNoBundleIDs()
    {
        if (const auto delegate = m_delegate.lock())
            delegate->onScannerKnowsLateItemsCarryNoBundleIDs(shared_from_this());
    }
    // As the program's scanners tell it: from the calling thread first.
    void tellLastItemAfterCompletionTellingFirst(bool carryBundleIDs)
    {
        ExtScanner::tellReportedItemsAfterCompletion(m_delegate, shared_from_this(), carryBundleIDs);
    }
    void tellLastItemAfterCompletion()
    {
        Platform::DispatchQueue::main()->async([self = shared_from_this()] {
            if (const auto delegate = self->m_delegate.lock())
                delegate->onScannerReportedItemsAfterCompletion(self);
        });
    }

    bool started = false;
    bool completed = false;

private:
    std::function<void()> completionOnMainQueue()
    {
        return [self = shared_from_this()] {
            if (self->m_completion)
                std::exchange(self->m_completion, nullptr)();
            self->completed = true;
        };
    }

    const bool m_itemsAfterCompletion;
    std::weak_ptr<ExtScannerDelegate> m_delegate;
    std::function<void()> m_completion;
};

// A group whose every scan is a scripted scanner.
class ScannedGroup : public GenericExtGroup {
public:
    static std::shared_ptr<ScannedGroup> make(
        ExtGroupType kind, bool carriesBundleIDs = true, bool itemsAfterCompletion = false)
    {
        auto group = create<ScannedGroup>(kind, QString());
        group->m_carriesBundleIDs = carriesBundleIDs;
        group->m_itemsAfterCompletion = itemsAfterCompletion;
        return group;
    }

    std::shared_ptr<ExtScanner> buildScanner() override
    {
        scanner = std::make_shared<ScriptedScanner>(m_itemsAfterCompletion);
        scanners.push_back(scanner);
        return scanner;
    }
    bool itemsMayCarryBundleIDs() const override { return m_carriesBundleIDs; }

    std::shared_ptr<GenericExtItem> item(const QString& name, const QString& bundleId)
    {
        const auto made = ExtensionGroupsDoubles::Item::make(shared_from_this(), QStringLiteral("/Library/") + name, 1);
        made->setBundleID(bundleId);
        return made;
    }
    // The scanners started and not yet completed complete.
    void completeStartedScans()
    {
        for (const auto& each : scanners) {
            if (each->started && !each->completed)
                each->complete();
        }
    }

    std::shared_ptr<ScriptedScanner> scanner;
    std::vector<std::shared_ptr<ScriptedScanner>> scanners;

private:
    bool m_carriesBundleIDs = true;
    bool m_itemsAfterCompletion = false;
};

// Launch agents, then the browsers' extensions (no identifiers; they scan in
// their turn), then installation files (a query's items come after the
// scanner's completion): the turns in that order too.
struct Groups {
    std::shared_ptr<ScannedGroup> agents = ScannedGroup::make(ExtGroupTypeLaunchAgents);
    std::shared_ptr<ScannedGroup> browsers = ScannedGroup::make(ExtGroupTypeBrowserExtensions, false);
    std::shared_ptr<ScannedGroup> installations = ScannedGroup::make(ExtGroupTypeInstallations, true, true);

    Groups()
    {
        ExtManager::sharedManager()->setExtGroups(ExtGroups::initWithGroups({ agents, browsers, installations }));
    }
    void completeStartedScans()
    {
        for (const auto& group : { agents, browsers, installations })
            group->completeStartedScans();
    }
};

// Every block posted to the main queue before this call has run.
bool mainQueueCaughtUp()
{
    bool reached = false;
    Platform::DispatchQueue::main()->async([&reached] { reached = true; });
    return Platform::RunLoop::runUntil([&reached] { return reached; }, kWaitLimit);
}

class ExtGroupsBundleIDsTest : public ::testing::Test {
protected:
    void SetUp() override { DiskAccessRestoreManager::GetInstance().updateIsUserFolderAccessibleCachedValue(); }
    void TearDown() override { ExtManager::sharedManager()->setExtGroups(nullptr); }

    // Starts a refresh of every group, as a scan does.
    void startRefresh(bool& refreshed)
    {
        ExtManager::sharedManager()->refreshGroupsWithCompletion([&refreshed] { refreshed = true; });
    }
    void takeIdentifiers(std::optional<QStringList>& taken)
    {
        ExtManager::sharedManager()->withBundleIDsOfItems(
            Platform::DispatchQueue::main(), [&taken](const QStringList& identifiers) { taken = identifiers; });
    }
    // As a scan does: the groups emptied, refreshed, and the applications
    // search asking for the identifiers.
    void startScanRefresh(bool& refreshed, std::optional<QStringList>& taken)
    {
        ExtManager::sharedManager()->prepareForFutureRefresh();
        startRefresh(refreshed);
        takeIdentifiers(taken);
    }
    // The same with the identifiers taken on another queue, as the
    // applications search's: they are promised there.
    std::future<QStringList> startScanRefreshTakenOn(
        const std::shared_ptr<Platform::DispatchQueue>& queue, bool& refreshed, std::promise<QStringList>& promised)
    {
        const auto manager = ExtManager::sharedManager();
        manager->prepareForFutureRefresh();
        startRefresh(refreshed);
        manager->withBundleIDsOfItems(
            queue, [&promised](const QStringList& identifiers) { promised.set_value(identifiers); });
        return promised.get_future();
    }
};

} // namespace

TEST_F(ExtGroupsBundleIDsTest, TheIdentifiersComeAsSoonAsEveryGroupsItemsAreKnownAsTheGroupsHoldThemAfterTheRefresh)
{
    Groups groups;
    const auto manager = ExtManager::sharedManager();
    bool refreshed = false;
    std::optional<QStringList> taken;
    startScanRefresh(refreshed, taken);

    groups.agents->scanner->report(groups.agents->item("one.plist", "com.vendor.One"));
    groups.agents->scanner->report(groups.agents->item("nameless.plist", QString()));
    groups.agents->scanner->report(groups.agents->item("two.plist", "com.vendor.Two"));
    groups.agents->scanner->complete();
    groups.installations->scanner->report(groups.installations->item("Tool.pkg", "com.vendor.Tool.installer"));
    groups.installations->scanner->complete();
    // The browsers' turn comes once the agents' is over; their scan is held.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] { return groups.browsers->scanner->started && groups.installations->scanner->completed; }, kWaitLimit));

    // A file the query found comes after the scanner's completion, before
    // the group's turn: the identifiers wait for the last of those.
    groups.installations->scanner->report(groups.installations->item("Late.pkg", "com.vendor.Late.installer"));
    ASSERT_TRUE(mainQueueCaughtUp());
    EXPECT_FALSE(taken) << "taken before the items after a completion were in";
    groups.installations->scanner->tellLastItemAfterCompletion();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return taken.has_value(); }, kWaitLimit));
    EXPECT_FALSE(refreshed) << "the browsers' scan, whose items carry none, is not waited for";
    const QStringList expected { "com.vendor.One", "com.vendor.Two", "com.vendor.Tool.installer",
        "com.vendor.Late.installer" };
    EXPECT_EQ(*taken, expected);
    std::optional<QStringList> askedLater;
    takeIdentifiers(askedLater);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return askedLater.has_value(); }, kWaitLimit));
    EXPECT_EQ(*askedLater, expected);

    groups.browsers->scanner->report(groups.browsers->item("Extension", QString()));
    groups.browsers->scanner->complete();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return refreshed; }, kWaitLimit));
    EXPECT_EQ(manager->extGroups()->bundleIDsOfItems(), expected);
    EXPECT_EQ(groups.installations->countOfItems(), 2);
}

TEST_F(ExtGroupsBundleIDsTest, AfterAnotherRefreshStartedTheIdentifiersAreThoseOfTheGroupsAtTheEndOfBoth)
{
    Groups groups;
    const auto manager = ExtManager::sharedManager();
    bool refreshed = false;
    std::optional<QStringList> known;
    startScanRefresh(refreshed, known);
    groups.agents->scanner->report(groups.agents->item("one.plist", "com.vendor.One"));
    groups.agents->scanner->complete();
    groups.installations->scanner->complete();
    groups.installations->scanner->tellLastItemAfterCompletion();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return known.has_value(); }, kWaitLimit));
    ASSERT_EQ(*known, QStringList { "com.vendor.One" });
    ASSERT_FALSE(refreshed) << "the browsers' scan is held";

    // Another refresh scans every group anew, before the first one's end,
    // and the agents find one more: what the first one knew is stale.
    bool refreshedAgain = false;
    startRefresh(refreshedAgain);
    std::optional<QStringList> taken;
    takeIdentifiers(taken);
    groups.agents->scanner->report(groups.agents->item("one.plist", "com.vendor.One"));
    groups.agents->scanner->report(groups.agents->item("new.plist", "com.vendor.New"));
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] {
            groups.completeStartedScans();
            groups.installations->scanner->tellLastItemAfterCompletion();
            return refreshed && refreshedAgain;
        },
        kWaitLimit));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return taken.has_value(); }, kWaitLimit));
    EXPECT_EQ(*taken, (QStringList { "com.vendor.One", "com.vendor.New" }));
    EXPECT_EQ(manager->extGroups()->bundleIDsOfItems(), *taken);
}

TEST_F(ExtGroupsBundleIDsTest, LateItemsWithoutIdentifiersAreNotWaitedForOnTheMainQueue)
{
    // The scanner's word that its late items carry none comes before its
    // completion reaches the main queue, or once everything else is known
    // (then the identifiers go from the word's thread, the main thread
    // busy).
    for (const bool wordBeforeCompletion : { true, false }) {
        SCOPED_TRACE(wordBeforeCompletion ? "the word before the completion" : "the word after the rest");
        Groups groups;
        const auto manager = ExtManager::sharedManager();
        bool refreshed = false;
        std::promise<QStringList> promised;
        const auto searchQueue = Platform::DispatchQueue::createSerial(QStringLiteral("com.vendor.search"));
        std::future<QStringList> taken = startScanRefreshTakenOn(searchQueue, refreshed, promised);

        groups.agents->scanner->report(groups.agents->item("one.plist", "com.vendor.One"));
        groups.agents->scanner->complete();
        groups.installations->scanner->report(groups.installations->item("Tool.pkg", "com.vendor.Tool.installer"));
        if (wordBeforeCompletion) {
            groups.installations->scanner->report(groups.installations->item("Late.dmg", QString()));
            groups.installations->scanner->tellLateItemsCarryNoBundleIDs();
        }
        groups.installations->scanner->complete();
        ASSERT_TRUE(Platform::RunLoop::runUntil(
            [&] { return groups.browsers->scanner->started && groups.installations->scanner->completed; }, kWaitLimit));
        if (!wordBeforeCompletion) {
            ASSERT_TRUE(mainQueueCaughtUp());
            ASSERT_EQ(taken.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
                << "taken before the items after a completion were known";
            groups.installations->scanner->report(groups.installations->item("Late.dmg", QString()));
            std::thread scannerThread([&] { groups.installations->scanner->tellLateItemsCarryNoBundleIDs(); });
            scannerThread.join();
        }
        // The main queue does not run meanwhile.
        ASSERT_EQ(taken.wait_for(std::chrono::seconds(int(kWaitLimit))), std::future_status::ready);
        const QStringList expected { "com.vendor.One", "com.vendor.Tool.installer" };
        EXPECT_EQ(taken.get(), expected);
        EXPECT_FALSE(refreshed) << "the browsers' scan is held";

        groups.installations->scanner->tellLastItemAfterCompletion();
        groups.browsers->scanner->complete();
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return refreshed; }, kWaitLimit));
        EXPECT_EQ(manager->extGroups()->bundleIDsOfItems(), expected);
        EXPECT_EQ(groups.installations->countOfItems(), 2);
        manager->setExtGroups(nullptr);
    }
}

TEST_F(ExtGroupsBundleIDsTest, TheScannersWordFromTheirThreadsGivesTheIdentifiersWithoutTheMainQueue)
{
    // Each scanner of a group that carries identifiers completes telling
    // its group from its thread, or only through the main queue; the late
    // items of the installation files' query carry none or one, and their
    // last is told from the query's thread, or is still to come. The main
    // queue does not run until the identifiers would have come.
    enum class Late { NoneCarryOne, OneCarriesOne, StillComing };
    struct Case {
        const char* name;
        bool agentsTell;
        bool installationsTell;
        Late late;
        bool takenWithoutMainQueue;
    };
    const Case cases[] {
        { "every scanner tells", true, true, Late::NoneCarryOne, true },
        { "a late item carries one", true, true, Late::OneCarriesOne, true },
        { "the agents' scanner does not tell", false, true, Late::NoneCarryOne, false },
        { "the installations' scanner does not tell", true, false, Late::NoneCarryOne, false },
        { "the query's late items are still coming", true, true, Late::StillComing, false },
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        Groups groups;
        const auto manager = ExtManager::sharedManager();
        // One agent is on the skip list: the group holds it after the
        // visible ones, and so do the identifiers.
        const auto listed = groups.agents->item("listed.plist", "com.vendor.Listed");
        manager->skipList()->addExtItem(listed);
        bool refreshed = false;
        std::promise<QStringList> promised;
        const auto searchQueue = Platform::DispatchQueue::createSerial(QStringLiteral("com.vendor.search"));
        std::future<QStringList> taken = startScanRefreshTakenOn(searchQueue, refreshed, promised);

        const auto agent = groups.agents->item("one.plist", "com.vendor.One");
        const auto removed = std::static_pointer_cast<ExtensionGroupsDoubles::Item>(
            groups.agents->item("gone.plist", "com.vendor.Gone"));
        removed->setRemoved(true);
        const auto installations = groups.installations->scanner;
        std::thread scannerThread([&] {
            groups.agents->scanner->report(groups.agents->item("listed.plist", "com.vendor.Listed"));
            groups.agents->scanner->report(agent);
            groups.agents->scanner->report(removed);
            groups.agents->scanner->report(groups.agents->item("nameless.plist", QString()));
            groups.agents->scanner->report(agent);
            groups.agents->scanner->report(groups.agents->item("two.plist", "com.vendor.Two"));
            if (entry.agentsTell)
                groups.agents->scanner->completeTellingFirst();
            else
                groups.agents->scanner->complete();
            installations->report(groups.installations->item("Tool.pkg", "com.vendor.Tool.installer"));
            if (entry.installationsTell)
                installations->completeTellingFirst();
            else
                installations->complete();
            installations->report(groups.installations->item("Late.dmg", QString()));
            if (entry.late == Late::OneCarriesOne)
                installations->report(groups.installations->item("Late.pkg", "com.vendor.Late.installer"));
            if (entry.late != Late::StillComing)
                installations->tellLastItemAfterCompletionTellingFirst(entry.late == Late::OneCarriesOne);
        });
        scannerThread.join();
        if (!entry.takenWithoutMainQueue) {
            // Whatever the scanners' threads handed to the search's queue
            // has run.
            std::promise<void> reached;
            searchQueue->async([&reached] { reached.set_value(); });
            reached.get_future().wait();
            EXPECT_EQ(taken.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
                << "taken before every group's part was known";
        }
        QStringList expected { "com.vendor.One", "com.vendor.Two", "com.vendor.Listed", "com.vendor.Tool.installer" };
        if (entry.late == Late::OneCarriesOne)
            expected.append("com.vendor.Late.installer");
        if (!entry.takenWithoutMainQueue) {
            ASSERT_TRUE(Platform::RunLoop::runUntil(
                [&] { return groups.browsers->scanner->started && installations->completed; }, kWaitLimit));
            ASSERT_TRUE(mainQueueCaughtUp());
            if (entry.late == Late::StillComing) {
                ASSERT_EQ(taken.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
                    << "taken before the late items were known";
                std::thread queryThread([&] { installations->tellLastItemAfterCompletionTellingFirst(false); });
                queryThread.join();
            }
        }
        ASSERT_EQ(taken.wait_for(std::chrono::seconds(int(kWaitLimit))), std::future_status::ready);
        EXPECT_EQ(taken.get(), expected);

        ASSERT_TRUE(Platform::RunLoop::runUntil(
            [&] { return groups.browsers->scanner->started && installations->completed; }, kWaitLimit));
        groups.browsers->scanner->complete();
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return refreshed; }, kWaitLimit));
        EXPECT_EQ(manager->extGroups()->bundleIDsOfItems(), expected);
        EXPECT_EQ(groups.agents->countOfItems(), 3) << "the removed agent left out, the one reported twice once";
        manager->skipList()->removeExtItem(listed);
        manager->setExtGroups(nullptr);
    }
}

} // namespace ExtGroupsBundleIDsTestFile
