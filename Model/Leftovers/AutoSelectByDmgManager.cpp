#include "Model/Leftovers/AutoSelectByDmgManager.h"

AutoSelectByDmgManager& AutoSelectByDmgManager::shared()
{
    static AutoSelectByDmgManager instance;
    return instance;
}

void AutoSelectByDmgManager::scanDownloads() { }

void AutoSelectByDmgManager::resetCurrentData() { }

void AutoSelectByDmgManager::tryToSelectSomeContent()
{
    resetCurrentData();
}
