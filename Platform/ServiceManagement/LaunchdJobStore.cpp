/*
 * Keeps launchd's loaded jobs and its disabled overrides in property lists that several processes
 * can share. Changes hold a StoreLock from before the read until after the write, because the
 * whole file is written back and a change made in between would be lost. Lookups take no lock and
 * read the file afresh on each call, so nothing is cached in memory. A job usually goes from
 * jobFromPropertyList() to loadJob(), and the lookups then find it by domain and label.
 */
#include "Platform/ServiceManagement/LaunchdJobStore.h"

#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/PropertyList.h"

#include <QFile>

#include <cerrno>
#include <functional>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Platform {

namespace {

QString domainKey(LaunchdJobStore::Domain domain)
{
    return domain == LaunchdJobStore::Domain::System ? QStringLiteral("system") : QStringLiteral("user");
}

QString loadedPath()
{
    return LaunchdJobStore::folder() + QStringLiteral("/loaded.plist");
}

// The user's overrides have a file for each user id, such as "disabled.501.plist" for user 501.
QString disabledPath(LaunchdJobStore::Domain domain)
{
    return domain == LaunchdJobStore::Domain::System
        ? LaunchdJobStore::folder() + QStringLiteral("/disabled.plist")
        : LaunchdJobStore::folder() + QStringLiteral("/disabled.%1.plist").arg(LaunchdJobStore::userId());
}

// A missing or unreadable file, or one whose top level is no dictionary, reads as an empty map, so
// the first change can start from nothing.
QVariantMap readMap(const QString& path)
{
    const std::optional<QVariant> value = PropertyList::readFile(path);
    return value && value->typeId() == QMetaType::QVariantMap ? value->toMap() : QVariantMap();
}

// Holds the store's lock while it lives; the folder is made when missing.
class StoreLock {
public:
    // Not reentrant: each StoreLock opens the lock file anew, and flock() treats the two
    // descriptors as rivals, so a second one in the same thread would wait for the first forever.
    StoreLock()
    {
        FileManager::defaultManager().createDirectoryAtPath(LaunchdJobStore::folder(), true);
        // O_CLOEXEC matters because a flock() lock lives as long as any copy of its descriptor,
        // and a program started meanwhile would otherwise keep it held.
        m_fd = open(QFile::encodeName(LaunchdJobStore::folder() + QStringLiteral("/.lock")).constData(),
            O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (m_fd >= 0)
            flock(m_fd, LOCK_EX);
    }
    ~StoreLock()
    {
        // Closing the descriptor releases the lock.
        if (m_fd >= 0)
            close(m_fd);
    }
    // A copy would close the same descriptor twice.
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int m_fd = -1;
};

bool writeMap(const QString& path, const QVariantMap& map, Error* error)
{
    return PropertyList::writeFile(path, map, PropertyList::Format::Xml, error);
}

// Changes the domain's part of a store file under the lock.
bool changeDomain(
    const QString& path, LaunchdJobStore::Domain domain, const std::function<void(QVariantMap&)>& change, Error* error)
{
    StoreLock lock;
    QVariantMap all = readMap(path);
    // A domain not yet in the file gives an empty map; the other domain's part stays in "all" and
    // is written back unchanged.
    QVariantMap part = all.value(domainKey(domain)).toMap();
    change(part);
    all.insert(domainKey(domain), part);
    return writeMap(path, all, error);
}

} // namespace

QString LaunchdJobStore::folder()
{
    return QStringLiteral("/private/var/db/com.apple.xpc.launchd");
}

// SUDO_UID counts only when the process runs as root. Root with SUDO_UID=501 gives 501, while user
// 502 with the same variable still gives 502; a missing or malformed value falls back to the
// effective user id.
uint32_t LaunchdJobStore::userId()
{
    bool ok = false;
    const uint32_t invoking = qEnvironmentVariable("SUDO_UID").toUInt(&ok);
    return geteuid() == 0 && ok ? invoking : geteuid();
}

QList<QVariantMap> LaunchdJobStore::copyAllJobDictionaries(Domain domain)
{
    QList<QVariantMap> jobs;
    const QVariantMap part = readMap(loadedPath()).value(domainKey(domain)).toMap();
    // QVariantMap iterates in key order, which gives the label order; entries that are no
    // dictionaries are skipped.
    for (auto it = part.begin(); it != part.end(); ++it) {
        if (it.value().typeId() == QMetaType::QVariantMap)
            jobs << it.value().toMap();
    }
    return jobs;
}

std::optional<QVariantMap> LaunchdJobStore::jobDictionary(Domain domain, const QString& label)
{
    const QVariant job = readMap(loadedPath()).value(domainKey(domain)).toMap().value(label);
    return job.typeId() == QMetaType::QVariantMap ? std::optional<QVariantMap>(job.toMap()) : std::nullopt;
}

std::optional<QVariantMap> LaunchdJobStore::jobFromPropertyList(const QVariantMap& plist)
{
    const QVariant label = plist.value(QStringLiteral("Label"));
    if (label.typeId() != QMetaType::QString || label.toString().isEmpty())
        return std::nullopt;
    QVariantMap job;
    job.insert(QStringLiteral("Label"), label);
    QVariant arguments = plist.value(QStringLiteral("ProgramArguments"));
    // "ProgramArguments" wins when it is a list; otherwise "Program" becomes a list of one. With
    // neither, the job simply has no such key.
    if (arguments.typeId() != QMetaType::QVariantList && plist.contains(QStringLiteral("Program")))
        arguments = QVariantList { plist.value(QStringLiteral("Program")) };
    if (arguments.typeId() == QMetaType::QVariantList)
        job.insert(QStringLiteral("ProgramArguments"), arguments);
    // A job kept alive is not started on demand.
    const QVariant keepAlive = plist.value(QStringLiteral("KeepAlive"));
    // Only a boolean true turns "OnDemand" off; a missing "KeepAlive", or one given as a
    // dictionary, leaves it true.
    job.insert(QStringLiteral("OnDemand"), !(keepAlive.typeId() == QMetaType::Bool && keepAlive.toBool()));
    const QVariant transactions = plist.value(QStringLiteral("EnableTransactions"));
    if (transactions.typeId() == QMetaType::Bool)
        job.insert(QStringLiteral("EnableTransactions"), transactions);
    return job;
}

bool LaunchdJobStore::loadJob(Domain domain, const QVariantMap& job, Error* error)
{
    const QString label = job.value(QStringLiteral("Label")).toString();
    if (label.isEmpty()) {
        if (error)
            *error = Error::posix(EINVAL);
        return false;
    }
    // The label is the key, so loading a job again replaces the earlier one.
    return changeDomain(
        loadedPath(), domain, [&](QVariantMap& part) { part.insert(label, job); }, error);
}

// Removing a label that is not loaded still rewrites the file and succeeds when the write does.
bool LaunchdJobStore::unloadJob(Domain domain, const QString& label, Error* error)
{
    return changeDomain(
        loadedPath(), domain, [&](QVariantMap& part) { part.remove(label); }, error);
}

std::optional<bool> LaunchdJobStore::disabledOverride(Domain domain, const QString& label)
{
    const QVariant value = readMap(disabledPath(domain)).value(label);
    // None differs from false here: false is a stored override that says the job is enabled.
    return value.typeId() == QMetaType::Bool ? std::optional<bool>(value.toBool()) : std::nullopt;
}

bool LaunchdJobStore::setDisabledOverride(Domain domain, const QString& label, bool disabled, Error* error)
{
    // Does not go through changeDomain(), because an override file holds the labels at its top
    // level, without a level for the domain.
    StoreLock lock;
    QVariantMap overrides = readMap(disabledPath(domain));
    overrides.insert(label, disabled);
    return writeMap(disabledPath(domain), overrides, error);
}

} // namespace Platform
