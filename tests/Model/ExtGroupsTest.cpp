/*
 * Runs the extension groups through showing and hiding, selection, counting and refreshing, with
 * groups and items that need no disk. Each test installs one group of every kind in the shared
 * ExtManager and reaches the collection through it, and the fixture takes the groups out again
 * afterwards. The setting for core extensions counts at the moment the groups are built, so a test
 * sets it before installAllKinds() and puts it back to false itself. Listeners added to the groups
 * record the changes and their order.
 */
#include <gtest/gtest.h>

#include "Model/ExtensionGroupsDoubles.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Model/Extensions/GenericExtGroupListener.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"

#include <map>

namespace ExtGroupsTestFile {

using ExtensionGroupsDoubles::Group;

namespace {

// Indexes run over the visible groups only, in display order, so the result shows both which
// groups are visible and how they are sorted.
std::vector<ExtGroupType> visibleKinds(const ExtGroups& groups)
{
    std::vector<ExtGroupType> kinds;
    for (qsizetype index = 0; index < groups.count(); ++index)
        kinds.push_back(groups.groupAtIndex(index)->type());
    return kinds;
}

// Counts both halves of each change. hiddenWhenTold is overwritten every time, so it ends up with
// the state at the last change told.
class CountingListener : public GenericExtGroupListener {
public:
    void onGroupWillChange(GenericExtGroup&) override { ++willChange; }
    void onGroupDidChange(GenericExtGroup& group) override
    {
        ++didChange;
        hiddenWhenTold = group.isHidden();
    }
    int willChange = 0;
    int didChange = 0;
    bool hiddenWhenTold = false;
};

// The groups in the order their scans were told over, and whether a group
// began to change while another one's change was still being told.
class TurnsListener : public GenericExtGroupListener {
public:
    void onGroupWillChange(GenericExtGroup& group) override
    {
        // Only another group's open change counts as nesting. A group may open a change inside its
        // own, as hiding does with its deselections, which is why a depth is kept and not a flag.
        for (const auto& [other, depth] : m_open) {
            if (other != &group && depth > 0)
                nested = true;
        }
        ++m_open[&group];
        m_wasScanning[&group] = group.isScanning();
    }
    void onGroupDidChange(GenericExtGroup& group) override
    {
        --m_open[&group];
        // A scan is over when the group was scanning as the change began and no longer is as it
        // ends; other changes leave no name in the list.
        if (m_wasScanning[&group] && !group.isScanning())
            scansOver << group.name();
    }
    QStringList scansOver;
    bool nested = false;

private:
    std::map<const GenericExtGroup*, int> m_open;
    std::map<const GenericExtGroup*, bool> m_wasScanning;
};

class ExtGroupsTest : public ::testing::Test {
protected:
    // The manager is shared by the whole process, so groups left in it would still be there for
    // the next test.
    void TearDown() override { ExtManager::sharedManager()->setExtGroups(nullptr); }
};

} // namespace

TEST_F(ExtGroupsTest, TheCoreGroupsStartHiddenAndTheVisibleOnesStandInDisplayOrder)
{
    // The five kinds that are visible without the core groups, in display order. The three core
    // kinds follow them in the full list.
    const std::vector<ExtGroupType> user { ExtGroupTypeLaunchAgents, ExtGroupTypeLoginItems, ExtGroupTypeInstallations,
        ExtGroupTypeBrowserExtensions, ExtGroupTypeScreenSavers };
    std::vector<ExtGroupType> all = user;
    all.insert(all.end(), { ExtGroupTypePreferencePanes, ExtGroupTypeInternetPlugins, ExtGroupTypeWidgets });

    NSUserDefaultsSettings::setShownCoreExtensions(false);
    auto groups = ExtensionGroupsDoubles::installAllKinds();
    const auto extGroups = ExtManager::sharedManager()->extGroups();
    EXPECT_EQ(visibleKinds(*extGroups), user);
    // installAllKinds() fills the vector in kind order, so a kind serves as its index as long as
    // ExtGroupTypeLaunchAgents is 0.
    const auto widgets = groups[ExtGroupTypeWidgets];
    EXPECT_TRUE(widgets->isHidden());
    EXPECT_EQ(extGroups->indexOfGroup(widgets), std::nullopt);
    // Launch agents are at 0 and login items at 1, so installations are at 2. A hidden group has
    // no index at all.
    EXPECT_EQ(extGroups->indexOfGroup(groups[ExtGroupTypeInstallations]), 2);
    EXPECT_EQ(extGroups->indexOfGroup(nullptr), std::nullopt);
    // Five groups are visible, at 0 to 4, so 5 is the first index past the end; it gives null, as
    // a negative one does.
    EXPECT_EQ(extGroups->groupAtIndex(5), nullptr);
    EXPECT_EQ(extGroups->groupAtIndex(-1), nullptr);
    // The second argument says whether hidden groups are searched too.
    EXPECT_EQ(extGroups->findGroupWithType(ExtGroupTypeWidgets, false), nullptr);
    EXPECT_EQ(extGroups->findGroupWithType(ExtGroupTypeWidgets, true), widgets);

    extGroups->setCoreGroupsHidden(false);
    EXPECT_EQ(visibleKinds(*extGroups), all);

    // With the core groups asked for, they are there from the start.
    NSUserDefaultsSettings::setShownCoreExtensions(true);
    groups = ExtensionGroupsDoubles::installAllKinds();
    EXPECT_EQ(visibleKinds(*ExtManager::sharedManager()->extGroups()), all);
    NSUserDefaultsSettings::setShownCoreExtensions(false);
}

TEST_F(ExtGroupsTest, AGroupThatBecomesHiddenLetsGoOfItsSelectionAndTellsItsListeners)
{
    NSUserDefaultsSettings::setShownCoreExtensions(true);
    const auto groups = ExtensionGroupsDoubles::installAllKinds();
    // The groups are already built with the core ones shown, so the setting can go back at once
    // without hiding them.
    NSUserDefaultsSettings::setShownCoreExtensions(false);
    const auto panes = groups[ExtGroupTypePreferencePanes];
    const auto agents = groups[ExtGroupTypeLaunchAgents];
    panes->fill(3, 100, 2);
    agents->fill(2, 100, 1);
    const auto listener = std::make_shared<CountingListener>();
    panes->listeners().add(listener);
    // Adding the same listener twice must not make it hear everything twice; the counts below
    // would be 6 instead of 3.
    panes->listeners().add(listener);

    ExtManager::sharedManager()->extGroups()->setCoreGroupsHidden(true);
    EXPECT_TRUE(panes->isHidden());
    EXPECT_EQ(panes->countOfSelectedItems(), 0);
    EXPECT_EQ(agents->countOfSelectedItems(), 1) << "a group that stays keeps its selection";
    // The hiding is one change, with the deselection of each item inside it.
    EXPECT_EQ(listener->willChange, 3);
    EXPECT_EQ(listener->didChange, 3);
    EXPECT_TRUE(listener->hiddenWhenTold);
    // Three items were selected before the hiding, two panes and one agent; only the agent is left
    // to remove.
    EXPECT_TRUE(ExtManager::sharedManager()->buildRemoveList().size() == 1);

    // The same flag again changes nothing; a listener that left hears nothing.
    ExtManager::sharedManager()->extGroups()->setCoreGroupsHidden(true);
    panes->listeners().remove(listener);
    ExtManager::sharedManager()->extGroups()->setCoreGroupsHidden(false);
    EXPECT_EQ(listener->didChange, 3);
}

TEST_F(ExtGroupsTest, AGroupCountsAndSumsItsVisibleItems)
{
    NSUserDefaultsSettings::setShownCoreExtensions(true);
    const auto groups = ExtensionGroupsDoubles::installAllKinds();
    NSUserDefaultsSettings::setShownCoreExtensions(false);
    Group& group = *groups[ExtGroupTypeWidgets];
    // Four items of 250 bytes, with item 0 selected. The next lines give items 1, 2 and 3 one
    // special state each, so every count below differs from the total for one known reason.
    group.fill(4, 250, 1);
    group.all[1]->setIsEnabled(false);
    group.all[2]->setIsNewest(true);
    group.all[3]->clearPath();
    EXPECT_EQ(group.countOfItems(), 4);
    EXPECT_EQ(group.countOfEnabledItems(), 3);
    EXPECT_EQ(group.countOfSelectedItems(), 1);
    EXPECT_EQ(group.countOfCanBeSelectedItems(), 3) << "an item without a path has nothing to remove";
    EXPECT_EQ(group.countOfNewestItems(), 1);
    // The item without a path still counts towards the size: 4 * 250 = 1000.
    EXPECT_EQ(group.totalSize(), 1000u);
    EXPECT_EQ(group.selectedSize(), 250u);
    EXPECT_TRUE(group.totalSizeCalculated());

    // A size still being calculated is not summed.
    group.all[0]->setSizeCalculated(false);
    EXPECT_FALSE(group.totalSizeCalculated());
    EXPECT_EQ(group.totalSize(), 750u);
    EXPECT_EQ(group.selectedSize(), 0u);

    // Hidden, its new items are not counted.
    ExtManager::sharedManager()->extGroups()->setCoreGroupsHidden(true);
    EXPECT_EQ(group.countOfNewestItems(), 0);
}

TEST_F(ExtGroupsTest, TheTurnsOfGroupsWhoseScansAreDoneComeInOneTurnOfTheMainQueueOneAfterAnother)
{
    NSUserDefaultsSettings::setShownCoreExtensions(true);
    const auto all = ExtensionGroupsDoubles::installAllKinds();
    const auto groups = ExtManager::sharedManager()->extGroups();
    QStringList order;
    for (const auto& group : groups->allGroupsOrderedForUpdateDependecies())
        order << group->name();
    // The order is taken from the collection itself, so this makes sure that no group is missing
    // from it before the runs are compared with it.
    ASSERT_EQ(order.size(), qsizetype(all.size()));

    // The doubles have no scanner: every scan is over before its turn, as a
    // scan ahead that finished while the window was made.
    for (int run = 0; run < 2; ++run) {
        const auto listener = std::make_shared<TurnsListener>();
        for (const auto& group : all)
            group->listeners().add(listener);
        groups->prepareForFutureRefresh();
        bool refreshed = false;
        groups->refreshGroupsWithCompletion([&refreshed] { refreshed = true; });
        EXPECT_FALSE(refreshed) << "the completion never runs inside the refresh's start; run " << run;
        bool refreshedAtNextTurn = false;
        bool nextTurn = false;
        // The main queue runs its blocks in the order they came, so this one stands behind
        // whatever the refresh queued when it started. If the refresh is complete by the time it
        // runs, the turns shared that one hop; a hop for each group would put the completion
        // behind it.
        Platform::DispatchQueue::main()->async([&] {
            refreshedAtNextTurn = refreshed;
            nextTurn = true;
        });
        // Waits for both flags, because refreshedAtNextTurn means nothing until the block above
        // has run.
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return refreshed && nextTurn; }, 10));
        EXPECT_TRUE(refreshedAtNextTurn) << "the turns after the first hop through the main queue once; run " << run;
        EXPECT_EQ(listener->scansOver.join(", ").toStdString(), order.join(", ").toStdString()) << "run " << run;
        EXPECT_FALSE(listener->nested) << "a group's turn starts once the one before has told its change; run "
                                       << run;
    }
    NSUserDefaultsSettings::setShownCoreExtensions(false);
}

} // namespace ExtGroupsTestFile
