#include "Platform/Foundation/UserDefaults.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

std::mutex g_standardMutex;
std::unique_ptr<UserDefaults> g_standard;

QString homeFolder()
{
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return QString::fromUtf8(entry->pw_dir);
    return QDir::homePath();
}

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

void UserDefaults::resetStandardUserDefaults()
{
    std::lock_guard lock(g_standardMutex);
    if (g_standard) {
        g_standard->synchronize();
        std::lock_guard domainLock(g_standard->m_mutex);
        g_standard->m_loaded = false;
        g_standard->m_values.clear();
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

void UserDefaults::loadLocked() const
{
    if (m_loaded)
        return;
    m_loaded = true;
    const QString path = pathForDomain(m_domain);
    auto value = path.isEmpty() ? std::nullopt : PropertyList::readFile(path);
    m_values = value ? value->toMap() : QVariantMap();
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
    if (!PropertyList::isPropertyListValue(value))
        return false;
    std::lock_guard lock(m_mutex);
    loadLocked();
    m_values.insert(key, value);
    m_dirty = true;
    return true;
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    std::lock_guard lock(m_mutex);
    loadLocked();
    if (m_values.remove(key) > 0)
        m_dirty = true;
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    std::lock_guard lock(m_mutex);
    loadLocked();
    return m_values;
}

bool UserDefaults::synchronize()
{
    std::lock_guard lock(m_mutex);
    if (!m_dirty || !m_loaded)
        return true;
    const QString path = pathForDomain(m_domain);
    if (path.isEmpty())
        return false;
    QDir().mkpath(preferencesFolder());
    if (!PropertyList::writeFile(path, m_values, PropertyList::Format::Binary))
        return false;
    m_dirty = false;
    return true;
}

QVariantMap UserDefaults::persistentDomainForName(const QString& domainName)
{
    return storedPersistentDomainForName(domainName).value_or(QVariantMap());
}

std::optional<QVariantMap> UserDefaults::storedPersistentDomainForName(const QString& domainName)
{
    const QString path = pathForDomain(domainName);
    if (path.isEmpty())
        return std::nullopt;
    const auto value = PropertyList::readFile(path);
    if (!value) {
        // Only a file that is not there means nothing is stored: behind a
        // folder that may not be searched the answer is EACCES.
        struct stat st { };
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT)
            return QVariantMap();
        return std::nullopt;
    }
    if (value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value->toMap();
}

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
