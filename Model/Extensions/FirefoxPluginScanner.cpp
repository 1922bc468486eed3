/*
 * Finds the add-ons that the first Firefox profile lists in "addons.json" and reports each with
 * its package and data folder. Reading is kept apart from reporting: prepareScan() may read ahead
 * on a queue, and startScanWithDelegate() takes that result or reads on the spot. Each add-on is
 * then posted to the main queue, where its item is made and handed to the delegate. The group, the
 * parent and the delegate are locked only there.
 */
#include "Model/Extensions/FirefoxPluginScanner.h"

#include "Core/FileItem.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/Extensions/ExtScannerDelegate.h"
#include "Model/Extensions/FirefoxPluginExtItem.h"
#include "Model/Extensions/FirefoxProfiles.h"
#include "Platform/Dispatch/DispatchQueue.h"

#include <utility>

std::shared_ptr<FirefoxPluginScanner> FirefoxPluginScanner::initWithGroup(
    const std::shared_ptr<GenericExtGroup>& group, const std::shared_ptr<ExtScanner>& parent)
{
    return std::make_shared<FirefoxPluginScanner>(group, parent);
}

FirefoxPluginScanner::FirefoxPluginScanner(
    const std::shared_ptr<GenericExtGroup>& group, const std::shared_ptr<ExtScanner>& parent)
    : m_group(group)
    , m_parent(parent)
    , m_appsPath(FirefoxProfiles::firefoxRootPath())
{
}

void FirefoxPluginScanner::startScanWithDelegate(
    const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion)
{
    m_delegate = delegate;
    // Taking the future out of m_prepared means that a prepared result serves one scan and the
    // next one reads the disk again. get() blocks until a reading still under way has finished.
    const std::vector<Addon> addons = m_prepared ? std::exchange(m_prepared, std::nullopt)->get() : readAddons();
    for (const Addon& addon : addons)
        reportAddon(addon);
    // The items were only posted to the main queue, so some may still be waiting there when this
    // runs.
    if (completion)
        completion();
}

void FirefoxPluginScanner::prepareScan()
{
    // A second call before the scan keeps the reading already started.
    if (m_prepared)
        return;
    // A promise cannot be copied; behind a shared pointer it can sit in a lambda that may be.
    auto reading = std::make_shared<std::promise<std::vector<Addon>>>();
    m_prepared = reading->get_future().share();
    Platform::DispatchQueue::createSerial(QStringLiteral("com.oruvex.browser-extensions-search.firefox"))
        ->async([self = shared_from_this(), reading] { reading->set_value(self->readAddons()); });
}

std::vector<FirefoxPluginScanner::Addon> FirefoxPluginScanner::readAddons() const
{
    std::vector<Addon> addons;
    parseExtensionsInFolder(m_appsPath, [&addons](const Addon& addon) {
        // The copy goes in first and is completed in place, so back() is this add-on in the lines
        // below. Without a package tree or a local icon the add-on is still listed, with those
        // fields left as they were.
        addons.push_back(addon);
        if (const auto package = FileItem::createTreeForPath(addon.packagePath))
            addons.back().package = DepFileItem::initWithFileItem(package, 3);
        // A file's address names a picture on this disk; no other address
        // is fetched for a list row.
        if (addon.iconURL.isLocalFile())
            addons.back().icon = BrowserFiles::readIcon(addon.iconURL.toLocalFile());
    });
    return addons;
}

void FirefoxPluginScanner::parseExtensionsInFolder(const QString& firefoxFolder, const FoundAddon& found)
{
    const QString profile = FirefoxProfiles::firstProfilePath(firefoxFolder);
    // No profile, like a missing or unreadable "addons.json" below, means no add-ons rather than
    // an error.
    if (profile.isNull())
        return;
    const auto addons = BrowserFiles::readJson(PathsGenerator::joinPath(profile, QStringLiteral("addons.json")));
    if (addons)
        parseAddons(*addons, profile, found);
}

void FirefoxPluginScanner::parseAddons(
    const BrowserFiles::Json& addons, const QString& profileFolder, const FoundAddon& found)
{
    // An empty callback is refused here, because calling an empty std::function throws.
    if (!addons.is_object() || !found)
        return;
    const auto list = addons.find("addons");
    if (list == addons.end() || !list->is_array())
        return;
    for (const auto& element : *list) {
        // A malformed entry is passed over by itself, and the rest of the list is still read.
        if (!element.is_object())
            continue;
        Addon addon;
        addon.identifier = BrowserFiles::textAt(element, "id");
        // The identifier names the package and the data folder.
        if (!BrowserFiles::isPlainName(addon.identifier))
            continue;
        addon.packagePath = profileFolder + QStringLiteral("/extensions/") + addon.identifier + QStringLiteral(".xpi");
        addon.name = BrowserFiles::textAt(element, "name");
        addon.version = BrowserFiles::textAt(element, "version");
        // Only the first entry of the icons is used, and the test for emptiness has to come before
        // begin() is read.
        if (const auto icons = element.find("icons"); icons != element.end() && icons->is_object() && !icons->empty())
            addon.iconURL = QUrl(BrowserFiles::text(&icons->begin().value()));
        const QString data = PathsGenerator::joinPath(
            PathsGenerator::joinPath(profileFolder, QStringLiteral("browser-extension-data")), addon.identifier);
        if (const auto tree = FileItem::createTreeForPath(data, 0))
            addon.dataFolder = DepFileItem::initWithFileItem(tree, 8);
        // An add-on without a name is dropped, as there would be nothing to show in its row.
        if (!addon.name.isNull())
            found(addon);
    }
}

void FirefoxPluginScanner::reportAddon(const Addon& addon)
{
    // Both values go into one arg() call, so a "%2" inside an add-on's name stays as it is;
    // chained calls would replace it.
    AppReport::shared().updateStatus(
        QStringLiteral("Add Firefox extension \"%1\" (%2)").arg(addon.name, addon.identifier));
    const auto self = shared_from_this();
    // The add-on is captured by copy, because the caller's vector may be gone before the main
    // queue gets to this.
    Platform::DispatchQueue::main()->async([self, addon] {
        const auto group = self->m_group.lock();
        const auto delegate = self->m_delegate.lock();
        if (!group || !delegate)
            return;
        const auto item = FirefoxPluginExtItem::initWithGroup(
            group, addon.packagePath, addon.icon, addon.identifier, addon.version, addon.name);
        // The files are attached before the item is handed on, so the delegate receives it
        // complete. Either of the two may be null here.
        item->addDepItem(addon.package);
        item->addDepItem(addon.dataFolder);
        const auto parent = self->m_parent.lock();
        // The item is reported in the parent scanner's name while the parent lives, and otherwise
        // in this scanner's own.
        delegate->addItem(item, parent ? parent : std::shared_ptr<ExtScanner>(self));
    });
}
