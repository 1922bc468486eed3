#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// The user's skip list of leftovers: the unique identifiers of the
// leftovers the user excluded, each with the name it had then. Stored as an
// array of compact JSON texts {"name": …, "id": …} under
// "KEY_skip_leftovers". The scan reads the identifiers; editing the list
// (and saving it through the save operation) comes with the exclude list.
class SkipLeftoversManager {
    struct PassKey { };

public:
    using SaveOperation = std::function<void(const QVariantList& data)>;

    // The one shared list, made on first use from the stored array; its
    // saves go back into the user defaults.
    static std::shared_ptr<SkipLeftoversManager> shared();
    // Elements that are not texts, or texts that are not such an object,
    // are dropped; of two with the same identifier the later wins.
    static std::shared_ptr<SkipLeftoversManager> initWithData(
        const std::optional<QVariantList>& data, SaveOperation saveOperation);
    SkipLeftoversManager(PassKey, SaveOperation saveOperation);

    // In no particular order; empty when none.
    QStringList buildListOfSkipUniqueIdentifiers() const;
    // Adds a leftover by its unique identifier with the name it has now; an
    // empty identifier adds nothing, a known one takes the new name.
    void addDomainIdentifier(const QString& identifier, const QString& name);
    // Stores the list through the save operation.
    void synchronize() const;

private:
    const SaveOperation m_saveOperation;
    mutable std::mutex m_lock;
    // Identifier → name.
    QHash<QString, QString> m_items;
};
