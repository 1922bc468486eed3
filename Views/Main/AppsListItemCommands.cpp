/*
 * Forwards each command to the service that carries it out; empty paths and URLs, and entries that
 * lead to no bundle, are dropped silently.
 */
#include "Views/Main/AppsListItemCommands.h"

#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/BaseAppItem.h"
#include "Network/PromoManager.h"
#include "Platform/UI/Widgets/FileInfoWindow.h"
#include "Platform/Workspace/URLOpener.h"

void AppsListItemCommands::launch(const std::shared_ptr<AppsListEntry>& item)
{
    // The way from entry to bundle has three steps, and each can yield null: the cast to
    // BaseAppItem, its main bundle item, and the cast of that item's file to BundleDepFileItem.
    const auto base = std::dynamic_pointer_cast<BaseAppItem>(item);
    const auto mainBundle = base ? base->getMainBundleDependencyItem() : nullptr;
    const auto bundle
        = mainBundle ? std::dynamic_pointer_cast<BundleDepFileItem>(mainBundle->getDepFileItem()) : nullptr;
    if (bundle)
        bundle->performLaunchAction();
}

void AppsListItemCommands::revealInFinder(const QUrl& url)
{
    if (!url.isEmpty())
        Platform::URLOpener::shared()->activateFileViewerSelectingURLs({ url });
}

void AppsListItemCommands::getInfo(const QString& path)
{
    if (!path.isEmpty())
        Platform::FileInfoWindow::showInfoForPath(path);
}

QUrl AppsListItemCommands::lookUp(const QString& name)
{
    return PromoManager::GetInstance()->openGoogleWithSearchRequest(name);
}
