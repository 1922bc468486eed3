/*
 * Puts the texts of the applications list into the shared catalogue rows at start-up. A TableRows
 * chain gathers one row per key, take() hands the rows to registerCatalogueRows, and no test is
 * declared here. The checks run later in the table tests, which walk catalogueRows() and compare
 * each row with the shipped AppsListLocalizable table and with what its accessor answers. Those
 * tests also go the other way: a shipped key without a row fails, so a new text in this table
 * needs a new row in the chain.
 */
#include "TableRows.h"
#include "Views/Texts/AppsListLocalizable.h"

namespace AppsListTextsTestFile {

// The list's texts are plain look-ups and one-argument formats; the rows say
// all there is to check about them.
namespace {

// The initializer does the work at start-up; the returned count goes unread, hence maybe_unused.
// Plain texts pass the accessor itself, while formatted ones need a lambda, because a row calls
// its accessor without arguments. The lambda fixes the sample: "%@+" with "99" must answer "99+",
// and the launch text must keep its quotes around Pixel Forge. Rows are told apart by key, not by
// text: "Selected" stands under SortMenu_bySelected, Filter_Selected and
// Section_Selection_Selected, each with its own accessor. Both the key and the English text must
// match the shipped table exactly, down to case and punctuation.
[[maybe_unused]] const int appsListLocalizableRows = registerCatalogueRows(
    TableRows("AppsListLocalizable")
        .formatted(
            "BadgeMoreThan", "%@+", [] { return AppsListLocalizable::badgeMoreThanValue("99"); }, "99+")
        .text("NewItemBadge_Title", "New", AppsListLocalizable::newItemBadgeTitle)
        .text("UninstallButton_Title", "Uninstall", AppsListLocalizable::uninstallButtonTitle)
        .text("SortMenu_byName_AZ", "Name: A to Z", AppsListLocalizable::sortMenuByName_AZ)
        .text("SortMenu_byName_ZA", "Name: Z to A", AppsListLocalizable::sortMenuByName_ZA)
        .text("SortMenu_bySize_LargeToSmall", "Size: Large to Small", AppsListLocalizable::sortMenuBySize_LargeToSmall)
        .text("SortMenu_bySize_SmallToLarge", "Size: Small to Large", AppsListLocalizable::sortMenuBySize_SmallToLarge)
        .text("SortMenu_byDate_NewToOld", "Date: Newest to Oldest", AppsListLocalizable::sortMenuByDate_NewToOld)
        .text("SortMenu_byDate_OldToNew", "Date: Oldest to Newest", AppsListLocalizable::sortMenuByDate_OldToNew)
        .text("SortMenu_bySelected", "Selected", AppsListLocalizable::sortMenuBySelected)
        .text("SortMenu_byNewest", "Newest", AppsListLocalizable::sortMenuByNewest)
        .text("SortLabel_bySize", "Sort by Size", AppsListLocalizable::sortLabelBySize)
        .text("SortLabel_byDate", "Sort by Date", AppsListLocalizable::sortLabelByDate)
        .text("SortLabel_byName", "Sort by Name", AppsListLocalizable::sortLabelByName)
        .text("SortLabel_bySelected", "Sort by Selected", AppsListLocalizable::sortLabelBySelected)
        .text("SortLabel_byNewest", "Sort by Newest", AppsListLocalizable::sortLabelByNewest)
        .text("Filter_AllApplications", "All Applications", AppsListLocalizable::filterAllApplications)
        .text("Filter_AllRemains", "All Remains", AppsListLocalizable::filterAllRemains)
        .text("Filter_LargeAndOld", "Large & Old", AppsListLocalizable::filterLargeAndOld)
        .text("Filter_Selected", "Selected", AppsListLocalizable::filterSelected)
        .text("Section_Size_Less10MB", "From 1 KB to 10 MB", AppsListLocalizable::sectionLess10MB)
        .text("Section_Size_Less100MB", "From 10 MB to 100 MB", AppsListLocalizable::sectionLess100MB)
        .text("Section_Size_Less1GB", "From 100 MB to 1 GB", AppsListLocalizable::sectionLess1GB)
        .text("Section_Size_More1GB", "More than 1 GB", AppsListLocalizable::sectionMore1GB)
        .text("Section_Time_Today", "Today", AppsListLocalizable::sectionToday)
        .text("Section_Time_SevenDays", "Previous 7 Days", AppsListLocalizable::sectionSevenDays)
        .text("Section_Time_ThirtyDays", "Previous 30 Days", AppsListLocalizable::sectionThirtyDays)
        .text("Section_Time_ThisYear", "This Year", AppsListLocalizable::sectionThisYear)
        .text("Section_Time_OverAYearAgo", "Over a Year Ago", AppsListLocalizable::sectionOverAYearAgo)
        .text("Section_Selection_Selected", "Selected", AppsListLocalizable::sectionSelected)
        .text("Section_Selection_NotSelected", "Not Selected", AppsListLocalizable::sectionNotSelected)
        .text("Section_Newest", "Newest Items", AppsListLocalizable::sectionNewest)
        .text("Search_Placeholder", "Search", AppsListLocalizable::searchFieldPlaceholder)
        .text("ItemMenu_Deselect", "Deselect", AppsListLocalizable::deselectItem)
        .text("ItemMenu_SelectForUninstall", "Select to Uninstall", AppsListLocalizable::selectForUninstallItem)
        .text("ItemMenu_SelectForRemoval", "Select for Removal", AppsListLocalizable::selectForRemovalItem)
        .text("ItemMenu_SelectServiceFiles", "Select Service Files for Removal",
            AppsListLocalizable::selectServiceFilesOfItem)
        .text("ItemMenu_Reveal", "Reveal in Finder", AppsListLocalizable::revealItem)
        .text("ItemMenu_GetInfo", "Get Info", AppsListLocalizable::getInfoOfItem)
        .formatted(
            "ItemMenu_Launch", "Launch \"%@\"", [] { return AppsListLocalizable::launch("Pixel Forge"); },
            "Launch \"Pixel Forge\"")
        .formatted(
            "ItemMenu_LookUp", "Look Up \"%@\"", [] { return AppsListLocalizable::lookUp("Pixel Forge"); },
            "Look Up \"Pixel Forge\"")
        .formatted(
            "ItemMenu_AddToSkipList", "Add \"%@\" to Skip List",
            [] { return AppsListLocalizable::addToSkipList("Pixel Forge"); }, "Add \"Pixel Forge\" to Skip List")
        .take());

} // namespace

} // namespace AppsListTextsTestFile
