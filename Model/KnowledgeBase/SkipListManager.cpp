/*
 * Keeps the skip list in a hash keyed by normalised path, with lists derived from it for readers,
 * and writes it to the user defaults after a delay. A change to the hash is made under m_mutex;
 * the derived lists are then rebuilt and a save is scheduled on the main queue, and the
 * notification is posted last, with the lock released. Methods ending in Locked expect the caller
 * to hold m_mutex, which is not recursive.
 */
#include "Model/KnowledgeBase/SkipListManager.h"

#include "Core/AppNotification.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/BundleFilePathPrefixTree.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// Built on first use, so a dropper registered during static initialisation of another source file
// finds the mutex ready.
std::mutex& dropperMutex()
{
    static std::mutex mutex;
    return mutex;
}

SkipListManager::UserSelectedAppDropper& dropper()
{
    static SkipListManager::UserSelectedAppDropper value;
    return value;
}

} // namespace

namespace {

std::mutex g_sharedMutex;
std::shared_ptr<SkipListManager> g_shared; // under g_sharedMutex

} // namespace

void SkipListManager::forgetSharedForTesting()
{
    // Declared outside the locked block so that, if this is the last reference, the destructor
    // runs after g_sharedMutex is released.
    std::shared_ptr<SkipListManager> old;
    {
        std::lock_guard lock(g_sharedMutex);
        old = std::move(g_shared);
    }
}

std::shared_ptr<SkipListManager> SkipListManager::shared()
{
    std::mutex& mutex = g_sharedMutex;
    std::shared_ptr<SkipListManager>& instance = g_shared;
    std::unique_lock lock(mutex);
    if (instance)
        return instance;
    // Created with the lock held, so that threads calling at once share one manager. Nothing on
    // the loading path may call shared(), which would wait for this same lock.
    instance = createLoaded();
    // A copy, because forgetSharedForTesting() may empty the shared pointer once the lock is
    // released.
    auto manager = instance;
    lock.unlock();
    // Posted once the manager is reachable, so that an observer asking for
    // it while being told gets this one instead of waiting for itself.
    AppNotification::CreateSkipListChangedNotification();
    return manager;
}

std::shared_ptr<SkipListManager> SkipListManager::init()
{
    auto manager = createLoaded();
    AppNotification::CreateSkipListChangedNotification();
    return manager;
}

std::shared_ptr<SkipListManager> SkipListManager::createLoaded()
{
    // The shared pointer has to exist before the two calls below: both use weak_from_this(), which
    // gives an empty reference for an object that no shared_ptr owns.
    auto manager = std::make_shared<SkipListManager>();
    manager->connectToQuit();
    manager->load();
    return manager;
}

void SkipListManager::setUserSelectedAppDropper(UserSelectedAppDropper newDropper)
{
    std::lock_guard lock(dropperMutex());
    dropper() = std::move(newDropper);
}

SkipListManager::SkipListManager()
    : m_defaults(Platform::UserDefaults::standardUserDefaults())
{
}

SkipListManager::~SkipListManager()
{
    // A pending save is cancelled, not written; flush() has to come earlier if it is to be kept.
    if (m_pendingSave)
        m_pendingSave->cancel();
}

void SkipListManager::connectToQuit()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // A strong reference in the connection would keep the manager alive as long as the application
    // object.
    std::weak_ptr<SkipListManager> weakSelf = weak_from_this();
    // The application object as context: the flush runs on the main thread
    // whichever thread created the manager.
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [weakSelf] {
        if (auto self = weakSelf.lock())
            self->flush();
    });
}

// An "é" stored as one character and one stored as "e" with a combining accent give the same key.
// Case and a trailing slash still tell paths apart.
QString SkipListManager::keyForPath(const QString& path)
{
    // Canonically equivalent spellings of one path are one entry.
    return path.normalized(QString::NormalizationForm_C);
}

bool SkipListManager::insertLocked(const std::shared_ptr<SkipListItem>& item)
{
    // An empty path would stand for the root in a skip tree and hide the
    // whole disk from the search.
    if (!item || item->path().isEmpty())
        return false;
    const QString key = keyForPath(item->path());
    if (m_cachedItems.contains(key))
        return false;
    // Only the key is normalised; the item keeps its path as given, and that spelling is what gets
    // saved.
    m_cachedItems.insert(key, item);
    return true;
}

