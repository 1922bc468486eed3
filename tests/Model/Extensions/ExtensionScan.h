#pragma once

// Runs the scan of the program's own extension groups over the sandbox's
// Mac, as a rescan does, and reads what the groups hold.

#include "Core/DiskAccessRestoreManager.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Platform/Dispatch/RunLoop.h"
#include "TestSupport.h"

#include <QStringList>

#include <algorithm>
#include <memory>

namespace ExtensionScan {

inline std::shared_ptr<GenericExtGroup> group(ExtGroupType type)
{
    return ExtManager::sharedManager()->extGroups()->findGroupWithType(type, true);
}

// Refreshes the group and waits for its completion, then for the items
// still on their way to it (on the main queue, where the completion was
// posted after them).
inline bool refresh(const std::shared_ptr<GenericExtGroup>& group)
{
    DiskAccessRestoreManager::GetInstance().updateIsUserFolderAccessibleCachedValue();
    bool done = false;
    group->refreshWithCompletion([&done] { done = true; });
    const bool finished = Platform::RunLoop::runUntil([&done] { return done; }, 20.0);
    return TestSupport::drainMainQueue() && finished;
}

// The same, then the main loop for the time given besides.
inline bool refresh(const std::shared_ptr<GenericExtGroup>& group, double settle)
{
    const bool finished = refresh(group);
    Platform::RunLoop::runFor(settle);
    return finished;
}

// The item of the group (visible or skipped) whose path is the path.
inline std::shared_ptr<GenericExtItem> itemAt(const std::shared_ptr<GenericExtGroup>& group, const QString& path)
{
    for (const auto& item : group->itemsWithSkippedItems()) {
        if (item->executablePath() == path)
            return item;
    }
    return nullptr;
}

// The paths of the visible items, sorted.
inline QStringList paths(const std::shared_ptr<GenericExtGroup>& group)
{
    QStringList list;
    for (const auto& item : group->items())
        list << item->executablePath();
    std::sort(list.begin(), list.end());
    return list;
}

// Waits until every visible item of the group knows its size.
inline bool waitForSizes(const std::shared_ptr<GenericExtGroup>& group)
{
    return Platform::RunLoop::runUntil([&group] { return group->totalSizeCalculated(); }, 10.0);
}

} // namespace ExtensionScan
