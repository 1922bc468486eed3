/*
 * Looks for an extension that stands for the recognised application, then shows the extensions
 * screen and selects it. findItem() asks the data source about each item's name and bundle
 * identifier and stops at the first match; perform() turns that into a screen switch and reports
 * the outcome to the workflow.
 */
#include "Model/Leftovers/AutoSelectByDmgForExtensions.h"

#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Leftovers/AutoSelectByDmgDataSource.h"
#include "Model/Leftovers/AutoSelectByDmgInterfaceInteractor.h"

AutoSelectByDmgForExtensions::AutoSelectByDmgForExtensions(std::shared_ptr<AutoSelectByDmgDataSource> dataSource,
    std::shared_ptr<AutoSelectByDmgInterfaceInteractor> interactor)
    : m_dataSource(std::move(dataSource))
    , m_interactor(std::move(interactor))
{
}

std::shared_ptr<GenericExtItem> AutoSelectByDmgForExtensions::findItem() const
{
    const auto groups = ExtManager::sharedManager()->extGroups();
    if (!groups)
        return nullptr;
    for (qsizetype index = 0; index < groups->count(); ++index) {
        const auto group = groups->groupAtIndex(index);
        if (!group)
            continue;
        for (const auto& item : group->items()) {
            if (!item)
                continue;
            // The item's own name: what the list shows may carry its
            // browser's name in front, or a stand-in for no name.
            const QString& name = item->name();
            // An empty name is kept out, since an empty text among the stage's names would
            // otherwise accept every nameless extension.
            if ((!name.isEmpty() && m_dataSource->acceptsName(name))
                || (!item->bundleID().isNull() && m_dataSource->acceptsBundleIdentifier(item->bundleID())))
                return item;
        }
    }
    return nullptr;
}

void AutoSelectByDmgForExtensions::perform(std::function<void(bool found)> completion)
{
    const std::shared_ptr<GenericExtItem> item = findItem();
    // No later match is tried when the first one has no group; the false sends the workflow on to
    // the leftovers stage.
    if (!item || !item->extGroup()) {
        completion(false);
        return;
    }
    // The callback captures the interactor and the item rather than this object, so it does not
    // depend on the performer still existing.
    const auto interactor = m_interactor;
    interactor->showScreen(
        AutoSelectByDmgInterfaceInteractor::ScreenStateExtensions, [interactor, item, completion](bool shown) {
            if (shown)
                interactor->selectExtension(item);
            completion(true);
        });
}
