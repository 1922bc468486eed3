#pragma once

#include <QString>

// The product's names and version as the texts insert them, read from the
// main bundle's Info dictionary.
class PromoManager {
public:
    // "CFBundleName"; null when the main bundle lacks it.
    static QString getAppName();
    // The fixed short name of the product.
    static QString getAppShortName();
    // getAppReleaseVersionWithBuildNumberWithMarks() without the "v".
    static QString getAppReleaseVersionWithBuildNumber();
    // "7.2 (123) Pro" from the short version and the build number ("v7.2
    // (123) Pro" with marks); the short version alone when either is
    // missing; null without a short version. " Pro" is appended unless the text already ends with it.
    static QString getAppReleaseVersionWithBuildNumberWithMarks(bool withMarks);
};
