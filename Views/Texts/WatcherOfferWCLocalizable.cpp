#include "Views/Texts/WatcherOfferWCLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(
        WatcherOfferWCLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        WatcherOfferWCLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

QString WatcherOfferWCLocalizable::yesButtonTitle()
{
    return fixedText("YesButtonTitle", "Yes");
}

QString WatcherOfferWCLocalizable::noButtonTitle()
{
    return fixedText("NoButtonTitle", "No");
}

QString WatcherOfferWCLocalizable::recommTypeOneTitle()
{
    return fixedText("RecommTypeOne_Title",
        "When you move any application to the Trash from your Mac, several related items still left on your disk.");
}

QString WatcherOfferWCLocalizable::recommTypeOneDescriptionWithAppName(const QString& appName)
{
    return formattedText("RecommTypeOne_Description",
        "Would you like %@ to offer you a complete uninstall of the removed application?", { appName });
}

QString WatcherOfferWCLocalizable::infoLabelText()
{
    return fixedText("InfoLabelText", "* You can change this option later in the Preferences.");
}

QString WatcherOfferWCLocalizable::defaultAppName()
{
    return fixedText("DefaultAppName", "App");
}

QString WatcherOfferWCLocalizable::recommTypeTwoTitleWithAppName(const QString& appName, qint64 numberOfApps)
{
    return formattedText("RecommTypeTwo_Title", "<b>%1$@</b> and %3$ld other app(s) have been moved to Trash.",
        { appName, numberOfApps < 2 ? 1 : 0, numberOfApps - 1 });
}

QString WatcherOfferWCLocalizable::recommTypeTwoDescriptionWithAppName(
    const QString& appName, const QString& size, qint64 numberOfApps)
{
    return formattedText("RecommTypeTwo_Description",
        "%1$@ has detected <b>%2$@</b> of remain files of %3$ld app(s) on your disk.\nWould you like to uninstall the "
        "applications completely?",
        { appName, size, numberOfApps });
}

QString WatcherOfferWCLocalizable::recommTypeThreeTitleWithSize(const QString& size)
{
    return formattedText("RecommTypeThree_Title", "You have <b>%@</b> of Remains.", { size });
}

QString WatcherOfferWCLocalizable::recommTypeThreeDescription()
{
    return fixedText(
        "RecommTypeThree_Description", "Would you like to review and remove them to cleanup your disk from junk?");
}

QString WatcherOfferWCLocalizable::suggestionToAddRunningAppFolderIntoLocationsTitleWithAppName(
    const QString& appName, qint64 appsCount)
{
    return formattedText("SuggestionToAddRunningAppFolderIntoLocations_Title",
        "%@ detected %zd launched from a folder outside the Locations list", { appName, appsCount });
}

QString WatcherOfferWCLocalizable::suggestionToAddRunningAppFolderIntoLocationsDescription()
{
    return fixedText("SuggestionToAddRunningAppFolderIntoLocations_Description",
        "Would you like to add this folder to Locations for future analysis?");
}
