/*
 * Finds, matches and drops tiles in the Dock's stored application list and restarts the Dock after
 * an edit. A removal reads the list on the serial queue, filters it by tile path and writes it
 * back through saveDockApps, which raises the restart flag. relaunchDockIfNeededWithDelayedTasks
 * later takes that flag down and signals the running Dock. A caller must therefore wait for a
 * removal's completion before asking for the restart, or the flag may not be up yet.
 */
#include "Model/Removal/DockChanger.h"

#include "Model/ScriptExecution/CompoundBashScript.h"
#include "Model/ScriptExecution/PkillBashScript.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Workspace/Workspace.h"

#include <QUrl>
#include <QVariantMap>

#include <algorithm>
#include <csignal>

namespace {

const QString kPersistentAppsKey = QStringLiteral("persistent-apps");

// A number, not a text that happens to read as one.
std::optional<qint64> numberValue(const QVariant& value)
{
    // The stored type is tested first because toLongLong would also convert a text such as "15".
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toLongLong();
    default:
        return std::nullopt;
    }
}

bool isTileOfApplication(const QVariant& tile, const QString& path)
{
    const QString tilePath = DockChanger::getDockAppPath(tile);
    // Without the two empty checks, an empty search path would equal the empty path of an
    // unreadable tile and match it.
    return !path.isEmpty() && !tilePath.isEmpty() && tilePath.compare(path, Qt::CaseInsensitive) == 0;
}

bool isAnyTileOfApplication(const QVariantList& tiles, const QString& path)
{
    return std::any_of(
        tiles.begin(), tiles.end(), [&](const QVariant& tile) { return isTileOfApplication(tile, path); });
}

} // namespace

DockChanger& DockChanger::GetInstance()
{
    static DockChanger instance;
    return instance;
}

DockChanger::DockChanger()
    : m_removeQueue(Platform::DispatchQueue::createSerial(QStringLiteral("DockChanger.RemoveQueue")))
{
}

