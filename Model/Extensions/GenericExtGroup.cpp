#include "Model/Extensions/GenericExtGroup.h"

#include "Model/Extensions/GenericExtGroupListener.h"
#include "Model/Extensions/GenericExtItem.h"

#include <algorithm>

namespace {

template <class Test> qsizetype countItems(const std::vector<std::shared_ptr<GenericExtItem>>& items, Test test)
{
    return qsizetype(std::count_if(
        items.begin(), items.end(), [&](const std::shared_ptr<GenericExtItem>& item) { return item && test(*item); }));
}

uint64_t sumOfSizes(const std::vector<std::shared_ptr<GenericExtItem>>& items)
{
    uint64_t sum = 0;
    for (const auto& item : items) {
        if (item && item->totalSizeCalculated())
            sum += item->totalSize();
    }
    return sum;
}

} // namespace

uint64_t GenericExtGroup::totalSize() const
{
    return sumOfSizes(items());
}

bool GenericExtGroup::totalSizeCalculated() const
{
    const auto all = items();
    return countItems(all, [](const GenericExtItem& item) { return !item.totalSizeCalculated(); }) == 0;
}

uint64_t GenericExtGroup::selectedSize() const
{
    return sumOfSizes(selectedItems());
}

qsizetype GenericExtGroup::countOfItems() const
{
    return qsizetype(items().size());
}

qsizetype GenericExtGroup::countOfEnabledItems() const
{
    return countItems(items(), [](const GenericExtItem& item) { return item.isEnabled(); });
}

qsizetype GenericExtGroup::countOfSelectedItems() const
{
    return qsizetype(selectedItems().size());
}

qsizetype GenericExtGroup::countOfCanBeSelectedItems() const
{
    return countItems(items(), [](const GenericExtItem& item) { return item.isCanBeSelected(); });
}

qsizetype GenericExtGroup::countOfNewestItems() const
{
    if (m_hidden)
        return 0;
    return countItems(items(), [](const GenericExtItem& item) { return item.isNewest(); });
}

void GenericExtGroup::markAsSeen()
{
    for (const auto& item : items()) {
        if (item)
            item->setIsNewest(false);
    }
}

bool GenericExtGroup::isCoreGroupType(ExtGroupType type)
{
    return type == ExtGroupTypeInternetPlugins || type == ExtGroupTypeWidgets || type == ExtGroupTypePreferencePanes;
}

int GenericExtGroup::displayOrderOfGroupType(ExtGroupType type)
{
    switch (type) {
    case ExtGroupTypeLaunchAgents:
        return 1;
    case ExtGroupTypeLoginItems:
        return 2;
    case ExtGroupTypeInstallations:
        return 3;
    case ExtGroupTypeBrowserExtensions:
        return 4;
    case ExtGroupTypeScreenSavers:
        return 5;
    case ExtGroupTypePreferencePanes:
        return 6;
    case ExtGroupTypeInternetPlugins:
        return 7;
    case ExtGroupTypeWidgets:
        return 8;
    case ExtGroupTypeNone:
        break;
    }
    return 9;
}

void GenericExtGroup::setHidden(bool hidden)
{
    if (m_hidden == hidden)
        return;
    if (hidden)
        deselectAll();
    notifyListenersWillChange();
    m_hidden = hidden;
    notifyListenersDidChange();
}

void GenericExtGroup::addListener(const std::shared_ptr<GenericExtGroupListener>& listener)
{
    if (!listener)
        return;
    for (const auto& held : m_listeners) {
        if (held.lock() == listener)
            return;
    }
    m_listeners.push_back(listener);
}

void GenericExtGroup::removeListener(const GenericExtGroupListener* listener)
{
    std::erase_if(m_listeners, [listener](const std::weak_ptr<GenericExtGroupListener>& held) {
        const auto alive = held.lock();
        return !alive || alive.get() == listener;
    });
}

template <class Call> void GenericExtGroup::tellListeners(Call call)
{
    // A listener may leave while it is told.
    const auto listeners = m_listeners;
    for (const auto& held : listeners) {
        if (const auto listener = held.lock())
            call(*listener);
    }
}

void GenericExtGroup::notifyListenersWillChange()
{
    tellListeners([this](GenericExtGroupListener& listener) { listener.onGroupWillChange(*this); });
}

void GenericExtGroup::notifyListenersDidChange()
{
    tellListeners([this](GenericExtGroupListener& listener) { listener.onGroupDidChange(*this); });
}

void GenericExtGroup::notifyListenersMemberEnableStateChanged()
{
    tellListeners([this](GenericExtGroupListener& listener) { listener.onGroupMemberEnableStateChanged(*this); });
}
