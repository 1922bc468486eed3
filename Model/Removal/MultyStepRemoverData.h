#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class CompoundBashScript;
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
    // The scripts are shared with the try: what it appends lands in these.
    std::shared_ptr<CompoundBashScript> compoundBashScriptBeforeRemove;
    std::shared_ptr<CompoundBashScript> compoundBashScriptAfterRemove;
    std::weak_ptr<UnifiedRemoverProgressListener> unifiedRemoverProgressListener;
};
