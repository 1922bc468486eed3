/*
 * Builds and maintains an entry that gathers several applications and pools their related files. A
 * description is first turned into members, then a group is created around them and its
 * dependencies container is filled from theirs. Three member lists are kept apart: the current
 * children, the members saved at creation, which decide the list the group belongs to and can
 * rejoin it, and the filtered ones that views are shown. Children change through add and remove,
 * which keep parent link, pooled files and listener notices in step.
 */
#include "Model/AppsList/AppsGroupItem.h"

#include "Core/NSFileManagerUtils.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/AppsGroupInfo.h"
#include "Model/AppDependenciesSearch/DomainChildIdentifier.h"
#include "Model/AppDependenciesSearch/DomainGroupIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"
#include "Model/AppDependenciesSearch/SeparatedBundleItem.h"
#include "Model/AppsList/AppsListSorter.h"
#include "Model/AppsList/BaseAppDisplayInfo.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <QHash>

#include <algorithm>
#include <set>

namespace {

constexpr int IconSize = 512;

} // namespace

std::shared_ptr<AppsGroupItem> AppsGroupItem::initWithInfo(const std::shared_ptr<AppsGroupInfo>& info)
{
    if (!info)
        return nullptr;
    const auto groupIdentifier = DomainGroupIdentifier::initWithGroupId(info->uniqueIdentifier());
    if (!groupIdentifier)
        return nullptr;
    // The members are built before the group object exists, which is why they are tied to it
    // through its identifier and get their parent only later, in add.
    return initWithIdentifier(groupIdentifier, buildMembers(groupIdentifier, info), info);
}

AppsGroupItem::Members AppsGroupItem::buildMembers(
    const std::shared_ptr<DomainGroupIdentifier>& groupIdentifier, const std::shared_ptr<AppsGroupInfo>& info)
{
    // Bundles are collected per domain, so that several bundles of one application make one
    // member: three bundles of which two share an identifier give at most two members. QHash
    // iterates in no fixed order, so the members have no meaningful order until they are sorted.
    QHash<QString, std::vector<std::shared_ptr<SeparatedBundleItem>>> bundlesByDomain;
    for (const auto& bundle : info->separatedBundles()) {
        if (bundle && bundle->domainIdentifier())
            bundlesByDomain[bundle->domainIdentifier()->uniqueIdentifier()].push_back(bundle);
    }

    Members members;
    const auto owner = AppItemListsOwner::GetInstance();
    if (!owner)
        return members;
    for (auto it = bundlesByDomain.cbegin(); it != bundlesByDomain.cend(); ++it) {
        const auto identifier = DomainIdentifierBuilder::shared().restoreDomainIdentifierByUniqueIdentifier(it.key());
        if (!identifier)
            continue;
        // The item already known under the independent identifier is the source of the related
        // files; a domain without one gives no member.
        const auto found = std::dynamic_pointer_cast<BaseAppItem>(owner->appByIdentifier(identifier));
        if (!found)
            continue;
        const auto childIdentifier
            = DomainChildIdentifier::initWithIndependentDomainIdentifier(identifier, groupIdentifier);
        const auto applications = owner->getList();
        const auto member = applications
            ? std::dynamic_pointer_cast<BaseAppItem>(owner->addAppWithIdentifier(applications, childIdentifier))
            : nullptr;
        if (!member)
            continue;
        // The bundles first: from then on the member is an application, and
        // the files that follow neither read their dates nor work out a
        // leftover's from them, which the bundles would replace anyway.
        for (const auto& bundle : it.value())
            member->dependenciesContainer()->addFileItem(bundle->bundle());
        found->dependenciesContainer()->addAllItemsTo(member->dependenciesContainer(), false);
        members.push_back(member);
    }
    return members;
}

std::shared_ptr<AppsGroupItem> AppsGroupItem::initWithIdentifier(
    const std::shared_ptr<DomainGroupIdentifier>& identifier, const Members& members,
    const std::shared_ptr<AppsGroupInfo>& info)
{
    // The description is required as well, since setUpWithMembers and later calls use it
    // unchecked.
    if (!identifier || !info)
        return nullptr;
    // Creation takes three steps because shared_from_this does not work inside a constructor, and
    // setUpWithMembers needs both it and the dependencies container. The container must therefore
    // exist before the members are added.
    auto group = std::make_shared<AppsGroupItem>(PassKey {}, identifier, info);
    group->createDependenciesContainer();
    group->setUpWithMembers(members);
    return group;
}

AppsGroupItem::AppsGroupItem(
    PassKey key, std::shared_ptr<DomainGroupIdentifier> identifier, std::shared_ptr<AppsGroupInfo> info)
    : BaseAppItem(key, std::move(identifier))
    , m_creationInfo(std::move(info))
{
}