std::optional<QVariantList> DockChanger::getDockApps() const
{
    const QVariantMap domain = Platform::UserDefaults::persistentDomainForName(dockDomainName());
    const QVariant apps = domain.value(kPersistentAppsKey);
    // A missing key yields an invalid variant, so it ends here just like a value of another type.
    // The readers below turn this into an empty list, while a removal reports it as a failure.
    if (apps.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return apps.toList();
}

bool DockChanger::saveDockApps(const QVariantList& tiles)
{
    // A list that cannot be read now keeps its file: the tiles alone would
    // take the Dock's other settings with them.
    auto domain = Platform::UserDefaults::storedPersistentDomainForName(dockDomainName());
    if (!domain)
        return false;
    domain->insert(kPersistentAppsKey, tiles);
    const bool written = Platform::UserDefaults::setPersistentDomain(*domain, dockDomainName());
    // Raised after the write, so a relaunch that sees the flag comes after the attempt to store
    // the edit.
    m_bIsNeedRelaunchDock = true;
    return written;
}

QString DockChanger::getDockAppBundleID(const QVariant& tile)
{
    // toMap gives an empty map for anything that is no map, so a malformed tile falls through to
    // an invalid value and a null string.
    const QVariant value
        = tile.toMap().value(QStringLiteral("tile-data")).toMap().value(QStringLiteral("bundle-identifier"));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString DockChanger::getDockAppPath(const QVariant& tile)
{
    const QVariant tileData = tile.toMap().value(QStringLiteral("tile-data"));
    if (tileData.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariant fileData = tileData.toMap().value(QStringLiteral("file-data"));
    if (fileData.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap file = fileData.toMap();
    const QVariant text = file.value(QStringLiteral("_CFURLString"));
    const auto type = numberValue(file.value(QStringLiteral("_CFURLStringType")));
    if (text.typeId() != QMetaType::QString || !type)
        return {};
    if (*type == 0)
        return text.toString();
    if (*type != 15)
        return {};
    // A URL whose path part is "/Applications/My%20App.app/" decodes to "/Applications/My
    // App.app/" and then loses its last slash, which makes it comparable with a plain path. The
    // size test in the loop keeps the root "/" from becoming empty.
    const QUrl url(text.toString());
    QString path = url.path(QUrl::FullyDecoded);
    // A folder's URL ends in "/", its path does not.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path.isEmpty() ? QString() : path;
}

QHash<QString, QSet<QString>> DockChanger::buildListOfAppsInDock() const
{
    QHash<QString, QSet<QString>> list;
    for (const QVariant& tile : getDockApps().value_or(QVariantList())) {
        const QString path = getDockAppPath(tile);
        const QString bundleID = getDockAppBundleID(tile);
        // Tiles that share an identifier but differ in path gather under one key, and a repeated
        // path is held once.
        if (!path.isEmpty() && !bundleID.isEmpty())
            list[bundleID].insert(path);
    }
    return list;
}

bool DockChanger::isHasInDockApplicationWithPath(const QString& path) const
{
    return isAnyTileOfApplication(getDockApps().value_or(QVariantList()), path);
}

// Not the negation of isHasInDockApplicationWithPath: when the stored value is no list, both
// answer false, since that method sees an empty list and this one claims absence only when it is
// proven.
bool DockChanger::isKnownNotInDockApplicationWithPath(const QString& path) const
{
    const auto domain = Platform::UserDefaults::storedPersistentDomainForName(dockDomainName());
    if (!domain)
        return false;
    const QVariant apps = domain->value(kPersistentAppsKey);
    // An absent key proves that there is no tile; a value of the wrong type proves nothing and
    // yields false below.
    if (!apps.isValid())
        return true;
    return apps.typeId() == QMetaType::QVariantList && !isAnyTileOfApplication(apps.toList(), path);
}

void DockChanger::removeFromDockApplicationWithPath(const QString& path, std::function<void(bool)> completion)
{
    // The list is read inside the queued block and not before it, so each removal filters what the
    // previous one left. The bare this stays valid because the only instance is a function-local
    // static.
    m_removeQueue->async([this, path, completion = std::move(completion)] {
        bool result = false;
        if (const auto tiles = getDockApps()) {
            QVariantList kept;
            bool dropped = false;
            // Every matching tile goes and the rest keep their order: removing A from A, B, A
            // writes back only B.
            for (const QVariant& tile : *tiles) {
                if (isTileOfApplication(tile, path))
                    dropped = true;
                else
                    kept.append(tile);
            }
            // A tile the user took out of the Dock already is where the
            // removal wants it: only a Dock that cannot be read, or a write
            // that fails, leaves the icon not removed.
            result = dropped ? saveDockApps(kept) : true;
        }
        if (completion)
            completion(result);
    });
}

void DockChanger::relaunchDockIfNeededWithDelayedTasks(
    const std::shared_ptr<CompoundBashScript>& delayedTasks, const std::function<void()>& completion)
{
    // Testing and clearing in one step lets just one of two concurrent calls signal the Dock, and
    // an edit made afterwards raises the flag again for the next call.
    if (m_bIsNeedRelaunchDock.exchange(false)) {
        QStringList stubborn;
        for (const auto& app : Platform::Workspace::runningApplications()) {
            if (app.bundleIdentifier != dockDomainName())
                continue;
            // Success means that the signal was sent, not that the process has ended; only a
            // refused signal puts the name on the list for the script.
            if (::kill(app.pid, SIGTERM) != 0)
                stubborn.append(app.localizedName);
        }
        if (!stubborn.isEmpty() && delayedTasks)
            delayedTasks->append(PkillBashScript::initWithProcesses(stubborn));
    }
    // Called also when no restart was needed, and without waiting for the Dock to quit.
    if (completion)
        completion();
}
