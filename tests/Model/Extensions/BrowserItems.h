#pragma once

// The browser-extensions group of the program's own extension manager and
// its items, as the tests look for them.

#include "Model/Extensions/BrowserPluginsExtGroup.h"
#include "Model/Extensions/ExtensionDependencyItem.h"
#include "Model/Extensions/ExtensionScan.h"

#include <QStringList>

namespace BrowserItems {

inline std::shared_ptr<BrowserPluginsExtGroup> group()
{
    return std::dynamic_pointer_cast<BrowserPluginsExtGroup>(ExtensionScan::group(ExtGroupTypeBrowserExtensions));
}

// The item of the kind with the name, visible or skipped.
template <class T> std::shared_ptr<T> named(const QString& name)
{
    for (const auto& item : group()->itemsWithSkippedItems()) {
        const auto browserItem = std::dynamic_pointer_cast<T>(item);
        if (browserItem && browserItem->originalName() == name)
            return browserItem;
    }
    return nullptr;
}

inline QStringList relatedPaths(const GenericExtItem& item)
{
    QStringList paths;
    for (const auto& file : item.depItemsCopy().value_or(GenericExtItem::DepItems()))
        paths << file->path();
    return paths;
}

} // namespace BrowserItems
