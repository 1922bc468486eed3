#include "Network/PromoManager.h"

QString PromoManager::getAppShortName()
{
    return QStringLiteral("Brisko");
}
