// The sections of the extensions outline and the names of its sorts.
#include "Views/Details/AppDepExtensionsVC.h"

#include "Model/Extensions/BrowserPluginExtItem.h"
#include "Model/Extensions/BrowsersInfo.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Extensions/InstallationExtItem.h"
#include "Model/Extensions/LoginItemExtItem.h"
#include "Views/Details/ItemsSection.h"
#include "Views/Texts/ExtensionsLocalizable.h"

#include <algorithm>
#include <array>

namespace {

using Items = std::vector<std::shared_ptr<GenericExtItem>>;
using Sections = std::vector<std::shared_ptr<ItemsSection>>;

// The order of the names matters: callers pick a section by its index, so names and index
// expressions must be changed together.
Sections sectionsNamed(const QStringList& names)
{
    Sections sections;
    for (const QString& name : names)
        sections.push_back(ItemsSection::initWithName(name));
    return sections;
}

// The titles of the user's and the system's items of a content kind.
std::pair<QString, QString> userAndSystemTitles(ExtGroupType type)
{
    using L = ExtensionsLocalizable;
    // Kinds without a case of their own share the launch agent titles.
    switch (type) {
    case ExtGroupTypeScreenSavers:
        return { L::sectionScreenSaversUser(), L::sectionScreenSaversSystem() };
    case ExtGroupTypePreferencePanes:
        return { L::sectionPreferencePanesUser(), L::sectionPreferencePanesSystem() };
    case ExtGroupTypeInternetPlugins:
        return { L::sectionInternetPluginsUser(), L::sectionInternetPluginsSystem() };
    case ExtGroupTypeWidgets:
        return { L::sectionWidgetsUser(), L::sectionWidgetsSystem() };
    default:
        return { L::sectionLaunchAgentsUser(), L::sectionLaunchAgentsSystem() };
    }
}

} // namespace

// Picks the grouping for a sort. The sorts by name, state and newest have no grouping and give an
// empty vector. The group itself matters only for the sort by kind, where its type decides which
// sections exist.
std::vector<std::shared_ptr<ItemsSection>> AppDepExtensionsVC::separateItemsInSections(
    const Items& items, int32_t sort, const GenericExtGroup& group)
{
    switch (sort) {
    case GenericExtGroup::SortBySizeLargeToSmall:
        return separateItemsInSectionsBySize(items, false);
    case GenericExtGroup::SortBySizeSmallToLarge:
        return separateItemsInSectionsBySize(items, true);
    case GenericExtGroup::SortBySelected:
        return separateItemsInSectionBySelection(items);
    case GenericExtGroup::SortByKind:
        return separateItemsInSectionsByKind(items, group);
    default:
        return {};
    }
}

