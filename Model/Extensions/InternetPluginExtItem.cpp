/*
 * Fills an internet plug-in's item from its bundle and builds the removal record through the
 * shared base.
 */
#include "Model/Extensions/InternetPluginExtItem.h"

#include "Network/RemovedItemDataCollected.h"
#include "Platform/Foundation/Bundle.h"

#include <QFileInfo>

void InternetPluginExtItem::createItemWithPath(const QString& path)
{
    // The bundle is opened at executablePath(), not at the argument, so the item must already hold
    // its path. If none opens, the item stays as it was.
    const auto bundle = Platform::Bundle::bundleWithPath(executablePath());
    if (!bundle)
        return;
    // A missing, empty or non-string value falls back to the file name with its suffix, such as
    // "Foo.plugin".
    const QVariant pluginName = bundle->objectForInfoDictionaryKey(QStringLiteral("WebPluginName"));
    setName(pluginName.typeId() == QMetaType::QString && !pluginName.toString().isEmpty() ? pluginName.toString()
                                                                                          : QFileInfo(path).fileName());
    setBundleID(bundle->bundleIdentifier());
    setExecutablePath(path);
    setMainAppPath(QString());
}

std::shared_ptr<RemovedItemDataCollected> InternetPluginExtItem::generateRemoveDataForSending() const
{
    return removeDataOfType(RemovedItemDataCollected::DeletedBundleTypeInternetPlugin);
}
