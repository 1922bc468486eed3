#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class BundleIDsSearcherDelegate;

// Finds the bundle identifiers that the user's Library names (containers,
// preferences, saved application states) and those of the installed
// extensions.
class BundleIDsSearcher {
public:
    static std::shared_ptr<BundleIDsSearcher> init();

    // Runs the whole search on the calling thread, holding the delegate
    // weakly: the folders, then the extensions.
    void findIDsWithDelegate(const std::shared_ptr<BundleIDsSearcherDelegate>& delegate);
    // Its two parts: the identifiers the Library's folders name, then those
    // of the extension groups' items (as the groups hold them now, or as
    // given), and the delegate told it is done.
    void findIDsInFoldersWithDelegate(const std::shared_ptr<BundleIDsSearcherDelegate>& delegate);
    void findIDsInExtensions();
    void findIDsInExtensions(const QStringList& identifiersOfExtensions);

    // The identifier a container or preferences entry is named after; a null
    // QString when the name holds none.
    static QString separateBundleID(const QString& name, bool isFolder);
    // The identifier a saved application state is named after, or null.
    static QString savedApplicationStateBundleIdFromFile(const QString& name, bool isFolder);

    // An entry of a folder searched for identifiers.
    struct NamedEntry {
        QString name;
        bool isFolder = false;
    };
    // The entries of the folder in name order, as a file tree one level deep
    // holds them: none for a folder that is a link, a package or skipped; a
    // link counts as no folder.
    static std::vector<NamedEntry> entriesOfFolder(const QString& folder);

private:
    using IdentifierFromChild = QString (*)(const QString& name, bool isFolder);

    void searchInFolder(const QString& folder, const QString& status, IdentifierFromChild identifierFromChild,
        bool withStrongAppReference);
    void searchInExtensions(const QStringList& identifiersOfExtensions);
    void addBundleID(const QString& bundleId, bool withStrongAppReference);

    std::weak_ptr<BundleIDsSearcherDelegate> m_pDelegate;
};
