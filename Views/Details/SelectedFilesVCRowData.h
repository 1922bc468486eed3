#pragma once

#include "Platform/Foundation/Error.h"

#include <QIcon>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class AppDependencyItem;
class BaseAppItem;
class RemoveDisplayItem;
class SimpleFileTree;

// One top-level row of the review list: a snapshot of one row of the
// removal job, taken when the list is filled and never updated in place,
// so that every change reaches the list through its next rebuild.
class SelectedFilesVCRowData {
public:
    using Dependencies = std::vector<std::shared_ptr<AppDependencyItem>>;

    // The kind of a related item, as its cell tells them apart.
    enum DepType : int32_t { File = 0, DockIcon = 1, LoginItem = 2 };

    // None for a kind of row the list does not show.
    static std::shared_ptr<SelectedFilesVCRowData> fromDisplayItem(const std::shared_ptr<RemoveDisplayItem>& item);

    bool isAppWithItems = false;
    int64_t removeType = 0;
    int64_t countOfItems = 0;
    QString displayName;
    QString path;
    bool isSizeCalculated = false;
    QString displaySize;
    QIcon icon;
    // The application whose icon the row shows, read off the main thread.
    std::shared_ptr<BaseAppItem> iconApplication;
    bool isRemoved = false;
    std::optional<Platform::Error> error;
    int32_t depType = File;
    // The file is also a file of another installed application.
    bool isShared = false;
    Dependencies removeList;
    std::shared_ptr<SimpleFileTree> simpleFileTree;
    // The files under the row are an extension's, each in a folder of its
    // own (not the entries of one folder).
    bool filesLieApart = false;

    bool hasChildren() const;
};
