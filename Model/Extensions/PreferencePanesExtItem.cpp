/*
 * Finds the icon a preference pane's bundle names and draws the item with it. A pane without a
 * path, bundle or named icon falls back to the generic icon.
 */
#include "Model/Extensions/PreferencePanesExtItem.h"

#include "Core/NSBundleIcon.h"
#include "Network/RemovedItemDataCollected.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Workspace/IconFileReader.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <QFileInfo>

std::shared_ptr<RemovedItemDataCollected> PreferencePanesExtItem::generateRemoveDataForSending() const
{
    return removeDataOfType(RemovedItemDataCollected::DeletedBundleTypePreferencePane);
}

QString PreferencePanesExtItem::iconPath() const
{
    const auto bundle = Platform::Bundle::bundleWithPath(executablePath());
    if (!bundle)
        return {};
    const QString path = NSBundleIcon::preferencesPaneIconPath(*bundle);
    // An empty path becomes a null one, because buildIcon() tests with isNull().
    return path.isEmpty() ? QString() : path;
}

QIcon PreferencePanesExtItem::buildIcon() const
{
    if (executablePath().isNull())
        return GenericExtItem::buildIcon();
    const QString icon = iconPath();
    if (icon.isNull())
        return GenericExtItem::buildIcon();
    // Only a regular file is read: a pane may name anything as its icon.
    if (!QFileInfo(icon).isFile())
        return {};
    return Platform::WorkspaceIcons::iconFromImages(Platform::IconFileReader::imagesOfFile(icon));
}
