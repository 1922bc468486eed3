#include "Network/TQGoogleAnalytics.h"

#include "Platform/Foundation/UserDefaults.h"

#include <QUuid>

TQGoogleAnalytics& TQGoogleAnalytics::shared()
{
    static TQGoogleAnalytics instance;
    return instance;
}

TQGoogleAnalytics::TQGoogleAnalytics()
    : m_clientID(loadOrCreateClientID())
{
}

QString TQGoogleAnalytics::loadOrCreateClientID()
{
    auto& defaults = Platform::UserDefaults::standardUserDefaults();
    const QVariant stored = defaults.objectForKey(kUserIdKey);
    if (stored.typeId() == QMetaType::QString)
        return stored.toString();
    const QString created = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    defaults.setObject(kUserIdKey, created);
    defaults.synchronize();
    return created;
}
