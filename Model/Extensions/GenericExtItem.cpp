/*
 * Gives an extension item its state: name and identifier read from a bundle, sizes, related files,
 * selection and removal. The group passed to initWithGroup becomes a listener, so the item reports
 * its changes to it instead of touching the group's totals. Size results, the item's own and those
 * of its related files, all meet in checkTotalSize, which announces a change only when the total
 * or its completeness differs. updateDepItems rebuilds the related files from the application that
 * owns the path, or else from the tree for the bundle identifier. Once the item's removal is
 * announced, the listeners and the group are let go.
 */
#include "Model/Extensions/GenericExtItem.h"

#include "Core/AppNotification.h"
#include "Core/NSFileManagerUtils.h"
#include "Core/SimpleSizeCalculation.h"
#include "Core/SimpleSizeCalculationTask.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/AppsList/BaseAppItem.h"
#include "Model/Extensions/ExtGroupConstData.h"
#include "Model/Extensions/ExtensionDependencyItem.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItemListener.h"
#include "Model/Extensions/SelectionAccess.h"
#include "Model/KnowledgeBase/ExtSkipItem.h"
#include "Model/KnowledgeBase/ExtSkipList.h"
#include "Model/Removal/RemoveDisplayFileItem.h"
#include "Model/Removal/RemoveDisplayGroupedExtensionItem.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Gives a null string for a missing value or one of another type, which callers can tell from text
// that is present but empty.
QString textOf(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

GenericExtItem::~GenericExtItem() = default;

// Sets the group before any change can be announced. The related files are dropped without
// checkTotalSize, so the totals are left for the caller to reset, as the overload with a path
// does.
void GenericExtItem::initWithGroup(const std::shared_ptr<GenericExtGroup>& group)
{
    m_extGroup = group;
    m_depItems.reset();
    m_isSystem = false;
    m_isSelected = false;
    m_listeners.add(group);
}

// The fields get their fallback values first, because createItemWithPath may return early and
// keeps the name set here. calculateSize comes last: without a path to delete it sets the size at
// once, and resets made after it would wipe that result.
void GenericExtItem::initWithGroup(const std::shared_ptr<GenericExtGroup>& group, bool enabled, const QString& path)
{
    initWithGroup(group);
    m_name = QFileInfo(path).fileName();
    m_executablePath = path;
    m_isEnabled = enabled;
    m_fileSize = 0;
    m_fileSizeCalculated = false;
    m_totalSize = 0;
    m_totalSizeCalculated = false;
    m_canBeDisabled = true;
    createItemWithPath(path);
    calculateSize();
}

// The bundle is looked up through m_executablePath, so that must be set before the call. Without a
// bundle the name and the identifier stay as they were; with one, an empty or missing CFBundleName
// gives way to the file name.
void GenericExtItem::createItemWithPath(const QString& path)
{
    const auto bundle = Platform::Bundle::bundleWithPath(m_executablePath);
    if (!bundle)
        return;
    const QString name = textOf(bundle->objectForInfoDictionaryKey(QStringLiteral("CFBundleName")));
    m_name = name.isEmpty() ? QFileInfo(path).fileName() : name;
    m_bundleID = bundle->bundleIdentifier();
    m_executablePath = path;
    m_mainAppPath = QString();
}

// ---- Identity and display ---------------------------------------------------------

QString GenericExtItem::displayName() const
{
    return m_name.isEmpty() ? QStringLiteral("No name yet") : m_name;
}

QString GenericExtItem::getVersion() const
{
    const auto bundle = Platform::Bundle::bundleWithPath(executablePath());
    if (!bundle)
        return {};
    const QString shortVersion
        = textOf(bundle->objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")));
    // Tests for null, not for empty: CFBundleVersion is read only when the short version is absent
    // or not text. With no short version and a CFBundleVersion of "412", the result is "412".
    return shortVersion.isNull() ? textOf(bundle->objectForInfoDictionaryKey(QStringLiteral("CFBundleVersion")))
                                 : shortVersion;
}

QString GenericExtItem::pathForIcon() const
{
    return executablePath();
}

QIcon GenericExtItem::iconWithoutPath() const
{
    return Platform::WorkspaceIcons::iconForFileType(QStringLiteral("plist"));
}

QIcon GenericExtItem::buildIcon() const
{
    // An item without a file of its own is broken, whatever it would show.
    if (executablePath().isNull())
        return ExtGroupConstData::iconNamed(QStringLiteral("ext_broken_icon"));
    // From here on the item has an executable path, but the path for the icon is asked for
    // separately and may differ from it; a null one leads to the general icon.
    const QString path = pathForIcon();
    return path.isNull() ? iconWithoutPath() : Platform::WorkspaceIcons::iconForFile(path);
}

// ---- State changes ----------------------------------------------------------------

void GenericExtItem::setIsEnabled(bool enabled)
{
    // Uses its own callback rather than the will-change and did-change pair, and calls it even
    // when the value stays the same.
    m_isEnabled = enabled;
    const auto item = self();
    m_listeners.notify([&item](GenericExtItemListener& listener) { listener.onExtItemChangedEnableState(item); });
}

void GenericExtItem::setIsNewest(bool newest)
{
    // The first notice must go out while the old value still stands, and the second after the new
    // one is set, so that a listener keeping counts can see both states.
    notifyListenersThatWillChanged();
    m_isNewest = newest;
    notifyListenersThatWasChanged();
}

void GenericExtItem::applySelectionStateWithAccess(const std::shared_ptr<SelectionAccess>& access)
{
    // An access asking for the state the item already has ends here, so repeated calls send no
    // notices. Deselecting passes the same checks as selecting.
    if (!access || !isCanBeSelected() || !access->isAllowed() || access->isSelected() == m_isSelected)
        return;
    notifyListenersThatWillChanged();
    m_isSelected = access->isSelected();
    notifyListenersThatWasChanged();
    // Sent last, when the listeners have already been told of the new selection state.
    AppNotification::CreateItemSelectionChangedNotification();
}

void GenericExtItem::notifyListenersThatWillChanged()
{
    const auto item = self();
    m_listeners.notify([&item](GenericExtItemListener& listener) { listener.onExtItemWillChanged(item); });
}

void GenericExtItem::notifyListenersThatWasChanged()
{
    const auto item = self();
    m_listeners.notify([&item](GenericExtItemListener& listener) { listener.onExtItemWasChanged(item); });
}

// ---- Sizes ------------------------------------------------------------------------

void GenericExtItem::calculateSize()
{
    const QString path = pathToDelete();
    if (path.isNull()) {
        // Nothing to measure counts as a known size of 0; otherwise the item's total would stay
        // incomplete for good.
        setItemSize(0);
        return;
    }
    auto task = std::make_shared<SimpleSizeCalculationTask>();
    task->setItemPath(path);
    // The item is the task's listener, and the result comes back through
    // onSimpleSizeCalculationTaskComplete.
    task->setListener(self());
    SimpleSizeCalculation::GetInstance().addTask(task);
}

void GenericExtItem::onSimpleSizeCalculationTaskComplete(const std::shared_ptr<SimpleSizeCalculationTask>& task)
{
    // A null task still settles the size, as 0, so that the total can become complete.
    setItemSize(task ? task->itemSize() : 0);
}

void GenericExtItem::setItemSize(uint64_t size)
{
    m_fileSize = size;
    m_fileSizeCalculated = true;
    checkTotalSize();
}

// Works the total out afresh instead of adjusting it, so it can be called after any change to the
// files or their sizes.
void GenericExtItem::checkTotalSize()
{
    uint64_t total = m_fileSize;
    bool known = m_fileSizeCalculated;
    // Related files count only once the item's own size is known, and the sum stops at the first
    // one without a size. With an own size of 100 and files of 40, unknown and 7, the total is 140
    // and incomplete; when the unknown one turns out to be 5, it becomes 152 and complete.
    if (known && m_depItems) {
        for (const auto& dependency : *m_depItems) {
            if (!dependency->isFileSizeCalculated()) {
                known = false;
                break;
            }
            total += dependency->fileSize();
        }
    }
    // Callers run this after every added or removed file; without this check each of those calls
    // would send notices even when nothing changed.
    if (total == m_totalSize && known == m_totalSizeCalculated)
        return;
    notifyListenersThatWillChanged();
    m_totalSize = total;
    m_totalSizeCalculated = known;
    notifyListenersThatWasChanged();
    if (m_isSelected)
        AppNotification::CreateItemSelectionChangedNotification();
}

// ---- Related files ----------------------------------------------------------------

void GenericExtItem::updateDepItems()
{
    // While a scan prepares or runs, the files found so far are not yet
    // settled: the item keeps those of the last scan.
    const auto separator = DependenciesTreeSeparator::GetInstance();
    if (!separator || !separator->isCanBeUsed())
        return;
    // Cleared only after the check above, since a return there must keep the old list. From here
    // on, an early return leaves the item without related files.
    clearDepItems();
    const QString path = pathToDelete();
    if (m_bundleID.isNull() || path.isNull())
        return;
    // A path found in the cache is settled in this branch alone: each way out returns, and the
    // search by bundle identifier below is not tried.
    if (const auto found = AppDependencyItemGenerator::GetInstance().getCachedItemByPath(path)) {
        std::set<std::shared_ptr<AppsContainer>> owners;
        found->addAppItemsToSet(owners);
        // With several owners it is not clear whose files these are, and with none there are no
        // files to take.
        if (owners.size() != 1)
            return;
        const auto entry = std::dynamic_pointer_cast<AppsListEntry>(*owners.begin());
        const auto manager = AppsListManager::GetInstance();
        if (!entry || !manager)
            return;
        const auto app = std::dynamic_pointer_cast<BaseAppItem>(entry);
        const auto mainBundle = app ? app->getMainBundleDependencyItem() : nullptr;
        // The sole owner's files are taken only if this very path is the application's main
        // bundle. An extension that merely belongs to a larger application must not claim all of
        // that application's files.
        const bool ownApplication
            = manager->isVisibleApp(entry) && mainBundle && mainBundle->getDepFileItem() == found->getDepFileItem();
        const bool leftover = manager->isVisibleLeftover(entry);
        if (!ownApplication && !leftover)
            return;
        if (const auto list = entry->getDependencies()) {
            for (const QString& groupName : list->getFastNamesOfGroups()) {
                const auto group = list->getGroupWithName(groupName);
                // The check of the group sits in the loop condition, so a name without a group is
                // passed over.
                for (int64_t index = 0; group && index < group->getCountOfItems(); ++index) {
                    if (const auto file = group->getItemWithIndex(index))
                        addDepItem(file->getDepFileItem());
                }
            }
        }
        // The leftover's files are shown under the extension instead.
        if (leftover) {
            // Done after the loop, once the files have been read from the entry's list.
            if (const auto owningList = entry->getList())
                owningList->removeFromModelAppItem(entry);
        }
        return;
    }
    // Reached only when the cache has no item for the path; the bundle identifier is then the only
    // link to related files.
    const auto node = separator->getTreeForDomainIdentifier(DomainBundleIdentifier::initWithBundleId(m_bundleID));
    if (!node)
        return;
    BundleTreeNode::DepFileItems files;
    node->addDependenciesToSet(files, false);
    node->addReportMark(QStringLiteral("extention"), false);
    // The set has no order of its own; by path, so that every scan shows the
    // same list.
    std::vector<std::shared_ptr<DepFileItem>> sorted(files.begin(), files.end());
    std::sort(sorted.begin(), sorted.end(),
        [](const auto& left, const auto& right) { return left->getPath() < right->getPath(); });
    for (const auto& file : sorted)
        addDepItem(file);
}

// Leaves no list at all rather than an empty one, and takes the related files' sizes out of the
// total.
void GenericExtItem::clearDepItems()
{
    m_depItems.reset();
    checkTotalSize();
}

// Refuses the item's own file, which would otherwise be counted twice in the total and listed
// twice for removal.
bool GenericExtItem::canAddDependencyItem(const std::shared_ptr<DepFileItem>& item) const
{
    return item && item->getPath() != pathToDelete();
}

void GenericExtItem::addDepItem(const std::shared_ptr<DepFileItem>& item)
{
    // Files that no longer exist are left out, so callers can pass whatever they found without
    // checking it first.
    if (!item || !item->isExist() || !canAddDependencyItem(item))
        return;
    if (!m_depItems)
        m_depItems.emplace();
    m_depItems->push_back(ExtensionDependencyItem::initWithDepFileItem(item, self()));
    // A file whose size is not yet known makes a complete total incomplete until
    // onExtensionDependencyItemCalculatedSize is called.
    checkTotalSize();
}

std::shared_ptr<ExtensionDependencyItem> GenericExtItem::depItemAtIndex(qsizetype index) const
{
    if (!m_depItems || index < 0 || index >= qsizetype(m_depItems->size()))
        return nullptr;
    return (*m_depItems)[size_t(index)];
}

void GenericExtItem::removeDepItem(const std::shared_ptr<ExtensionDependencyItem>& item)
{
    // Drops only a file that is really gone; for one still on the disk the call does nothing, so
    // it can be made for every entry.
    if (!item || !m_depItems || !item->isRemoved())
        return;
    const auto found = std::find(m_depItems->begin(), m_depItems->end(), item);
    if (found == m_depItems->end())
        return;
    // The argument may refer to an element of this very list, as it does when checkRemovedItems
    // calls, so it must not be read after the erase.
    m_depItems->erase(found);
    checkTotalSize();
}

void GenericExtItem::checkRemovedItems()
{
    if (!m_depItems)
        return;
    // Goes from back to front because removeDepItem erases from the list: of three entries,
    // erasing index 1 moves only the one at 2, which was already checked. The index is signed, so
    // an empty list starts at -1 and the loop never runs.
    for (auto index = qsizetype(m_depItems->size()) - 1; index >= 0; --index)
        removeDepItem((*m_depItems)[size_t(index)]);
}

void GenericExtItem::onExtensionDependencyItemCalculatedSize(const std::shared_ptr<ExtensionDependencyItem>&)
{
    checkTotalSize();
}

void GenericExtItem::onExtensionDependencyItemRemoved(const std::shared_ptr<ExtensionDependencyItem>& item)
{
    removeDepItem(item);
}

// ---- Removal ----------------------------------------------------------------------

bool GenericExtItem::isRemoved() const
{
    // An item without a path to delete counts as removed.
    const QString path = pathToDelete();
    return path.isNull() || !NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path);
}

void GenericExtItem::notifyListenersThatItemRemoved()
{
    // Does nothing while the file still exists. The group is reset at the end, so a second call
    // also stops here and the removal is announced once.
    if (!isRemoved() || m_extGroup.expired())
        return;
    // This reference keeps the item alive while listeners let go of theirs; the lines after the
    // notice still use its members.
    const auto item = self();
    m_listeners.notify([&item](GenericExtItemListener& listener) { listener.onExtItemWasRemoved(item); });
    m_listeners.removeAll();
    m_extGroup.reset();
}

std::shared_ptr<RemoveDisplayItem> GenericExtItem::buildRemoveDisplayItem()
{
    if (pathToDelete().isNull())
        return nullptr;
    return RemoveDisplayFileItem::initWithDelegate(self());
}

void GenericExtItem::addRepresentationToRemoveDisplayInfo(const std::shared_ptr<RemoverDisplayInfo>& info)
{
    if (!info)
        return;
    const auto own = buildRemoveDisplayItem();
    RemoveDisplayItem::Items rows;
    // A missing list is treated as an empty one, and a related file that yields no row is skipped.
    for (const auto& dependency : m_depItems.value_or(DepItems())) {
        if (auto row = dependency->buildRemoveDisplayItem())
            rows.push_back(std::move(row));
    }
    // Without rows for related files the item is shown by its own row alone, not as a group.
    if (rows.empty()) {
        info->addRemoveDisplayItem(own);
        return;
    }
    // The related files come before the item's own file.
    if (own)
        rows.push_back(own);
    info->addRemoveDisplayItem(RemoveDisplayGroupedExtensionItem::initWithExtensionItem(self(), rows));
}

// ---- The skip list ----------------------------------------------------------------

std::shared_ptr<ExtSkipListGroup> GenericExtItem::skipItemExtGroup()
{
    return m_extGroup.lock();
}

std::shared_ptr<ExtSkipItem> GenericExtItem::generateSkipItem()
{
    return ExtSkipItem::initWithGenerator(self());
}

// Takes the first identity there is: the path to delete, then the executable path, then
// skipIdentityWithoutPath.
QString GenericExtItem::skipItemUniqueIdentifierPartOfSpecificItem() const
{
    const QString path = pathToDelete();
    if (!path.isNull())
        return path;
    const QString executable = executablePath();
    return executable.isNull() ? skipIdentityWithoutPath() : executable;
}

QString GenericExtItem::skipItemUniqueIdentifier()
{
    // The identifier needs the group's type, so an item whose group is gone, as after its removal
    // was announced, gets a null one.
    const auto group = m_extGroup.lock();
    const QString part = skipItemUniqueIdentifierPartOfSpecificItem();
    if (part.isNull() || !group)
        return {};
    // The group's identifier comes first, so the same path in groups with different identifiers
    // gives different entries. For /Library/Example.plugin the result is that identifier, a colon
    // and the path.
    return ExtSkipList::convertGroupIdentifierFromGroupType(group->type()) + QLatin1Char(':') + part;
}

QImage GenericExtItem::skipItemIcon()
{
    // A null icon gives a null image; any other is drawn at 32 by 32.
    const QIcon icon = buildIcon();
    return icon.isNull() ? QImage() : icon.pixmap(32, 32).toImage();
}
