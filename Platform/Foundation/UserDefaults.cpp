/*
 * Keeps one dictionary of settings per domain in memory, backed by a property list in the
 * account's Preferences folder. Reads and changes first go through loadLocked, which reads the
 * file once; changes stay in memory and mark the domain dirty until synchronize writes them. A
 * file that is there but gives no dictionary puts the domain in an unreadable state, where changes
 * are also recorded separately and merged over the file once it reads. The static functions for
 * named domains bypass this state and work on the files directly. The methods ending in Locked
 * expect the caller to hold m_mutex.
 */
#include "Platform/Foundation/UserDefaults.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/PropertyListInspector.h"
#include "Platform/Foundation/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

Q_LOGGING_CATEGORY(lcDefaults, "brisko.user-defaults", QtWarningMsg)

std::mutex g_standardMutex;
std::unique_ptr<UserDefaults> g_standard;

// The password database is asked first, so the HOME variable, which QDir::homePath() follows,
// matters only for an account without an entry.
QString homeFolder()
{
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return QString::fromUtf8(entry->pw_dir);
    return QDir::homePath();
}

// Only a file that is not there means nothing is stored: behind a folder
// that may not be searched the answer is EACCES.
bool isAbsent(const QString& path)
{
    // lstat looks at the name itself, so a symbolic link whose target is missing counts as present
    // and its settings as unreadable, not as empty.
    struct stat st { };
    return ::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT;
}

// A copy of a file that could not be read, next to it, made once: the
// first unreadable version is the one kept.
void keepUnreadableCopy(const QString& path, const QString& copyPath)
{
    // A file that cannot even be read as bytes, for example for lack of permission, leaves no
    // copy.
    const std::optional<QByteArray> bytes
        = RegularFile::read(path, PropertyListInspector::MaxDataSize, RegularFile::Links::Refuse);
    if (!bytes)
        return;
    QFile copy(copyPath);
    // NewOnly makes the open fail when a copy is already there, which keeps the first one.
    if (copy.open(QIODevice::WriteOnly | QIODevice::NewOnly) && copy.write(*bytes) == bytes->size())
        return;
    // An open file here means this call created it and the write fell short, so the partial copy
    // goes. A copy from earlier never gets opened and is therefore not removed.
    if (copy.isOpen())
        copy.remove();
}

// The fallback matters because an empty domain name has no path, and such a domain could never be
// written.
QString standardDomainName()
{
    QString identifier = Bundle::mainBundle()->bundleIdentifier();
    if (identifier.isEmpty())
        identifier = QStringLiteral("com.oruvex.unbundled");
    return identifier;
}

} // namespace

UserDefaults& UserDefaults::standardUserDefaults()
{
    std::lock_guard lock(g_standardMutex);
    if (!g_standard)
        g_standard = std::make_unique<UserDefaults>(standardDomainName());
    return *g_standard;
}

// Empties the shared object in place instead of replacing it, so references handed out by
// standardUserDefaults() stay valid. The next access loads the file again, under the bundle
// identifier of that moment.
void UserDefaults::resetStandardUserDefaults()
{
    std::lock_guard lock(g_standardMutex);
    if (g_standard) {
        // Must come before the domain lock: synchronize takes m_mutex itself, and locking a
        // std::mutex twice on one thread is not allowed.
        g_standard->synchronize();
        std::lock_guard domainLock(g_standard->m_mutex);
        g_standard->m_loaded = false;
        g_standard->m_values.clear();
        g_standard->m_unreadable = false;
        g_standard->m_changedWhileUnreadable.clear();
        // What could not be written is gone with the values; a later
        // synchronize must not replace the file with an unloaded, empty domain.
        g_standard->m_dirty = false;
        g_standard->m_domain = standardDomainName();
    }
}

UserDefaults::UserDefaults(QString domainName)
    : m_domain(std::move(domainName))
{
}

QString UserDefaults::preferencesFolder()
{
    return homeFolder() + QStringLiteral("/Library/Preferences");
}

bool UserDefaults::isValidDomainName(const QString& domainName)
{
    // Domain names may come from other programs' Info.plist files: one that
    // could name a file outside the Preferences folder is refused.
    return !domainName.isEmpty() && !domainName.contains(QLatin1Char('/')) && !domainName.contains(QChar(0))
        && domainName != QLatin1String(".") && domainName != QLatin1String("..");
}

QString UserDefaults::pathForDomain(const QString& domainName)
{
    if (!isValidDomainName(domainName))
        return {};
    return preferencesFolder() + QLatin1Char('/') + domainName + QStringLiteral(".plist");
}

QString UserDefaults::unreadableCopyPath(const QString& domainName)
{
    const QString path = pathForDomain(domainName);
    return path.isEmpty() ? QString() : path + QStringLiteral(".unreadable");
}

// Tells "nothing stored" from "cannot tell". An invalid domain name and a missing file both give
// an empty dictionary, while a file that fails to parse, or whose top value is an array, say,
// gives none.
std::optional<QVariantMap> UserDefaults::readStoredLocked() const
{
    const QString path = pathForDomain(m_domain);
    if (path.isEmpty())
        return QVariantMap();
    const auto value = PropertyList::readFile(path);
    if (value && value->typeId() == QMetaType::QVariantMap)
        return value->toMap();
    if (!value && isAbsent(path))
        return QVariantMap();
    return std::nullopt;
}

