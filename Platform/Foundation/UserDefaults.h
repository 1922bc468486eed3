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
//
// A domain whose file is there but cannot be read (refused by the reader,
// no descriptor left, no permission, caught half-written) is never written
// over: its values read as none, what is set meanwhile is kept in memory,
// and each synchronize() tries the file again, writing it (with those
// changes on top) only once it reads. The first such failure is logged and
// a copy of the file is kept beside it (".unreadable").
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
    // Where the copy of a domain's file that could not be read is kept.
    static QString unreadableCopyPath(const QString& domainName);

private:
    // The file's dictionary; an empty one when there is no file; none when
    // the file is there but cannot be read or holds no dictionary.
    std::optional<QVariantMap> readStoredLocked() const;
    void loadLocked() const;
    void changeLocked(const QString& key, const QVariant& value);

    QString m_domain;
    mutable std::mutex m_mutex;
    mutable bool m_loaded = false;
    mutable QVariantMap m_values;
    // The file could not be read: it is not written until it can.
    mutable bool m_unreadable = false;
    // What was set (an invalid value: removed) while the file could not be
    // read, to be put on top of it once it reads.
    QHash<QString, QVariant> m_changedWhileUnreadable;
    bool m_dirty = false;
};

} // namespace Platform
