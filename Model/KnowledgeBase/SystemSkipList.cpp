/*
 * Holds a set of paths behind an atomically swapped pointer to an immutable snapshot. The
 * constructor publishes the built-in paths; each writer then stores a fresh set under the writer
 * mutex. A lookup loads the pointer once and asks that one set, without taking the mutex.
 */
#include "Model/KnowledgeBase/SystemSkipList.h"

#include "Core/PathsGenerator.h"
#include "Model/KnowledgeBase/KnowledgeBaseReadAhead.h"

SystemSkipList& SystemSkipList::shared()
{
    static SystemSkipList instance;
    return instance;
}

SystemSkipList::SystemSkipList()
{
    const QStringList paths = builtInPaths();
    m_snapshot.store(std::make_shared<const QSet<QString>>(paths.begin(), paths.end()));
}

QStringList SystemSkipList::builtInPaths()
{
    // Appended as plain text: the home folder never ends with "/".
    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    return {
        home + QStringLiteral("/Library/Application Support/AddressBook"),
        home + QStringLiteral("/Library/Preferences/com.apple.AddressBook.plist"),
        home + QStringLiteral("/Library/Calendars"),
    };
}

bool SystemSkipList::contains(const QString& path) const
{
    // The knowledge base's first read fills the list.
    KnowledgeBaseReadAhead::waitUntilRead();
    // The local pointer keeps this set alive through the lookup, even if a writer swaps in another
    // one meanwhile.
    const Snapshot snapshot = m_snapshot.load();
    return snapshot->contains(path);
}

void SystemSkipList::clearContent()
{
    std::lock_guard lock(m_writerMutex);
    m_snapshot.store(std::make_shared<const QSet<QString>>());
}

void SystemSkipList::addPath(const QString& path)
{
    std::lock_guard lock(m_writerMutex);
    // Loaded under the mutex: two additions at the same time would otherwise copy the same set,
    // and the later store would drop the earlier path.
    const Snapshot current = m_snapshot.load();
    if (current->contains(path))
        return;
    auto next = std::make_shared<QSet<QString>>(*current);
    next->insert(path);
    m_snapshot.store(std::move(next));
}

void SystemSkipList::replaceContent(const QStringList& paths)
{
    std::lock_guard lock(m_writerMutex);
    m_snapshot.store(std::make_shared<const QSet<QString>>(paths.begin(), paths.end()));
}
