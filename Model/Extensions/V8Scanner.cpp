/*
 * Turns one browser profile into a list of steps that each read one extension or shim, or give a
 * status line. Listing comes first, on one thread: steps() clears the shim identifiers, lists the
 * storage folders, then queues shims before extensions, so an extension with a shim is queued
 * once. The steps may then run in parallel through const methods, sharing m_storageListings and
 * m_chromeProfileName without a lock, so neither may change until they have all run. Identifiers
 * come from file names and are checked to be plain before they become part of a path.
 */
#include "Model/Extensions/V8Scanner.h"

#include "Core/ApplicationDirectoryUtils.h"
#include "Core/FileItem.h"
#include "Core/NSFileManagerUtils.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <optional>

namespace {

const QString kBrokenExtension = QStringLiteral("Broken Extension");

// The storage folders of an extension, each as its folder in the profile
// and its name there.
const std::vector<std::pair<QString, QString>>& storageTemplates()
{
    // #ID# stands for the extension's identifier: for "abc" the databases entry becomes
    // chrome-extension_abc_0. The order here is the order of the dependencies, with the
    // extension's own folder first.
    static const std::vector<std::pair<QString, QString>> templates {
        { QStringLiteral("Extensions"), QStringLiteral("#ID#") },
        { QStringLiteral("Local Extension Settings"), QStringLiteral("#ID#") },
        { QStringLiteral("Sync Extension Settings"), QStringLiteral("#ID#") },
        { QStringLiteral("Managed Extension Settings"), QStringLiteral("#ID#") },
        { QStringLiteral("databases"), QStringLiteral("chrome-extension_#ID#_0") },
        { QStringLiteral("IndexedDB"), QStringLiteral("chrome-extension_#ID#_0.indexeddb.leveldb") },
        { QStringLiteral("IndexedDB"), QStringLiteral("chrome-extension_#ID#_0.indexeddb.blob") },
    };
    return templates;
}

// Sorted so that the order of the steps, and the version folder picked, do not depend on how the
// file system lists names.
QStringList sortedEntries(const QString& folder)
{
    QStringList entries = Platform::FileManager::defaultManager().contentsOfDirectoryAtPath(folder);
    entries.sort();
    return entries;
}

} // namespace

V8Scanner::V8Scanner(QString cachesPath, QString applicationsPath, QString extensionsPath)
    : m_cachesPath(std::move(cachesPath))
    , m_applicationsPath(std::move(applicationsPath))
    , m_extensionsPath(std::move(extensionsPath))
{
}

void V8Scanner::scanWithActionOnFoundItem(const FoundItem& found)
{
    runSteps(steps(), 1, found);
}

std::vector<V8Scanner::Step> V8Scanner::steps()
{
    m_appsIds.clear();
    listStorageFolders();
    std::vector<Step> steps;
    // Shims before extensions: this call fills m_appsIds, which enumerateExtensionDirectory reads
    // to skip those already queued. In the other order they would be queued twice.
    if (!m_applicationsPath.isNull())
        enumerateAppDirectory(m_applicationsPath, steps);
    enumerateExtensionDirectory(m_extensionsPath, steps);
    return steps;
}

void V8Scanner::listStorageFolders()
{
    m_storageListings.clear();
    for (const auto& entry : storageTemplates()) {
        const QString& folder = entry.first;
        // Two templates share IndexedDB, so the seven templates give six listings and no folder is
        // read twice.
        if (!m_storageListings.contains(folder))
            m_storageListings.insert(folder, BrowserFolderListing::of(PathsGenerator::joinPath(m_cachesPath, folder)));
    }
}

V8Scanner::Step V8Scanner::statusStep(QString line)
{
    return [line = std::move(line)](V8ScanReport& report) { report.status(line); };
}

void V8Scanner::runSteps(const std::vector<Step>& steps, std::size_t threads, const FoundItem& found)
{
    V8ScanSteps run(found);
    // Telling starts before any step runs, so reports are told while later steps still work. No
    // callback is needed at the end, as run returns once all is told.
    run.startTelling({});
    run.run(steps, threads);
}

