#pragma once

#include "Model/Leftovers/TrackedItem.h"

#include <QString>

#include <memory>
#include <optional>

class GenericExtItem;

// An extension as the content tracking remembers it: the identifier of its
// group and its own identifier in the extensions skip list (the identity),
// stored as a keyed archive of {"g": group, "i": extension}. An item built
// from the extension groups carries the extension too, to mark it.
class ExtensionTrackerItem : public TrackedItem {
    struct PassKey { };

public:
    // None without an extension, or when it gives either identifier none.
    static std::shared_ptr<ExtensionTrackerItem> createWithExtension(const std::shared_ptr<GenericExtItem>& extension);
    // None unless the data is a keyed archive of a dictionary with the two
    // texts.
    static std::shared_ptr<ExtensionTrackerItem> createWithData(const std::optional<QByteArray>& data);
    // None unless both are given.
    static std::shared_ptr<ExtensionTrackerItem> initWithGroupIdentifier(
        const QString& groupIdentifier, const QString& extensionIdentifier);
    ExtensionTrackerItem(PassKey, QString groupIdentifier, QString extensionIdentifier);

    QString identity() const override { return m_extensionIdentifier; }
    std::optional<QByteArray> toData() const override;

    const QString& groupIdentifier() const { return m_groupIdentifier; }
    const QString& extensionIdentifier() const { return m_extensionIdentifier; }
    std::shared_ptr<GenericExtItem> extItem() const { return m_extItem; }
    void setExtensionItem(std::shared_ptr<GenericExtItem> extension) { m_extItem = std::move(extension); }

    static inline const QString kGroupKey = QStringLiteral("g");
    static inline const QString kExtensionKey = QStringLiteral("i");

private:
    const QString m_groupIdentifier;
    const QString m_extensionIdentifier;
    std::shared_ptr<GenericExtItem> m_extItem;
};