void SkipListManager::load()
{
    const QStringList oldPaths = NSUserDefaultsSettings::oldSkipApplications();
    {
        std::lock_guard lock(m_mutex);
        // Old entries are bare paths and come in as non-folders. They go in before the stored
        // list, so a stored entry with the same path is then ignored.
        for (const QString& path : oldPaths)
            insertLocked(SkipListItem::initWithPath(path, false));
    }
    const bool migrated = !oldPaths.isEmpty();
    // No path was read from the old key, so there is nothing to migrate and the erase need not
    // wait for a save.
    if (!migrated && m_defaults.hasObjectForKey(kOldSkipApplicationsKey))
        NSUserDefaultsSettings::eraseOldSkipApplications();

    const StoredState state = readStoredItems();
    {
        std::lock_guard lock(m_mutex);
        m_oldListNeedsErase = migrated;
    }
    // A stored value that could not be read in full is kept until the user
    // changes the list; the old list then stays too, so that it is migrated
    // again at the next launch.
    updateAfterChange(state == StoredState::Readable);
}

SkipListManager::StoredState SkipListManager::readStoredItems()
{
    const QVariant stored = m_defaults.objectForKey(NSUserDefaultsSettings::kSkipApplicationsJSONKey);
    // Nothing stored counts as readable, so load() goes on to schedule a save.
    if (!stored.isValid())
        return StoredState::Readable;
    if (stored.typeId() != QMetaType::QString)
        return StoredState::PartlyUnreadable;

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return StoredState::PartlyUnreadable;

    // One malformed element costs only itself.
    StoredState state = StoredState::Readable;
    std::lock_guard lock(m_mutex);
    for (const QJsonValue& element : document.array()) {
        auto item = element.isObject() ? SkipListItem::initWithJSONObject(element.toObject()) : nullptr;
        if (!item || item->path().isEmpty()) {
            state = StoredState::PartlyUnreadable;
            continue;
        }
        // A duplicate is dropped without marking the stored value unreadable, as its path is
        // already on the list.
        insertLocked(item);
    }
    return state;
}

void SkipListManager::addSkipListItem(const std::shared_ptr<SkipListItem>& item)
{
    // The result is carried out of the locked block because afterChange() takes m_mutex again, and
    // an observer it notifies may read the list.
    bool inserted = false;
    {
        std::lock_guard lock(m_mutex);
        inserted = insertLocked(item);
    }
    if (inserted)
        afterChange(true);
}

void SkipListManager::addSkipListItems(const QList<std::shared_ptr<SkipListItem>>& items)
{
    QStringList insertedPaths;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& item : items) {
            if (insertLocked(item))
                insertedPaths.append(item->path());
        }
    }
    if (insertedPaths.isEmpty())
        return;
    UserSelectedAppDropper drop;
    {
        std::lock_guard lock(dropperMutex());
        // Copied out so that the callback runs with neither mutex held and may itself use the
        // manager or replace the dropper.
        drop = dropper();
    }
    if (drop) {
        for (const QString& path : insertedPaths)
            drop(path);
    }
    // The whole batch costs one rebuild, one scheduled save and one notification.
    afterChange(true);
}

bool SkipListManager::contains(const QString& path) const
{
    std::lock_guard lock(m_mutex);
    return m_cachedItems.contains(keyForPath(path));
}

void SkipListManager::remove(const QString& path)
{
    bool removed = false;
    {
        std::lock_guard lock(m_mutex);
        // Looked up by normalised key, so an equivalent spelling removes the entry too. A path not
        // on the list leads to no save and no post.
        removed = m_cachedItems.remove(keyForPath(path)) > 0;
    }
    if (removed)
        afterChange(true);
}

void SkipListManager::afterChange(bool scheduleSave)
{
    updateAfterChange(scheduleSave);
    AppNotification::CreateSkipListChangedNotification();
}

void SkipListManager::updateAfterChange(bool scheduleSave)
{
    std::lock_guard lock(m_mutex);
    // Dropping the waiting save restarts the delay: changes at 0, 0.3 and 0.6 s lead to one write
    // at about 1.1 s.
    if (m_pendingSave) {
        m_pendingSave->cancel();
        m_pendingSave.reset();
    }
    rebuildDerivedListsLocked();
    if (scheduleSave)
        scheduleSaveLocked();
}

