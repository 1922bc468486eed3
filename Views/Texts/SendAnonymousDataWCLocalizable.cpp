/*
 * Supplies the words of the consent dialog as fixed lookups in one table, with the English text
 * beside each key.
 */
#include "Views/Texts/SendAnonymousDataWCLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(
        SendAnonymousDataWCLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

} // namespace

QString SendAnonymousDataWCLocalizable::acceptButton()
{
    return fixedText("AcceptButton", "Agree");
}

QString SendAnonymousDataWCLocalizable::declineButton()
{
    return fixedText("DeclineButton", "No");
}

QString SendAnonymousDataWCLocalizable::windowTitle()
{
    return fixedText("WindowTitle", "User experience improvement");
}

QString SendAnonymousDataWCLocalizable::messageTitle()
{
    return fixedText("MessageTitle", "Would you like to share diagnostic reports and non-sensitive usage information?");
}

QString SendAnonymousDataWCLocalizable::messageDescription()
{
    // The link tags enclose "Learn More." inside the text itself, so a translation can put the
    // link where its wording needs it. No code here removes the tags; whoever shows the
    // description has to handle them.
    return fixedText("MessageDescription",
        "No sensitive data is collected, and we don't receive any information that could tell us who you are.  "
        "<link>Learn More.</link>");
}
