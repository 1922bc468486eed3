/*
 * Hands out one lasting identifier, cached under a mutex and backed by the user defaults; after
 * forgetStoredValue() the next clientID() reads the defaults again.
 */
#include "Network/TQGoogleAnalytics.h"

#include "Platform/Foundation/UserDefaults.h"

#include <QUuid>

TQGoogleAnalytics& TQGoogleAnalytics::shared()
{
    static TQGoogleAnalytics instance;
    return instance;
}

QString TQGoogleAnalytics::clientID() const
{
    std::lock_guard lock(m_mutex);
    if (!m_clientID)
        m_clientID = loadOrCreateClientID();
    return *m_clientID;
}

void TQGoogleAnalytics::forgetStoredValue()
{
    std::lock_guard lock(m_mutex);
    m_clientID.reset();
}

QString TQGoogleAnalytics::loadOrCreateClientID()
{
    auto& defaults = Platform::UserDefaults::standardUserDefaults();
    const QVariant stored = defaults.objectForKey(kUserIdKey);
    // A missing value or one of another type is replaced by a new UUID, while stored text is
    // returned unchecked.
    if (stored.typeId() == QMetaType::QString)
        return stored.toString();
    const QString created = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    defaults.setObject(kUserIdKey, created);
    defaults.synchronize();
    return created;
}
