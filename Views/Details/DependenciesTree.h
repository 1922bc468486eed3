#pragma once

#include "Platform/UI/OutlineItem.h"

#include <QList>
#include <QString>

#include <memory>

class AppDependencyItem;
class AppsListEntry;
class SimpleFileTree;

// The tree the related-files outline shows, read from the models each time
// it is asked: the item's groups in type order and then its document types
// (when it has any), each group's related files, each related folder's
// entries (as its size calculation found them) and the document types.
namespace DependenciesTree {

QList<Platform::OutlineItem> rootItems(const std::shared_ptr<AppsListEntry>& appItem);
QList<Platform::OutlineItem> childrenOf(const Platform::OutlineItem& item);
// Groups and related files (also one without entries).
bool isExpandable(const Platform::OutlineItem& item);
bool isGroup(const Platform::OutlineItem& item);
// The expansion the model remembers; true for items that remember none.
bool isRememberedExpanded(const Platform::OutlineItem& item);
void rememberExpanded(const Platform::OutlineItem& item, bool expanded);
// The entries found inside a related folder; none for none.
std::shared_ptr<SimpleFileTree> subTreeOf(const std::shared_ptr<AppDependencyItem>& item);
// The path of a related file or of an entry; null for any other row.
QString pathOf(const Platform::OutlineItem& item);

} // namespace DependenciesTree
