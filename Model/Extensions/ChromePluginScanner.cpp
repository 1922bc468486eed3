/*
 * Sets up one V8Scanner for each Chrome profile and supplies the Chrome-specific parts of a scan.
 * The constructor does all of the setup, and ChromiumPluginScanner then runs the scanners' steps.
 * During the run the base calls back here for the status text, the item made of a record and the
 * lines around a profile.
 */
#include "Model/Extensions/ChromePluginScanner.h"

#include "Core/PathsGenerator.h"
#include "Model/Extensions/ChromeExtensionsUtils.h"
#include "Model/Extensions/ChromePluginExtItem.h"

std::shared_ptr<ChromePluginScanner> ChromePluginScanner::initWithGroup(
    const std::shared_ptr<GenericExtGroup>& group, const std::shared_ptr<ExtScanner>& parent)
{
    return std::make_shared<ChromePluginScanner>(group, parent);
}

ChromePluginScanner::ChromePluginScanner(
    const std::shared_ptr<GenericExtGroup>& group, const std::shared_ptr<ExtScanner>& parent)
    : ChromiumPluginScanner(group, parent, QStringLiteral("com.oruvex.browser-extensions-search.background"))
{
    const QString shims = PathsGenerator::joinPath(
        PathsGenerator::GetInstance().getHomeDirectory(), QStringLiteral("/Applications/Chrome Apps.localized/"));
    for (const QString& profile : ChromeExtensionsUtils::getProfiles()) {
        const QString folder = ChromeExtensionsUtils::folderForProfile(profile);
        auto scanner = std::make_shared<V8Scanner>(
            folder, shims, PathsGenerator::joinPath(folder, QStringLiteral("Extensions/")));
        // The name has to be on the scanner before the steps are built, because
        // willScanProfileLine and didScanProfileLine read it back from there.
        scanner->setChromeProfileName(profile);
        addV8Scanner(std::move(scanner));
    }
}

QString ChromePluginScanner::statusLineForRecord(const V8ScanResultExtras& record) const
{
    // Both values go into one arg call, so a name that itself contains "%2" is shown as it is and
    // does not swallow the identifier.
    return QStringLiteral("Add Chrome extension \"%1\" (%2)").arg(record.name, record.extensionId);
}

std::shared_ptr<BrowserPluginExtItem> ChromePluginScanner::makeItem(
    const std::shared_ptr<GenericExtGroup>& group, const V8ScanResultExtras& record) const
{
    return ChromePluginExtItem::initWithGroup(group, record);
}

QString ChromePluginScanner::willScanProfileLine(const V8Scanner& scanner) const
{
    return QStringLiteral("Start scan chrome profile %1...").arg(scanner.chromeProfileName());
}

QString ChromePluginScanner::didScanProfileLine(const V8Scanner& scanner) const
{
    return QStringLiteral("End scan chrome profile %1...").arg(scanner.chromeProfileName());
}
