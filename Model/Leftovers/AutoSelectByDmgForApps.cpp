/*
 * Looks for the recognised application in the list that the screen state selects, then shows that
 * screen and selects the item. findItem() walks the items with a stack and asks the data source
 * about each; perform() reports false at once without a match, otherwise it reports true from the
 * interactor's callback.
 */
#include "Model/Leftovers/AutoSelectByDmgForApps.h"

#include "Model/AppsList/AppsGroupItem.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/Leftovers/AutoSelectByDmgDataSource.h"
#include "Model/Leftovers/AutoSelectByDmgInterfaceInteractor.h"

AutoSelectByDmgForApps::AutoSelectByDmgForApps(unsigned screenState,
    std::shared_ptr<AutoSelectByDmgDataSource> dataSource,
    std::shared_ptr<AutoSelectByDmgInterfaceInteractor> interactor)
    : m_screenState(screenState)
    , m_dataSource(std::move(dataSource))
    , m_interactor(std::move(interactor))
{
}

std::shared_ptr<AppsListEntry> AutoSelectByDmgForApps::findItem() const
{
    const auto manager = AppsListManager::GetInstance();
    std::shared_ptr<AppsList> list;
    if (m_screenState == AutoSelectByDmgInterfaceInteractor::ScreenStateApplications)
        list = manager ? manager->getList() : nullptr;
    else if (m_screenState == AutoSelectByDmgInterfaceInteractor::ScreenStateLeftovers)
        list = manager ? manager->getLeftovers() : nullptr;
    // Reached without a list when the manager is missing or the screen state is neither of the two
    // above.
    if (!list)
        return nullptr;
    const bool byName = m_screenState == AutoSelectByDmgInterfaceInteractor::ScreenStateApplications;
    // Taken from the back: items A, B, C are tried as C, B, A.
    std::vector<std::shared_ptr<AppsListEntry>> stack = list->getAppsWithSort(SortType::Unsorted);
    while (!stack.empty()) {
        const std::shared_ptr<AppsListEntry> item = stack.back();
        stack.pop_back();
        if (!item)
            continue;
        if ((byName && m_dataSource->acceptsName(item->displayName()))
            || m_dataSource->acceptsDomainIdentifier(item->domainIdentifier()))
            return item;
        if (item->isGroupContainer()) {
            if (const auto group = std::dynamic_pointer_cast<AppsGroupItem>(item)) {
                // The children land on top of the stack, so they are all tried before the items
                // that were listed ahead of their group.
                for (const auto& child : group->childrenCopy())
                    stack.push_back(child);
            }
        }
    }
    return nullptr;
}

void AutoSelectByDmgForApps::perform(std::function<void(bool found)> completion)
{
    const std::shared_ptr<AppsListEntry> item = findItem();
    if (!item) {
        // Called unchecked, here and below, so the caller must pass a completion that is not
        // empty.
        completion(false);
        return;
    }
    const auto interactor = m_interactor;
    interactor->showScreen(m_screenState, [interactor, item, completion](bool shown) {
        if (shown)
            interactor->selectApp(item);
        // Reported as found even without a screen, which keeps the workflow from going on to the
        // next stage.
        completion(true);
    });
}
