/*
 * Keeps the extension groups in step through refreshes, dependency searches and hiding. A refresh
 * starts work on all groups, then walks them in update order; each turn's completion leads to the
 * next, directly or through the main queue. Finished turns are recorded so that bundle identifiers
 * can be read before the refresh ends. Views index into a separate visible list, rebuilt whenever
 * the core groups are hidden or shown. The groups call back as their listener target, so the
 * collection has to live in a shared_ptr and be wired by initWithGroups.
 */
#include "Model/Extensions/ExtGroups.h"

#include "Core/AppNotification.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/AppsList/NewestItemsCounter.h"
#include "Model/Extensions/ExtNameComparison.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Platform/Dispatch/DispatchQueue.h"

#include <algorithm>

namespace {

// Moves the group of the kind to the front of the list, when it holds one.
void moveToFront(ExtGroups::Groups& groups, const ExtGroups::Group& group)
{
    // A kind may be absent, and a null entry would crash the walks, which dereference each group
    // unchecked.
    if (!group)
        return;
    // Taken out before it is put in front, so the group stays in the list once and the others keep
    // their order.
    std::erase(groups, group);
    groups.insert(groups.begin(), group);
}

} // namespace

// The groups are given a shared_ptr to the collection, which a constructor cannot hand out yet;
// hence the wiring here, after make_shared.
std::shared_ptr<ExtGroups> ExtGroups::initWithGroups(Groups groups)
{
    auto collection = std::make_shared<ExtGroups>(std::move(groups));
    for (const auto& group : collection->m_groups) {
        group->listeners().add(collection);
        group->setGroups(collection);
    }
    // Looks the kinds up with hidden groups included, so it does not need the visible list, which
    // is still empty here.
    collection->buildGroupsArrayOrderedForDependenciesUpdate();
    // Groups are made hidden; this shows every one of them.
    collection->setCoreGroupsHidden(false);
    return collection;
}

ExtGroups::ExtGroups(Groups groups)
    : m_groups([&groups] {
        // m_groups is const, so null entries are dropped before it is set; the loops over it rely
        // on that.
        std::erase(groups, nullptr);
        // The name is a captured reference, so a plain return would copy the vector.
        return std::move(groups);
    }())
    , m_newestItemsCounter(
          NewestItemsCounter::initWithNotificationName(AppNotification::NewestExtensionsCountChangedNotificationName()))
{
}

ExtGroups::~ExtGroups() = default;

// Built from back to front: from A, panes, plug-ins, B the panes are removed, the plug-ins move
// ahead (plug-ins, A, B), and the panes go before them (panes, plug-ins, A, B).
void ExtGroups::buildGroupsArrayOrderedForDependenciesUpdate()
{
    Groups ordered = m_groups;
    const Group panes = findGroupWithType(ExtGroupTypePreferencePanes, true);
    // Without such a group this is null, and as the list holds no null, nothing is erased.
    std::erase(ordered, panes);
    moveToFront(ordered, findGroupWithType(ExtGroupTypeInternetPlugins, true));
    if (panes)
        ordered.insert(ordered.begin(), panes);
    m_groupsOrderedForDependenciesUpdate = std::move(ordered);
}

ExtGroups::Group ExtGroups::groupAtIndex(qsizetype index) const
{
    // The range is tested before the cast, which would turn -1 into a huge index.
    return index >= 0 && index < count() ? m_filteredGroups[size_t(index)] : nullptr;
}

std::optional<qsizetype> ExtGroups::indexOfGroup(const Group& group) const
{
    const auto found = std::find(m_filteredGroups.begin(), m_filteredGroups.end(), group);
    if (!group || found == m_filteredGroups.end())
        return std::nullopt;
    return qsizetype(found - m_filteredGroups.begin());
}

ExtGroups::Group ExtGroups::findGroupWithType(ExtGroupType type, bool includeHidden) const
{
    // Both lists are const here, so the loop runs over the chosen one itself, not a copy. The
    // first group of the kind wins.
    for (const auto& group : includeHidden ? m_groups : m_filteredGroups) {
        if (group->type() == type)
            return group;
    }
    return nullptr;
}

