/*
 * Implements what list entries share, mostly by reading two objects: the display info for names,
 * dates and icon data, and the dependencies container for related files, size and owning list. The
 * identifier and the bundle identifier drawn from it are fixed at construction. Icons are split
 * into a key and a self-contained reader, so that they can be read in the background and kept.
 * Changes to the newest mark are announced to listeners before and after.
 */
#include "Model/AppsList/BaseAppItem.h"

#include "Core/NSStringFileSize.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DomainChildIdentifier.h"
#include "Model/AppDependenciesSearch/DomainGroupIdentifier.h"
#include "Model/AppsList/AppItemListener.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/BaseAppDisplayInfo.h"
#include "Platform/Workspace/BackgroundIcons.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <algorithm>

// Construction takes two steps because the container needs shared_from_this, which works only once
// make_shared has returned. A subclass with its own factory must also call
// createDependenciesContainer.
std::shared_ptr<BaseAppItem> BaseAppItem::initWithIdentifier(const std::shared_ptr<DomainIdentifier>& identifier)
{
    if (!identifier)
        return nullptr;
    auto item = std::make_shared<BaseAppItem>(PassKey {}, identifier);
    item->createDependenciesContainer();
    return item;
}

// The bundle identifier is taken from the member, not from the parameter, which has been moved
// from by then. This relies on m_domainIdentifier being declared before m_bundleId.
BaseAppItem::BaseAppItem(PassKey, std::shared_ptr<DomainIdentifier> identifier)
    : m_displayInfo(std::make_shared<BaseAppDisplayInfo>())
    , m_domainIdentifier(std::move(identifier))
    , m_bundleId(bundleIdOfIdentifier(m_domainIdentifier))
{
}

BaseAppItem::~BaseAppItem() = default;

// A child identifier is followed one step, to its independent identifier. If that is no bundle
// identifier either, the result is empty.
QString BaseAppItem::bundleIdOfIdentifier(const std::shared_ptr<DomainIdentifier>& identifier)
{
    if (const auto bundle = std::dynamic_pointer_cast<DomainBundleIdentifier>(identifier))
        return bundle->bundleIdentifier();
    if (const auto child = std::dynamic_pointer_cast<DomainChildIdentifier>(identifier)) {
        if (const auto bundle = std::dynamic_pointer_cast<DomainBundleIdentifier>(child->independentDomainIdentifier()))
            return bundle->bundleIdentifier();
    }
    return QString();
}

void BaseAppItem::createDependenciesContainer()
{
    m_dependenciesContainer = DependenciesContainer::initWithAppItem(shared_from_this());
}

// Falls back in steps: with no display name and no binary name, an item for "com.example.app"
// shows that identifier.
QString BaseAppItem::displayName() const
{
    const QString name = m_displayInfo->displayName();
    return name.isEmpty() ? getBinaryName() : name;
}

// Having such a group is not enough; an empty one does not count.
bool BaseAppItem::hasAppInfoDependency() const
{
    const auto list = getDependencies();
    if (!list)
        return false;
    const QStringList names = list->getFastNamesOfGroups();
    return std::any_of(names.begin(), names.end(), [&](const QString& name) {
        const auto group = list->getGroupWithName(name);
        return group && group->isContainsAppInfos() && group->getCountOfItems() > 0;
    });
}

// None when the item has no owning list or when that list is not an AppsList.
std::shared_ptr<AppsList> BaseAppItem::getList() const
{
    return std::dynamic_pointer_cast<AppsList>(getOwningList());
}

BaseAppItem::List BaseAppItem::getOwningList() const
{
    return m_dependenciesContainer ? m_dependenciesContainer->listener() : nullptr;
}

bool BaseAppItem::isLeftover() const
{
    return m_displayInfo->isLeftover();
}

