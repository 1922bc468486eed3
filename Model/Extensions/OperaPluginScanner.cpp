/*
 * Points the Chromium scanning of the base class at Opera's profile folder and turns its records
 * into Opera items. The constructor registers a single V8Scanner, and the two overrides supply the
 * status text and the item for a record.
 */
#include "Model/Extensions/OperaPluginScanner.h"

#include "Core/PathsGenerator.h"
#include "Model/Extensions/OperaPluginExtItem.h"

std::shared_ptr<OperaPluginScanner> OperaPluginScanner::initWithGroup(
    const std::shared_ptr<GenericExtGroup>& group, const std::shared_ptr<ExtScanner>& parent)
{
    return std::make_shared<OperaPluginScanner>(group, parent);
}

QString OperaPluginScanner::operaProfileFolderPath()
{
    return PathsGenerator::joinPath(PathsGenerator::GetInstance().getHomeDirectory(),
        QStringLiteral("/Library/Application Support/com.operasoftware.Opera/"));
}

OperaPluginScanner::OperaPluginScanner(
    const std::shared_ptr<GenericExtGroup>& group, const std::shared_ptr<ExtScanner>& parent)
    : ChromiumPluginScanner(group, parent, QStringLiteral("com.oruvex.browser-extensions-search.background2"))
{
    // The profile folder itself holds the "Extensions" folder, with no level of named profiles
    // between them.
    const QString folder = operaProfileFolderPath();
    addV8Scanner(std::make_shared<V8Scanner>(
        folder, QString(), PathsGenerator::joinPath(folder, QStringLiteral("Extensions/"))));
}

QString OperaPluginScanner::statusLineForRecord(const V8ScanResultExtras& record) const
{
    // Both values go into one arg() call: chained calls would replace a "%2" that stands inside an
    // extension's name.
    return QStringLiteral("Add Opera extension \"%1\" (%2)").arg(record.name, record.extensionId);
}

std::shared_ptr<BrowserPluginExtItem> OperaPluginScanner::makeItem(
    const std::shared_ptr<GenericExtGroup>& group, const V8ScanResultExtras& record) const
{
    return OperaPluginExtItem::initWithGroup(group, record);
}
