/*
 * Collects the paths in each application's remove list under the application's unique identifier,
 * and later turns those strings back into current applications and files to select them. Saving
 * only adds to what is held; setSelection() is what replaces it. m_lock guards the map alone and
 * is held just for each insert, copy or replacement.
 */
#include "Model/Removal/SelectionMemory.h"

#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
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
    list->iterateAllItemsWithAction([this](const AppsList::Entry& item, bool&) { saveSelectionOfAppItem(item); });
}

void SelectionMemory::saveSelectionOfAppItem(const std::shared_ptr<AppsListEntry>& item)
{
    const auto dependencies = item ? item->getDependencies() : nullptr;
    if (!dependencies)
        return;
    const auto identifier = item->domainIdentifier();
    for (const auto& file : dependencies->getRemoveList()) {
        if (file)
            saveSelectionInDomainIdentifier(identifier, file->getPath());
    }
}

void SelectionMemory::saveSelectionInDomainIdentifier(
    const std::shared_ptr<DomainIdentifier>& identifier, const QString& path)
{
    const QString key = identifier ? identifier->uniqueIdentifier() : QString();
    // An empty key would pool the files of unidentified applications in one entry.
    if (key.isEmpty() || path.isEmpty())
        return;
    std::lock_guard lock(m_lock);
    m_selection[key].insert(path);
}

void SelectionMemory::applySelectionToList(const std::shared_ptr<AppsList>& list) const
{
    if (!list)
        return;
    // Works on a copy, so the lock is not held while files are selected.
    const Selection remembered = selection();
    for (auto it = remembered.cbegin(); it != remembered.cend(); ++it) {
        const auto identifier = DomainIdentifierBuilder::shared().restoreDomainIdentifierByUniqueIdentifier(it.key());
        const auto item = identifier ? list->getAppWithIdentifier(identifier) : nullptr;
        const auto dependencies = item ? item->getDependencies() : nullptr;
        // An application that is not in this list is passed over but stays remembered, so a later
        // list can still match it.
        if (!dependencies)
            continue;
        for (const QString& path : it.value()) {
            // The lookup is by path alone, so the file found must also belong to this
            // application's list before it is selected.
            const auto file = AppDependencyItemGenerator::GetInstance().getCachedItemByPath(path);
            if (file && dependencies->isContainsItem(file))
                file->setSelection(true);
        }
    }
}

SelectionMemory::Selection SelectionMemory::selection() const
{
    std::lock_guard lock(m_lock);
    return m_selection;
}

void SelectionMemory::setSelection(Selection selection)
{
    std::lock_guard lock(m_lock);
    m_selection = std::move(selection);
}
