#pragma once

#include "Model/Extensions/ExtGroupType.h"
#include "Model/Extensions/GenericExtGroupListener.h"

#include <QtGlobal>

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class ExtScanner;
class GenericExtGroup;
class NewestItemsCounter;

// The extension groups in their three orders: creation (kinds 0 to 7),
// dependency update (preference panes, internet plug-ins, then the rest in
// creation order) and display (the visible groups by their rank: launch
// agents first, widgets last). Hides and shows the core groups, refreshes
// the groups (their scans at once, their items one group after another),
// and keeps the count of new extensions
// from the groups' changes. Main thread.
class ExtGroups : public GenericExtGroupListener, public std::enable_shared_from_this<ExtGroups> {
public:
    using Groups = std::vector<std::shared_ptr<GenericExtGroup>>;
    using Group = std::shared_ptr<GenericExtGroup>;

    // The groups in creation order; every group becomes visible.
    static std::shared_ptr<ExtGroups> initWithGroups(Groups groups);
    explicit ExtGroups(Groups groups);
    ~ExtGroups() override;

    // The visible groups.
    qsizetype count() const { return qsizetype(m_filteredGroups.size()); }
    const Groups& items() const { return m_filteredGroups; }
    // None for an index that is not below count().
    Group groupAtIndex(qsizetype index) const;
    // None for a missing, hidden or absent group.
    std::optional<qsizetype> indexOfGroup(const Group& group) const;
    Group findGroupWithType(ExtGroupType type, bool includeHidden) const;
    const Groups& allGroupsIncludeHidden() const { return m_groups; }
    Groups coreGroups() const;
    const Groups& allGroupsOrderedForUpdateDependecies() const { return m_groupsOrderedForDependenciesUpdate; }

    // Each group takes its hidden state (a core group is hidden exactly
    // while core groups are; it lets go of its selection), and the visible
    // list is chosen again, in display order. Nothing happens for the state
    // already set.
    void setCoreGroupsHidden(bool hidden);
    bool coreGroupsHidden() const { return m_coreGroupsHidden; }
    bool isGroupHidden(const Group& group) const;
    // 0 by name A to Z, 1 Z to A, 2 by count ascending, 3 descending, 4 by
    // display rank; anything else leaves the list.
    void sortGroupsUsingSort(int sort);

    // A scan: every group emptied, then refreshed: the scans start at once
    // (but the browsers', in its turn) and each group's items join in its
    // turn, one group after another; then their related files searched,
    // group after group. After the first turn, the groups whose scans are
    // done take their turns in one turn of the main queue, each once the
    // one before has told its change; the refresh's completion never runs
    // inside refreshGroupsWithCompletion.
    void prepareForFutureRefresh();
    // itemsMayBeKnown is called whenever the refresh has learnt more of what
    // the groups will hold (bundleIDsPartsAheadOfRefreshEnd), until its end.
    void refreshGroupsWithCompletion(
        const std::function<void()>& completion, std::function<void()> itemsMayBeKnown = nullptr);
    void refreshGroupWithIndex(qsizetype index, const std::function<void()>& completion);
    void searchDependenciesWithCompletion(const std::function<void()>& completion);
    void searchDependenciesStartingFromGroupWithIndex(qsizetype index, const std::function<void()>& completion);
    void markAllGroupsAsNeededToCheckRemovedItems();

    // The visible items of the visible groups.
    qsizetype countOfExtensions() const;

    // The bundle identifiers of the groups' items, in the order of creation,
    // each group's visible items in their order and then its skipped ones.
    QStringList bundleIDsOfItems() const;
    // While one refresh of every group runs: the part of those identifiers
    // of each group whose items may carry some, in the order of creation,
    // as the refresh will leave it, where that is known ahead of its end: a
    // group whose turn is over or whose scan ahead of its turn has completed
    // (itemsKnownAheadOfTurn). A group whose scanner still reports items
    // after its completion counts with the items it holds or will hold so
    // far, and says so: the part holds once none of that scanner's later
    // items carries one. None when no refresh or more than one runs.
    struct PartAhead {
        std::shared_ptr<ExtScanner> scanner;
        std::optional<QStringList> identifiers;
        bool itemsStillComing = false;
    };
    std::optional<std::vector<PartAhead>> bundleIDsPartsAheadOfRefreshEnd() const;

    // New extensions: the count the views show (while every item counts as
    // new, the count at that moment until the user clears it).
    int64_t countOfNewestItems() const;
    // After new items were marked: the groups that have any sort newest
    // first, and the count follows the groups.
    void processNewestItems();
    // Every extension counts as new until the user clears the count.
    void processAllItemsAsNew();
    void resetCountOfNewestItems();
    // Over every group, hidden ones included (they answer 0).
    int64_t calculateCountOfNewItems() const;
    const std::shared_ptr<NewestItemsCounter>& newestItemsCounter() const { return m_newestItemsCounter; }

    void onGroupWillChange(GenericExtGroup& group) override;
    void onGroupDidChange(GenericExtGroup& group) override;
    void onGroupItemsMayBeKnown(GenericExtGroup& group) override;

private:
    void buildGroupsArrayOrderedForDependenciesUpdate();
    // The group of a step of a walk over the dependency-update order, its
    // status line written; none past the end, once the completion ran.
    Group groupForStep(qsizetype index, const QString& statusFormat, const std::function<void()>& completion) const;
    // The turns from the index on: a group whose completion came within its
    // turn is followed at once by the next when goOnInThisTurn, else the
    // next turn is posted to the main queue.
    void takeTurnsFromIndex(qsizetype index, const std::function<void()>& completion, bool goOnInThisTurn);
    void postTurnsFromIndex(qsizetype index, const std::function<void()>& completion);
    void turnIsOver(const GenericExtGroup* group);
    void tellItemsMayBeKnown() const;

    const Groups m_groups;
    Groups m_groupsOrderedForDependenciesUpdate;
    Groups m_filteredGroups;
    bool m_hasFilteredGroups = false;
    bool m_coreGroupsHidden = false;
    std::shared_ptr<NewestItemsCounter> m_newestItemsCounter;
    // The refreshes of every group running, the groups whose turn in them is
    // over, and who hears that more of their items may be known.
    int m_refreshesRunning = 0;
    std::set<const GenericExtGroup*> m_turnsOver;
    std::function<void()> m_itemsMayBeKnown;
};