ExtGroups::Groups ExtGroups::coreGroups() const
{
    Groups core;
    // Reads the full list, so core groups are found while they are hidden too.
    std::copy_if(m_groups.begin(), m_groups.end(), std::back_inserter(core),
        [](const Group& group) { return group->isCoreGroup(); });
    return core;
}

// ---- Hiding and order -------------------------------------------------------------

bool ExtGroups::isGroupHidden(const Group& group) const
{
    return group && m_coreGroupsHidden && group->isCoreGroup();
}

void ExtGroups::setCoreGroupsHidden(bool hidden)
{
    // The hidden state starts as false and initWithGroups asks for false; without the second flag
    // that first call would return here and leave the visible list empty.
    if (hidden == m_coreGroupsHidden && m_hasFilteredGroups)
        return;
    m_filteredGroups.clear();
    m_hasFilteredGroups = true;
    // Set before the loop, because isGroupHidden answers from this field and a group asking it
    // during its update must see the new state.
    m_coreGroupsHidden = hidden;
    for (const auto& group : m_groups) {
        group->updateHiddenStatus();
        if (!group->isHidden())
            m_filteredGroups.push_back(group);
    }
    // Each rebuild goes back to display rank, so an order chosen earlier through
    // sortGroupsUsingSort is lost.
    sortGroupsUsingSort(4);
}

// Every case is a stable sort with a strict comparison, so ties keep their present order: counts A
// 3, B 1, C 3 give A, C, B for sort 3, and sorting by name first orders the groups of equal count
// by name.
void ExtGroups::sortGroupsUsingSort(int sort)
{
    const auto byName = [](const Group& left, const Group& right) {
        return ExtNameComparison::compare(left->localizedName(), right->localizedName());
    };
    // Works on a copy, which an unknown sort value simply discards.
    Groups sorted = m_filteredGroups;
    switch (sort) {
    case 0:
        std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) { return byName(a, b) < 0; });
        break;
    case 1:
        std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) { return byName(a, b) > 0; });
        break;
    case 2:
    case 3:
        std::stable_sort(sorted.begin(), sorted.end(), [sort](const Group& a, const Group& b) {
            return sort == 2 ? a->countOfItems() < b->countOfItems() : a->countOfItems() > b->countOfItems();
        });
        break;
    case 4:
        std::stable_sort(sorted.begin(), sorted.end(),
            [](const Group& a, const Group& b) { return a->sortOrderID() < b->sortOrderID(); });
        break;
    default:
        return;
    }
    m_filteredGroups = std::move(sorted);
}

// ---- Scans ------------------------------------------------------------------------

void ExtGroups::prepareForFutureRefresh()
{
    for (const auto& group : m_groupsOrderedForDependenciesUpdate)
        group->prepareForFutureRefresh();
}

void ExtGroups::refreshGroupsWithCompletion(
    const std::function<void()>& completion, std::function<void()> itemsMayBeKnown)
{
    // Overlapping refreshes share one record of finished turns, so only the first of them clears
    // it.
    if (++m_refreshesRunning == 1)
        m_turnsOver.clear();
    // A refresh started during another replaces the earlier callback, which is then no longer
    // called.
    m_itemsMayBeKnown = std::move(itemsMayBeKnown);
    const std::weak_ptr<ExtGroups> weak = weak_from_this();
    // The count drops before the completion runs, so a completion that starts the next refresh
    // finds clean state. The completion runs even when the collection is gone, so its caller is
    // not left waiting.
    const auto ended = [weak, completion] {
        if (const auto groups = weak.lock()) {
            if (--groups->m_refreshesRunning == 0)
                groups->m_itemsMayBeKnown = nullptr;
        }
        if (completion)
            completion();
    };
    // The scans run at once; each group's items still join in its turn, so
    // the items and the report's lines come in the order of the groups.
    for (const auto& group : m_groupsOrderedForDependenciesUpdate) {
        if (group->scansAheadOfItsTurn())
            group->startScanAheadOfItsTurn();
        else
            group->startWorkAheadOfItsTurn();
    }
    refreshGroupWithIndex(0, ended);
}

