/*
 * Registers, starts and stops the helper applications inside the main bundle. Enabling or
 * disabling first finds the helper's bundle, then rewrites the user's registry file, and last
 * brings the running processes in line with it. The registry is read from disk on every call, and
 * a process-wide mutex guards each access. The record's "Label" is the bundle identifier, which
 * ties the registry, the helper bundle and the running application together.
 */
#include "Platform/ServiceManagement/LoginItems.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Workspace/Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <csignal>
#include <mutex>
#include <unistd.h>

namespace Platform {

namespace {

const QString kLabelKey = QStringLiteral("Label");
const QString kProgramKey = QStringLiteral("Program");

// Serialises read-modify-write of the registry within the process.
std::mutex g_registryMutex;

// The caller holds g_registryMutex, which is not recursive. A missing file or one that is no array
// reads as an empty registry.
QVariantList readRegistryLocked()
{
    const auto value = PropertyList::readFile(LoginItems::registryPath());
    if (!value || value->typeId() != QMetaType::QVariantList)
        return {};
    return value->toList();
}

bool writeRegistryLocked(const QVariantList& records)
{
    const QString path = LoginItems::registryPath();
    if (!FileManager::defaultManager().createDirectoryAtPath(QFileInfo(path).absolutePath(), true))
        return false;
    return PropertyList::writeFile(path, records, PropertyList::Format::Binary);
}

// Gives an empty text for a record that is no dictionary or has no label.
QString labelOf(const QVariant& record)
{
    return record.toMap().value(kLabelKey).toString();
}

// May give several matches, since one application can run more than once.
QList<RunningApplication> runningWithIdentifier(const QString& bundleIdentifier)
{
    QList<RunningApplication> matches;
    for (const RunningApplication& app : Workspace::runningApplications()) {
        if (app.bundleIdentifier == bundleIdentifier)
            matches.append(app);
    }
    return matches;
}

} // namespace

QString LoginItems::registryPathForUser(uid_t uid)
{
    return QStringLiteral("/private/var/db/com.apple.xpc.launchd/loginitems.%1.plist").arg(uid);
}

QString LoginItems::registryPath()
{
    return registryPathForUser(getuid());
}

QString LoginItems::helperBundlePath(const QString& bundleIdentifier)
{
    // An empty identifier would otherwise match a helper whose own identifier reads as empty.
    if (bundleIdentifier.isEmpty())
        return {};
    const QString folder = Bundle::mainBundle()->bundlePath() + QStringLiteral("/Contents/Library/LoginItems");
    const QStringList entries = QDir(folder).entryList({ QStringLiteral("*.app") }, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        const QString path = folder + QLatin1Char('/') + entry;
        // The identifier inside the bundle decides, not the folder's name; the first match wins.
        if (Bundle(path).bundleIdentifier() == bundleIdentifier)
            return path;
    }
    return {};
}

bool LoginItems::setLoginItemEnabled(const QString& bundleIdentifier, bool enabled)
{
    // Only the main bundle's own helpers can be registered or stopped, so a
    // stray identifier never terminates an unrelated application.
    const QString helperPath = helperBundlePath(bundleIdentifier);
    if (helperPath.isNull())
        return false;

    // The executable is looked up before the registry is touched, so a helper without one leaves
    // the registry as it was.
    QString program;
    if (enabled) {
        program = Bundle(helperPath).executablePath();
        if (program.isEmpty())
            return false;
    }

    {
        // The lock covers the whole read, change and write, and is released before processes are
        // listed, started or signalled.
        std::lock_guard lock(g_registryMutex);
        QVariantList records = readRegistryLocked();
        // Old records of the helper go first in both cases, so enabling twice leaves one record,
        // with the current executable path.
        records.erase(std::remove_if(records.begin(), records.end(),
                          [&](const QVariant& record) { return labelOf(record) == bundleIdentifier; }),
            records.end());
        if (enabled)
            records.append(QVariantMap { { kLabelKey, bundleIdentifier }, { kProgramKey, program } });
        if (!writeRegistryLocked(records))
            return false;
    }

    // Reached only after the registry was written, so a failed write neither starts nor stops a
    // helper.
    const QList<RunningApplication> running = runningWithIdentifier(bundleIdentifier);
    if (enabled) {
        if (!running.isEmpty())
            return true;
        // Started detached, so the helper outlives this process. When the start fails the answer
        // is false, but the record stays in the registry.
        return QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
    }
    // The signal is sent without waiting for the helper to quit, and the answer is true even when
    // none was running.
    for (const RunningApplication& app : running)
        ::kill(app.pid, SIGTERM);
    return true;
}

bool LoginItems::isLoginItemEnabled(const QString& bundleIdentifier)
{
    std::lock_guard lock(g_registryMutex);
    const QVariantList records = readRegistryLocked();
    return std::any_of(
        records.begin(), records.end(), [&](const QVariant& record) { return labelOf(record) == bundleIdentifier; });
}

QList<LoginItemRecord> LoginItems::registeredLoginItems()
{
    std::lock_guard lock(g_registryMutex);
    QList<LoginItemRecord> result;
    for (const QVariant& record : readRegistryLocked()) {
        const QVariantMap map = record.toMap();
        const QString label = map.value(kLabelKey).toString();
        // Records without a label are left out, as they name no helper.
        if (!label.isEmpty())
            result.append(LoginItemRecord { label, map.value(kProgramKey).toString() });
    }
    return result;
}

} // namespace Platform