void AppsGroupItem::setUpWithMembers(const Members& members)
{
    displayInfo()->setDisplayName(m_creationInfo->name());
    const QString& groupPath = m_creationInfo->groupPath();
    // A folder that is not on disk leaves m_commonPath empty; getInteractiveURL then returns an
    // empty URL and iconReader falls back to the generic folder icon.
    if (!groupPath.isEmpty() && NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(groupPath))
        m_commonPath = groupPath;
    setIsExpanded(true);
    // The filtered and saved lists are set directly, while m_children is filled by add, which sets
    // the parent, pools the files and turns away a second member with the same identifier.
    m_filteredChildren = members;
    m_savedChildren = members;
    for (const Member& member : members)
        add(member);

    const auto owner = AppItemListsOwner::GetInstance();
    const List prefered = preferedListOfMembers(members);
    // The check for a null list matters: without it, two missing lists would compare equal and
    // mark the group as a leftover.
    displayInfo()->setIsLeftover(owner && prefered && prefered == owner->getLeftovers());

    const std::shared_ptr<AppsContainer> self = shared_from_this();
    for (const auto& file : m_creationInfo->filesFromFolderCombining()) {
        if (!file)
            continue;
        // Must run after the members were added, whose files are in the group's container by then.
        // A file that already names this group among its holders is skipped, so that it is not
        // entered twice.
        std::set<std::shared_ptr<AppsContainer>> holders;
        file->addAppItemsToSet(holders);
        if (!holders.contains(self))
            dependenciesContainer()->addAppDependencyItem(file);
    }
}

AppsGroupItem::List AppsGroupItem::preferedListOfMembers(const Members& members)
{
    const auto owner = AppItemListsOwner::GetInstance();
    if (!owner)
        return nullptr;
    for (const List& list : { owner->getList(), owner->getLeftovers() }) {
        if (!list)
            continue;
        // One member is enough: with one member in the applications list and two among the
        // leftovers, the applications list is chosen.
        const bool holdsMember = std::any_of(members.begin(), members.end(),
            [&](const Member& member) { return member && member->getOwningList() == list; });
        if (holdsMember)
            return list;
    }
    return nullptr;
}

bool AppsGroupItem::hasMemberWithUniqueIdentifier(const QString& uniqueIdentifier) const
{
    return std::any_of(m_children.begin(), m_children.end(),
        [&](const Member& member) { return member->domainIdentifier()->uniqueIdentifier() == uniqueIdentifier; });
}

// Called with false before the parent link changes and with true after it. The notices go to the
// listeners of this group, not to those of the member.
void AppsGroupItem::notifyParentChange(const Member& item, bool did)
{
    const std::shared_ptr<AppsContainer> group = shared_from_this();
    const std::shared_ptr<AppsContainer> member = item;
    listeners().notify([&](AppItemDataListener& listener) {
        if (did)
            listener.onAppItemDidChangeParent(member, group);
        else
            listener.onAppItemWillChangeParent(member, group);
    });
}

void AppsGroupItem::add(const std::shared_ptr<AppsListEntry>& entry)
{
    const auto item = std::dynamic_pointer_cast<BaseAppItem>(entry);
    // Membership goes by identifier and not by object, so a second object for the same application
    // is ignored too. This also lets readoptSavedChildren offer members that are still children.
    if (!item || item.get() == this || hasMemberWithUniqueIdentifier(item->domainIdentifier()->uniqueIdentifier()))
        return;
    const auto self = std::static_pointer_cast<AppsGroupItem>(shared_from_this());
    // The notices enclose the parent link, the child list and the pooling of files, so a listener
    // told that the change is done finds all three in place.
    notifyWillChange();
    notifyParentChange(item, false);
    item->setParent(self);
    m_children.push_back(item);
    item->dependenciesContainer()->addAllItemsTo(dependenciesContainer(), true);
    notifyParentChange(item, true);
    notifyDidChange();
}

void AppsGroupItem::remove(const std::shared_ptr<AppsListEntry>& entry)
{
    const auto item = std::dynamic_pointer_cast<BaseAppItem>(entry);
    if (!item || item->parentItem().get() != this)
        return;
    // The group may be dropped by its list once its files are gone.
    const auto self = shared_from_this();
    notifyWillChange();
    notifyParentChange(item, false);
    const QString uniqueIdentifier = item->domainIdentifier()->uniqueIdentifier();
    std::erase_if(m_children,
        [&](const Member& member) { return member->domainIdentifier()->uniqueIdentifier() == uniqueIdentifier; });
    item->setParent(nullptr);
    // The member is already off the child list and without a parent here, so whatever reacts to
    // the lost files no longer meets it as a child.
    dependenciesContainer()->removeAllItemsFrom(item->dependenciesContainer());
    notifyParentChange(item, true);
    notifyDidChange();
}

void AppsGroupItem::applyFilter(const QString& text)
{
    // For a group "Office" with the members "Writer" and "Sheets", the text "off" shows both and
    // "wri" shows only "Writer". The result is a snapshot: add and remove change m_children alone,
    // so the filter has to be applied again to show their effect.
    if (text.isEmpty() || displayName().contains(text, Qt::CaseInsensitive)) {
        m_filteredChildren = m_children;
        return;
    }
    m_filteredChildren.clear();
    std::copy_if(m_children.begin(), m_children.end(), std::back_inserter(m_filteredChildren),
        [&](const Member& member) { return member->displayName().contains(text, Qt::CaseInsensitive); });
}

