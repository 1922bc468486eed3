#pragma once

#include "Core/Listeners.h"
#include "Core/SimpleSizeCalculationTaskListener.h"
#include "Model/Extensions/ExtensionDependencyItemParent.h"
#include "Model/KnowledgeBase/ExtSkipItemGenerator.h"
#include "Model/Removal/RemoveDisplayFileItemDelegate.h"

#include <QIcon>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class DepFileItem;
class ExtensionDependencyItem;
class GenericExtGroup;
class GenericExtItemListener;
class RemoveDisplayItem;
class RemoverDisplayInfo;
class SelectionAccess;

// One extension of the user's, as its group's scanner found it: a launch
// agent, a login item, a plug-in, a widget, a screen saver, a preference
// pane, an installation file or a browser extension. It knows its names and
// paths, its enabled, system and daemon flags, its own size and the sizes
// of its related files, its selection and new mark, and how it is skipped
// and removed. Every change of its state is told to its listeners, the
// first of which is its group, so that the group's totals follow.
//
// Made with create() (the kinds fill themselves from their file once the
// object exists); main thread once it has reached its group.
class GenericExtItem : public SimpleSizeCalculationTaskListener,
                       public ExtensionDependencyItemParent,
                       public RemoveDisplayFileItemDelegate,
                       public ExtSkipItemGenerator,
                       public std::enable_shared_from_this<GenericExtItem> {
public:
    using DepItems = std::vector<std::shared_ptr<ExtensionDependencyItem>>;

    // An item of the kind T for the file at the path: named after the last
    // path component, filled from its file (createItemWithPath), and its
    // size measured.
    template <class T>
    static std::shared_ptr<T> create(const std::shared_ptr<GenericExtGroup>& group, bool enabled, const QString& path)
    {
        auto item = std::make_shared<T>();
        item->initWithGroup(group, enabled, path);
        return item;
    }

    GenericExtItem() = default;
    ~GenericExtItem() override;
    GenericExtItem(const GenericExtItem&) = delete;
    GenericExtItem& operator=(const GenericExtItem&) = delete;

    // Fills the item from the bundle at the executable path, if one opens.
    virtual void createItemWithPath(const QString& path);

    // Identity and display.
    std::shared_ptr<GenericExtGroup> extGroup() const { return m_extGroup.lock(); }
    void setExtGroup(const std::shared_ptr<GenericExtGroup>& group) { m_extGroup = group; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // Null when there is none (for launch agents, the job label).
    const QString& bundleID() const { return m_bundleID; }
    void setBundleID(const QString& bundleID) { m_bundleID = bundleID; }
    virtual QString executablePath() const { return m_executablePath; }
    void setExecutablePath(const QString& path) { m_executablePath = path; }
    const QString& mainAppPath() const { return m_mainAppPath; }
    void setMainAppPath(const QString& path) { m_mainAppPath = path; }
    // The name, or "No name yet" without one.
    virtual QString displayName() const;
    virtual QString displayPath() const { return executablePath(); }
    // What a removal removes; none for items that are no file of their own.
    virtual QString pathToDelete() const { return executablePath(); }
    // What "Reveal in Finder" shows.
    virtual QString pathToRevealInFinder() const { return executablePath(); }
    // The bundle's short version, else its version; null without.
    QString getVersion() const;
    virtual QIcon buildIcon() const;
    // The small picture over the icon's corner; none but for browser items.
    virtual QIcon buildLeftBottomIconBadge() const { return {}; }
    bool shouldShowInformationButton() const { return !isCanBeSelected(); }

    // Flags; the setters tell nobody.
    bool isEnabled() const { return m_isEnabled; }
    // Tells the listeners of the new state.
    void setIsEnabled(bool enabled);
    bool canBeDisabled() const { return m_canBeDisabled; }
    void setCanBeDisabled(bool value) { m_canBeDisabled = value; }
    bool isSystem() const { return m_isSystem; }
    void setIsSystem(bool value) { m_isSystem = value; }
    bool isDaemon() const { return m_isDaemon; }
    void setIsDaemon(bool value) { m_isDaemon = value; }
    bool isNewest() const { return m_isNewest; }
    // Always wrapped in a change, so that the group recounts.
    void setIsNewest(bool newest);

    // Selection.
    virtual bool isCanBeSelected() const { return !pathToDelete().isNull(); }
    bool isSelected() const { return m_isSelected && isCanBeSelected(); }
    // Applies the access's state when it is allowed and the item can be
    // selected; a change is told to the listeners and to the removal
    // summary.
    void applySelectionStateWithAccess(const std::shared_ptr<SelectionAccess>& access);

    // Sizes.
    void calculateSize();
    void onSimpleSizeCalculationTaskComplete(const std::shared_ptr<SimpleSizeCalculationTask>& task) override;
    void setItemSize(uint64_t size);
    uint64_t fileSize() const { return m_fileSize; }
    bool fileSizeCalculated() const { return m_fileSizeCalculated; }
    // The own size and the sizes of the related files known so far.
    virtual uint64_t totalSize() const { return m_totalSize; }
    // The own size and every related file's size are known.
    virtual bool totalSizeCalculated() const { return m_totalSizeCalculated; }
    void checkTotalSize();

    // Related files.
    void updateDepItems();
    void clearDepItems();
    void addDepItem(const std::shared_ptr<DepFileItem>& item);
    bool canAddDependencyItem(const std::shared_ptr<DepFileItem>& item) const;
    qsizetype countOfDepItems() const { return m_depItems ? qsizetype(m_depItems->size()) : 0; }
    std::shared_ptr<ExtensionDependencyItem> depItemAtIndex(qsizetype index) const;
    // A copy; none without a list.
    std::optional<DepItems> depItemsCopy() const { return m_depItems; }
    void removeDepItem(const std::shared_ptr<ExtensionDependencyItem>& item);
    virtual bool hasDependencies() const { return countOfDepItems() > 0; }
    // Drops the related files that are gone.
    void checkRemovedItems();
    void onExtensionDependencyItemCalculatedSize(const std::shared_ptr<ExtensionDependencyItem>& item) override;
    void onExtensionDependencyItemRemoved(const std::shared_ptr<ExtensionDependencyItem>& item) override;

    // Removal.
    // Nothing is at the path to delete (a dangling link is something).
    virtual bool isRemoved() const;
    // Tells the listeners once, when the item is gone, and leaves its group.
    void notifyListenersThatItemRemoved();
    virtual std::shared_ptr<RemoveDisplayItem> buildRemoveDisplayItem();
    // The related files' rows, then the item's own.
    virtual void addRepresentationToRemoveDisplayInfo(const std::shared_ptr<RemoverDisplayInfo>& info);

    // As the delegate of its review row.
    RemoveDisplayItemType removeDisplayItemType() const override { return RemoveDisplayItemTypeExtension; }
    QIcon removeDisplayIcon() const override { return buildIcon(); }
    QString removeDisplayName() const override { return displayName(); }
    QString removeDisplayPath() const override { return pathToDelete(); }
    int64_t removeDisplayFileSize() const override { return int64_t(m_fileSize); }
    bool isRemoveDisplayFileSizeCalculated() const override { return m_fileSizeCalculated; }
    bool removeDisplayCheckIsActuallyRemoved() const override { return isRemoved(); }
    void onRemoveDisplayFileItemRemoved() override { notifyListenersThatItemRemoved(); }
    // The statistics record of the removed item; none for the base.
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override { return nullptr; }

    // As the skip list sees it.
    std::shared_ptr<ExtSkipItemGenerator> skipItemOriginalItem() override { return shared_from_this(); }
    std::shared_ptr<ExtSkipListGroup> skipItemExtGroup() override;
    std::shared_ptr<ExtSkipItem> generateSkipItem() override;
    QString skipItemUniqueIdentifier() override;
    QString skipItemDisplayName() override { return displayName(); }
    QString skipItemPath() override { return pathToDelete(); }
    QImage skipItemIcon() override;
    // The part of the skip identity that tells the item apart: its path to
    // delete, else its executable path, else what the kind knows.
    QString skipItemUniqueIdentifierPartOfSpecificItem() const;
    virtual bool canBeAddedToSkipList() const { return !executablePath().isNull(); }

    Listeners<GenericExtItemListener>& listeners() { return m_listeners; }
    void notifyListenersThatWillChanged();
    void notifyListenersThatWasChanged();

protected:
    // The base initialisers: the item of the group (no path read), and the
    // item of a file, filled from it and measured.
    void initWithGroup(const std::shared_ptr<GenericExtGroup>& group);
    void initWithGroup(const std::shared_ptr<GenericExtGroup>& group, bool enabled, const QString& path);
    // The skip identity of an item without a path; the kinds without one
    // answer theirs.
    virtual QString skipIdentityWithoutPath() const { return {}; }
    // The file whose icon the item shows; none: the kind's own picture.
    virtual QString pathForIcon() const;
    virtual QIcon iconWithoutPath() const;
    // The selection flag itself, whether the item can be selected or not.
    bool selectionFlag() const { return m_isSelected; }

private:
    std::shared_ptr<GenericExtItem> self() { return shared_from_this(); }

    std::weak_ptr<GenericExtGroup> m_extGroup;
    QString m_name;
    QString m_bundleID;
    QString m_executablePath;
    QString m_mainAppPath;
    bool m_isEnabled = false;
    bool m_canBeDisabled = false;
    bool m_isSystem = false;
    bool m_isDaemon = false;
    bool m_isSelected = false;
    bool m_isNewest = false;
    uint64_t m_fileSize = 0;
    bool m_fileSizeCalculated = false;
    uint64_t m_totalSize = 0;
    bool m_totalSizeCalculated = false;
    std::optional<DepItems> m_depItems;
    Listeners<GenericExtItemListener> m_listeners;
};
