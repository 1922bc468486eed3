#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Removes the folders that a removal left empty, after the main run, with a
// second run of the removal engine in the same mode. A folder counts as
// empty when it holds nothing but ".DS_Store" and custom-icon files ("Icon?"
// or "Icon" followed by a carriage return); a folder holding any sub-folder
// is not empty, nor is one that cannot be read. The Mac's own folders (the
// protected ones, the scan locations, each volume) are never removed.
class UnifiedEmptyFolderRemover {
public:
    // None means no folders.
    explicit UnifiedEmptyFolderRemover(std::optional<QStringList> folders);
    static std::shared_ptr<UnifiedEmptyFolderRemover> initWithFolders(std::optional<QStringList> folders);

    // Calls the completion exactly once: at once without empty folders,
    // else when the engine's run has ended (on the main queue).
    void removePermanently(bool permanently, std::function<void()> completion);

    const std::optional<QStringList>& folders() const { return m_folders; }

    // The emptiness test above, on the folder itself (never a link).
    static bool isEmptyFolder(const QString& path);
    // A folder that may never be removed as emptied.
    static bool isProtectedFolder(const QString& path);
    // Deletes the folder and the files that still let it count as empty,
    // and nothing else: when anything else is found in it, it stays
    // (ENOTEMPTY). 0 or the errno value.
    static int removeEmptyFolder(const QString& path);

private:
    const std::optional<QStringList> m_folders;
};
