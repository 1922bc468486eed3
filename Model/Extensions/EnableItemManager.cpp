/*
 * Builds launchctl commands, runs them through CustomBashScript and brings the item's enabled
 * state in line with the outcome before the completion is called. A launch agent or daemon already
 * has a file to load; a helper login item first gets a job description, filled in from a template
 * and written to a new file. Removing a session login item takes a separate path that uses neither
 * launchctl nor an item object.
 */
#include "Model/Extensions/EnableItemManager.h"

#include "Core/MacOSVersion.h"
#include "Core/PathsGenerator.h"
#include "Model/Extensions/LaunchAgentExtItem.h"
#include "Model/Extensions/LoginItemExtItem.h"
#include "Model/ScriptExecution/CustomBashScript.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Workspace/Workspace.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the folder is one of the user's own: a folder itself, no link,
// owned by the user and writable by no one else.
bool isOwnFolder(const QString& path)
{
    // lstat looks at the entry itself, so a symbolic link to a folder fails the S_ISDIR test
    // below, where stat would have followed it.
    struct stat values { };
    if (::lstat(QFile::encodeName(path).constData(), &values) != 0)
        return false;
    // Mode 0755 passes, for example, while 0775 fails on the group's write bit.
    return S_ISDIR(values.st_mode) && values.st_uid == ::getuid() && (values.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Writes the data into a new file at the path: made here, never followed
// through a link, readable only by the user.
bool writeNewFile(const QString& path, const QByteArray& data)
{
    // With O_CREAT, O_EXCL makes the call fail if anything has the name already, even a dangling
    // link, so the caller has to remove an old file first. O_CLOEXEC keeps the descriptor out of
    // programs started meanwhile.
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qint64 written = 0;
    while (written < data.size()) {
        // A write may take fewer bytes than asked. If 700 of 1000 are taken, the next round asks
        // for the remaining 300 from offset 700; an interrupted call is repeated without moving
        // on.
        const ssize_t step = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        // Ends the loop short; the size comparison below turns that into a failure.
        if (step <= 0)
            break;
        written += step;
    }
    // Closed in either case, before the sizes are compared, because some file systems report a
    // failed write only at close.
    const bool closed = ::close(fd) == 0;
    if (written != data.size() || !closed) {
        ::unlink(QFile::encodeName(path).constData());
        return false;
    }
    return true;
}

QStringList launchctlCommand(const QString& program, bool enable, bool forced, const QString& path)
{
    // Enabling without force, for example, gives the program, "load", "-w" and the path as four
    // separate arguments.
    return { program, enable ? QStringLiteral("load") : QStringLiteral("unload"),
        forced ? QStringLiteral("-wF") : QStringLiteral("-w"), path };
}

} // namespace

EnableItemManager& EnableItemManager::sharedManager()
{
    static EnableItemManager manager;
    return manager;
}

bool EnableItemManager::is10_9andOlder()
{
    return !MacOSVersion::GetInstance().is_10_10_orHigher();
}

// ---- Launch agents and daemons ----------------------------------------------------

void EnableItemManager::enableLaunchAgentItem(const std::shared_ptr<LaunchAgentExtItem>& item, Completion completion)
{
    changeLaunchAgent(item, true, std::move(completion));
}

void EnableItemManager::disableLaunchAgentItem(const std::shared_ptr<LaunchAgentExtItem>& item, Completion completion)
{
    changeLaunchAgent(item, false, std::move(completion));
}

void EnableItemManager::changeLaunchAgent(
    const std::shared_ptr<LaunchAgentExtItem>& item, bool enable, Completion completion)
{
    // Without an item there is nothing to run, so the completion gets false at once on the calling
    // thread.
    if (!item) {
        if (completion)
            completion(false);
        return;
    }
    // Only a daemon of the system belongs to launchd's system domain.
    const bool privileged = item->isDaemon() && item->isSystem();
    // The callback holds the item, which therefore lives until the command has ended. Whatever
    // executablePath returns is the file launchctl loads or unloads.
    CustomBashScript::changeLaunchAgentByCode(
        launchctlCommand(QStringLiteral("launchctl"), enable, true, item->executablePath()), privileged,
        [item, enable, completion](bool performed) {
            // A failed command is taken to have changed nothing, so the item gets the opposite of
            // what was asked: a failed enable shows it as disabled.
            item->setIsEnabled(performed ? enable : !enable);
            if (completion)
                completion(performed);
        });
}

// ---- Helpers inside applications ----------------------------------------------------

std::optional<QVariantMap> EnableItemManager::createLoginItemSetupDictionaryForBundleID(const QString& bundleID) const
{
    if (bundleID.isEmpty())
        return std::nullopt;
    const QString helper = Platform::Workspace::absolutePathForAppBundleWithIdentifier(bundleID);
    if (helper.isNull())
        return std::nullopt;
    const QString templatePath
        = Platform::Bundle::mainBundle()->pathForResource(QStringLiteral("template"), QStringLiteral("plist"));
    const std::optional<QVariant> read
        = templatePath.isEmpty() ? std::nullopt : Platform::PropertyList::readFile(templatePath);
    // Anything but a dictionary is refused here, since toMap would turn it into an empty map and
    // the job would have only the keys set below.
    if (!read || read->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    QVariantMap description = read->toMap();
    const QVariant arguments = description.value(QStringLiteral("ProgramArguments"));
    // Only the first argument, the program, is replaced; further arguments of the template stay.
    // An empty list stays empty, and a missing one is not added.
    if (arguments.typeId() == QMetaType::QVariantList) {
        QVariantList list = arguments.toList();
        if (!list.isEmpty())
            list[0] = helper;
        // toList returned a copy, so the changed list has to be put back.
        description.insert(QStringLiteral("ProgramArguments"), list);
    }
    // The label depends on the identifier alone, so the description written later for "unload"
    // names the same job as the one written for "load".
    description.insert(QStringLiteral("Label"), bundleID);
    // The folder that contains the helper, not the helper itself: for ".../LoginItems/Helper.app"
    // it is ".../LoginItems".
    description.insert(QStringLiteral("WorkingDirectory"), QFileInfo(helper).path());
    return description;
}

QString EnableItemManager::createLoginItemSetupPlistForBundleID(const QString& bundleID) const
{
    // The file is named after the identifier and must stay in the folder.
    if (bundleID.contains(QLatin1Char('/')) || bundleID == QLatin1String(".") || bundleID == QLatin1String("..")
        || bundleID.contains(QChar(0)))
        return {};
    // Made before the disk is touched, so an unknown helper or an unusable template leaves no file
    // behind.
    const std::optional<QVariantMap> description = createLoginItemSetupDictionaryForBundleID(bundleID);
    const QString library = PathsGenerator::GetInstance().buildUserLibraryDirectory();
    if (!description || library.isEmpty())
        return {};
    const QString caches = library + QStringLiteral("/Caches");
    // The result is not looked at: if no folder came to be, isOwnFolder fails next. That check
    // also covers a folder that existed before.
    Platform::FileManager::defaultManager().createDirectoryAtPath(caches, true);
    if (!isOwnFolder(caches))
        return {};
    const QString path = caches + QLatin1Char('/') + bundleID + QStringLiteral(".plist");
    // A stale description, or anything put in its place, goes first.
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
        Platform::FileManager::defaultManager().removeItemAtPath(path);
    const QByteArray data = Platform::PropertyList::toData(*description, Platform::PropertyList::Format::Xml);
    // Empty data means that the conversion failed. writeNewFile needs the name to be free, so it
    // also fails if the removal above did not work.
    if (data.isEmpty() || !writeNewFile(path, data))
        return {};
    return path;
}

void EnableItemManager::enableSandboxedLoginItem(const std::shared_ptr<LoginItemExtItem>& item, Completion completion)
{
    changeSandboxedLoginItem(item, true, std::move(completion));
}

void EnableItemManager::disableSandboxedLoginItem(const std::shared_ptr<LoginItemExtItem>& item, Completion completion)
{
    changeSandboxedLoginItem(item, false, std::move(completion));
}

void EnableItemManager::changeSandboxedLoginItem(
    const std::shared_ptr<LoginItemExtItem>& item, bool enable, Completion completion)
{
    // A missing item gives a null path too and so shares the failure exit below.
    const QString path = item ? createLoginItemSetupPlistForBundleID(item->bundleID()) : QString();
    if (path.isNull()) {
        if (completion)
            completion(false);
        return;
    }
    // The force flag is used on 10.9 and older only; newer systems get plain "-w".
    CustomBashScript::changeLoginItemsByCode(
        launchctlCommand(QStringLiteral("/bin/launchctl"), enable, is10_9andOlder(), path),
        [item, enable, path, completion](bool performed) {
            item->setIsEnabled(performed ? enable : !enable);
            // Written for this one command: it goes once the command
            // worked; one that failed leaves it in place.
            if (performed)
                Platform::FileManager::defaultManager().removeItemAtPath(path);
            if (completion)
                completion(performed);
        });
}

// ---- Session login items ----------------------------------------------------------

void EnableItemManager::removeNonSandboxedLoginItemWithName(const QString& name, RemoveCompletion completion)
{
    if (name.isEmpty()) {
        // Queued instead of called directly, so that the completion comes after this method has
        // returned, on the main queue like that of a real removal.
        Platform::DispatchQueue::main()->async([completion] {
            if (completion)
                completion(true, std::nullopt);
        });
        return;
    }
    CustomBashScript::removeUserLoginItemWithName(
        name, [completion](bool success, std::optional<Platform::Error> error) {
            // Moves the answer to the main queue, whichever thread the script reports on.
            Platform::DispatchQueue::main()->async([completion, success, error] {
                if (completion)
                    completion(success, error);
            });
        });
}
