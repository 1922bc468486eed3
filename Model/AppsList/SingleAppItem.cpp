/*
 * Keeps one application's display information, and its place in the applications or leftovers
 * list, in step with its dependency items. A change of paths runs a collector over the main
 * groups, rewrites the display information and then moves the item between the lists if its
 * leftover state flipped. Leftovers without an app info dependency take their dates from their
 * files instead: a full change only marks those dates stale, and the getters work them out on
 * demand. Added files are folded into the known dates when the counts prove that nothing else
 * changed.
 */
#include "Model/AppsList/SingleAppItem.h"

#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppDependenciesSearch/DomainChildIdentifier.h"
#include "Model/AppDependenciesSearch/SupportedFileTypesGroup.h"
#include "Model/AppsList/AppItemInfoCollector.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppsList/BaseAppDisplayInfo.h"

#include <algorithm>

std::shared_ptr<SingleAppItem> SingleAppItem::initWithIdentifier(const std::shared_ptr<DomainIdentifier>& identifier)
{
    if (!identifier)
        return nullptr;
    auto item = std::make_shared<SingleAppItem>(PassKey {}, identifier);
    // Runs after construction, when shared_from_this already works.
    item->createDependenciesContainer();
    return item;
}

SingleAppItem::SingleAppItem(PassKey key, std::shared_ptr<DomainIdentifier> identifier)
    : BaseAppItem(key, std::move(identifier))
{
}

// Looks in the applications list, not among the leftovers, for the item of the independent domain
// this one is a child of. Null when the identifier is no child, or when the owner or its list is
// missing.
std::shared_ptr<BaseAppItem> SingleAppItem::higherLevelRepresentation() const
{
    const auto child = std::dynamic_pointer_cast<DomainChildIdentifier>(domainIdentifier());
    const auto owner = AppItemListsOwner::GetInstance();
    if (!child || !owner)
        return nullptr;
    const auto applications = owner->getList();
    if (!applications)
        return nullptr;
    return std::dynamic_pointer_cast<BaseAppItem>(
        owner->getAppWithIdentifier(applications, child->independentDomainIdentifier()));
}

// Gives a name only for an identifier with exactly one dot: "vendor.tool" gives "tool", while
// "com.vendor.tool" and "vendor." give null.
QString SingleAppItem::binaryNameFromBundleId(const QString& bundleId)
{
    const qsizetype first = bundleId.indexOf(QLatin1Char('.'));
    if (first < 0 || first != bundleId.lastIndexOf(QLatin1Char('.')))
        return QString();
    const QString tail = bundleId.mid(first + 1);
    return tail.isEmpty() ? QString() : tail;
}

void SingleAppItem::feedCollectorWithItemsOfGroupType(AppItemInfoCollector& collector, int32_t groupType) const
{
    const auto list = getDependencies();
    const auto group = list ? list->getGroupWithType(groupType) : nullptr;
    if (!group)
        return;
    for (const auto& item : group->buildCopyOfItemsArray())
        collector.updateUsingAppDepItem(item);
}

void SingleAppItem::updateInfoBecausePathsChanged()
{
    AppItemInfoCollector collector;
    const auto list = getDependencies();
    const auto executables = list ? list->getGroupWithType(APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES) : nullptr;
    // Preference panes and kernel extensions count only when there is no executable, so they
    // cannot override an application's own information.
    if (executables && executables->getCountOfItems() > 0) {
        feedCollectorWithItemsOfGroupType(collector, APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES);
    } else {
        feedCollectorWithItemsOfGroupType(collector, APP_DEPENDENCY_GROUP_TYPE_PREFERENCE_PANES);
        feedCollectorWithItemsOfGroupType(collector, APP_DEPENDENCY_GROUP_TYPE_KERNEL_EXTENSIONS);
    }

    // The bundle identifier is the last resort for the binary name, but it is not used for the
    // display name, which may stay empty.
    QString binaryName = collector.sBinaryName();
    if (binaryName.isEmpty())
        binaryName = collector.sRealBinaryName();
    if (binaryName.isEmpty())
        binaryName = binaryNameFromBundleId(getBundleId());
    const QString displayName
        = collector.sDisplayName().isEmpty() ? collector.sRealBinaryName() : collector.sDisplayName();

    const auto& info = displayInfo();
    // Has to be read before setIsLeftover below overwrites it, or the change of state would go
    // unnoticed and the item would stay in its old list.
    const bool wasLeftover = info->isLeftover();
    // The dates below are the bundle's, whatever a leftover's were.
    m_leftoverDatesStale = false;
    info->setMainBundleDependencyItem(collector.mainBundleDepItem());
    info->setIsLeftover(!collector.bHasPath());
    info->setPathToIcon(collector.sPathToIcon());
    info->setDisplayName(displayName);
    info->setBinaryName(binaryName);
    info->setCreationDate(collector.pCreationDate());
    info->setLastAccessDate(collector.pLastAcessDate());

    m_supportedFileTypesGroup = SupportedFileTypesGroup::initWithFileTypes(collector.arrSupportedFileTypes());

    moveBetweenListsAfterUpdate(wasLeftover);
}

