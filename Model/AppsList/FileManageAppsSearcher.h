#pragma once

#include <QString>

#include <memory>

class FileManageAppsSearcherDelegate;

namespace Platform {
class DirectoryEnumerator;
struct DirectoryEntry;
} // namespace Platform

// Walks the scan locations and the Trash for application bundles. The walk
// never follows a symbolic link: an alias it meets is resolved once, recorded
// with the separator as an alias (or a broken one) and, when it leads to an
// application, reports that application. Applications, packages and folders
// reached through several hard links are never entered.
class FileManageAppsSearcher {
public:
    static std::shared_ptr<FileManageAppsSearcher> init();

    // Runs the whole walk on the calling thread, holding the delegate weakly.
    void findAppsWithDelegate(const std::shared_ptr<FileManageAppsSearcherDelegate>& delegate);

    // Depth 0 or less sets no limit; depth n looks at n levels of entries.
    void findAppsInFolder(const QString& folder, int depth);

private:
    // Without an enumerator the entry is the target of an alias: it is not
    // walked, and an alias reached that way is ignored.
    void processURL(const Platform::DirectoryEntry& entry, Platform::DirectoryEnumerator* enumerator);
    void processAliasFile(const Platform::DirectoryEntry& entry);
    void processAppPath(const QString& path);
    static Platform::DirectoryEntry entryForPath(const QString& path);

    std::weak_ptr<FileManageAppsSearcherDelegate> m_pDelegate;
};
