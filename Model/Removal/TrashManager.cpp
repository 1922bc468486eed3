#include "Model/Removal/TrashManager.h"

std::shared_ptr<TrashManager> TrashManager::sharedInstance()
{
    static const std::shared_ptr<TrashManager> instance = std::make_shared<TrashManager>();
    return instance;
}

void TrashManager::markAsChanged()
{
    m_changed.store(true);
}

void TrashManager::updateInfo()
{
    if (!m_changed.exchange(false))
        return;
    recomputeSelectionSummary();
}

void TrashManager::recomputeSelectionSummary()
{
    // The selection is not enumerable yet: there is nothing to count.
}
