#pragma once

#include "Model/Extensions/BrowserPluginExtItemType.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Removal/AssociatedBrowserItem.h"
#include "Platform/Foundation/Error.h"

#include <QImage>

#include <mutex>
#include <optional>

class RemoveAccumulator;
class UnifiedRemoveItem;
class UnifiedRemoveItemListener;

// An extension of a web browser. It has no path of its own: its files are
// its related files, found by the browser's scanner. Removing it removes
// those files and then edits the browser's own files so that the browser
// forgets it; the kinds know which files (removeConnectionWithBrowser).
//
// The browser's files are read and checked before anything is removed
// (prepareConnectionWithBrowserRemoval): a file that cannot be read or
// parsed, or a browser that runs, leaves everything in place and the item is
// reported not removed, with its error. A browser file that cannot be edited
// once the files are gone (the browser started meanwhile, the write failed)
// fails the item too, with what the user can do about it.
class BrowserPluginExtItem : public GenericExtItem, public AssociatedBrowserItem {
public:
    // Safari, Chrome, Firefox, Opera.
    static std::vector<uint32_t> allBrowserTypes();

    template <class T>
    static std::shared_ptr<T> create(
        const std::shared_ptr<GenericExtGroup>& group, const QImage& image, const QString& name)
    {
        auto item = std::make_shared<T>();
        item->initBrowserItem(group, image, name);
        return item;
    }

    const QString& originalName() const { return m_originalName; }
    // The extension's own picture, as it was found; null without one.
    virtual QImage displayedImage() const { return m_displayedImage; }
    virtual BrowserPluginExtItemType type() const { return BrowserPluginExtItemTypeSafari; }
    // "Google Chrome", "Safari", "Opera" or "Firefox".
    QString associatedBrowserName() const override;

    QString displayName() const override;
    QString displayPath() const override;
    QString pathToDelete() const override { return {}; }
    QString pathToRevealInFinder() const override { return displayPath(); }
    QIcon buildIcon() const override;
    QIcon buildLeftBottomIconBadge() const override;
    bool hasDependencies() const override { return countOfDepItems() > 1; }
    bool isCanBeSelected() const override { return true; }
    bool isRemoved() const override;
    bool canBeAddedToSkipList() const override { return countOfDepItems() > 0; }
    QString skipItemDisplayName() override { return m_originalName; }

    std::shared_ptr<RemoveDisplayItem> buildRemoveDisplayItem() override;
    // Its own review row only: the row stands for the item and its files.
    void addRepresentationToRemoveDisplayInfo(const std::shared_ptr<RemoverDisplayInfo>& info) override;

    // The removal, driven through the item's review row (`removeItem`).
    void onUnifiedRemoverPrepareForRemove(const std::shared_ptr<RemoveAccumulator>& accumulator);
    void removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener,
        const std::shared_ptr<UnifiedRemoveItem>& removeItem);
    void onUnifiedRemoveItemRemoveCompleted(bool success, const std::optional<Platform::Error>& error);
    // Its files were found gone without its removal (the review found them
    // so, or a retry removed them): the browser forgets it now. An error
    // (the browser runs, its file cannot be written) leaves it not removed.
    std::optional<Platform::Error> finishRemovalFoundDone() { return cleanUpAfterFilesRemoved(); }

    // The browser clean-up of the kind; the base has none.
    virtual std::optional<Platform::Error> prepareConnectionWithBrowserRemoval() { return std::nullopt; }
    virtual std::optional<Platform::Error> removeConnectionWithBrowser();

protected:
    void initBrowserItem(const std::shared_ptr<GenericExtGroup>& group, const QImage& image, const QString& name);
    QString skipIdentityWithoutPath() const override;
    // Runs the clean-up once, whichever of the two roads to success comes.
    std::optional<Platform::Error> cleanUpAfterFilesRemoved();

private:
    class FilesListener;

    QString m_originalName;
    QImage m_displayedImage;
    mutable std::mutex m_removalLock;
    std::shared_ptr<RemovedItemDataCollected> m_cachedInfo;
    bool m_cleanedUp = false;
    // The last clean-up failed: the files are gone, the browser's own files
    // still name the extension, and it is not removed until a try has its
    // browser forget it.
    bool m_browserStillNamesIt = false;
};
