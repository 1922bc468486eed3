/*
 * Presents a browser extension through its related files and carries its removal from the first
 * check to the final notice. removeItemWithListener checks the browser's files, records what is to
 * be removed and hands the related files to a multi-item remover. FilesListener then runs the
 * browser clean-up between the end of the file removal and the report to the caller's listener.
 * onUnifiedRemoveItemRemoveCompleted closes a success by telling the item's listeners on the main
 * queue. The record and the two clean-up flags are shared by these steps under m_removalLock.
 */
#include "Model/Extensions/BrowserPluginExtItem.h"

#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/Extensions/BrowserPluginsExtGroup.h"
#include "Model/Extensions/BrowsersInfo.h"
#include "Model/Extensions/ExtensionDependencyItem.h"
#include "Model/Removal/PreremovalCloseAlertManager.h"
#include "Model/Removal/RemoveAccumulator.h"
#include "Model/Removal/RemoveDisplayBrowserExtensionItem.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Model/Removal/UnifiedMultiItemRemover.h"
#include "Model/Removal/UnifiedRemoveItemListener.h"
#include "Network/RemoveDataCollector.h"
#include "Network/ServerCommunication.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <QDebug>

// Hears the files' removal and, when all of them are gone, has the browser
// forget the extension before the engine hears the outcome: a clean-up that
// fails makes the item fail.
class BrowserPluginExtItem::FilesListener : public UnifiedRemoveItemListener {
public:
    FilesListener(std::shared_ptr<BrowserPluginExtItem> item, std::shared_ptr<UnifiedRemoveItemListener> target)
        : m_item(std::move(item))
        , m_target(std::move(target))
    {
    }

    bool isNeedRemoveToTrash() const override
    {
        return m_target ? m_target->isNeedRemoveToTrash() : RemoveTypeIdentifier::isNeedRemoveToTrash();
    }

    void onUnifiedItem(const std::shared_ptr<UnifiedRemoveItem>& item, bool removeCompleted,
        const std::optional<Platform::Error>& error) override
    {
        if (!m_target)
            return;
        // A failed file removal is passed on with its own error and without a clean-up, so the
        // browser goes on naming an extension whose files may still be there.
        if (!removeCompleted) {
            m_target->onUnifiedItem(item, false, error);
            return;
        }
        const auto failure = m_item->cleanUpAfterFilesRemoved();
        // The clean-up's outcome replaces the incoming one: files gone but a clean-up error
        // becomes false with that error, and no error becomes true.
        m_target->onUnifiedItem(item, !failure, failure);
    }

private:
    // Held strongly, so the item outlives the removal even if its group drops it meanwhile.
    const std::shared_ptr<BrowserPluginExtItem> m_item;
    const std::shared_ptr<UnifiedRemoveItemListener> m_target;
};

std::vector<uint32_t> BrowserPluginExtItem::allBrowserTypes()
{
    return { BrowserPluginExtItemTypeSafari, BrowserPluginExtItemTypeChrome, BrowserPluginExtItemTypeFirefox,
        BrowserPluginExtItemTypeOpera };
}

void BrowserPluginExtItem::initBrowserItem(
    const std::shared_ptr<GenericExtGroup>& group, const QImage& image, const QString& name)
{
    GenericExtItem::initWithGroup(group);
    setIsEnabled(true);
    setName(name);
    setCanBeDisabled(false);
    m_originalName = name;
    m_displayedImage = image;
    // No file of its own: its size is that of its related files.
    setItemSize(0);
}

QString BrowserPluginExtItem::associatedBrowserName() const
{
    return BrowsersInfo::shared()->nameForType(type());
}

QString BrowserPluginExtItem::displayName() const
{
    // The cast gives null when the item has no group or one of another class; the plain name is
    // used then. In a mixed list an extension "Reader" of Opera shows as "Opera - Reader".
    const auto group = std::dynamic_pointer_cast<BrowserPluginsExtGroup>(extGroup());
    if (group && group->sortMixesKinds())
        return QStringLiteral("%1 - %2").arg(associatedBrowserName(), m_originalName);
    return m_originalName;
}

QString BrowserPluginExtItem::displayPath() const
{
    // The first related file stands for the whole item, so the order in which the files were
    // attached decides the path shown, the one revealed and the skip identity. Without files the
    // path is a null string, which buildIcon tests for.
    const auto first = depItemAtIndex(0);
    return first ? first->path() : QString();
}

QIcon BrowserPluginExtItem::buildIcon() const
{
    // The extension's own picture wins, then the icon of its first file, then the generic one.
    const QImage image = displayedImage();
    if (!image.isNull())
        return Platform::WorkspaceIcons::iconFromImages({ image });
    const QString path = displayPath();
    if (!path.isNull())
        return Platform::WorkspaceIcons::iconForFile(path);
    return GenericExtItem::buildIcon();
}

QIcon BrowserPluginExtItem::buildLeftBottomIconBadge() const
{
    // Goes through BrowserInfo::icon, so the badge changes to the removed-browser picture once a
    // check finds the browser gone.
    const auto info = BrowsersInfo::shared()->infoForType(type());
    return info ? info->icon() : QIcon();
}

