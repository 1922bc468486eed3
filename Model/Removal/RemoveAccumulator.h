#pragma once

#include <memory>

class AppDependencyItem;
class DepFileItem;
class LockedFilesRemoveAlertManager;
class PreremovalCloseAlertManager;

// What the preparation of a removal try collects from its items before
// anything is removed: the applications and browsers to close, and the
// locked files to unlock. One per try.
class RemoveAccumulator {
public:
    static std::shared_ptr<RemoveAccumulator> init();
    RemoveAccumulator();

    const std::shared_ptr<PreremovalCloseAlertManager>& preremoveAlertManager() const
    {
        return m_preremoveAlertManager;
    }
    const std::shared_ptr<LockedFilesRemoveAlertManager>& lockedFilesManager() const { return m_lockedFilesManager; }

    // The related files' shorthands: a bundle that may have to be closed (a
    // found file that is no bundle is ignored), an item that may be locked.
    void addApplicationToRemove(const std::shared_ptr<DepFileItem>& bundle);
    void addAppDependencyItem(const std::shared_ptr<AppDependencyItem>& item);

private:
    const std::shared_ptr<PreremovalCloseAlertManager> m_preremoveAlertManager;
    const std::shared_ptr<LockedFilesRemoveAlertManager> m_lockedFilesManager;
};
