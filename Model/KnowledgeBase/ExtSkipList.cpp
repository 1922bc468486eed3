/*
 * Keeps each excluded extension in two indexes that share the same entry objects: by group for
 * display and storage, and by unique identifier for lookups. Additions and removals change both,
 * then pass through synchronizeAfterUpdateItem, which writes the whole list to the settings and
 * lets the extension's group move the live item. Loading uses the same adding path with writing
 * switched off.
 */
#include "Model/KnowledgeBase/ExtSkipList.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Model/KnowledgeBase/ExtSkipItem.h"
#include "Model/KnowledgeBase/ExtSkipItemGenerator.h"

#include <array>

namespace {

// Indexed by group type.
const std::array<QString, 8>& groupIdentifiers()
{
    // The position is the ExtGroupType value, whatever the digit in the text: position 5 holds
    // "9bp" and position 6 "6pp". The texts are also keys of the stored form, so changing one
    // would make the entries saved under it unknown at the next load.
    static const std::array<QString, 8> identifiers = {
        QStringLiteral("1la"),
        QStringLiteral("2li"),
        QStringLiteral("3ip"),
        QStringLiteral("4w"),
        QStringLiteral("5ss"),
        QStringLiteral("9bp"),
        QStringLiteral("6pp"),
        QStringLiteral("inst"),
    };
    return identifiers;
}

// The order in which the preferences show the groups.
const QStringList& displayOrder()
{
    // Must name the same identifiers as groupIdentifiers(): groupIdentifiersWithItems walks only
    // this list, so a group left out here would never be reported.
    static const QStringList order
        = { QStringLiteral("1la"), QStringLiteral("2li"), QStringLiteral("3ip"), QStringLiteral("4w"),
              QStringLiteral("5ss"), QStringLiteral("6pp"), QStringLiteral("inst"), QStringLiteral("9bp") };
    return order;
}

const QString& installationsGroupId()
{
    return groupIdentifiers()[ExtGroupTypeInstallations];
}

} // namespace

std::shared_ptr<ExtSkipList> ExtSkipList::init()
{
    return initWithSkipListInfo(NSUserDefaultsSettings::skipExtensionItemsInfo());
}

std::shared_ptr<ExtSkipList> ExtSkipList::initWithSkipListInfo(const std::optional<QVariantMap>& info)
{
    auto list = std::make_shared<ExtSkipList>();
    // Writing stays off while entries are added, since each addition would otherwise save a
    // half-loaded list over the full one.
    list->m_needSynchronize = false;
    list->loadUsingSkipListInfo(info);
    list->m_needSynchronize = true;
    return list;
}

QString ExtSkipList::convertGroupIdentifierFromGroupType(ExtGroupType type)
{
    if (type >= groupIdentifiers().size())
        return {};
    return groupIdentifiers()[type];
}

ExtGroupType ExtSkipList::convertGroupTypeFromGroupIdentifier(const QString& groupId)
{
    if (groupId.isNull())
        return ExtGroupTypeNone;
    for (size_t type = 0; type < groupIdentifiers().size(); ++type) {
        if (groupIdentifiers()[type] == groupId)
            return ExtGroupType(type);
    }
    return ExtGroupTypeNone;
}

void ExtSkipList::loadUsingSkipListInfo(const std::optional<QVariantMap>& info)
{
    if (!info)
        return;
    for (auto it = info->cbegin(); it != info->cend(); ++it) {
        // A value that is not a list reads as an empty one, and an entry that is not a dictionary
        // as an empty map, which addSkipItem ignores for want of a unique identifier.
        const QVariantList entries = it.value().toList();
        // The key only decides whether the group is known; addSkipItem files each entry under the
        // groupId it carries itself.
        if (convertGroupTypeFromGroupIdentifier(it.key()) != ExtGroupTypeNone) {
            for (const QVariant& entry : entries)
                addSkipItem(ExtSkipItem::initWithInfo(entry.toMap()));
        } else if (it.key() == kOldMountedImagesGroupId || it.key() == kOldInstallerItemsGroupId) {
            addOldInstallations(entries);
        }
        // Any other key is dropped and leaves the settings at the next write.
    }
}

// Moves old entries to the installations group before adding them. If both old groups held the
// same file, the two entries end up with one unique identifier and only the first is kept. As
// loading does not write, the settings keep the old form until the next change.
void ExtSkipList::addOldInstallations(const QVariantList& entries)
{
    for (const QVariant& entry : entries) {
        auto item = ExtSkipItem::initWithInfo(entry.toMap());
        QString uniqueIdentifier = item->uniqueIdentifier();
        if (uniqueIdentifier.isNull())
            continue;
        item->setProperty(installationsGroupId(), ExtSkipItem::kGroupIdKey);
        // The prefix has to change along with the group, or lookups by the current identifier
        // would miss the entry: "7mi:/a.dmg" becomes "inst:/a.dmg". After one replacement the text
        // starts with "inst", so the second pass leaves it alone.
        for (const QString& oldGroupId : { kOldMountedImagesGroupId, kOldInstallerItemsGroupId }) {
            if (uniqueIdentifier.startsWith(oldGroupId))
                uniqueIdentifier.replace(0, oldGroupId.size(), installationsGroupId());
        }
        item->setProperty(uniqueIdentifier, ExtSkipItem::kUniqueIdentifierKey);
        addSkipItem(item);
    }
}

