/*
 * Provides the bottom bar's button titles, selection counts and folder-access wording from one
 * strings table, falling back to the English given here. Fixed texts and counted texts take
 * separate helpers, because a count may need a plural form chosen during lookup.
 */
#include "Views/Texts/BottomBarLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(BottomBarLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        BottomBarLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

QString BottomBarLocalizable::remove()
{
    return fixedText("BottomBar_Remove", "Remove");
}

QString BottomBarLocalizable::removeServiceFiles()
{
    return fixedText("BottomBar_RemoveServiceFiles", "Remove Service Files");
}

// The "(s)" covers both singular and plural when no plural entry exists: 3 gives "3 file(s)".
QString BottomBarLocalizable::filesSelectedCount(int64_t count)
{
    // The explicit qint64 selects one QVariant constructor even where int64_t is a long, which
    // would otherwise be ambiguous.
    return formattedText("BottomBar_FilesSelected", "%d file(s)", { qint64(count) });
}

QString BottomBarLocalizable::applicationsSelectedCount(int64_t count)
{
    return formattedText("BottomBar_ApplicationsSelected", "%d application(s)", { qint64(count) });
}

QString BottomBarLocalizable::GrandAccessToFolderDialogueToAddItIntoLocationsTitle()
{
    return fixedText("GrandAccessToFolderDialogueToAddItIntoLocationsTitle",
        "Grant access to the parent folder of the launched application");
}

QString BottomBarLocalizable::GrandAccessToFolderDialogueToAddItIntoLocationsGrandButtonTitle()
{
    return fixedText("GrandAccessToFolderDialogueToAddItIntoLocationsGrandButtonTitle", "Grant Access");
}