void AppsGroupItem::moveToPreferedList()
{
    const auto owner = AppItemListsOwner::GetInstance();
    if (!owner)
        return;
    // The saved members are asked and not the current children, because members that have left the
    // group still count in the choice of its list.
    const List target = preferedListOfMembers(m_savedChildren);
    const List current = getOwningList();
    if (target == current)
        return;
    // Moving may drop the list's reference to the group.
    const auto self = shared_from_this();
    // The target may be null when neither list holds a saved member; the leftover flag then
    // becomes false.
    owner->moveAppItem(self, target);
    displayInfo()->setIsLeftover(target && target == owner->getLeftovers());
    // Has to follow the move, since it compares each member's list with the one the group is in
    // now.
    readoptSavedChildren();
}

void AppsGroupItem::readoptSavedChildren()
{
    const auto groupIdentifier = std::dynamic_pointer_cast<DomainGroupIdentifier>(domainIdentifier());
    const List own = getOwningList();
    for (const Member& member : m_savedChildren) {
        // Set on every saved member, also on those in another list: AppsList::addAppItem looks
        // this identifier up and puts the item into the group when it enters the group's list.
        member->setPreferedGroupIdentifier(groupIdentifier);
        if (member->getOwningList() == own)
            add(member);
    }
}

void AppsGroupItem::addSkipPath(const QString& path)
{
    m_creationInfo->addSkipBundlePath(path);
}

bool AppsGroupItem::canRemoveCombinedPath() const
{
    return m_creationInfo->skipBundles().isEmpty() && m_creationInfo->systemBundles().isEmpty();
}

void AppsGroupItem::prepareForSortWithSorter(const AppsListSorter& sorter, int32_t sortType)
{
    const std::vector<AppsListSorter::Entry> entries(m_children.begin(), m_children.end());
    const auto sorted = sorter.sortApps(entries, sortType);
    // Without a result from the sorter the present order stays.
    if (!sorted)
        return;
    Members reordered;
    for (const auto& entry : *sorted) {
        if (const auto member = std::dynamic_pointer_cast<BaseAppItem>(entry))
            reordered.push_back(member);
    }
    // Only m_children is reordered. Views read the filtered list, which takes the new order over
    // with the next applyFilter.
    m_children = std::move(reordered);
}

QUrl AppsGroupItem::getInteractiveURL() const
{
    return m_commonPath.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_commonPath);
}

QDateTime AppsGroupItem::getCreationDate() const
{
    if (m_children.empty())
        return QDateTime();
    // Walks the members with the earliest date so far and stops once the candidate has none. For
    // 2020, 2018 and no date the candidate goes from the first to the second to the third, and the
    // result is an invalid date.
    Member candidate = m_children.front();
    for (auto it = std::next(m_children.begin()); it != m_children.end(); ++it) {
        const QDateTime current = candidate->getCreationDate();
        if (!current.isValid())
            break;
        const QDateTime next = (*it)->getCreationDate();
        if (!next.isValid() || current > next)
            candidate = *it;
    }
    return candidate->getCreationDate();
}

QDateTime AppsGroupItem::getLastAccessDate() const
{
    // Starts out invalid, so the first valid date is taken without a comparison; with no valid
    // date at all the result stays invalid.
    QDateTime latest;
    for (const Member& member : m_children) {
        const QDateTime date = member->getLastAccessDate();
        if (date.isValid() && (!latest.isValid() || date > latest))
            latest = date;
    }
    return latest;
}

std::function<QImage()> AppsGroupItem::iconReader() const
{
    // The path is captured by value, so the reader can run after the group is gone and is not
    // affected by a later setCommonPath.
    return [path = m_commonPath] {
        if (!path.isEmpty())
            return Platform::WorkspaceIcons::iconImageForFile(path, IconSize);
        return Platform::WorkspaceIcons::genericIconImage(Platform::WorkspaceIcons::GenericIcon::Folder, IconSize);
    };
}

QImage AppsGroupItem::iconWhileReading(int side) const
{
    return Platform::WorkspaceIcons::genericIconImage(Platform::WorkspaceIcons::GenericIcon::Folder, side);
}

// Recomputes nothing, unlike a single application: the group either stays as it is or, once
// hasAppInfoDependency no longer holds, is taken out of the model.
void AppsGroupItem::updateInfoBecausePathsChanged()
{
    if (hasAppInfoDependency())
        return;
    if (const auto owner = AppItemListsOwner::GetInstance())
        owner->removeFromModelAppItem(shared_from_this());
}

std::shared_ptr<AppsListItem> AppsGroupItem::displayChildAtIndex(int64_t index) const
{
    // The index counts filtered members, matching displayCountOfChildren. Negative values are
    // turned away before the cast to an unsigned type, which would make them huge.
    if (index < 0 || index >= static_cast<int64_t>(m_filteredChildren.size()))
        return nullptr;
    return m_filteredChildren[static_cast<size_t>(index)];
}
