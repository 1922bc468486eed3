#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class RemoveDisplayItem;
class RemoverDisplayInfo;

// One extension of the user's: a launch agent, a login item, a plug-in…
class GenericExtItem {
public:
    virtual ~GenericExtItem() = default;

    virtual QString displayName() const = 0;
    // May be empty.
    virtual QString bundleID() const = 0;
    virtual QString displayPath() const = 0;

    // The item has a path to remove.
    virtual bool isCanBeSelected() const { return !displayPath().isEmpty(); }
    virtual bool isEnabled() const { return true; }
    // New since the user last looked at the item's group.
    virtual bool isNewest() const { return false; }
    // Items that keep no new mark ignore it.
    virtual void setIsNewest(bool isNewest) { (void)isNewest; }

    // The item's size with the sizes of its related files, and whether
    // that total is known.
    virtual uint64_t totalSize() const { return 0; }
    virtual bool totalSizeCalculated() const { return true; }

    // The review row that removes the item; none when it has nothing to
    // remove.
    virtual std::shared_ptr<RemoveDisplayItem> buildRemoveDisplayItem() { return nullptr; }
    // Adds the item's row to a removal job.
    virtual void addRepresentationToRemoveDisplayInfo(const std::shared_ptr<RemoverDisplayInfo>& info);
};