bool ExtSkipList::containsItem(const std::shared_ptr<ExtSkipItemGenerator>& item) const
{
    if (!item)
        return false;
    // The match is by identifier, not by object, so an item made by a new scan is still found.
    const QString uniqueIdentifier = item->skipItemUniqueIdentifier();
    return !uniqueIdentifier.isNull() && m_itemsFastSearch.contains(uniqueIdentifier);
}

QSet<QString> ExtSkipList::uniqueIdentifiers() const
{
    QSet<QString> identifiers;
    identifiers.reserve(m_itemsFastSearch.size());
    for (auto it = m_itemsFastSearch.keyBegin(); it != m_itemsFastSearch.keyEnd(); ++it)
        identifiers.insert(*it);
    return identifiers;
}

void ExtSkipList::addExtItem(const std::shared_ptr<ExtSkipItemGenerator>& item)
{
    if (item)
        addSkipItem(item->generateSkipItem());
}

void ExtSkipList::addSkipItem(const std::shared_ptr<ExtSkipItem>& item)
{
    if (!item)
        return;
    const QString uniqueIdentifier = item->uniqueIdentifier();
    if (uniqueIdentifier.isNull())
        return;
    if (const auto stored = m_itemsFastSearch.value(uniqueIdentifier)) {
        // A scan met an extension already on the list: bind the entry to it.
        stored->setSkipItemGenerator(item->skipItemGenerator());
        return;
    }
    // An entry of no known kind would be skipped for ever, with no group in
    // the preferences to take it back from.
    const QString groupId = item->groupIdentifier();
    // The check comes before both insertions, so a refused entry is in neither index.
    if (convertGroupTypeFromGroupIdentifier(groupId) == ExtGroupTypeNone)
        return;
    // Both indexes are filled before synchronizing, because fullInfo reads the groups and a group
    // that is told of the change may look the item up in the list.
    groupItemsForGroupId(groupId).append(item);
    m_itemsFastSearch.insert(uniqueIdentifier, item);
    synchronizeAfterUpdateItem(item);
}

void ExtSkipList::removeExtItem(const std::shared_ptr<ExtSkipItemGenerator>& item)
{
    if (!item)
        return;
    const QString uniqueIdentifier = item->skipItemUniqueIdentifier();
    if (uniqueIdentifier.isNull())
        return;
    // An unknown identifier gives a null entry here, which removeSkipItem ignores.
    removeSkipItem(m_itemsFastSearch.value(uniqueIdentifier));
}

void ExtSkipList::removeSkipItem(const std::shared_ptr<ExtSkipItem>& item)
{
    if (!item)
        return;
    const QString uniqueIdentifier = item->uniqueIdentifier();
    if (uniqueIdentifier.isNull())
        return;
    // The stored entry is removed even when the caller holds another entry
    // of the same extension, so that none is left behind in its group.
    const auto stored = m_itemsFastSearch.take(uniqueIdentifier);
    if (!stored)
        return;
    // removeAll compares pointers, which works because both indexes hold the same object. The
    // group's list stays in the map even when it becomes empty.
    groupItemsForGroupId(stored->groupIdentifier()).removeAll(stored);
    // An entry loaded from the settings may have no live item; it borrows the caller's, so that
    // the group can still be told of the removal.
    if (!stored->skipItemGenerator())
        stored->setSkipItemGenerator(item->skipItemGenerator());
    synchronizeAfterUpdateItem(stored);
}

void ExtSkipList::synchronizeAfterUpdateItem(const std::shared_ptr<ExtSkipItem>& item)
{
    // The settings are written before the group is told. The flag holds back only the writing: a
    // live item is passed to its group in either case.
    if (m_needSynchronize)
        NSUserDefaultsSettings::setSkipExtensionItemsInfo(fullInfo());
    const auto& generator = item->skipItemGenerator();
    if (!generator)
        return;
    const auto original = generator->skipItemOriginalItem();
    if (!original)
        return;
    if (const auto group = original->skipItemExtGroup())
        group->updateSkippedItem(original);
}

QList<std::shared_ptr<ExtSkipItem>>& ExtSkipList::groupItemsForGroupId(const QString& groupId)
{
    // Creates an empty list for an identifier not met before, so it must only be given known ones:
    // whatever is created here also appears in fullInfo.
    return m_items[groupId];
}

void ExtSkipList::addGroupIdentifier(const QString& groupId, QStringList& ifHasItemsToArray) const
{
    // constFind, unlike operator[], adds no group merely by asking for it.
    const auto it = m_items.constFind(groupId);
    if (it != m_items.cend() && !it->isEmpty())
        ifHasItemsToArray.append(groupId);
}

QStringList ExtSkipList::groupIdentifiersWithItems() const
{
    QStringList identifiers;
    for (const QString& groupId : displayOrder())
        addGroupIdentifier(groupId, identifiers);
    return identifiers;
}

// None means the group was never met; a group whose entries were all removed gives an empty list.
std::optional<QList<std::shared_ptr<ExtSkipItem>>> ExtSkipList::itemsForGroupIdentifier(const QString& groupId) const
{
    if (groupId.isNull())
        return std::nullopt;
    const auto it = m_items.constFind(groupId);
    if (it == m_items.cend())
        return std::nullopt;
    return *it;
}

QVariantMap ExtSkipList::fullInfo() const
{
    QVariantMap info;
    // After the last "4w" entry is removed, "4w" is still written, with an empty array. Such a key
    // adds nothing at the next load, so it disappears with the first write after that.
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        QVariantList entries;
        for (const auto& item : it.value())
            entries.append(item->infoDictionary());
        info.insert(it.key(), entries);
    }
    return info;
}
