#pragma once

#include "Model/Removal/RemoveDisplayFileItemDelegate.h"

#include <QString>

#include <cstdint>
#include <memory>

class AppDependencyItem;
class DomainIdentifier;
class PathForRemove;
class RemoveDisplayItem;

// A path named by the helper's removal request, or a listed related file,
// as the review screen shows and removes it: it names its group and its
// application and, for a bare path, measures the size in the background.
// Made and used on the main thread.
class FastRemoveItem : public RemoveDisplayFileItemDelegate {
public:
    // An item for a path of a watcher message; none without one. Its
    // application is the path's bundle identifier; when the helper sent no
    // size, the path is measured at once.
    static std::shared_ptr<FastRemoveItem> initWithPathForRemove(const std::shared_ptr<PathForRemove>& path);
    // An item for a listed related file in the named group; its application
    // is one of those that hold the file. None without a file.
    static std::shared_ptr<FastRemoveItem> initWithDependencyItem(
        const std::shared_ptr<AppDependencyItem>& item, const QString& groupName);

    // The identifier of the application the path belongs to; none when it
    // belongs to none.
    virtual std::shared_ptr<DomainIdentifier> getDomainIdentifier() const = 0;
    // The review's row: a file row for a message path, the related file's
    // own row otherwise; none here.
    virtual std::shared_ptr<RemoveDisplayItem> buildRemoveDisplayItem() { return nullptr; }
    virtual QString getGroupName() const { return QString(); }
    // The group type of the name, -1 for an unknown name.
    int32_t getGroupType() const;
    // The message path; none for a related file.
    virtual QString pathValueForRemove() const { return QString(); }
};
