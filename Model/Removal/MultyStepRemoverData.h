#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class CompoundBashScript;
namespace Platform {
class ExaminedPlace;
} // namespace Platform
class UnifiedRemoveItem;
class UnifiedRemoverProgressListener;

// The inputs of one removal try.
class MultyStepRemoverData {
public:
    using Items = std::vector<std::shared_ptr<UnifiedRemoveItem>>;

    static std::shared_ptr<MultyStepRemoverData> init();
    MultyStepRemoverData();

    // The window of the sheets and panels; not kept alive.
    QPointer<QObject> windowForFinderAlert;
    // Delete at once instead of moving to the Trash.
    bool unifiedRemoverUsePermanentRemoveForFiles = false;
    std::optional<Items> unifiedRemoverItems;
    std::optional<QStringList> emptyFoldersForRemove;
    // Where those folders were when the removal was reviewed, by path.
    QHash<QString, std::shared_ptr<const Platform::ExaminedPlace>> emptyFolderPlaces;
    // The scripts are shared with the try: what it appends lands in these.
    std::shared_ptr<CompoundBashScript> compoundBashScriptBeforeRemove;
    std::shared_ptr<CompoundBashScript> compoundBashScriptAfterRemove;
    std::weak_ptr<UnifiedRemoverProgressListener> unifiedRemoverProgressListener;
};
