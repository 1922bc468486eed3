#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// An item whose presence the content tracking remembers: a leftover or an
// extension, known by an identity text and stored as binary data.
class TrackedItem {
public:
    virtual ~TrackedItem() = default;
    // Two items of one kind are the same item exactly when their identities
    // are equal.
    virtual QString identity() const = 0;
    // The stored form; none when it cannot be made.
    virtual std::optional<QByteArray> toData() const = 0;
};

// A set of tracked items, keyed by identity.
using TrackedItems = QHash<QString, std::shared_ptr<TrackedItem>>;
