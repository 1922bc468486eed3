/*
 * Keeps the list of on-screen windows as empty files in one private folder, where the names carry
 * all the information. A process that shows a window creates a record with its own pid and removes
 * it later; a reader gathers the pids from the names and drops records whose process has ended. A
 * request to come to the front is a record too, created by the asking process and removed by the
 * asked one.
 */
#include "Platform/Workspace/WindowList.h"

#include "Platform/Foundation/FileManager.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// A record's name: "<pid>.window.<identifier>" or "<pid>.activate".
QString windowRecord(pid_t pid, const QString& identifier)
{
    return QStringLiteral("%1.window.%2").arg(pid).arg(identifier);
}

QString activationRecord(pid_t pid)
{
    return QStringLiteral("%1.activate").arg(pid);
}

bool isAlive(pid_t pid)
{
    // Signal 0 only tests for the process, and EPERM means that it exists but may not be
    // signalled. Zero and negative pids are ruled out first, as kill takes those for process
    // groups.
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// The folder, the user's own and no one else's, made when missing.
QString preparedFolder()
{
    const QString folder = WindowList::listFolder();
    const QByteArray native = QFile::encodeName(folder);
    mkdir(native.constData(), 0700);
    // The folder may stand already, so mkdir's result is not looked at; lstat decides, and does
    // not follow a link in its place.
    struct stat st { };
    if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077))
        return {};
    return folder;
}

bool createRecord(const QString& folder, const QString& name)
{
    // Without O_EXCL a record that stands already counts as made, so asking twice leaves one
    // request.
    const int fd = ::open(QFile::encodeName(folder + QLatin1Char('/') + name).constData(),
        O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

QString WindowList::listFolder()
{
    return FileManager::temporaryDirectory() + QStringLiteral("/.windowlist");
}

std::set<pid_t> WindowList::onScreenWindowOwnerPids()
{
    std::set<pid_t> pids;
    const QString folder = preparedFolder();
    if (folder.isEmpty())
        return pids;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // "12.window.a" gives pid 12; "12.activate" has no ".window.", so ok stays false and it is
        // passed over.
        const qsizetype dot = name.indexOf(QLatin1String(".window."));
        bool ok = false;
        const pid_t pid = dot > 0 ? pid_t(name.left(dot).toInt(&ok)) : 0;
        if (!ok)
            continue;
        if (isAlive(pid))
            pids.insert(pid);
        else
            QFile::remove(folder + QLatin1Char('/') + name);
    }
    return pids;
}

bool WindowList::activateApplication(pid_t pid)
{
    if (!onScreenWindowOwnerPids().count(pid))
        return false;
    return createRecord(preparedFolder(), activationRecord(pid));
}

bool WindowList::registerOnScreenWindow(const QString& identifier)
{
    const QString folder = preparedFolder();
    return !folder.isEmpty() && !identifier.contains(QLatin1Char('/'))
        && createRecord(folder, windowRecord(getpid(), identifier));
}

void WindowList::unregisterOnScreenWindow(const QString& identifier)
{
    if (identifier.contains(QLatin1Char('/')))
        return;
    QFile::remove(listFolder() + QLatin1Char('/') + windowRecord(getpid(), identifier));
}

bool WindowList::takeActivationRequest()
{
    // Removing succeeds only when the record was there, so one step both reads and clears the
    // request.
    return QFile::remove(listFolder() + QLatin1Char('/') + activationRecord(getpid()));
}

} // namespace Platform