QUrl BaseAppItem::getInteractiveURL() const
{
    const auto main = getMainBundleDependencyItem();
    if (!main)
        return QUrl();
    const QString path = main->getPathOfItem();
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

std::shared_ptr<AppDependencyItem> BaseAppItem::getMainBundleDependencyItem() const
{
    return m_displayInfo->mainBundleDependencyItem();
}

QString BaseAppItem::getBinaryName() const
{
    const QString binary = m_displayInfo->binaryName();
    if (!binary.isEmpty())
        return binary;
    if (!m_bundleId.isEmpty())
        return m_bundleId;
    return QStringLiteral("");
}

QDateTime BaseAppItem::getCreationDate() const
{
    return m_displayInfo->creationDate();
}

QDateTime BaseAppItem::getLastAccessDate() const
{
    return m_displayInfo->lastAccessDate();
}

QImage BaseAppItem::getIcon() const
{
    return iconReader()();
}

// Copies the leftover flag and the path now, so the function neither touches the item later nor
// sees changes made after this call.
std::function<QImage()> BaseAppItem::iconReader() const
{
    return [leftover = m_displayInfo->isLeftover(), path = m_displayInfo->pathToIcon()] {
        return BaseAppDisplayInfo::iconOf(leftover, path);
    };
}

std::optional<QImage> BaseAppItem::iconOfSide(int side, QObject* receiver, std::function<void()> whenRead) const
{
    // A present but null image tells the caller that there is nothing to wait for; whenRead is not
    // used.
    if (side <= 0)
        return QImage();
    // The side is part of the key, so each size is kept separately, for example
    // "32|file:/Applications/X.app".
    const QString key = QString::number(side) + QLatin1Char('|') + iconKey();
    return Platform::BackgroundIcons::image(
        key,
        [read = iconReader(), side] {
            // A null image is passed on unscaled. Otherwise the longer edge gets the full side:
            // 512 by 256 with side 32 becomes 32 by 16.
            const QImage image = read();
            return image.isNull() ? image : image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        },
        receiver, std::move(whenRead));
}

QImage BaseAppItem::iconWhileReading(int side) const
{
    if (m_displayInfo->isLeftover() || side <= 0)
        return {};
    return Platform::WorkspaceIcons::genericIconImage(Platform::WorkspaceIcons::GenericIcon::Application, side);
}

// Must change whenever iconReader would give another picture, so an override of one needs a
// matching override of the other. Leftovers all share one key, and items without a path share
// "file:", the generic document icon.
QString BaseAppItem::iconKey() const
{
    return m_displayInfo->isLeftover() ? QStringLiteral("leftover")
                                       : QStringLiteral("file:") + m_displayInfo->pathToIcon();
}

std::shared_ptr<AppDependenciesList> BaseAppItem::getDependencies() const
{
    return m_dependenciesContainer ? m_dependenciesContainer->dependenciesList() : nullptr;
}

QString BaseAppItem::getDisplaySize() const
{
    const int64_t total = m_dependenciesContainer ? m_dependenciesContainer->getTotalSize() : 0;
    // Clamped before the cast, since a negative total would turn into a huge unsigned size.
    return NSStringFileSize::convertToStringFromFileSize(static_cast<uint64_t>(std::max<int64_t>(total, 0)));
}

// The value is set between the two notices, so the first goes out while the old value is still in
// place.
void BaseAppItem::setIsNewest(bool newest)
{
    notifyWillChange();
    m_isNewest = newest;
    notifyDidChange();
}

// One item with a path outside the Trash is enough. Items without a path are passed over, and a
// missing list or group gives false.
bool BaseAppItem::hasAppNotInTrash() const
{
    const auto list = getDependencies();
    const auto binaries = list ? list->getGroupWithType(0) : nullptr;
    if (!binaries)
        return false;
    const auto& paths = PathsGenerator::GetInstance();
    const auto items = binaries->buildCopyOfItemsArray();
    return std::any_of(items.begin(), items.end(), [&](const std::shared_ptr<AppDependencyItem>& item) {
        return item && !item->getPath().isEmpty() && !paths.pathInTrash(item->getPath());
    });
}

// Only the item's own identifier is replaced by its independent one; the argument is compared as
// given. Equality goes by unique identifier, so two separate objects can match.
bool BaseAppItem::relatedToDomainIdentifier(const std::shared_ptr<DomainIdentifier>& identifier) const
{
    if (!identifier)
        return false;
    std::shared_ptr<DomainIdentifier> own = m_domainIdentifier;
    if (const auto child = std::dynamic_pointer_cast<DomainChildIdentifier>(own))
        own = child->independentDomainIdentifier();
    return own && own->uniqueIdentifier() == identifier->uniqueIdentifier();
}

void BaseAppItem::notifyWillChange()
{
    // Holds the item for the whole round of notices, even if a listener lets go of it.
    const std::shared_ptr<AppsContainer> self = shared_from_this();
    m_listeners.notify([&](AppItemDataListener& listener) { listener.onAppItemWillChange(self); });
}

void BaseAppItem::notifyDidChange()
{
    const std::shared_ptr<AppsContainer> self = shared_from_this();
    m_listeners.notify([&](AppItemDataListener& listener) { listener.onAppItemDidChange(self); });
}
