#pragma once

#include "Model/Extensions/ExtGroupType.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

class ExtSkipItem;
class ExtSkipItemGenerator;

// The user's excluded extensions, grouped by a short identifier per kind of
// extension and stored under "KEY_skip_extensions" as a dictionary from
// group identifier to an array of entry dictionaries. The extension manager
// owns the one list of the process. Main thread only.
class ExtSkipList {
public:
    // Identifiers of an earlier version, both read as installation files.
    static inline const QString kOldMountedImagesGroupId = QStringLiteral("7mi");
    static inline const QString kOldInstallerItemsGroupId = QStringLiteral("8ii");

    // The list, loaded from the settings; loading never writes back.
    static std::shared_ptr<ExtSkipList> init();
    // The list loaded from the stored form (as "KEY_skip_extensions" holds
    // it), wherever it was read.
    static std::shared_ptr<ExtSkipList> initWithSkipListInfo(const std::optional<QVariantMap>& info);

    // False for none or an item without unique identifier.
    bool containsItem(const std::shared_ptr<ExtSkipItemGenerator>& item) const;
    // The unique identifiers containsItem finds, for checks made elsewhere.
    QSet<QString> uniqueIdentifiers() const;
    void addExtItem(const std::shared_ptr<ExtSkipItemGenerator>& item);
    // An entry whose unique identifier is stored already only hands its live
    // item to the stored entry; nothing is written.
    void addSkipItem(const std::shared_ptr<ExtSkipItem>& item);
    void removeExtItem(const std::shared_ptr<ExtSkipItemGenerator>& item);
    // Removes the stored entry with the item's unique identifier.
    void removeSkipItem(const std::shared_ptr<ExtSkipItem>& item);

    // The groups that have entries, always in the order of the preferences.
    QStringList groupIdentifiersWithItems() const;
    std::optional<QList<std::shared_ptr<ExtSkipItem>>> itemsForGroupIdentifier(const QString& groupId) const;
    // The stored form: every group met so far, an emptied one as an empty
    // array.
    QVariantMap fullInfo() const;

    // Null for a type outside 0 to 7.
    static QString convertGroupIdentifierFromGroupType(ExtGroupType type);
    // ExtGroupTypeNone for null or an unknown identifier.
    static ExtGroupType convertGroupTypeFromGroupIdentifier(const QString& groupId);

    ExtSkipList() = default;

private:
    void loadUsingSkipListInfo(const std::optional<QVariantMap>& info);
    void addOldInstallations(const QVariantList& entries);
    void synchronizeAfterUpdateItem(const std::shared_ptr<ExtSkipItem>& item);
    QList<std::shared_ptr<ExtSkipItem>>& groupItemsForGroupId(const QString& groupId);
    void addGroupIdentifier(const QString& groupId, QStringList& ifHasItemsToArray) const;

    QMap<QString, QList<std::shared_ptr<ExtSkipItem>>> m_items;
    QHash<QString, std::shared_ptr<ExtSkipItem>> m_itemsFastSearch;
    bool m_needSynchronize = false;
};
