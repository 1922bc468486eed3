/*
 * Provides the doubles for list tests: an identifier that is just a string, an item that can also
 * act as a group, and a listener that records what a list reports. Items tell their data listeners
 * before and after a change of parent or of the newest flag, the two moments a list needs to keep
 * its counts and top level right. They own a real DependenciesContainer and recognise their list
 * by that container's listener. For this to work, items have to come from TestEntry::make and
 * lists from makeList.
 */
#pragma once

#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppDependenciesSearch/DomainGroupIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListListener.h"
#include "Model/AppsList/AppsListSorter.h"

#include <QDateTime>

#include <memory>
#include <vector>

namespace AppsListDoubles {

class TestDomain : public DomainIdentifier {
public:
    explicit TestDomain(QString id)
        : m_id(std::move(id))
    {
    }
    QString uniqueIdentifier() const override { return m_id; }

private:
    QString m_id;
};

inline std::shared_ptr<DomainIdentifier> domain(const QString& id)
{
    return std::make_shared<TestDomain>(id);
}

// Every list a test makes, so that an item can find the list it reports to
// the way real items do: through its container's listener.
inline std::vector<std::weak_ptr<AppsList>>& knownLists()
{
    // Shared by the whole test program and never shortened. The weak pointers let the lists of
    // finished tests be destroyed, and getList skips the expired ones.
    static std::vector<std::weak_ptr<AppsList>> lists;
    return lists;
}

inline std::shared_ptr<AppsList> makeList(int32_t type)
{
    auto list = AppsList::initWithType(type);
    // Without this registration, getList of an item would return null even though the item is in
    // the list.
    knownLists().push_back(list);
    return list;
}

// An application item, or a group of them when made with isGroup.
class TestEntry : public AppsListEntry, public std::enable_shared_from_this<TestEntry> {
public:
    static std::shared_ptr<TestEntry> make(const QString& id, const QString& name = {}, bool isGroup = false)
    {
        // Construction takes two steps because the container needs a shared pointer to the entry,
        // which does not exist inside the constructor. An entry made without this function has a
        // null container, which getDependencies and getList would dereference. The name falls back
        // to the identifier when it is null; an empty but non-null name is kept.
        auto entry = std::make_shared<TestEntry>(id, name.isNull() ? id : name, isGroup);
        entry->m_container = DependenciesContainer::initWithAppItem(entry);
        return entry;
    }

    TestEntry(const QString& id, const QString& name, bool isGroup)
        : m_domain(domain(id))
        , m_name(name)
        , m_isGroup(isGroup)
    {
    }

    // AppsContainer
    std::shared_ptr<DomainIdentifier> domainIdentifier() const override { return m_domain; }
    QString displayName() const override { return m_name; }
    bool isGroupContainer() const override { return m_isGroup; }
    bool isLeftover() const override { return false; }
    std::shared_ptr<DependenciesContainer> dependenciesContainer() const override { return m_container; }
    std::shared_ptr<AppDependenciesList> getDependencies() const override { return m_container->dependenciesList(); }
    void updateLeftoverInfoBecauseItemsChanged() override { }
    void updateInfoBecausePathsChanged() override { }

    // AppsListItem
    std::shared_ptr<AppsListItem> displayChildAtIndex(int64_t index) const override
    {
        // An index outside 0 to count - 1 gives null; for a negative one the first test stops
        // before the cast to size_t could turn it into a huge number.
        return index >= 0 && index < displayCountOfChildren() ? children[size_t(index)] : nullptr;
    }
    bool isExpanded() const override { return m_expanded; }
    void setIsExpanded(bool expanded) override { m_expanded = expanded; }
    int64_t displayCountOfChildren() const override { return int64_t(children.size()); }

    // AppsListEntry
    std::shared_ptr<AppsList> getList() const override
    {
        // The list is cast to AppItemListener before the comparison, because that base may lie at
        // another address than the list object itself. With no listener set, no list matches and
        // the result is null.
        const auto reported = m_container->listener();
        for (const auto& weakList : knownLists()) {
            const auto list = weakList.lock();
            if (list && static_cast<AppItemListener*>(list.get()) == reported.get())
                return list;
        }
        return nullptr;
    }
    std::shared_ptr<AppsListEntry> parent() const override { return m_parent.lock(); }
    std::shared_ptr<DomainGroupIdentifier> preferedGroupIdentifier() const override { return preferredGroup; }
    Listeners<AppItemDataListener>& listeners() override { return m_listeners; }
    bool isNewest() const override { return m_newest; }
    QDateTime getLastAccessDate() const override { return lastAccess; }

