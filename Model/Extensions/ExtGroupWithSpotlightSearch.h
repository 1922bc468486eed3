#pragma once

#include "Model/Extensions/ExtScannerBySpotlightDelegate.h"
#include "Model/Extensions/GenericExtGroup.h"

#include <QHash>

#include <mutex>

// The base of the groups whose items are files found by a fast look at a
// few folders and a Spotlight query; one item per path and scan. The kinds
// supply the query, the folders and the items; the base finds nothing.
class ExtGroupWithSpotlightSearch : public GenericExtGroup, public ExtScannerBySpotlightDelegate {
public:
    std::shared_ptr<ExtScanner> buildScanner() override;
    void clearContent() override;
    void updateDependenciesOfAllItems() override { }

    QString spotlightQueryString() const override { return {}; }
    QStringList pathsOfFoldersForFastScan() const override { return {}; }
    bool isCanBuildItemWithFileNameDuringFastScan(const QString& fileName) const override;
    // Not in the system's folders nor in the user's Library.
    bool isCanBuildItemWithPathDuringSpotlightScan(const QString& path) const override;
    // Any thread: the item made for the path in this scan, or a new one that
    // joins the group on the main queue (through the skip list).
    std::shared_ptr<GenericExtItem> addItemWithContentPath(const QString& path) override;
    // The new items are made on a few threads and join in the paths' order.
    // Only the items it made: a path's item made before came with it.
    std::vector<std::shared_ptr<GenericExtItem>> addItemsWithContentPaths(const QStringList& paths) override;
    // None for the base.
    virtual std::shared_ptr<GenericExtItem> buildItemWithContentPath(const QString& path);

    std::shared_ptr<GenericExtItem> findCreatedItemByPath(const QString& path) const;
    // Puts a file the group would list on the extensions skip list; false
    // for a name the group does not take.
    bool addToSkipListItemWithPath(const QString& path);

private:
    static constexpr size_t ItemThreads = 4;
    mutable std::mutex m_lock; // guards the created items
    QHash<QString, std::shared_ptr<GenericExtItem>> m_createdItemsByPaths;
};
