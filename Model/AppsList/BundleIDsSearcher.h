#pragma once

#include <QString>

#include <memory>

class BundleIDsSearcherDelegate;
class FileItem;

// Finds the bundle identifiers that the user's Library names (containers,
// preferences, saved application states) and those of the installed
// extensions.
class BundleIDsSearcher {
public:
    static std::shared_ptr<BundleIDsSearcher> init();

    // Runs the whole search on the calling thread, holding the delegate
    // weakly.
    void findIDsWithDelegate(const std::shared_ptr<BundleIDsSearcherDelegate>& delegate);

    // The identifier a container or preferences entry is named after; a null
    // QString when the name holds none.
    static QString separateBundleID(const std::shared_ptr<FileItem>& child);
    // The identifier a saved application state is named after, or null.
    static QString savedApplicationStateBundleIdFromFile(const std::shared_ptr<FileItem>& child);

private:
    using IdentifierFromChild = QString (*)(const std::shared_ptr<FileItem>&);

    void searchInFolder(const QString& folder, const QString& status, IdentifierFromChild identifierFromChild,
        bool withStrongAppReference);
    void searchInExtensions();
    void addBundleID(const QString& bundleId, bool withStrongAppReference);

    std::weak_ptr<BundleIDsSearcherDelegate> m_pDelegate;
};