void ExtGroups::turnIsOver(const GenericExtGroup* group)
{
    // refreshGroupWithIndex can be called on its own, outside a counted refresh; then there is
    // nothing to record.
    if (m_refreshesRunning == 0)
        return;
    // The pointer serves only as a key to compare with the groups of m_groups; it is not
    // dereferenced.
    m_turnsOver.insert(group);
    tellItemsMayBeKnown();
}

void ExtGroups::onGroupItemsMayBeKnown(GenericExtGroup&)
{
    tellItemsMayBeKnown();
}

void ExtGroups::tellItemsMayBeKnown() const
{
    // Empty outside a refresh, and when the refresh was started without a listener.
    if (m_itemsMayBeKnown)
        m_itemsMayBeKnown();
}

namespace {

void appendBundleIDs(QStringList& identifiers, const GenericExtGroup::Items& items)
{
    for (const auto& item : items) {
        // Duplicates are kept: two items with one identifier add it twice.
        if (item && !item->bundleID().isEmpty())
            identifiers.append(item->bundleID());
    }
}

} // namespace

QStringList ExtGroups::bundleIDsOfItems() const
{
    QStringList identifiers;
    for (const auto& group : m_groups)
        appendBundleIDs(identifiers, group->itemsWithSkippedItems());
    return identifiers;
}