    void prepareForSortWithSorter(const AppsListSorter& sorter, int32_t sortType) override
    {
        // Counts each request, also one whose sort type the sorter refuses; in that case the
        // children keep their order.
        ++prepareCalls;
        if (auto sorted = sorter.sortApps(children, sortType))
            children = *sorted;
    }
    void add(const std::shared_ptr<AppsListEntry>& member) override
    {
        const auto self = shared_from_this();
        // The downcast is unchecked, so members must be TestEntry objects too.
        auto* entry = static_cast<TestEntry*>(member.get());
        // At this notice the member still has its old parent and is not yet among the children; by
        // the second notice both are updated. A list can thus compare the state before and after.
        member->listeners().notify([&](AppItemDataListener& l) { l.onAppItemWillChangeParent(member, self); });
        entry->m_parent = self;
        children.push_back(member);
        member->listeners().notify([&](AppItemDataListener& l) { l.onAppItemDidChangeParent(member, self); });
    }
    void remove(const std::shared_ptr<AppsListEntry>& member) override
    {
        const auto self = shared_from_this();
        auto* entry = static_cast<TestEntry*>(member.get());
        // Both notices name the group being left, since the member's parent is already empty by
        // the second one.
        member->listeners().notify([&](AppItemDataListener& l) { l.onAppItemWillChangeParent(member, self); });
        entry->m_parent.reset();
        std::erase(children, member);
        member->listeners().notify([&](AppItemDataListener& l) { l.onAppItemDidChangeParent(member, self); });
    }

    // Tells the lists before and after, as real items do.
    void setIsNewest(bool newest)
    {
        const std::shared_ptr<AppsContainer> self = shared_from_this();
        // Sent even if the new value equals the old one, which lets tests check that a list does
        // not count notices.
        m_listeners.notify([&](AppItemDataListener& l) { l.onAppItemWillChange(self); });
        m_newest = newest;
        m_listeners.notify([&](AppItemDataListener& l) { l.onAppItemDidChange(self); });
    }
    // Without telling anyone: an item that is new when it joins a list.
    void markNewestSilently() { m_newest = true; }

    std::vector<std::shared_ptr<AppsListEntry>> children;
    std::shared_ptr<DomainGroupIdentifier> preferredGroup;
    // Stays a null date unless a test sets it, which means the item was never used.
    QDateTime lastAccess;
    int prepareCalls = 0;

private:
    std::shared_ptr<DomainIdentifier> m_domain;
    QString m_name;
    bool m_isGroup;
    std::shared_ptr<DependenciesContainer> m_container;
    // Weak, because the group holds its children strongly; a strong pointer back would keep both
    // alive forever.
    std::weak_ptr<AppsListEntry> m_parent;
    Listeners<AppItemDataListener> m_listeners;
    bool m_newest = false;
    bool m_expanded = true;
};

// What the applications screen hears, in order.
class RecordingListListener : public AppsListListener {
public:
    // The item is null for Changed and RemoveListChanged, which concern the list as a whole.
    struct Event {
        enum Kind { Changed, Added, Removed, RemoveListChanged } kind;
        std::shared_ptr<AppsListEntry> item;
        std::shared_ptr<AppsList> list;
    };

    void onAppsListChanged(const std::shared_ptr<AppsList>& list) override
    {
        events.push_back({ Event::Changed, nullptr, list });
    }
    void onAddedItem(const std::shared_ptr<AppsListEntry>& item, const std::shared_ptr<AppsList>& list) override
    {
        events.push_back({ Event::Added, item, list });
    }
    void onRemovedItem(const std::shared_ptr<AppsListEntry>& item, const std::shared_ptr<AppsList>& list) override
    {
        events.push_back({ Event::Removed, item, list });
    }
    void onRemoveListChangedForList(const std::shared_ptr<AppsList>& list) override
    {
        events.push_back({ Event::RemoveListChanged, nullptr, list });
    }

    int count(Event::Kind kind) const
    {
        return int(std::count_if(events.begin(), events.end(), [kind](const Event& e) { return e.kind == kind; }));
    }
    // Reduces the events to their kinds, so that a test can compare a whole sequence and its order
    // at once.
    std::vector<Event::Kind> kinds() const
    {
        std::vector<Event::Kind> result;
        for (const Event& e : events)
            result.push_back(e.kind);
        return result;
    }

    // The events hold strong pointers, so recorded items and lists stay alive until a test clears
    // them or the recorder goes.
    std::vector<Event> events;
};

} // namespace AppsListDoubles
