/*
 * Reads and edits the session's login items, a list nested under "SessionItems" and
 * "CustomListItems" in a preferences domain. Reading goes through a cache that follows the file's
 * version, while the two edits fetch the domain themselves, change the raw list and store the
 * whole domain again. Edits work on the raw values, so keys that SessionLoginItemEntry does not
 * carry survive in the other items.
 */
#include "Platform/ServiceManagement/SessionLoginItemList.h"

#include "Platform/Foundation/FileVersionCache.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QVariantList>
#include <QVariantMap>

#include <cerrno>

namespace Platform {

namespace {

const QString kSessionItemsKey = QStringLiteral("SessionItems");
const QString kCustomListItemsKey = QStringLiteral("CustomListItems");
const QString kNameKey = QStringLiteral("Name");
const QString kURLKey = QStringLiteral("URL");

// A missing or mistyped level yields an empty list.
QVariantList rawItems(const QVariantMap& domain)
{
    return domain.value(kSessionItemsKey).toMap().value(kCustomListItemsKey).toList();
}

// Works on its own copy of the domain and replaces just the nested list, so the other keys are
// stored back as they were. Gives 0, or EIO when the store fails.
int storeRawItems(QVariantMap domain, const QVariantList& items)
{
    QVariantMap session = domain.value(kSessionItemsKey).toMap();
    session.insert(kCustomListItemsKey, items);
    domain.insert(kSessionItemsKey, session);
    return UserDefaults::setPersistentDomain(domain, SessionLoginItemList::domainName()) ? 0 : EIO;
}

} // namespace

QString SessionLoginItemList::domainName()
{
    return QStringLiteral("com.apple.loginitems");
}

QList<SessionLoginItemEntry> SessionLoginItemList::items()
{
    // A domain that could not be read looks like an empty list here; storedItems() keeps the two
    // apart.
    return storedItems().value_or(QList<SessionLoginItemEntry>());
}

std::optional<QList<SessionLoginItemEntry>> SessionLoginItemList::storedItems()
{
    // Asked again for every session item that joins the extensions' list,
    // to drop one removed meanwhile: each version of the file is read once.
    static FileVersionCache<std::optional<QList<SessionLoginItemEntry>>> cache(4);
    return cache.value(UserDefaults::pathForDomain(domainName()), S_IFREG, [](const QString&) { return readItems(); });
}

std::optional<QList<SessionLoginItemEntry>> SessionLoginItemList::readItems()
{
    const auto domain = UserDefaults::storedPersistentDomainForName(domainName());
    if (!domain)
        return std::nullopt;
    QList<SessionLoginItemEntry> entries;
    // Each raw item gives one entry, even when it has no name or URL, so that positions here match
    // the indexes removeItemAtIndex() takes.
    for (const QVariant& raw : rawItems(*domain)) {
        const QVariantMap map = raw.toMap();
        SessionLoginItemEntry entry;
        if (map.contains(kNameKey))
            entry.displayName = map.value(kNameKey).toString();
        if (map.contains(kURLKey))
            entry.url = QUrl(map.value(kURLKey).toString());
        entries.append(entry);
    }
    return entries;
}

int SessionLoginItemList::removeItemAtIndex(int index)
{
    const QVariantMap domain = UserDefaults::persistentDomainForName(domainName());
    QVariantList items = rawItems(domain);
    // With three items, 0 to 2 are valid; 3 or -1 gives ERANGE and nothing is written.
    if (index < 0 || index >= items.size())
        return ERANGE;
    items.removeAt(index);
    return storeRawItems(domain, items);
}

int SessionLoginItemList::appendItem(const SessionLoginItemEntry& entry)
{
    const QVariantMap domain = UserDefaults::persistentDomainForName(domainName());
    QVariantList items = rawItems(domain);
    QVariantMap map;
    // A null name is left out and reads back as unset, whereas an empty but non-null one is
    // stored.
    if (!entry.displayName.isNull())
        map.insert(kNameKey, entry.displayName);
    if (!entry.url.isEmpty())
        map.insert(kURLKey, entry.url.toString());
    items.append(map);
    return storeRawItems(domain, items);
}

} // namespace Platform