std::optional<std::vector<ExtGroups::PartAhead>> ExtGroups::bundleIDsPartsAheadOfRefreshEnd() const
{
    // With two refreshes a turn finished in one can still be emptied and scanned again by the
    // other, so nothing is promised.
    if (m_refreshesRunning != 1)
        return std::nullopt;
    std::vector<PartAhead> parts;
    for (const auto& group : m_groups) {
        // Left out rather than listed as unknown, so that such a group cannot hold back the
        // answer.
        if (!group->itemsMayCarryBundleIDs())
            continue;
        // Identifiers start as unset, which means not known yet; an empty list means known to
        // carry none. The caller has to keep the two apart.
        PartAhead part { group->scanner(), std::nullopt, group->itemsStillComing() };
        // After its turn the group is read directly; before it, only what its scan foresees can be
        // used, and failing that the part stays unknown.
        if (m_turnsOver.contains(group.get())) {
            part.identifiers.emplace();
            appendBundleIDs(*part.identifiers, group->itemsWithSkippedItems());
        } else if (const std::optional<GenericExtGroup::Items> ahead = group->itemsKnownAheadOfTurn(true)) {
            part.identifiers.emplace();
            appendBundleIDs(*part.identifiers, *ahead);
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

ExtGroups::Group ExtGroups::groupForStep(
    qsizetype index, const QString& statusFormat, const std::function<void()>& completion) const
{
    const Groups& ordered = m_groupsOrderedForDependenciesUpdate;
    // The end of a walk: with 8 groups, index 8 runs the completion and returns null. Callers must
    // then just return, or the completion would run twice.
    if (index < 0 || index >= qsizetype(ordered.size())) {
        if (completion)
            completion();
        return nullptr;
    }
    const Group group = ordered[size_t(index)];
    AppReport::shared().updateStatus(statusFormat.arg(group->name()));
    return group;
}

void ExtGroups::refreshGroupWithIndex(qsizetype index, const std::function<void()>& completion)
{
    // The last argument keeps the completion out of this call while groups remain from the index
    // on: even a turn that ends at once is followed by a post.
    takeTurnsFromIndex(index, completion, false);
}

void ExtGroups::takeTurnsFromIndex(qsizetype index, const std::function<void()>& completion, bool goOnInThisTurn)
{
    // A turn whose scan was done ahead completes before takeTurnWithCompletion
    // returns, and its group tells its change after its completion: the next
    // turn starts here, once the call has returned, never inside it. Each
    // hop through the main queue would wait behind whatever the window's
    // making posted meanwhile (its first painting among it).
    struct Turn {
        // True while takeTurnWithCompletion is still on the stack, which tells an immediate
        // completion from a later one.
        bool taking = true;
        bool completedWithin = false;
    };
    // Held while the turns run: a listener of a group may let go of the
    // collection.
    const auto self = shared_from_this();
    for (;;) {
        const Group group = groupForStep(index, QStringLiteral("Start refresh %1..."), completion);
        if (!group)
            return;
        // Shared with the completion, which may run long after this function has returned.
        const auto turn = std::make_shared<Turn>();
        const std::weak_ptr<ExtGroups> weak = weak_from_this();
        // Scanners complete on the main thread.
        // The group holds its completion: it is named, not held.
        group->takeTurnWithCompletion([weak, turned = group.get(), index, completion, turn] {
            if (turn->taking) {
                turn->completedWithin = true;
                return;
            }
            if (const auto groups = weak.lock()) {
                groups->turnIsOver(turned);
                groups->postTurnsFromIndex(index + 1, completion);
            } else if (completion) {
                // The remaining turns are dropped with the collection, but the caller still hears
                // of the end.
                completion();
            }
        });
        turn->taking = false;
        // The group is still at work; its completion will find taking false and post the next turn
        // itself.
        if (!turn->completedWithin)
            return;
        turnIsOver(group.get());
        if (!goOnInThisTurn) {
            postTurnsFromIndex(index + 1, completion);
            return;
        }
        ++index;
    }
}

// Posted turns run on in a row until one has to wait. With three groups whose scans are done, the
// first turn posts index 1, then turns 1 and 2 and the end of the walk share one turn of the main
// queue.
void ExtGroups::postTurnsFromIndex(qsizetype index, const std::function<void()>& completion)
{
    const std::weak_ptr<ExtGroups> weak = weak_from_this();
    Platform::DispatchQueue::main()->async([weak, index, completion] {
        if (const auto groups = weak.lock())
            groups->takeTurnsFromIndex(index, completion, true);
        else if (completion)
            completion();
    });
}

void ExtGroups::searchDependenciesWithCompletion(const std::function<void()>& completion)
{
    searchDependenciesStartingFromGroupWithIndex(0, completion);
}

void ExtGroups::searchDependenciesStartingFromGroupWithIndex(qsizetype index, const std::function<void()>& completion)
{
    const Group group = groupForStep(index, QStringLiteral("Add some dependencies to %1..."), completion);
    if (!group)
        return;
    // A group calls its continuation before its did-change, so the chain
    // runs nested: the last completion first, then the did-changes.
    group->updateDependenciesWithCompletion(
        [this, index, completion] { searchDependenciesStartingFromGroupWithIndex(index + 1, completion); });
}

void ExtGroups::markAllGroupsAsNeededToCheckRemovedItems()
{
    for (const auto& group : m_groups)
        group->setNeedCheckRemovedItems(true);
}

qsizetype ExtGroups::countOfExtensions() const
{
    qsizetype count = 0;
    for (const auto& group : m_filteredGroups)
        count += group->countOfItems();
    return count;
}

// ---- New extensions ---------------------------------------------------------------

int64_t ExtGroups::countOfNewestItems() const
{
    return m_newestItemsCounter->visibleValue();
}

int64_t ExtGroups::calculateCountOfNewItems() const
{
    int64_t count = 0;
    for (const auto& group : m_groups)
        count += group->countOfNewestItems();
    return count;
}

void ExtGroups::processNewestItems()
{
    m_newestItemsCounter->setCanReset(false);
    for (const auto& group : m_groups) {
        // Groups without new items keep the sort they have.
        if (group->countOfNewestItems() > 0)
            group->setSortType(GenericExtGroup::SortByNewest);
    }
}

void ExtGroups::processAllItemsAsNew()
{
    m_newestItemsCounter->setCanReset(true);
    // Counts the visible groups only, unlike calculateCountOfNewItems, which walks all of them.
    m_newestItemsCounter->setValueForReset(countOfExtensions());
}

void ExtGroups::resetCountOfNewestItems()
{
    m_newestItemsCounter->resetValue();
}

void ExtGroups::onGroupWillChange(GenericExtGroup& group)
{
    // The group's share leaves the count before it changes: with 5 new in all and 2 here, 3 remain
    // until the change is over.
    m_newestItemsCounter->setActualValue(m_newestItemsCounter->actualValue() - group.countOfNewestItems());
}

void ExtGroups::onGroupDidChange(GenericExtGroup&)
{
    // A full recount instead of adding the group's share back, so the result does not depend on
    // how will-change and did-change calls were nested.
    m_newestItemsCounter->setActualValue(calculateCountOfNewItems());
}
