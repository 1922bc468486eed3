/*
 * Filters what arrives in the Trash down to applications worth reporting. The directory watcher
 * calls onAddedAppWithPath, isReallyAppBundlePath checks the path and loads the bundle, and the
 * listener is told if it still lives. This object owns the directory watcher, which holds it only
 * weakly, so the two do not keep each other alive.
 */
#include "Helper/AppsInTrashWatcher.h"

#include "Core/ApplicationDirectoryUtils.h"
#include "Core/PathsGenerator.h"
#include "Helper/BundleExcludeList.h"
#include "Platform/Foundation/Bundle.h"

namespace Helper {

std::shared_ptr<AppsInTrashWatcher> AppsInTrashWatcher::initWithListener(
    const std::weak_ptr<AppsInTrashWatcherListener>& listener)
{
    auto watcher = std::make_shared<AppsInTrashWatcher>(PassKey {});
    watcher->m_pListener = listener;
    // Must follow make_shared: weak_from_this yields an empty pointer until a shared pointer owns
    // the object, and the delegate would never be reached.
    watcher->startWatching();
    return watcher;
}

void AppsInTrashWatcher::startWatching()
{
    m_pTrashWatcher = DirectoryWatcher::initWithPath(PathsGenerator::GetInstance().buildTrashDirectory());
    m_pTrashWatcher->setDelegate(weak_from_this());
}

std::shared_ptr<Platform::Bundle> AppsInTrashWatcher::isReallyAppBundlePath(const QString& path)
{
    // An application that lies inside another bundle is refused, as is a path that is no
    // application.
    if (!ApplicationDirectoryUtils::isApplicationAtPath(path)
        || !ApplicationDirectoryUtils::parentBundlePathForPath(path).isNull())
        return nullptr;
    auto bundle = Platform::Bundle::bundleWithPath(path);
    if (!bundle || bundle->bundleIdentifier().isEmpty())
        return nullptr;
    if (BundleExcludeList::GetInstance().isSystemBundleID(bundle->bundleIdentifier(), false))
        return nullptr;
    return bundle;
}

void AppsInTrashWatcher::onAddedAppWithPath(const QString& path)
{
    const auto bundle = isReallyAppBundlePath(path);
    if (!bundle)
        return;
    if (const auto listener = m_pListener.lock())
        listener->onAppMovedToTrash(bundle);
}

} // namespace Helper
