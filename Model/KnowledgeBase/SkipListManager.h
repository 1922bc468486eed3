#pragma once

#include "Model/KnowledgeBase/SkipListItem.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class BundleFilePathPrefixTree;

namespace Platform {
class DispatchWorkItem;
class UserDefaults;
} // namespace Platform

// The user's skip list: application bundles and folders excluded from the
// related-file search, kept in the user defaults as one compact JSON text
// under "KEY_skip_applications_JSON". One manager per process (shared()).
//
// Changes come from the main thread; the separation queue builds skip
// trees at the same time, so the content is guarded by a lock. A burst of
// changes is written once, 0.5 s after its last change, and a write still
// pending at quit is made at once.
class SkipListManager : public std::enable_shared_from_this<SkipListManager> {
public:
    static constexpr double kSaveDelay = 0.5;
    static inline const QString kOldSkipApplicationsKey = QStringLiteral("KEY_skip_applications");

    // The one manager, created on first use from any thread.
    static std::shared_ptr<SkipListManager> shared();
    // For tests that run many cases in one process: the next shared()
    // reads the list anew from the user defaults. A save still pending is
    // dropped with the manager.
    static void forgetSharedForTesting();
    // A new manager read from the standard user defaults (shared() makes
    // the one of the process the same way).
    static std::shared_ptr<SkipListManager> init();

    // Told, for each path newly added by addSkipListItems(), to forget that
    // the user added it by hand as an application (the related-file
    // separator registers itself here).
    using UserSelectedAppDropper = std::function<void(const QString& path)>;
    static void setUserSelectedAppDropper(UserSelectedAppDropper dropper);

    ~SkipListManager();
    SkipListManager(const SkipListManager&) = delete;
    SkipListManager& operator=(const SkipListManager&) = delete;

    // An entry whose path is already on the list (or an entry without path)
    // changes nothing: the stored entry stays, nothing is saved or posted.
    void addSkipListItem(const std::shared_ptr<SkipListItem>& item);
    void addSkipListItems(const QList<std::shared_ptr<SkipListItem>>& items);
    // Exactly this path, not its parent folders.
    bool contains(const QString& path) const;
    void remove(const QString& path);

    void saveToStorage();
    // Writes a pending save now; connected to the application's quit.
    void flush();
    bool isSavePending() const;

    // A new tree of every entry's path; later changes do not reach it.
    std::shared_ptr<BundleFilePathPrefixTree> buildSkipTree() const;

    QList<std::shared_ptr<SkipListItem>> cachedItemsArray() const;
    QList<std::shared_ptr<SkipListItem>> cachedApplications() const;
    QList<std::shared_ptr<SkipListItem>> cachedFolders() const;

    SkipListManager();

private:
    enum class StoredState {
        Readable,
        // Something stored could not be read: it is left in place until the
        // user changes the list, so that nothing is lost by a mere launch.
        PartlyUnreadable,
    };

    static std::shared_ptr<SkipListManager> createLoaded();
    // Reads the old and the stored list; the caller posts the change.
    void load();
    StoredState readStoredItems();
    static QString keyForPath(const QString& path);
    bool insertLocked(const std::shared_ptr<SkipListItem>& item);
    // Cancels a pending save, rebuilds the derived lists, schedules a save
    // (when asked) and posts the change.
    void afterChange(bool scheduleSave);
    // The same without the post.
    void updateAfterChange(bool scheduleSave);
    void rebuildDerivedListsLocked();
    void scheduleSaveLocked();
    void performScheduledSave(uint64_t generation);
    void connectToQuit();

    Platform::UserDefaults& m_defaults;
    mutable std::mutex m_mutex;
    QHash<QString, std::shared_ptr<SkipListItem>> m_cachedItems;
    QList<std::shared_ptr<SkipListItem>> m_cachedItemsArray;
    QList<std::shared_ptr<SkipListItem>> m_cachedApplications;
    QList<std::shared_ptr<SkipListItem>> m_cachedFolders;
    std::shared_ptr<Platform::DispatchWorkItem> m_pendingSave;
    uint64_t m_saveGeneration = 0;
    // The old list is erased only once its entries are stored under the new
    // key.
    bool m_oldListNeedsErase = false;
};