void V8Scanner::enumerateAppDirectory(const QString& folder, std::vector<Step>& steps)
{
    steps.push_back(statusStep(QStringLiteral("Start enumeration %1 ...").arg(folder)));
    const QString prefix = m_chromeProfileName + QLatin1Char(' ');
    for (const QString& name : sortedEntries(folder)) {
        const QString path = PathsGenerator::joinPath(folder, name);
        if (!ApplicationDirectoryUtils::isApplicationAtPath(path))
            continue;
        // With the profile name "Profile 1", "Profile 1 abc.app" has the base name "Profile 1 abc"
        // and gives the identifier "abc". Without a profile name no shim can be matched, so each
        // is passed over.
        const QString baseName = QFileInfo(name).completeBaseName();
        if (m_chromeProfileName.isEmpty() || !baseName.startsWith(prefix))
            continue;
        const QString identifier = baseName.mid(prefix.size());
        if (!BrowserFiles::isPlainName(identifier))
            continue;
        // Entered while listing, not when the step runs: enumerateExtensionDirectory needs it
        // before any step has started.
        m_appsIds.insert(identifier);
        steps.push_back(
            [this, path, identifier](V8ScanReport& report) { findCachesOfAppAtPath(path, identifier, report); });
    }
    steps.push_back(statusStep(QStringLiteral("End enumeration %1 ...").arg(folder)));
}

void V8Scanner::enumerateExtensionDirectory(const QString& folder, std::vector<Step>& steps)
{
    steps.push_back(statusStep(QStringLiteral("Start enumeration %1 ...").arg(folder)));
    for (const QString& name : sortedEntries(folder)) {
        if (name == QLatin1String(".DS_Store") || m_appsIds.contains(name) || !BrowserFiles::isPlainName(name))
            continue;
        steps.push_back([this, path = PathsGenerator::joinPath(folder, name), name](
                            V8ScanReport& report) { findCachesOfTheExtension(path, name, report); });
    }
    steps.push_back(statusStep(QStringLiteral("End enumeration %1 ...").arg(folder)));
}

void V8Scanner::findCachesOfAppAtPath(const QString& shimPath, const QString& identifier, V8ScanReport& report) const
{
    report.status(QStringLiteral("Start search deps of app extension at \"%1\" [%2]...").arg(shimPath, identifier));
    // A shim whose extension has no version folder in the profile is reported itself, with its own
    // path as the dependency. The call further down then returns at once for it, so a shim and its
    // extension are not both reported.
    if (getExtensionsURLWithExtensionID(identifier).isNull()) {
        V8ScanResultExtras shim;
        shim.icon = Platform::WorkspaceIcons::iconImageForFile(shimPath, 128);
        shim.executablePath = shimPath;
        shim.extensionId = identifier;
        shim.chromeProfileName = m_chromeProfileName;
        shim.name = Platform::FileManager::defaultManager().displayNameAtPath(shimPath);
        if (const auto tree = FileItem::createTreeForPath(shimPath, 0))
            shim.dependencies.push_back(DepFileItem::initWithFileItem(tree, 0));
        report.found(std::move(shim));
    }
    findCachesOfTheExtension(shimPath, identifier, report);
    report.status(QStringLiteral("End search deps of app extension at \"%1\" [%2]...").arg(shimPath, identifier));
}

// The path serves the status lines alone; what is read is found from the identifier.
void V8Scanner::findCachesOfTheExtension(const QString& path, const QString& identifier, V8ScanReport& report) const
{
    const QString versionFolder = getExtensionsURLWithExtensionID(identifier);
    if (versionFolder.isNull())
        return;
    const QString manifestPath = versionFolder + QStringLiteral("/manifest.json");
    if (!NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(manifestPath))
        return;
    report.status(QStringLiteral("Start search caches of extension at \"%1\" [%2]...").arg(path, identifier));
    V8ScanResultExtras extension;
    // A manifest that is there but cannot be parsed still gives an item: the name stays "Broken
    // Extension", the icon null and the version empty.
    if (const auto manifest = BrowserFiles::readJson(manifestPath); manifest && manifest->is_object()) {
        extension.icon = getIconFromItems(*manifest, versionFolder);
        extension.name = getNameForItems(*manifest, versionFolder);
        extension.version = BrowserFiles::textAt(*manifest, "version");
    }
    extension.dependencies = addDependensiesOfExtensionWithID(identifier, report);
    extension.extensionId = identifier;
    extension.executablePath = versionFolder;
    extension.chromeProfileName = m_chromeProfileName;
    report.found(std::move(extension));
    report.status(QStringLiteral("End search caches of extension at \"%1\" [%2]...").arg(path, identifier));
}

