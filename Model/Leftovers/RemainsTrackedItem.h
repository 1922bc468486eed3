#pragma once

#include "Model/Leftovers/TrackedItem.h"

#include <QString>

#include <memory>
#include <optional>

class AppsListEntry;

// A leftover as the content tracking remembers it: the unique identifier of
// its domain, stored as its UTF-8 bytes. An item built from the leftovers
// list carries the leftover too, to mark it; a stored one does not. The
// leftover is held weakly: the tracked items outlive the scan that made
// them, and the next scan lets go of the last scan's items off the main
// queue, which a strong hold here would undo.
class RemainsTrackedItem : public TrackedItem {
    struct PassKey { };

public:
    // None for no item or an item without a domain.
    static std::shared_ptr<RemainsTrackedItem> createForAppItem(const std::shared_ptr<AppsListEntry>& appItem);
    // None for no data or bytes that are not UTF-8.
    static std::shared_ptr<RemainsTrackedItem> createWithData(const std::optional<QByteArray>& data);
    // Any text, the empty one too; none for no text.
    static std::shared_ptr<RemainsTrackedItem> createWithIdentifier(const QString& identifier);
    RemainsTrackedItem(PassKey, QString identifier);

    QString identity() const override { return m_uniqueIdentifier; }
    std::optional<QByteArray> toData() const override { return m_uniqueIdentifier.toUtf8(); }

    const QString& uniqueIdentifier() const { return m_uniqueIdentifier; }
    // None once the leftover is gone.
    std::shared_ptr<AppsListEntry> appItem() const { return m_appItem.lock(); }
    void setAppItem(const std::shared_ptr<AppsListEntry>& appItem) { m_appItem = appItem; }

private:
    const QString m_uniqueIdentifier;
    std::weak_ptr<AppsListEntry> m_appItem;
};