// Acts only on a change of state. A new leftover is removed if it is in the skip list or if a
// higher-level application represents it, and otherwise goes to the leftovers. A leftover that has
// regained a path returns to the applications.
void SingleAppItem::moveBetweenListsAfterUpdate(bool wasLeftover)
{
    const bool isNowLeftover = displayInfo()->isLeftover();
    const auto owner = AppItemListsOwner::GetInstance();
    const List list = getOwningList();
    // Taken before the item may leave its list: the list may hold the last
    // reference to it.
    const auto self = shared_from_this();

    if (isNowLeftover && !wasLeftover) {
        if (hasElementInSkipList()) {
            if (owner && list)
                owner->removeFromModelAppItem(list, self);
            return;
        }
        // Only an item in the applications list goes further; the skip list removal above applies
        // to whichever list owns the item.
        if (!owner || !list || list != owner->getList())
            return;
        if (higherLevelRepresentation()) {
            owner->removeFromModelAppItem(list, self);
            return;
        }
        // May call updateInfoBecausePathsChanged again. The leftover flag is already set by then,
        // so if the item still has no path, the nested call sees no change and moves nothing.
        updateLeftoverInfoBecauseItemsChanged();
        owner->moveAppItem(self, owner->getLeftovers());
        return;
    }
    if (!isNowLeftover && wasLeftover && owner && list && list == owner->getLeftovers())
        owner->moveAppItem(self, owner->getList());
}

void SingleAppItem::updateLeftoverInfoBecauseItemsChanged()
{
    if (hasAppInfoDependency()) {
        updateInfoBecausePathsChanged();
        return;
    }
    // The files are not asked for their dates here; several changes in a row cost one pass at the
    // next date getter.
    m_leftoverDatesStale = true;
}

void SingleAppItem::workOutLeftoverDates() const
{
    m_leftoverDatesStale = false;
    const auto list = getDependencies();
    LeftoverDates dates;
    dates.itemCount = 0;
    if (list) {
        list->iterateAllDependencyItemsWithBlock([&dates](const std::shared_ptr<AppDependencyItem>& item) {
            // Counted even when foldLeftoverDates skips the item, as the total is later compared
            // with the groups' own counts.
            ++dates.itemCount;
            foldLeftoverDates(dates, item);
        });
    }
    setLeftoverDates(dates);
}

QDateTime SingleAppItem::getCreationDate() const
{
    // Working out the dates stores both of them in the display information, so whichever getter is
    // called first serves the other too.
    if (m_leftoverDatesStale)
        workOutLeftoverDates();
    return BaseAppItem::getCreationDate();
}

QDateTime SingleAppItem::getLastAccessDate() const
{
    if (m_leftoverDatesStale)
        workOutLeftoverDates();
    return BaseAppItem::getLastAccessDate();
}

void SingleAppItem::updateLeftoverInfoBecauseItemAdded(const std::shared_ptr<AppDependencyItem>& item)
{
    updateLeftoverInfoBecauseItemsAdded({ item });
}

// The new items must already be in the dependencies list, since its count is compared with the old
// count plus the new items.
void SingleAppItem::updateLeftoverInfoBecauseItemsAdded(const std::vector<std::shared_ptr<AppDependencyItem>>& items)
{
    if (hasAppInfoDependency()) {
        updateInfoBecausePathsChanged();
        return;
    }
    // Only when the dates cover every file but the new ones: the earliest
    // creation and the latest use of more files are those of the dates and
    // of each new file.
    const auto list = getDependencies();
    const int64_t count = list ? countOfItems(*list) : 0;
    const bool each = std::all_of(items.begin(), items.end(), [](const auto& item) { return bool(item); });
    // With dates covering 10 files and 3 added, a list of 13 needs only the 3 folded in. A list of
    // 14 means some other change, and all files are read again.
    if (items.empty() || !each || m_leftoverDatesStale || m_leftoverDates.itemCount < 0
        || count != m_leftoverDates.itemCount + static_cast<int64_t>(items.size())) {
        workOutLeftoverDates();
        return;
    }
    LeftoverDates dates = m_leftoverDates;
    dates.itemCount = count;
    for (const auto& item : items)
        foldLeftoverDates(dates, item);
    setLeftoverDates(dates);
}

void SingleAppItem::foldLeftoverDates(LeftoverDates& dates, const std::shared_ptr<AppDependencyItem>& item)
{
    // A file the removal took away has no dates any more, and asking the
    // disk for them again at every reload of the list while thousands go
    // held the main thread.
    if (!item || item->isReportedRemoved())
        return;
    const QDateTime created = item->getCreationDate();
    // Invalid dates are ignored, so one file without a date does not spoil the result. If no file
    // has a valid date, the result stays invalid.
    if (created.isValid() && (!dates.earliestCreation.isValid() || created < dates.earliestCreation))
        dates.earliestCreation = created;
    const QDateTime used = item->getLastAccessDate();
    if (used.isValid() && (!dates.latestAccess.isValid() || used > dates.latestAccess))
        dates.latestAccess = used;
}

void SingleAppItem::setLeftoverDates(const LeftoverDates& dates) const
{
    m_leftoverDates = dates;
    displayInfo()->setCreationDate(dates.earliestCreation);
    displayInfo()->setLastAccessDate(dates.latestAccess);
}

// Sums the groups' counts without visiting their items, which keeps the check before an
// incremental update cheap.
int64_t SingleAppItem::countOfItems(const AppDependenciesList& list)
{
    int64_t count = 0;
    list.iterateAllDependencyGroupsWithBlock(
        [&count](const std::shared_ptr<AppDependencyGroup>& group) { count += group ? group->getCountOfItems() : 0; });
    return count;
}
