/*
 * Gathers the extensions of several browsers in one group, which passes itself to a single scanner
 * and derives its size from its items. The check for installed browsers can be started ahead of
 * the scan; its dispatch group waits in a member until it is taken. Safari extensions found inside
 * applications enter by a separate path, one at a time.
 */
#include "Model/Extensions/BrowserPluginsExtGroup.h"

#include "Core/DiskAccessRestoreManager.h"
#include "Model/Extensions/BrowsersInfo.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Extensions/GlobalBrowserPluginScanner.h"
#include "Model/Extensions/SafariAppPluginExtItem.h"
#include "Platform/Dispatch/DispatchGroup.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <utility>

std::shared_ptr<ExtScanner> BrowserPluginsExtGroup::buildScanner()
{
    return GlobalBrowserPluginScanner::initWithGroup(shared_from_this());
}

void BrowserPluginsExtGroup::startWorkAheadOfItsTurn()
{
    // Only where the turn will start a scan, as startScanner decides.
    if (!scanner() || !DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleCachedValue())
        return;
    m_browsersCheckAhead = BrowsersInfo::startCheckingIsBrowsersInstalled();
}

std::shared_ptr<Platform::DispatchGroup> BrowserPluginsExtGroup::takeBrowsersCheckStartedAhead()
{
    // Taking empties the member, so an early check serves one scan and a second take gets null.
    return std::exchange(m_browsersCheckAhead, nullptr);
}

uint64_t BrowserPluginsExtGroup::totalSize() const
{
    uint64_t total = 0;
    for (const auto& item : items())
        total += item->totalSize();
    return total;
}

bool BrowserPluginsExtGroup::totalSizeCalculated() const
{
    for (const auto& item : items()) {
        if (!item->totalSizeCalculated())
            return false;
    }
    // A group without items reaches this line too: its total of 0 counts as calculated.
    return true;
}

void BrowserPluginsExtGroup::addSafariAppExtensionAtPath(const QString& extensionPath, const QString& ofAppAtPath)
{
    const auto bundle = Platform::Bundle::bundleWithPath(extensionPath);
    if (!bundle)
        return;
    // An extension whose CFBundleDisplayName is missing, empty or not a string is left out of the
    // list without an error.
    const QVariant name = bundle->objectForInfoDictionaryKey(QStringLiteral("CFBundleDisplayName"));
    if (name.typeId() != QMetaType::QString || name.toString().isEmpty())
        return;
    // The picture is that of the containing application, not of the extension, while the name is
    // the extension's own.
    addItem(SafariAppPluginExtItem::initWithGroup(shared_from_this(), extensionPath, ofAppAtPath,
        Platform::WorkspaceIcons::iconImageForFile(ofAppAtPath, 128), name.toString()));
}
