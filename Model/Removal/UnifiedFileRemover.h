#pragma once

#include <QString>

#include <functional>
#include <memory>

class UnifiedRemoveFileItem;
class UnifiedRemoveItemListener;

namespace Platform {
class Error;
} // namespace Platform

// Removes one file or folder for a file item: to the Trash or at once, as
// the listener's mode says, and reports before it returns.
class UnifiedFileRemover {
public:
    // Told the path of a file just before it is moved to the Trash, so that
    // the helper program does not take its arrival there for the user's
    // doing. The helper messaging registers itself here.
    using TrashArrivalNotifier = std::function<void(const QString& path)>;

    static UnifiedFileRemover& GetInstance();

    // A missing path, or no path, is already removed: success, nothing
    // touched. A path that is not well formed, that is or holds a protected
    // folder, or that lies outside the Mac's folders is refused (failure,
    // EPERM). Without a listener nothing happens.
    void removeItem(
        const std::shared_ptr<UnifiedRemoveFileItem>& item, const std::shared_ptr<UnifiedRemoveItemListener>& listener);

    void setTrashArrivalNotifier(TrashArrivalNotifier notifier);

    // The path may be removed at all (see removeItem()).
    static bool isRemovablePath(const QString& path);

private:
    UnifiedFileRemover() = default;

    bool recycleItem(const QString& path, Platform::Error* error) const;
    static bool deleteItem(const QString& path, Platform::Error* error);

    TrashArrivalNotifier m_notifier;
};
