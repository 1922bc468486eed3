/*
 * Fills an item for a Safari extension inside an application and tells whether that extension
 * still exists.
 */
#include "Model/Extensions/SafariAppPluginExtItem.h"

#include "Core/NSFileManagerUtils.h"

std::shared_ptr<SafariAppPluginExtItem> SafariAppPluginExtItem::initWithGroup(
    const std::shared_ptr<GenericExtGroup>& group, const QString& extensionPath, const QString& appPath,
    const QImage& icon, const QString& name)
{
    auto item = create<SafariAppPluginExtItem>(group, icon, name);
    item->m_appPath = appPath;
    item->m_extensionPath = extensionPath;
    return item;
}

bool SafariAppPluginExtItem::isRemoved() const
{
    // The extension's own path decides, not the application's; a link there counts even if its
    // target is gone.
    return !NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(m_extensionPath);
}
