#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class GenericExtItem;

// What the Spotlight scanner asks of its group: the query, the folders
// listed at once, which names and paths make items, and the items.
class ExtScannerBySpotlightDelegate {
public:
    virtual ~ExtScannerBySpotlightDelegate() = default;
    // Null: nothing is searched.
    virtual QString spotlightQueryString() const = 0;
    virtual QStringList pathsOfFoldersForFastScan() const = 0;
    virtual bool isCanBuildItemWithFileNameDuringFastScan(const QString& fileName) const = 0;
    virtual bool isCanBuildItemWithPathDuringSpotlightScan(const QString& path) const = 0;
    // Any thread; the item of the path, made once per scan.
    virtual std::shared_ptr<GenericExtItem> addItemWithContentPath(const QString& path) = 0;
    // Any thread; the same for each path, in their order. The items made
    // or found for the paths.
    virtual std::vector<std::shared_ptr<GenericExtItem>> addItemsWithContentPaths(const QStringList& paths)
    {
        std::vector<std::shared_ptr<GenericExtItem>> items;
        for (const QString& path : paths) {
            if (auto item = addItemWithContentPath(path))
                items.push_back(std::move(item));
        }
        return items;
    }
};
