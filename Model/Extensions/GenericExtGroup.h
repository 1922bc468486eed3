#pragma once

#include "Model/Extensions/ExtGroupType.h"

#include <QIcon>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class GenericExtGroupListener;
class GenericExtItem;

// The base of every extension group: one kind of extension with its items.
class GenericExtGroup {
public:
    virtual ~GenericExtGroup() = default;

    virtual QString name() const = 0;
    // The visible items, in the group's order.
    virtual std::vector<std::shared_ptr<GenericExtItem>> items() const = 0;
    // Every item, also those the user put on the skip list; groups that
    // skip nothing have only their items.
    virtual std::vector<std::shared_ptr<GenericExtItem>> itemsWithSkippedItems() const { return items(); }
    virtual ExtGroupType type() const = 0;
    // The items the user selected for removal.
    virtual std::vector<std::shared_ptr<GenericExtItem>> selectedItems() const { return {}; }
    // Registers an application's browser app extension; groups of other
    // kinds ignore it.
    virtual void addSafariAppExtensionAtPath(const QString& extensionPath, const QString& ofAppAtPath)
    {
        (void)extensionPath;
        (void)ofAppAtPath;
    }

    // Lets go of every selected item; groups whose items cannot be
    // selected have nothing to let go.
    virtual void deselectAll() { }
    // Puts every visible item on the extensions skip list; groups whose
    // items cannot be skipped have nothing to put.
    virtual void addAllToSkipList() { }

    virtual QIcon icon() const { return {}; }
    // The group is looking for its items.
    virtual bool isScanning() const { return false; }

    // Sums and counts over the visible items.
    uint64_t totalSize() const;
    // No item still waits for its size.
    bool totalSizeCalculated() const;
    uint64_t selectedSize() const;
    qsizetype countOfItems() const;
    qsizetype countOfEnabledItems() const;
    qsizetype countOfSelectedItems() const;
    qsizetype countOfCanBeSelectedItems() const;
    // The items new since they were last seen; none while hidden.
    qsizetype countOfNewestItems() const;
    // Clears the new mark of every visible item.
    void markAsSeen();

    // Internet plug-ins, widgets and preference panes: the kinds the
    // system itself brings, hidden unless the user asks for them.
    static bool isCoreGroupType(ExtGroupType type);
    // The place of the kind in the list of groups: launch agents first,
    // widgets last.
    static int displayOrderOfGroupType(ExtGroupType type);

    bool isHidden() const { return m_hidden; }
    // Only the groups collection hides and shows its groups. A group that
    // becomes hidden lets go of its selection, so that nothing unseen is
    // removed; the listeners hear of every change.
    void setHidden(bool hidden);

    void addListener(const std::shared_ptr<GenericExtGroupListener>& listener);
    void removeListener(const GenericExtGroupListener* listener);
    // Around a change of the group's items, sort or content; main thread.
    void notifyListenersWillChange();
    void notifyListenersDidChange();
    void notifyListenersMemberEnableStateChanged();

private:
    template <class Call> void tellListeners(Call call);

    bool m_hidden = false;
    std::vector<std::weak_ptr<GenericExtGroupListener>> m_listeners;
};
