#include "Views/Texts/UserNotificationsLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(
        UserNotificationsLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        UserNotificationsLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

QString UserNotificationsLocalizable::adviceToCleanTitle()
{
    return fixedText("AdviceToCleanTitle", "Time to check up installed apps");
}

QString UserNotificationsLocalizable::adviceToCleanDescriptionWithAppName(const QString& appName)
{
    return formattedText(
        "AdviceToCleanDescription", "Launch %@ to clean up or uninstall unused applications", { appName });
}

QString UserNotificationsLocalizable::adviceToCleanCheckButton()
{
    return fixedText("AdviceToCleanCheckButton", "Check");
}

QString UserNotificationsLocalizable::adviceToCleanLaterButton()
{
    return fixedText("AdviceToCleanLaterButton", "Later");
}
