#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class DomainIdentifier;
class SkipLeftoverItem;

// The user's skip list of leftovers (SkipLeftoverItem), one item per unique
// identifier of a leftover's domain. The list in memory is the master copy
// once made: the store is read once, and the manager never writes by itself;
// whoever changes it calls synchronize, which hands the whole list, in no
// particular order, to the save operation given at creation.
//
// The applications list's context menu adds a leftover, the exclude list of
// the preferences shows and restores the items, and every scan takes a copy
// of the identifiers, so that the files of skipped leftovers go to the
// skipped-leftovers list instead of the leftovers list. Main thread, apart
// from that copy.
class SkipLeftoversManager {
    struct PassKey { };

public:
    using SaveOperation = std::function<void(const QVariantList& data)>;

    // The one shared list, made on first use from "KEY_skip_leftovers" (an
    // empty list when the value is absent or no array); its saves store the
    // array there, post "SkipListChangedNotification" and synchronise the
    // user defaults.
    static std::shared_ptr<SkipLeftoversManager> shared();
    // For tests that run many cases in one process: the next shared()
    // reads the store anew.
    static void forgetSharedForTesting();
    // Elements that are not texts, or texts that are no stored item, are
    // dropped (and leave the store at the next save); of two with the same
    // identifier the later wins. Nothing is saved here.
    static std::shared_ptr<SkipLeftoversManager> initWithData(
        const std::optional<QVariantList>& data, SaveOperation saveOperation);
    SkipLeftoversManager(PassKey, SaveOperation saveOperation);

    // Stores the leftover under its domain's unique identifier with the
    // name, replacing an item of that identifier; none adds nothing. Does
    // not save.
    void addDomainIdentifier(const std::shared_ptr<DomainIdentifier>& identifier, const QString& name);
    // Removes whatever is stored under the item's identifier; an identifier
    // not stored is ignored. Does not save.
    void removeItem(const std::shared_ptr<SkipLeftoverItem>& item);

    // In no particular order.
    std::vector<std::shared_ptr<SkipLeftoverItem>> skipItems() const;
    QStringList buildListOfSkipUniqueIdentifiers() const;
    // The identifiers the domain builder can restore; the others are left
    // out.
    std::vector<std::shared_ptr<DomainIdentifier>> buildListOfSkipDomainIdenfiers() const;

    // Hands the stored form of every item (items that give no text left out)
    // to the save operation, once, also when it is empty.
    void synchronize() const;

private:
    const SaveOperation m_saveOperation;
    mutable std::mutex m_lock;
    QHash<QString, std::shared_ptr<SkipLeftoverItem>> m_items;
};