void SkipListManager::rebuildDerivedListsLocked()
{
    // A hash has no order to rely on, so the order of these lists, and of the saved array, may
    // change from one rebuild to the next.
    m_cachedItemsArray = m_cachedItems.values();
    m_cachedApplications.clear();
    m_cachedFolders.clear();
    for (const auto& item : std::as_const(m_cachedItemsArray))
        (item->isDirectory() ? m_cachedFolders : m_cachedApplications).append(item);
}

void SkipListManager::scheduleSaveLocked()
{
    // Cancelling can come too late for a save that has already started, so each carries a number.
    // Once save 5 is scheduled, save 4 finds m_saveGeneration at 5 and returns.
    const uint64_t generation = ++m_saveGeneration;
    std::weak_ptr<SkipListManager> weakSelf = weak_from_this();
    m_pendingSave = Platform::DispatchQueue::main()->after(kSaveDelay, [weakSelf, generation] {
        if (auto self = weakSelf.lock())
            self->performScheduledSave(generation);
    });
}

void SkipListManager::performScheduledSave(uint64_t generation)
{
    {
        std::lock_guard lock(m_mutex);
        // A save scheduled later replaced this one while it was starting.
        if (generation != m_saveGeneration)
            return;
        // Cleared under the same lock as the check, so this cannot drop the handle of a newer
        // save.
        m_pendingSave.reset();
    }
    saveToStorage();
}

void SkipListManager::flush()
{
    std::shared_ptr<Platform::DispatchWorkItem> pending;
    {
        std::lock_guard lock(m_mutex);
        pending = std::move(m_pendingSave);
        m_pendingSave.reset();
    }
    // Without a pending save nothing is written, so a partly unreadable stored value also survives
    // a quit without changes.
    if (!pending)
        return;
    pending->cancel();
    saveToStorage();
}

bool SkipListManager::isSavePending() const
{
    std::lock_guard lock(m_mutex);
    return m_pendingSave != nullptr;
}

void SkipListManager::saveToStorage()
{
    QJsonArray array;
    bool eraseOldList = false;
    {
        // The lock covers only the copying, so readers need not wait for the JSON text or the
        // write.
        std::lock_guard lock(m_mutex);
        for (const auto& item : std::as_const(m_cachedItemsArray))
            array.append(item->toJSONObject());
        eraseOldList = m_oldListNeedsErase;
    }
    const QString text = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    // If this or the synchronize below fails, m_oldListNeedsErase stays set and the old list is
    // kept for a later save or launch.
    if (!m_defaults.setObject(NSUserDefaultsSettings::kSkipApplicationsJSONKey, text))
        return;
    if (!m_defaults.synchronize())
        return;
    if (eraseOldList) {
        // The migrated entries are on disk now; the old list may go.
        NSUserDefaultsSettings::eraseOldSkipApplications();
        std::lock_guard lock(m_mutex);
        m_oldListNeedsErase = false;
    }
}

std::shared_ptr<BundleFilePathPrefixTree> SkipListManager::buildSkipTree() const
{
    // Works on a snapshot, so the list may change while the tree is being built.
    const QList<std::shared_ptr<SkipListItem>> items = cachedItemsArray();
    auto tree = std::make_shared<BundleFilePathPrefixTree>();
    for (const auto& item : items)
        tree->addPath(item->path());
    return tree;
}

// The caller gets a snapshot: Qt's implicit sharing makes the copy cheap, and a later rebuild
// leaves it unchanged.
QList<std::shared_ptr<SkipListItem>> SkipListManager::cachedItemsArray() const
{
    std::lock_guard lock(m_mutex);
    return m_cachedItemsArray;
}

QList<std::shared_ptr<SkipListItem>> SkipListManager::cachedApplications() const
{
    std::lock_guard lock(m_mutex);
    return m_cachedApplications;
}

QList<std::shared_ptr<SkipListItem>> SkipListManager::cachedFolders() const
{
    std::lock_guard lock(m_mutex);
    return m_cachedFolders;
}
