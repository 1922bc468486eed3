/*
 * Keeps the folder list as an immutable shared QStringList that is swapped whole, so a reader
 * holding a snapshot is not affected by a change. A change copies the list, edits the copy,
 * updates the disk access record, swaps the copy in and then writes it to the user defaults. A
 * rescan takes the parent folders of running applications, filters them against the list and the
 * disk, reduces them to the outermost ones and passes the result to the listeners without adding
 * anything itself.
 */
#include "Core/ScanLocationManager.h"

#include "Core/ApplicationDirectoryUtils.h"
#include "Core/DiskAccessRestoreManager.h"
#include "Core/NSStringParentFolder.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Workspace/Workspace.h"

#include <QSet>
#include <QVariantList>

#include <algorithm>
#include <optional>

namespace {

const QString& storageKey()
{
    return NSUserDefaultsSettings::kAdditionalApplicationScanFoldersKey;
}

// The stored list when it is a non-empty array of texts; none otherwise.
std::optional<QStringList> readStoredLocations()
{
    const QVariant stored = Platform::UserDefaults::standardUserDefaults().objectForKey(storageKey());
    if (stored.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList array = stored.toList();
    if (array.isEmpty())
        return std::nullopt;
    QStringList locations;
    for (const QVariant& element : array) {
        // One element that is not text discards the whole list, and loadStoredLocations then falls
        // back to the two default folders.
        if (element.typeId() != QMetaType::QString)
            return std::nullopt;
        locations.append(element.toString());
    }
    return locations;
}

// Cuts the last component as plain text: "/Apps/Foo.app" gives "/Apps", "/Foo.app" gives "/", and
// a path without a slash gives an empty string, which isFolderSuggestable refuses.
QString parentFolder(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

} // namespace

ScanLocationManager& ScanLocationManager::shared()
{
    static ScanLocationManager instance;
    return instance;
}

ScanLocationManager::ScanLocationManager()
    : m_userApplicationsFolder(PathsGenerator::GetInstance().buildUserApplicationsDirectory())
{
    loadStoredLocations();
}

void ScanLocationManager::reloadForTesting()
{
    loadStoredLocations();
}

void ScanLocationManager::loadStoredLocations()
{
    const std::optional<QStringList> stored = readStoredLocations();
    replaceLocations(stored ? *stored : QStringList { m_applicationsFolder, m_userApplicationsFolder });
}

// The lock covers only the copy of the pointer; the list itself stays alive, even after a
// replacement, for as long as a caller holds it.
std::shared_ptr<const QStringList> ScanLocationManager::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return m_cachedUserLocations;
}

void ScanLocationManager::replaceLocations(QStringList locations)
{
    std::lock_guard lock(m_mutex);
    m_cachedUserLocations = std::make_shared<const QStringList>(std::move(locations));
}

void ScanLocationManager::storeLocations(const QStringList& locations) const
{
    Platform::UserDefaults& defaults = Platform::UserDefaults::standardUserDefaults();
    // readStoredLocations accepts only a QVariantList whose elements are QStrings, so the list is
    // converted to that form.
    defaults.setObject(storageKey(), QVariant(QVariantList(locations.begin(), locations.end())));
    defaults.synchronize();
}

QStringList ScanLocationManager::getLocations() const
{
    return *snapshot();
}

bool ScanLocationManager::containsPath(const QString& path) const
{
    const std::shared_ptr<const QStringList> locations = snapshot();
    return std::any_of(locations->begin(), locations->end(),
        [&path](const QString& location) { return NSStringParentFolder::isInFolder(path, location); });
}

bool ScanLocationManager::isDefaultPath(const QString& path) const
{
    return path != m_applicationsFolder && path != m_userApplicationsFolder;
}

// Copying the list and swapping it in take the lock separately, so two changes at the same time
// could lose one; changes must stay on one thread.
bool ScanLocationManager::addUserLocation(const QString& path)
{
    if (path.isEmpty())
        return false;
    QStringList locations = getLocations();
    // A folder already listed would be walked twice; one inside a location
    // is walked with it.
    if (locations.contains(path) || containsPath(path))
        return false;
    locations.append(path);
    DiskAccessRestoreManager::GetInstance().saveAccessToPath(path);
    replaceLocations(locations);
    storeLocations(locations);
    return true;
}

void ScanLocationManager::removeUserLocation(const QString& path)
{
    // isDefaultPath is false for the two default folders, so they leave here and stay in the list.
    if (!isDefaultPath(path))
        return;
    QStringList locations = getLocations();
    const qsizetype index = locations.indexOf(path);
    if (index < 0)
        return;
    locations.removeAt(index);
    DiskAccessRestoreManager::GetInstance().removeAccessToPath(path);
    replaceLocations(locations);
    storeLocations(locations);
}

void ScanLocationManager::requestRescan()
{
    // A set, so several applications running from one folder give one candidate.
    QSet<QString> candidates;
    for (const Platform::RunningApplication& application : Platform::Workspace::runningApplications()) {
        if (application.bundlePath.isEmpty())
            continue;
        if (ApplicationDirectoryUtils::isApplicationAtPath(application.bundlePath))
            candidates.insert(parentFolder(application.bundlePath));
    }
    QStringList kept;
    for (const QString& folder : candidates) {
        if (isFolderSuggestable(folder))
            kept.append(folder);
    }

    // The slash at the end limits the match to what lies below the folder: "/Library/Foo" is
    // dropped, "/LibraryTools" is not.
    const QString userLibraryPrefix = PathsGenerator::GetInstance().buildUserLibraryDirectory() + QLatin1Char('/');
    QStringList found;
    for (const QString& folder : outermostFolders(kept)) {
        if (folder.startsWith(QLatin1String("/System/")) || folder.startsWith(QLatin1String("/Library/"))
            || folder.startsWith(userLibraryPrefix))
            continue;
        found.append(folder);
    }
    // The lambda refers to the local list, so a listener that needs the folders later must copy
    // them.
    m_listeners.invokeDelegates(
        [this, &found](ScanLocationManagerListener& listener) { listener.locationManager(*this, found); });
}

bool ScanLocationManager::isFolderSuggestable(const QString& folder) const
{
    if (folder.isEmpty() || folder.contains(QLatin1String(".framework/")))
        return false;
    // A folder that already is a location is not inside one, but suggesting
    // it would only offer to add it twice.
    if (containsPath(folder) || snapshot()->contains(folder))
        return false;
    // Refuses a folder for which an enclosing application is found, as with a helper application
    // inside a bundle.
    if (!ApplicationDirectoryUtils::parentAppPathForPath(folder).isNull())
        return false;
    return isEveryFolderOnTheWayVisible(folder);
}

// Checks each level from the root down, since a hidden or missing parent rules out a folder that
// is visible itself. For "/Volumes/Disk/Apps" it asks about "/", "/Volumes/Disk" and
// "/Volumes/Disk/Apps".
bool ScanLocationManager::isEveryFolderOnTheWayVisible(const QString& folder)
{
    const QStringList names = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    // Index -1 stands for the root itself; index 0 is joined without a slash, because the path
    // already ends with one.
    for (qsizetype i = -1; i < names.size(); ++i) {
        if (i >= 0)
            path = i == 0 ? path + names.at(i) : path + QLatin1Char('/') + names.at(i);
        // External volumes live below /Volumes, which the Mac hides.
        if (path == QLatin1String("/Volumes"))
            continue;
        Platform::Error error;
        const Platform::ResourceValues values = Platform::FileManager::defaultManager().resourceValues(path, &error);
        if (error || !values.exists || values.isHidden)
            return false;
    }
    return true;
}

// Sorting puts a folder before everything inside it, so one pass is enough: "/A/B", "/C", "/A"
// sort to "/A", "/A/B", "/C" and leave "/A" and "/C".
QStringList ScanLocationManager::outermostFolders(QStringList folders)
{
    std::sort(folders.begin(), folders.end());
    QStringList outermost;
    for (const QString& folder : folders) {
        // Comparing with the last kept folder alone would not do: "/A-x" sorts between "/A" and
        // "/A/B", because "-" comes before "/".
        const bool inside = std::any_of(outermost.begin(), outermost.end(),
            [&folder](const QString& outer) { return NSStringParentFolder::isInFolder(folder, outer); });
        if (!inside)
            outermost.append(folder);
    }
    return outermost;
}

void ScanLocationManager::addListener(const std::shared_ptr<ScanLocationManagerListener>& listener)
{
    m_listeners.addDelegate(listener);
}

void ScanLocationManager::removeListener(const std::shared_ptr<ScanLocationManagerListener>& listener)
{
    m_listeners.removeDelegate(listener);
}
