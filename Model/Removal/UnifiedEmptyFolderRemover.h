#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace Platform {
class ExaminedPlace;
} // namespace Platform

// Removes the folders that a removal left empty, after the main run, with a
// second run of the removal engine in the same mode. A folder counts as
// empty when it holds nothing but ".DS_Store" and custom-icon files ("Icon?"
// or "Icon" followed by a carriage return); a folder holding any sub-folder
// is not empty, nor is one that cannot be read. The Mac's own folders (the
// protected ones, the scan locations, each volume) are never removed.
//
// A folder examined when the removal was reviewed is removed only where it
// was then: when a folder on its way has become a link since, or the folder
// is another one now, it is left alone (its path may lead elsewhere now).
class UnifiedEmptyFolderRemover {
public:
    using Places = QHash<QString, std::shared_ptr<const Platform::ExaminedPlace>>;

    // None means no folders. `places` holds, by path, where folders were
    // when they were examined.
    explicit UnifiedEmptyFolderRemover(std::optional<QStringList> folders, Places places = {});
    static std::shared_ptr<UnifiedEmptyFolderRemover> initWithFolders(
        std::optional<QStringList> folders, Places places = {});
    // Where each folder is now, for a removal later.
    static Places examine(const QStringList& folders);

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
    // (ENOTEMPTY). With a place, the folder is reached there only, never
    // through a link, and only while it is the folder examined (ELOOP or
    // ESTALE otherwise). 0 or the errno value.
    static int removeEmptyFolder(const QString& path, const Platform::ExaminedPlace* place = nullptr);

private:
    const std::optional<QStringList> m_folders;
    const Places m_places;
};