std::vector<std::shared_ptr<ItemsSection>> AppDepExtensionsVC::separateItemsInSectionsBySize(
    const Items& items, bool ascending)
{
    using L = ExtensionsLocalizable;
    // Decimal bounds, each one inclusive.
    constexpr std::array<uint64_t, 4> bounds { 999'999, 9'999'999, 99'999'999, 999'999'999 };
    Sections sections = sectionsNamed(
        { L::sectionLess1MB(), L::sectionLess10MB(), L::sectionLess100MB(), L::sectionLess1GB(), L::sectionMore1GB() });
    for (const auto& item : items) {
        // lower_bound finds the first bound that is not below the size, and its index is the
        // section. A size of 999,999 gives index 0, 1,000,000 gives index 1, and 1,000,000,000
        // lies past the last bound and gives index 4. There must therefore be exactly one more
        // section than there are bounds.
        const auto bound = std::lower_bound(bounds.begin(), bounds.end(), item->totalSize());
        sections[size_t(bound - bounds.begin())]->add(item);
    }
    // Reversed only after filling, because the indexes above assume ascending sections. Only the
    // sections change places; the items inside each one keep the order in which they came in.
    if (!ascending)
        std::reverse(sections.begin(), sections.end());
    return sections;
}

// Both sections are returned even if one stays empty, and items keep their incoming order within
// each.
std::vector<std::shared_ptr<ItemsSection>> AppDepExtensionsVC::separateItemsInSectionBySelection(const Items& items)
{
    Sections sections
        = sectionsNamed({ ExtensionsLocalizable::sectionSelected(), ExtensionsLocalizable::sectionNotSelected() });
    for (const auto& item : items)
        sections[item->isSelected() ? 0 : 1]->add(item);
    return sections;
}

std::vector<std::shared_ptr<ItemsSection>> AppDepExtensionsVC::separateItemsInSectionsByKind(
    const Items& items, const GenericExtGroup& group)
{
    using L = ExtensionsLocalizable;
    switch (group.type()) {
    case ExtGroupTypeLoginItems: {
        Sections sections = sectionsNamed({ L::sectionLoginItemsApplication(), L::sectionLoginItemsUser() });
        for (const auto& item : items) {
            // An item that is not a LoginItemExtItem fails the cast and lands in the user section,
            // so no item is lost.
            const auto loginItem = std::dynamic_pointer_cast<LoginItemExtItem>(item);
            sections[loginItem && loginItem->isSandboxedLoginItem() ? 0 : 1]->add(item);
        }
        return sections;
    }
    case ExtGroupTypeInstallations: {
        // The group has no kind order of its own: its items in its order.
        Sections sections = sectionsNamed({ L::sectionInstallationsMac(), L::sectionInstallationsIOS() });
        for (const auto& item : group.items()) {
            // Only an item known to be an iOS installation goes to the second section; a failed
            // cast counts as Mac.
            const auto installation = std::dynamic_pointer_cast<InstallationExtItem>(item);
            sections[installation && installation->isIOSInstallation() ? 1 : 0]->add(item);
        }
        return sections;
    }
    case ExtGroupTypeBrowserExtensions: {
        // One section per browser; in each the new items first, then by name.
        Sections sections;
        const auto browsers = BrowsersInfo::shared();
        // The order of allBrowserTypes() becomes the order of the sections. A browser without
        // items still gets an empty section, while an item that is no browser plug-in, or whose
        // type is not in the list, appears in none.
        for (const uint32_t type : BrowserPluginExtItem::allBrowserTypes()) {
            const auto info = browsers->infoForType(type);
            Items ofBrowser;
            for (const auto& item : items) {
                const auto browserItem = std::dynamic_pointer_cast<BrowserPluginExtItem>(item);
                if (browserItem && browserItem->type() == type)
                    ofBrowser.push_back(item);
            }
            // When just one of two items is new, that one goes first; otherwise the display names
            // decide. With a new "B", an old "A" and a new "C" the result is B, C, A. The stable
            // sort keeps items with the same flag and name in their incoming order.
            std::stable_sort(ofBrowser.begin(), ofBrowser.end(), [](const auto& left, const auto& right) {
                if (left->isNewest() != right->isNewest())
                    return left->isNewest();
                return left->displayName() < right->displayName();
            });
            // A type without browser info still gets its section, with a null name.
            const auto section = ItemsSection::initWithName(info ? info->groupName() : QString());
            for (const auto& item : ofBrowser)
                section->add(item);
            sections.push_back(section);
        }
        return sections;
    }
    default: {
        const auto [user, system] = userAndSystemTitles(group.type());
        // Index 0 holds the user's items, 1 the system's and 2 the system's daemons. The daemon
        // flag is looked at only for system items, so a daemon of the user stays in section 0. The
        // daemon section is added for each kind handled here, so for screen savers, say, it is
        // there even when empty.
        Sections sections = sectionsNamed({ user, system, L::sectionLaunchAgentsDaemons() });
        for (const auto& item : items)
            sections[!item->isSystem() ? 0 : (item->isDaemon() ? 2 : 1)]->add(item);
        return sections;
    }
    }
}

// Gives the full menu title, in which the two directions of size and name are told apart.
// validateSortMenu also uses it to find the entry to tick, so a new sort needs a distinct title
// here.
QString AppDepExtensionsVC::nameOfSort(int32_t sort)
{
    using L = ExtensionsLocalizable;
    switch (sort) {
    case GenericExtGroup::SortBySizeLargeToSmall:
        return L::sortMenuBySize_LargeToSmall();
    case GenericExtGroup::SortBySizeSmallToLarge:
        return L::sortMenuBySize_SmallToLarge();
    case GenericExtGroup::SortByState:
        return L::sortMenuByState();
    case GenericExtGroup::SortByNameAZ:
        return L::sortMenuByName_AZ();
    case GenericExtGroup::SortByNameZA:
        return L::sortMenuByName_ZA();
    case GenericExtGroup::SortBySelected:
        return L::sortMenuBySelected();
    case GenericExtGroup::SortByKind:
        return L::sortMenuByKind();
    case GenericExtGroup::SortByNewest:
        return L::sortMenuByNewest();
    default:
        return QStringLiteral("");
    }
}

// Gives the shorter button label, where both directions of a size or name sort share one text. The
// value -1, which updateSortButtonTitle passes when there is no group, falls to the default.
QString AppDepExtensionsVC::localizedSortButtonTitleForSort(int32_t sort)
{
    using L = ExtensionsLocalizable;
    switch (sort) {
    case GenericExtGroup::SortBySizeLargeToSmall:
    case GenericExtGroup::SortBySizeSmallToLarge:
        return L::sortLabelBySize();
    case GenericExtGroup::SortByState:
        return L::sortLabelByState();
    case GenericExtGroup::SortByNameAZ:
    case GenericExtGroup::SortByNameZA:
        return L::sortLabelByName();
    case GenericExtGroup::SortBySelected:
        return L::sortLabelBySelected();
    case GenericExtGroup::SortByKind:
        return L::sortLabelByKind();
    case GenericExtGroup::SortByNewest:
        return L::sortLabelByNewest();
    default:
        return QStringLiteral("");
    }
}