void UserDefaults::loadLocked() const
{
    if (m_loaded)
        return;
    // Set before the outcome is known, so a file that fails is not read again on every lookup;
    // synchronize makes the later attempts.
    m_loaded = true;
    if (std::optional<QVariantMap> stored = readStoredLocked()) {
        m_values = std::move(*stored);
        return;
    }
    m_values.clear();
    m_unreadable = true;
    const QString path = pathForDomain(m_domain);
    qCWarning(lcDefaults).noquote() << "The settings" << path
                                    << "cannot be read; they are left as they are and not written until they can be "
                                       "(a copy is kept as"
                                    << unreadableCopyPath(m_domain) + QLatin1Char(')');
    keepUnreadableCopy(path, unreadableCopyPath(m_domain));
}

// Changes the values in memory only. The caller has loaded the domain first, since a later load
// would replace m_values.
void UserDefaults::changeLocked(const QString& key, const QVariant& value)
{
    if (value.isValid())
        m_values.insert(key, value);
    else
        m_values.remove(key);
    // The invalid QVariant of a removal is recorded too. Without it, a key removed now would come
    // back from the file when the changes are merged.
    if (m_unreadable)
        m_changedWhileUnreadable.insert(key, value);
    m_dirty = true;
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    loadLocked();
    return m_values.value(key);
}

bool UserDefaults::setObject(const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        removeObjectForKey(key);
        return true;
    }
    // Within the domain's dictionary, where the reader's bounds must hold.
    if (!PropertyList::isPropertyListValue(QVariantMap { { key, value } }))
        return false;
    std::lock_guard lock(m_mutex);
    loadLocked();
    changeLocked(key, value);
    return true;
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    std::lock_guard lock(m_mutex);
    loadLocked();
    // While the file is unreadable the key may be stored there without being known here, so the
    // removal is recorded anyway. Otherwise removing an absent key leaves the domain unchanged and
    // causes no write.
    if (m_values.contains(key) || m_unreadable)
        changeLocked(key, QVariant());
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    std::lock_guard lock(m_mutex);
    loadLocked();
    return m_values;
}

// With nothing changed it answers true without touching the disk, so merely reading settings
// creates no file. After a failure m_dirty stays set, and the next call tries again.
bool UserDefaults::synchronize()
{
    std::lock_guard lock(m_mutex);
    if (!m_dirty || !m_loaded)
        return true;
    const QString path = pathForDomain(m_domain);
    if (path.isEmpty())
        return false;
    if (m_unreadable) {
        // Written only once the file reads, with this run's changes on top.
        std::optional<QVariantMap> stored = readStoredLocked();
        if (!stored)
            return false;
        // For a file holding a=1 and b=2, with a set to 5 and b removed meanwhile, the merge gives
        // a=5 alone; keys not touched in this run keep the file's values.
        for (auto it = m_changedWhileUnreadable.cbegin(); it != m_changedWhileUnreadable.cend(); ++it) {
            if (it.value().isValid())
                stored->insert(it.key(), it.value());
            else
                stored->remove(it.key());
        }
        // From here on lookups also see the file's older values, which read as missing until now.
        m_values = std::move(*stored);
        m_unreadable = false;
        m_changedWhileUnreadable.clear();
        qCWarning(lcDefaults).noquote() << "The settings" << path << "can be read again";
    }
    QDir().mkpath(preferencesFolder());
    Error error;
    if (!PropertyList::writeFile(path, m_values, PropertyList::Format::Binary, &error)) {
        qCWarning(lcDefaults).noquote() << "The settings" << path
                                        << "were not written:" << error.localizedDescription();
        return false;
    }
    m_dirty = false;
    return true;
}

QVariantMap UserDefaults::persistentDomainForName(const QString& domainName)
{
    return storedPersistentDomainForName(domainName).value_or(QVariantMap());
}

// Reads the file afresh on each call and ignores changes that a UserDefaults object still holds in
// memory.
std::optional<QVariantMap> UserDefaults::storedPersistentDomainForName(const QString& domainName)
{
    const QString path = pathForDomain(domainName);
    if (path.isEmpty())
        return std::nullopt;
    const auto value = PropertyList::readFile(path);
    if (!value)
        return isAbsent(path) ? std::optional(QVariantMap()) : std::nullopt;
    if (value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value->toMap();
}

// Replaces the whole file, merging nothing: a caller that changes one key must pass all the others
// back as well. A UserDefaults object that has already loaded the same domain does not notice the
// new contents.
bool UserDefaults::setPersistentDomain(const QVariantMap& domain, const QString& domainName)
{
    const QString path = pathForDomain(domainName);
    if (path.isEmpty())
        return false;
    QDir().mkpath(preferencesFolder());
    return PropertyList::writeFile(path, domain, PropertyList::Format::Binary);
}

void UserDefaults::removePersistentDomainForName(const QString& domainName)
{
    const QString path = pathForDomain(domainName);
    if (!path.isEmpty())
        QFile::remove(path);
}

} // namespace Platform