QString V8Scanner::getExtensionsURLWithExtensionID(const QString& identifier) const
{
    if (!BrowserFiles::isPlainName(identifier))
        return {};
    const QString folder = PathsGenerator::joinPath(m_cachesPath, QStringLiteral("Extensions/") + identifier);
    for (const QString& name : sortedEntries(folder)) {
        // The first name in sorted order is taken as the version folder; whether it holds a
        // manifest is for the caller to check.
        if (name != QLatin1String(".DS_Store"))
            return PathsGenerator::joinPath(folder, name);
    }
    return {};
}

std::vector<std::shared_ptr<DepFileItem>> V8Scanner::addDependensiesOfExtensionWithID(
    const QString& identifier, V8ScanReport& report) const
{
    report.status(QStringLiteral("Start collect deps of extension %1...").arg(identifier));
    std::vector<std::shared_ptr<DepFileItem>> files;
    // An identifier that is no plain name could reach outside the profile.
    if (BrowserFiles::isPlainName(identifier)) {
        for (const auto& [folder, pattern] : storageTemplates()) {
            const QString name = QString(pattern).replace(QStringLiteral("#ID#"), identifier);
            const auto listing = m_storageListings.constFind(folder);
            // No kind from the listing means the path is skipped before a tree is made. With no
            // listing for the folder, as before steps() was called, the kind is Unknown and the
            // decision is left to createTreeForListedEntry.
            const auto kind = listing != m_storageListings.cend() ? listing->kindOf(name)
                                                                  : std::optional(Platform::ListedEntry::Kind::Unknown);
            if (!kind)
                continue;
            // None where nothing lies at the path.
            const QString path = PathsGenerator::joinPath(m_cachesPath, folder + QLatin1Char('/') + name);
            if (const auto tree = FileItem::createTreeForListedEntry(path, 0, *kind))
                files.push_back(DepFileItem::initWithFileItem(tree, 8));
        }
    }
    report.status(QStringLiteral("End collect deps of extension %1...").arg(identifier));
    return files;
}

QImage V8Scanner::getIconFromItems(const BrowserFiles::Json& manifest, const QString& versionFolder)
{
    const auto icons = manifest.find("icons");
    if (icons == manifest.end() || !icons->is_object())
        return {};
    QString best;
    int bestSize = 0;
    bool haveBest = false;
    for (const auto& [key, value] : icons->items()) {
        if (!value.is_string())
            continue;
        const int size = QString::fromStdString(key).toInt();
        // A key that is no number counts as 0, and haveBest lets the first text entry in even
        // then; after it, a larger size is needed. With 16, 48, 128 and 256 in that order, 128
        // ends the search and 256 is not looked at.
        if (!haveBest || size > bestSize) {
            haveBest = true;
            bestSize = size;
            best = BrowserFiles::text(&value);
            if (size > 100)
                break;
        }
    }
    // The icon lies inside the extension's own folder.
    if (!haveBest || !BrowserFiles::isRelativePathInside(best))
        return {};
    return BrowserFiles::readIcon(PathsGenerator::joinPath(versionFolder, best));
}

QString V8Scanner::getNameForItems(const BrowserFiles::Json& manifest, const QString& versionFolder)
{
    const QString name = BrowserFiles::textAt(manifest, "name");
    if (name.isNull())
        return kBrokenExtension;
    const qsizetype marker = name.indexOf(QStringLiteral("MSG_"));
    if (marker < 0)
        return name;
    // "__MSG_appName__" loses "MSG_" and becomes "__appName__"; trimming the underscores leaves
    // the key "appName".
    QString key = QString(name).remove(marker, 4);
    while (key.startsWith(QLatin1Char('_')))
        key.remove(0, 1);
    while (key.endsWith(QLatin1Char('_')))
        key.chop(1);
    const QString locale = BrowserFiles::textAt(manifest, "default_locale");
    // The locale comes from the manifest and becomes a folder in the path below, so it must be a
    // plain name.
    if (locale.isNull() || !BrowserFiles::isPlainName(locale))
        return kBrokenExtension;
    const auto messages = BrowserFiles::readJson(
        versionFolder + QStringLiteral("/_locales/") + locale + QStringLiteral("/messages.json"));
    if (!messages || !messages->is_object())
        return kBrokenExtension;
    // The key is tried as written, then in lower case, so "AppName" also finds an entry "appname".
    // An entry without message text does not end the search.
    for (const QString& candidate : { key, key.toLower() }) {
        const auto entry = messages->find(candidate.toStdString());
        if (entry == messages->end() || !entry->is_object())
            continue;
        const QString message = BrowserFiles::textAt(*entry, "message");
        if (!message.isNull())
            return message;
    }
    return kBrokenExtension;
}
