#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/UI/Color.h"

#include <QColorSpace>
#include <QString>

// The program's named colours (the palette "extra" of the platform colour
// type): every view asks for its colours here by name. A named colour is
// made afresh on every call; only colours read from hexadecimal strings
// are kept, in one process-wide cache.
class NSColorExtra {
public:
    static QColorSpace currentColorSpace();
    // Single-precision components, widened to double as they are.
    static Platform::Color properColorWithRed(float red, float green, float blue, float alpha);

    // "#RGB", "#ARGB", "#RRGGBB" or "#AARRGGBB" ("#" may stand anywhere and
    // is dropped; case does not matter). A null string gives none. Any
    // other length fails: none, the error (domain "Invalid color value",
    // the reason as its description) in `error`, and nothing cached.
    static Platform::Color colorWithHexString(const QString& hex, Platform::Error* error = nullptr);
    static Platform::Color colorWithHexStringNotCacheable(const QString& hex, Platform::Error* error = nullptr);
    // One component: the piece at `start`, a 1-character piece doubled
    // ("F" is "FF"), read as hexadecimal, over 255.
    static double colorComponentFrom(const QString& string, int start, int length);

    // Whether the cache holds a colour under exactly this string, and how
    // many it holds (tests).
    static bool isHexStringCached(const QString& hex);
    static qsizetype hexCacheCount();
    static void clearHexCache();

    static inline const QString InvalidColorValueName = QStringLiteral("Invalid color value");
    static Platform::Color welcomeBackgroundColor();
    static Platform::Color welcomeTextColor();
    static Platform::Color welcomeButtonTextColor();
    static Platform::Color commonTextColor();
    static Platform::Color commonBackgroundColor();
    static Platform::Color commonTableviewBackgroundColor();
    static Platform::Color bottomBarColor();
    static Platform::Color bottomBarSeparatorColor();
    static Platform::Color toolbarBackgroundColor();
    static Platform::Color toolbarTitleTextColor();
    static Platform::Color grayTextureColor();
    static Platform::Color applicationsSeparatorColor();
    static Platform::Color appsListTableHeaderColor();
    static Platform::Color appsListGroupColor();
    static Platform::Color appsListCellColor();
    static Platform::Color appsListGroupItemCellColor();
    static Platform::Color appsListCellSeparatorColor();
    static Platform::Color appsListCellSelectedSeparatorColor();
    static Platform::Color appsListTableFooterColor();
    static Platform::Color appsListTableHeaderBottomSeparatorColor();
    static Platform::Color appsListTableHeaderTopSeparatorColor();
    static Platform::Color appsListSelectedCellBordersColor();
    static Platform::Color appsListExtensionSelectedBordersColor();
    static Platform::Color dependenciesBackgroundColor();
    static Platform::Color dependenciesTableHeaderColor();
    static Platform::Color dependenciesGroupCellColor();
    static Platform::Color dependenciesCellColor();
    static Platform::Color dependenciesCellSeparatorColor();
    static Platform::Color dependenciesSelectedCellColor();
    static Platform::Color dragAndDropHintBackgroundColor();
    static Platform::Color selectedFilesBackgroundColor();
    static Platform::Color selectedFilesBottomBarColor();
    static Platform::Color selectedFilesSeparatorColor();
    static Platform::Color selectedFilesCellTextColor();
    static Platform::Color selectedFilesHeaderCellTextColor();
    static Platform::Color categoryBackgroundColor();
    static Platform::Color toolbarTopBackgroundColor();
    static Platform::Color toolbarTopShadowColor();
    static Platform::Color toolbarShadowSeparatorColor();
    static Platform::Color toolbarBottomBackgroundColor();
    static Platform::Color toolbarBottomShadowColor();
    static Platform::Color appInfoBarTopSeparatorColor();
    static Platform::Color appInfoBarBackgroundColor();
    static Platform::Color appInfoBarBottomSeparatorColor();
    static Platform::Color preferencesTableViewBg();
};
