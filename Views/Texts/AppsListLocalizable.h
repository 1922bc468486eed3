#pragma once

#include <QString>

// Words of the list on the left of the main window (applications or
// remains): row badge and button, sort menu and sort button, filters,
// section titles, search field and the context menu of a row. No markup.
class AppsListLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("AppsListLocalizable");

    // Badges and the row button. The value of the "more than" badge is the
    // largest count shown, already written as text.
    static QString badgeMoreThanValue(const QString& value);
    static QString newItemBadgeTitle();
    static QString uninstallButtonTitle();

    // Items of the sort menu, one per order.
    static QString sortMenuByName_AZ();
    static QString sortMenuByName_ZA();
    static QString sortMenuBySize_LargeToSmall();
    static QString sortMenuBySize_SmallToLarge();
    static QString sortMenuByDate_NewToOld();
    static QString sortMenuByDate_OldToNew();
    static QString sortMenuBySelected();
    static QString sortMenuByNewest();

    // Title of the sort button; the two orders of a kind share one title.
    static QString sortLabelBySize();
    static QString sortLabelByDate();
    static QString sortLabelByName();
    static QString sortLabelBySelected();
    static QString sortLabelByNewest();

    // Names of the filters of the list.
    static QString filterAllApplications();
    static QString filterAllRemains();
    static QString filterLargeAndOld();
    static QString filterSelected();

    // Section titles: by size, by date of last use, by selection, newest.
    static QString sectionLess10MB();
    static QString sectionLess100MB();
    static QString sectionLess1GB();
    static QString sectionMore1GB();
    static QString sectionToday();
    static QString sectionSevenDays();
    static QString sectionThirtyDays();
    static QString sectionThisYear();
    static QString sectionOverAYearAgo();
    static QString sectionSelected();
    static QString sectionNotSelected();
    static QString sectionNewest();

    // Placeholder of the empty search field.
    static QString searchFieldPlaceholder();

    // Context menu of a row; the formatted items take the item's display name.
    static QString deselectItem();
    static QString selectForUninstallItem();
    static QString selectForRemovalItem();
    static QString selectServiceFilesOfItem();
    static QString revealItem();
    static QString getInfoOfItem();
    static QString launch(const QString& name);
    static QString lookUp(const QString& name);
    static QString addToSkipList(const QString& name);
};
