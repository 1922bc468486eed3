#include "Model/Leftovers/ContentTrackerManager.h"

ContentTrackerManager& ContentTrackerManager::sharedInstance()
{
    static ContentTrackerManager instance;
    return instance;
}

QStringList ContentTrackerManager::trackerNames() const
{
    return { QStringLiteral("remains"), QStringLiteral("extensions") };
}

void ContentTrackerManager::resetInfo() { }

void ContentTrackerManager::updateInfoWithCompletion(const std::function<void()>& completion)
{
    if (completion)
        completion();
}
