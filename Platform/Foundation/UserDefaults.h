#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <mutex>
#include <optional>

namespace Platform {

// The user defaults: one domain of settings per bundle identifier, kept as
// a property list in ~/Library/Preferences/<domain>.plist (read as XML or
// binary, written binary, as the Mac does). A domain is loaded on first use;
// synchronize() writes it atomically when it changed. Safe to use from any
// thread.
class UserDefaults {
public:
    // The domain of the main bundle's identifier.
    static UserDefaults& standardUserDefaults();
    // Forgets every loaded domain, so that the next use reads the files again
    // (tests use it to stand for a new launch of the program).
    static void resetStandardUserDefaults();

    explicit UserDefaults(QString domainName);

    const QString& domainName() const { return m_domain; }

    // The stored object, or an invalid QVariant when nothing is stored.
    QVariant objectForKey(const QString& key) const;
    bool hasObjectForKey(const QString& key) const { return objectForKey(key).isValid(); }
    // Stores a property-list value; an invalid QVariant removes the key.
    // Answers false when the value cannot be stored in a property list.
    bool setObject(const QString& key, const QVariant& value);
    void removeObjectForKey(const QString& key);
    QVariantMap dictionaryRepresentation() const;

    // Writes the domain when it changed; answers whether it is on disk.
    bool synchronize();

    // Another program's settings, e.g. "com.apple.dock"; empty when they
    // are missing or cannot be read.
    static QVariantMap persistentDomainForName(const QString& domainName);
    // The same, telling the two apart: empty when nothing is stored (no
    // file), none when the file is there but cannot be read or holds no
    // dictionary, so that an editor never takes such settings for empty.
    static std::optional<QVariantMap> storedPersistentDomainForName(const QString& domainName);
    static bool setPersistentDomain(const QVariantMap& domain, const QString& domainName);
    static void removePersistentDomainForName(const QString& domainName);

    static QString preferencesFolder();
    // The domain's file; empty for a name that is no plain file name (empty,
    // "..", or holding "/").
    static QString pathForDomain(const QString& domainName);
    static bool isValidDomainName(const QString& domainName);

private:
    void loadLocked() const;

    QString m_domain;
    mutable std::mutex m_mutex;
    mutable bool m_loaded = false;
    mutable QVariantMap m_values;
    bool m_dirty = false;
};

} // namespace Platform
