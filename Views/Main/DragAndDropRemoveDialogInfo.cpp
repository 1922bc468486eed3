/*
 * Sorts requests into what a review can show and what it can't. A new request lands in one of
 * three groups: system bundles, applications found in the list, or paths without a list item. The
 * flags tell the caller which of these occurred. The applications found are kept both as a full
 * set and as a new set, and either can be turned into the description of a removal.
 */
#include "Views/Main/DragAndDropRemoveDialogInfo.h"

#include "Core/ApplicationDirectoryUtils.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/Removal/SpecificRemoveInfo.h"
#include "Model/Removal/SpecificRemoveInfoCustomSelectionDefinition.h"

#include <algorithm>

bool DragAndDropRemoveDialogInfo::containsRequestFor(const Requests& requests, const QUrl& url)
{
    // Compares the URL but not the type, so the first request wins: an application added for
    // uninstall stays so when a reset for it follows.
    return std::any_of(
        requests.begin(), requests.end(), [&url](const AppRemoveRequest& request) { return request.url == url; });
}

void DragAndDropRemoveDialogInfo::addRequest(const QUrl& url, AppRemoveRequestType type)
{
    if (containsRequestFor(m_requests, url))
        return;
    const AppRemoveRequest request { url, type };
    m_requests.push_back(request);
    const QString path = url.toLocalFile();
    // Only an application stands for its list item: any other related file
    // (a folder chosen in the open panel) would bring the application it
    // belongs to.
    const auto item = ApplicationDirectoryUtils::isApplicationAtPath(path)
        ? AppsListManager::GetInstance()->findAppItemByAppPath(path)
        : nullptr;
    // Tested before the item, so a system application that is in the list still never reaches the
    // applications on offer.
    if (isSystemBundle(path)) {
        m_systemPaths.append(path);
        return;
    }
    if (item) {
        m_hasNewApp = true;
        m_apps.emplace_back(item, type);
        m_newApps.emplace_back(item, type);
        m_requestsWithAppItem.push_back(request);
        return;
    }
    m_hasPathWithoutAppItem = true;
}

bool DragAndDropRemoveDialogInfo::isSystemBundle(const QString& path) const
{
    // The separation tree marks the program itself, its helper and what the
    // knowledge base declares as the system's.
    const auto identifier = DomainIdentifierBuilder::shared().findIdentifierForBundleAt(path);
    if (!identifier)
        return false;
    const auto separator = DependenciesTreeSeparator::GetInstance();
    const auto node = separator ? separator->getTreeForDomainIdentifier(identifier) : nullptr;
    // A bundle without an identifier, a tree or a node counts as not being the system's.
    return node && node->isSystemBundleID();
}

void DragAndDropRemoveDialogInfo::forgetNewApps()
{
    // The full set and the requests with items stay. Adding A, calling this and adding B leaves A
    // and B in the full set and B alone in the new one.
    m_hasNewApp = false;
    m_newApps.clear();
}

std::shared_ptr<SpecificRemoveInfo> DragAndDropRemoveDialogInfo::buildSpecificRemoveInfoWithOnlyNewApps(
    bool onlyNew) const
{
    SpecificRemoveInfo::Definitions definitions;
    for (const auto& [item, type] : onlyNew ? m_newApps : m_apps) {
        auto definition = SpecificRemoveInfoCustomSelectionDefinition::initWithItem(item);
        definition->setWithoutCommonFiles(false);
        // The type is carried per application, so one review can mix uninstalls and resets.
        definition->setSelectForReset(type == AppRemoveRequestType::reset);
        definitions.push_back(std::move(definition));
    }
    auto info = SpecificRemoveInfo::init();
    info->addCustomSelectionsThatRepresentDefinitions(definitions);
    info->setDragAndDrop(true);
    info->setIgnoringSelection(true);
    return info;
}
