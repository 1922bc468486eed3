/*
 * Creates the two alert managers together and passes each item on to the one concerned, bundles to
 * the first and dependency items to the second. It keeps no list itself: what was collected is
 * read from the managers.
 */
#include "Model/Removal/RemoveAccumulator.h"

#include "Model/Removal/LockedFilesRemoveAlertManager.h"
#include "Model/Removal/PreremovalCloseAlertManager.h"

std::shared_ptr<RemoveAccumulator> RemoveAccumulator::init()
{
    return std::make_shared<RemoveAccumulator>();
}

RemoveAccumulator::RemoveAccumulator()
    : m_preremoveAlertManager(PreremovalCloseAlertManager::init())
    , m_lockedFilesManager(LockedFilesRemoveAlertManager::init())
{
}

void RemoveAccumulator::addApplicationToRemove(const std::shared_ptr<DepFileItem>& bundle)
{
    m_preremoveAlertManager->addApplicationToRemove(bundle);
}

void RemoveAccumulator::addAppDependencyItem(const std::shared_ptr<AppDependencyItem>& item)
{
    m_lockedFilesManager->addAppDependencyItem(item);
}
