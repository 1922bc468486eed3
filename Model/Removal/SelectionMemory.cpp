#include "Model/Removal/SelectionMemory.h"

#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"

std::shared_ptr<SelectionMemory> SelectionMemory::init()
{
    return std::make_shared<SelectionMemory>();
}

void SelectionMemory::saveSelectionOfList(const std::shared_ptr<AppsList>& list)
{
    if (!list)
        return;
    list->iterateAllItemsWithAction([this](const AppsList::Entry& item, bool&) {
        const auto dependencies = item ? item->getDependencies() : nullptr;
        if (!dependencies || !item->domainIdentifier())
            return;
        const auto removeList = dependencies->getRemoveList();
        if (removeList.empty())
            return;
        QSet<QString>& paths = m_selectedPaths[item->domainIdentifier()->uniqueIdentifier()];
        for (const auto& dependency : removeList) {
            if (dependency)
                paths.insert(dependency->getPath());
        }
    });
}

void SelectionMemory::applySelectionToList(const std::shared_ptr<AppsList>& list) const
{
    if (!list)
        return;
    for (auto it = m_selectedPaths.cbegin(); it != m_selectedPaths.cend(); ++it) {
        const auto identifier = DomainIdentifierBuilder::shared().restoreDomainIdentifierByUniqueIdentifier(it.key());
        const auto item = identifier ? list->getAppWithIdentifier(identifier) : nullptr;
        const auto dependencies = item ? item->getDependencies() : nullptr;
        if (!dependencies)
            continue;
        const QSet<QString>& paths = it.value();
        dependencies->iterateAllDependencyItemsWithBlock(
            [&paths](const std::shared_ptr<AppDependencyItem>& dependency) {
                if (dependency && paths.contains(dependency->getPath()))
                    dependency->setSelection(true);
            });
    }
}
