/*
 * Turns each word of the list view into a lookup of a literal key in one strings table, with the
 * English wording sent along as the fallback. Texts without arguments go through fixedText, those
 * that embed a name or value through formattedText, and both end in CatalogueText. Nothing is
 * stored between calls, and no sorting, filtering or grouping is done here: the caller decides
 * which text fits its state.
 */
#include "Views/Texts/AppsListLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

// The unnamed namespace gives this helper internal linkage, so the other catalogues can define a
// helper of the same name bound to their own table. Compiling two of these sources as one
// translation unit would make the definitions collide.
QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(AppsListLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

// The English text is itself a format here, so its placeholders must match the arguments in number
// and order, and so must those of a translated entry.
QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        AppsListLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

// The plus sign belongs to the format, so the caller passes the bare number as text: "99" becomes
// "99+" in English. A translation can move or replace the sign.
QString AppsListLocalizable::badgeMoreThanValue(const QString& value)
{
    return formattedText("BadgeMoreThan", "%@+", { value });
}

QString AppsListLocalizable::newItemBadgeTitle()
{
    return fixedText("NewItemBadge_Title", "New");
}

QString AppsListLocalizable::uninstallButtonTitle()
{
    return fixedText("UninstallButton_Title", "Uninstall");
}

QString AppsListLocalizable::sortMenuByName_AZ()
{
    return fixedText("SortMenu_byName_AZ", "Name: A to Z");
}

QString AppsListLocalizable::sortMenuByName_ZA()
{
    return fixedText("SortMenu_byName_ZA", "Name: Z to A");
}

QString AppsListLocalizable::sortMenuBySize_LargeToSmall()
{
    return fixedText("SortMenu_bySize_LargeToSmall", "Size: Large to Small");
}

QString AppsListLocalizable::sortMenuBySize_SmallToLarge()
{
    return fixedText("SortMenu_bySize_SmallToLarge", "Size: Small to Large");
}

QString AppsListLocalizable::sortMenuByDate_NewToOld()
{
    return fixedText("SortMenu_byDate_NewToOld", "Date: Newest to Oldest");
}

QString AppsListLocalizable::sortMenuByDate_OldToNew()
{
    return fixedText("SortMenu_byDate_OldToNew", "Date: Oldest to Newest");
}

// The English word "Selected" is also used by a filter and by a section title, each under its own
// key. Keeping the keys apart lets a language use a different form in each place, so they should
// not be merged because the English matches.
QString AppsListLocalizable::sortMenuBySelected()
{
    return fixedText("SortMenu_bySelected", "Selected");
}

QString AppsListLocalizable::sortMenuByNewest()
{
    return fixedText("SortMenu_byNewest", "Newest");
}

QString AppsListLocalizable::sortLabelBySize()
{
    return fixedText("SortLabel_bySize", "Sort by Size");
}

QString AppsListLocalizable::sortLabelByDate()
{
    return fixedText("SortLabel_byDate", "Sort by Date");
}

QString AppsListLocalizable::sortLabelByName()
{
    return fixedText("SortLabel_byName", "Sort by Name");
}

QString AppsListLocalizable::sortLabelBySelected()
{
    return fixedText("SortLabel_bySelected", "Sort by Selected");
}

QString AppsListLocalizable::sortLabelByNewest()
{
    return fixedText("SortLabel_byNewest", "Sort by Newest");
}

QString AppsListLocalizable::filterAllApplications()
{
    return fixedText("Filter_AllApplications", "All Applications");
}

QString AppsListLocalizable::filterAllRemains()
{
    return fixedText("Filter_AllRemains", "All Remains");
}

QString AppsListLocalizable::filterLargeAndOld()
{
    return fixedText("Filter_LargeAndOld", "Large & Old");
}

QString AppsListLocalizable::filterSelected()
{
    return fixedText("Filter_Selected", "Selected");
}

// The key names only the upper bound, while the text shows both. Neighbouring size titles share
// their bounds: 10 MB ends this one and starts the next, as 100 MB and 1 GB do further on. Moving
// a bound therefore means editing two titles, and the code that sorts items into sections must
// agree, since these words enforce nothing.
QString AppsListLocalizable::sectionLess10MB()
{
    return fixedText("Section_Size_Less10MB", "From 1 KB to 10 MB");
}

QString AppsListLocalizable::sectionLess100MB()
{
    return fixedText("Section_Size_Less100MB", "From 10 MB to 100 MB");
}

QString AppsListLocalizable::sectionLess1GB()
{
    return fixedText("Section_Size_Less1GB", "From 100 MB to 1 GB");
}

QString AppsListLocalizable::sectionMore1GB()
{
    return fixedText("Section_Size_More1GB", "More than 1 GB");
}

QString AppsListLocalizable::sectionToday()
{
    return fixedText("Section_Time_Today", "Today");
}

QString AppsListLocalizable::sectionSevenDays()
{
    return fixedText("Section_Time_SevenDays", "Previous 7 Days");
}

QString AppsListLocalizable::sectionThirtyDays()
{
    return fixedText("Section_Time_ThirtyDays", "Previous 30 Days");
}

QString AppsListLocalizable::sectionThisYear()
{
    return fixedText("Section_Time_ThisYear", "This Year");
}

QString AppsListLocalizable::sectionOverAYearAgo()
{
    return fixedText("Section_Time_OverAYearAgo", "Over a Year Ago");
}

QString AppsListLocalizable::sectionSelected()
{
    return fixedText("Section_Selection_Selected", "Selected");
}

QString AppsListLocalizable::sectionNotSelected()
{
    return fixedText("Section_Selection_NotSelected", "Not Selected");
}

QString AppsListLocalizable::sectionNewest()
{
    return fixedText("Section_Newest", "Newest Items");
}

QString AppsListLocalizable::searchFieldPlaceholder()
{
    return fixedText("Search_Placeholder", "Search");
}

QString AppsListLocalizable::deselectItem()
{
    return fixedText("ItemMenu_Deselect", "Deselect");
}

// This wording and the "Removal" one have separate keys. The choice between them is left to the
// caller, as no item is passed in to decide by.
QString AppsListLocalizable::selectForUninstallItem()
{
    return fixedText("ItemMenu_SelectForUninstall", "Select to Uninstall");
}

QString AppsListLocalizable::selectForRemovalItem()
{
    return fixedText("ItemMenu_SelectForRemoval", "Select for Removal");
}

QString AppsListLocalizable::selectServiceFilesOfItem()
{
    return fixedText("ItemMenu_SelectServiceFiles", "Select Service Files for Removal");
}

QString AppsListLocalizable::revealItem()
{
    return fixedText("ItemMenu_Reveal", "Reveal in Finder");
}

QString AppsListLocalizable::getInfoOfItem()
{
    return fixedText("ItemMenu_GetInfo", "Get Info");
}

// The quotation marks are part of the format, so the name must come without them: "Notes" gives
// Launch "Notes". Passing the name as an argument instead of joining it to the text keeps a
// percent sign in a name out of the format string.
QString AppsListLocalizable::launch(const QString& name)
{
    return formattedText("ItemMenu_Launch", "Launch \"%@\"", { name });
}

QString AppsListLocalizable::lookUp(const QString& name)
{
    return formattedText("ItemMenu_LookUp", "Look Up \"%@\"", { name });
}

QString AppsListLocalizable::addToSkipList(const QString& name)
{
    return formattedText("ItemMenu_AddToSkipList", "Add \"%@\" to Skip List", { name });
}
