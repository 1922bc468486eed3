/*
 * Hands out the product's name and help address through one shared instance, created on first use.
 */
#include "Core/Consts.h"

Consts& Consts::GetInstance()
{
    static Consts instance;
    return instance;
}

QString Consts::getMainAppName() const
{
    return QStringLiteral("Brisko");
}

QUrl Consts::getCustomNotificationHelpURL() const
{
    return QUrl(QStringLiteral("https://oruvex.com/help/brisko/check-removed-apps"));
}
