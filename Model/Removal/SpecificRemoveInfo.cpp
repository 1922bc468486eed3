/*
 * Turns removal definitions into custom selections. Each definition's files are filtered, then
 * gathered under the top-level applications that hold them, and each such application found by
 * AppsListManager gets one selection; a group whose files are all taken can also have its common
 * folder noted for removal. m_lock guards the selected applications, paths and selections, whose
 * getters return copies, so a caller works on a snapshot.
 */
#include "Model/Removal/SpecificRemoveInfo.h"

#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"
#include "Model/AppsList/AppsGroupItem.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/Removal/SpecificRemoveInfoCustomSelection.h"
#include "Model/Removal/SpecificRemoveInfoCustomSelectionDefinition.h"

#include <QHash>

#include <set>

namespace {

// Files by the unique identifier of the top-level application they stand
// under, each application and each file in the order first met.
class FilesByApplication {
public:
    void add(const QString& uniqueIdentifier, const std::shared_ptr<AppDependencyItem>& file)
    {
        // Tested before operator[] below creates the entry. The separate key list keeps the order
        // of arrival, which QHash does not.
        if (!m_files.contains(uniqueIdentifier))
            m_keys.append(uniqueIdentifier);
        Files& files = m_files[uniqueIdentifier];
        // insert() reports true only for a file new to this application, so a file reached through
        // two definitions is listed once.
        if (files.seen.insert(file).second)
            files.ordered.push_back(file);
    }
    const QStringList& keys() const { return m_keys; }
    SpecificRemoveInfoCustomSelection::Dependencies filesOf(const QString& key) const
    {
        return m_files.value(key).ordered;
    }

private:
    struct Files {
        std::set<std::shared_ptr<AppDependencyItem>> seen;
        SpecificRemoveInfoCustomSelection::Dependencies ordered;
    };
    QStringList m_keys;
    QHash<QString, Files> m_files;
};

// Enters the file under every top-level application that holds it.
void addUnderTopLevelHolders(FilesByApplication& files, const std::shared_ptr<AppDependencyItem>& file)
{
    std::set<std::shared_ptr<AppsContainer>> holders;
    file->addAppItemsToSet(holders);
    for (const auto& holder : holders) {
        const auto entry = std::dynamic_pointer_cast<AppsListEntry>(holder);
        const auto domain = entry ? entry->domainIdentifier() : nullptr;
        // An entry with a parent is skipped; the file stands under the parent only if the parent
        // is itself among the holders.
        if (domain && !entry->parent())
            files.add(domain->uniqueIdentifier(), file);
    }
}

void collectFilesOfDefinition(FilesByApplication& files, const SpecificRemoveInfoCustomSelectionDefinition& definition)
{
    const auto list = definition.item() ? definition.item()->getDependencies() : nullptr;
    if (!list)
        return;
    list->iterateAllDependencyGroupsWithBlock([&](const std::shared_ptr<AppDependencyGroup>& group) {
        // For a reset, groups needed for execution are passed over whole, before their files are
        // looked at.
        if (!group || (definition.selectForReset() && AppDependencyGroup::IsGroupNeedForExecution(group->getName())))
            return;
        group->iterateAllDependencyItemsWithBlock([&](const std::shared_ptr<AppDependencyItem>& file) {
            if (file && !(definition.withoutCommonFiles() && file->isShared()))
                addUnderTopLevelHolders(files, file);
        });
    });
}

} // namespace

std::shared_ptr<SpecificRemoveInfo> SpecificRemoveInfo::init()
{
    return std::make_shared<SpecificRemoveInfo>();
}

SpecificRemoveInfo::Apps SpecificRemoveInfo::appsSelected() const
{
    std::lock_guard lock(m_lock);
    return m_appsSelected;
}

QStringList SpecificRemoveInfo::removePaths() const
{
    std::lock_guard lock(m_lock);
    return m_removePaths;
}

void SpecificRemoveInfo::setRemovePaths(QStringList paths)
{
    std::lock_guard lock(m_lock);
    m_removePaths = std::move(paths);
}

SpecificRemoveInfo::CustomSelections SpecificRemoveInfo::mutableCustomSelection() const
{
    std::lock_guard lock(m_lock);
    return m_customSelections;
}

void SpecificRemoveInfo::setMutableCustomSelection(CustomSelections selections)
{
    std::lock_guard lock(m_lock);
    m_customSelections = std::move(selections);
}

void SpecificRemoveInfo::addCustomSelection(const std::shared_ptr<SpecificRemoveInfoCustomSelection>& selection)
{
    if (!selection)
        return;
    std::lock_guard lock(m_lock);
    m_customSelections.push_back(selection);
}

void SpecificRemoveInfo::addEmptyFolderPathForGroup(const std::shared_ptr<AppsGroupItem>& group)
{
    if (!group || !group->canRemoveCombinedPath() || group->commonPath().isEmpty())
        return;
    std::lock_guard lock(m_lock);
    m_removePaths.append(group->commonPath());
}

void SpecificRemoveInfo::addCustomSelectionsThatRepresentDefinitions(const Definitions& definitions)
{
    // Starts from the applications already held, so repeated calls add up. An application is
    // listed here even when none of its files are taken.
    Apps apps = appsSelected();
    FilesByApplication files;
    for (const auto& definition : definitions) {
        if (!definition)
            continue;
        apps.push_back(definition->item());
        collectFilesOfDefinition(files, *definition);
    }
    {
        // The lock is confined to this block: addCustomSelection() and
        // addEmptyFolderPathForGroup() below take it themselves, and one thread must not lock a
        // std::mutex twice.
        std::lock_guard lock(m_lock);
        m_appsSelected = std::move(apps);
    }
    const auto manager = AppsListManager::GetInstance();
    for (const QString& key : files.keys()) {
        const auto domain = DomainIdentifierBuilder::shared().restoreDomainIdentifierByUniqueIdentifier(key);
        const auto item = domain ? manager->appByIdentifier(domain) : nullptr;
        // Files gathered for an identifier that does not lead to an application are left out.
        if (!item)
            continue;
        const auto dependencies = files.filesOf(key);
        addCustomSelection(SpecificRemoveInfoCustomSelection::initWithItem(item, dependencies));
        const auto group = std::dynamic_pointer_cast<AppsGroupItem>(item);
        const auto list = group ? group->getDependencies() : nullptr;
        // The folder is noted only if nothing was held back: with 5 files in the group's list, 5
        // gathered adds the folder, while 4, say with one shared file left out, does not.
        if (list && static_cast<int64_t>(dependencies.size()) == list->getTotalCountOfDependencies())
            addEmptyFolderPathForGroup(group);
    }
}

SpecificRemoveDependenciesInfo SpecificRemoveInfo::calculateDependencyInfo() const
{
    SpecificRemoveDependenciesInfo info;
    info.isSizeCalculated = true;
    // A 10-byte file in two selections adds 2 to the count and 20 to the size.
    for (const auto& selection : mutableCustomSelection()) {
        for (const auto& file : selection->dependencies()) {
            ++info.count;
            info.size += static_cast<int64_t>(file->getSize());
            // One file still being measured is enough to mark the total as unfinished; its current
            // size is added all the same.
            if (file->isSizeCalculating())
                info.isSizeCalculated = false;
        }
    }
    return info;
}