bool BrowserPluginExtItem::isRemoved() const
{
    {
        // Its files are gone, but its browser still names it.
        const std::lock_guard guard(m_removalLock);
        if (m_browserStillNamesIt)
            return false;
    }
    // One file still present is enough to answer false. An item with no related files passes the
    // loop and counts as removed, unless the flag above held it back.
    for (qsizetype index = 0; index < countOfDepItems(); ++index) {
        if (!depItemAtIndex(index)->isRemoved())
            return false;
    }
    return true;
}

QString BrowserPluginExtItem::skipIdentityWithoutPath() const
{
    return displayPath();
}

std::shared_ptr<RemoveDisplayItem> BrowserPluginExtItem::buildRemoveDisplayItem()
{
    // shared_from_this needs the item to be owned by a shared_ptr already, which create sees to;
    // the same holds for the other casts of this kind here.
    return RemoveDisplayBrowserExtensionItem::initWithDecentralizedExtItem(
        std::static_pointer_cast<BrowserPluginExtItem>(shared_from_this()));
}

void BrowserPluginExtItem::addRepresentationToRemoveDisplayInfo(const std::shared_ptr<RemoverDisplayInfo>& info)
{
    if (!info)
        return;
    if (const auto row = buildRemoveDisplayItem())
        info->addRemoveDisplayItem(row);
}

void BrowserPluginExtItem::onUnifiedRemoverPrepareForRemove(const std::shared_ptr<RemoveAccumulator>& accumulator)
{
    if (accumulator && accumulator->preremoveAlertManager())
        accumulator->preremoveAlertManager()->addInfoAboutExtension(
            std::static_pointer_cast<BrowserPluginExtItem>(shared_from_this()));
}

void BrowserPluginExtItem::removeItemWithListener(
    const std::shared_ptr<UnifiedRemoveItemListener>& listener, const std::shared_ptr<UnifiedRemoveItem>& removeItem)
{
    if (!listener)
        return;
    // Nothing is removed when the browser's files cannot be edited after.
    if (const auto failure = prepareConnectionWithBrowserRemoval()) {
        listener->onUnifiedItem(removeItem, false, failure);
        return;
    }
    std::vector<std::shared_ptr<UnifiedRemoveItem>> parts;
    // A missing list of related files is treated as an empty one, and a dependency without a file
    // item adds no part.
    for (const auto& dependency : depItemsCopy().value_or(DepItems())) {
        if (const auto file = dependency->fileItem())
            parts.push_back(AppDependencyItem::initWithDepItem(DepFileItem::initWithFileItem(file, 3)));
    }
    const auto self = std::static_pointer_cast<BrowserPluginExtItem>(shared_from_this());
    const auto filesListener = std::make_shared<FilesListener>(self, listener);
    {
        const std::lock_guard guard(m_removalLock);
        // Made before the remover starts, so the record describes the extension while its files
        // are still in place. The lock is held during this virtual call and is not recursive: an
        // override that called isRemoved would deadlock.
        m_cachedInfo = generateRemoveDataForSending();
        // Arms the clean-up again, so that a new attempt on the same item runs it instead of
        // stopping at the flag of an earlier one.
        m_cleanedUp = false;
    }
    // Comes last because the listener may be called from here on, and its clean-up reads the flag
    // set above.
    UnifiedMultiItemRemover::initWithTargetListener(filesListener, removeItem, std::move(parts));
}

std::optional<Platform::Error> BrowserPluginExtItem::cleanUpAfterFilesRemoved()
{
    {
        const std::lock_guard guard(m_removalLock);
        if (m_cleanedUp)
            return std::nullopt;
        // Set in the same locked block as the test, before the work starts, so two callers
        // arriving together cannot both edit the browser's files.
        m_cleanedUp = true;
    }
    // Runs outside the lock: the kind's clean-up may take long over files, and isRemoved, which
    // takes the same lock, must not wait for it.
    const auto failure = removeConnectionWithBrowser();
    const std::lock_guard guard(m_removalLock);
    m_browserStillNamesIt = failure.has_value();
    return failure;
}

void BrowserPluginExtItem::onUnifiedRemoveItemRemoveCompleted(bool success, const std::optional<Platform::Error>&)
{
    if (!success)
        return;
    // Success comes after the clean-up (FilesListener, or the engine and the
    // review through finishRemovalFoundDone), which runs once and is done.
    if (cleanUpAfterFilesRemoved())
        return;
    std::shared_ptr<RemovedItemDataCollected> record;
    {
        const std::lock_guard guard(m_removalLock);
        record = m_cachedInfo;
    }
    const auto self = std::static_pointer_cast<BrowserPluginExtItem>(shared_from_this());
    // The block owns the item and the record, so both live until the main queue gets to it.
    // Listeners are told first, and a null record is not sent.
    Platform::DispatchQueue::main()->async([self, record] {
        self->notifyListenersThatItemRemoved();
        if (record)
            ServerCommunication::shared().removeDataCollector()->addData(record);
    });
}

std::optional<Platform::Error> BrowserPluginExtItem::removeConnectionWithBrowser()
{
    // Reached only by a kind that does not override this; answering no error lets its removal
    // count as complete once the files are gone.
    qInfo() << "Abstract connection removing";
    return std::nullopt;
}
