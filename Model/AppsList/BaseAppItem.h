#pragma once

#include "Core/Listeners.h"
#include "Model/AppsList/AppItemDataListener.h"
#include "Model/AppsList/AppItemListsOwner.h"
#include "Model/AppsList/AppsContainer.h"
#include "Model/AppsList/AppsListEntry.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class AppDependencyItem;
class QObject;
class AppsList;
class AppsListSorter;
class BaseAppDisplayInfo;
class DomainGroupIdentifier;
class SupportedFileTypesGroup;

// What every entry of the applications, leftovers and skipped-leftovers
// lists has in common: its identity, its related files (owned through its
// DependenciesContainer), its display data, the group that shows it, and
// the listeners of its display data. Main thread only; nothing is locked.
class BaseAppItem : public AppsListEntry, public std::enable_shared_from_this<BaseAppItem> {
protected:
    struct PassKey { };

public:
    using List = AppItemListsOwner::List;

    // None without an identifier.
    static std::shared_ptr<BaseAppItem> initWithIdentifier(const std::shared_ptr<DomainIdentifier>& identifier);
    BaseAppItem(PassKey, std::shared_ptr<DomainIdentifier> identifier);
    ~BaseAppItem() override;

    // The group that shows this item as a member; never kept alive by it.
    std::shared_ptr<AppsListEntry> parent() const override { return m_parent.lock(); }
    std::shared_ptr<BaseAppItem> parentItem() const { return m_parent.lock(); }
    virtual void setParent(const std::shared_ptr<BaseAppItem>& parent) { m_parent = parent; }
    virtual bool hasElementInSkipList() const { return m_hasElementInSkipList; }
    virtual void setHasElementInSkipList(bool value) { m_hasElementInSkipList = value; }
    virtual const std::shared_ptr<BaseAppDisplayInfo>& displayInfo() const { return m_displayInfo; }
    std::shared_ptr<DomainGroupIdentifier> preferedGroupIdentifier() const override
    {
        return m_preferedGroupIdentifier;
    }
    virtual void setPreferedGroupIdentifier(const std::shared_ptr<DomainGroupIdentifier>& identifier)
    {
        m_preferedGroupIdentifier = identifier;
    }

    // The display name; else the binary name (so possibly empty).
    QString displayName() const override;
    std::shared_ptr<DependenciesContainer> dependenciesContainer() const override { return m_dependenciesContainer; }
    std::shared_ptr<DomainIdentifier> domainIdentifier() const override { return m_domainIdentifier; }
    Listeners<AppItemDataListener>& listeners() override { return m_listeners; }

    // Some bundle group (Executables, Preference Panes, Kernel Extensions)
    // holds a file.
    virtual bool hasAppInfoDependency() const;
    // The list that holds the item: the listener of its related files.
    std::shared_ptr<AppsList> getList() const override;
    // The same list as the owner of the lists names it.
    List getOwningList() const;
    bool isLeftover() const override;
    virtual void markThatHasElementInSkipList() { m_hasElementInSkipList = true; }
    virtual std::shared_ptr<BaseAppItem> higherLevelRepresentation() const { return nullptr; }
    // The main bundle's file URL; empty without one.
    virtual QUrl getInteractiveURL() const;
    virtual std::shared_ptr<AppDependencyItem> getMainBundleDependencyItem() const;
    // The display data's binary name; else the bundle identifier; else "".
    virtual QString getBinaryName() const;
    // Empty when the identifier names no bundle.
    virtual QString getBundleId() const { return m_bundleId; }
    virtual QDateTime getCreationDate() const;
    QDateTime getLastAccessDate() const override;
    // Reads the icon's files (a bundle's Info.plist and icon, a pane's
    // icon file) on the calling thread.
    QImage getIcon() const;
    // What getIcon reads, as a function holding what it needs of the item:
    // any thread may run it.
    virtual std::function<QImage()> iconReader() const;
    // What the icon is made from: two items with the same key show the
    // same icon (those who show many keep them by it).
    virtual QString iconKey() const;
    // The icon scaled to fit a square of `side` pixels, read off the main
    // thread: the files come with the bundle and may take long or never
    // answer. Once it was read (kept by iconKey and side) it is there at
    // once; until then nothing, and whenRead runs on the main thread when it
    // is, while the receiver lives.
    std::optional<QImage> iconOfSide(int side, QObject* receiver, std::function<void()> whenRead) const;
    // What shows until the icon was read: the generic icon of the item's
    // kind (none for a leftover, whose image is the program's own).
    virtual QImage iconWhileReading(int side) const;
    virtual std::shared_ptr<SupportedFileTypesGroup> getSupportedFileTypesGroup() const { return nullptr; }
    std::shared_ptr<AppDependenciesList> getDependencies() const override;
    virtual QString getDisplaySize() const;
    bool isNewest() const override { return m_isNewest; }
    // Tells the listeners even when the value stays the same.
    virtual void setIsNewest(bool newest);
    void updateInfoBecausePathsChanged() override { }
    void updateLeftoverInfoBecauseItemsChanged() override { }
    bool isGroupContainer() const override { return false; }
    virtual bool isGroupContainerItem() const { return parentItem() != nullptr; }
    // Some executable lies outside the Trash.
    virtual bool hasAppNotInTrash() const;
    // The item's identifier (for a group member, the application's own)
    // has the same unique identifier.
    virtual bool relatedToDomainIdentifier(const std::shared_ptr<DomainIdentifier>& identifier) const;
    bool isExpanded() const override { return m_isExpanded; }
    void setIsExpanded(bool expanded) override { m_isExpanded = expanded; }
    int64_t displayCountOfChildren() const override { return 0; }
    std::shared_ptr<AppsListItem> displayChildAtIndex(int64_t index) const override
    {
        (void)index;
        return nullptr;
    }

protected:
    // The second step of every construction: the container refers back to
    // the item, so the item must already be owned by a shared pointer.
    void createDependenciesContainer();
    void notifyWillChange();
    void notifyDidChange();

private:
    static QString bundleIdOfIdentifier(const std::shared_ptr<DomainIdentifier>& identifier);

    std::weak_ptr<BaseAppItem> m_parent;
    bool m_hasElementInSkipList = false;
    std::shared_ptr<BaseAppDisplayInfo> m_displayInfo;
    const std::shared_ptr<DomainIdentifier> m_domainIdentifier;
    std::shared_ptr<DomainGroupIdentifier> m_preferedGroupIdentifier;
    const QString m_bundleId;
    Listeners<AppItemDataListener> m_listeners;
    std::shared_ptr<DependenciesContainer> m_dependenciesContainer;
    bool m_isNewest = false;
    bool m_isExpanded = false;
};
