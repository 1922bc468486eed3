#pragma once

#include "Platform/Foundation/Bundle.h"

#include <QString>

// Icon files named by a bundle's Info dictionary; used for the icons of
// preference panes among related files and extensions.
class NSBundleIcon {
public:
    // The value when it is a non-empty string, else a null QString.
    static QString stringObjectForInfoDictionaryKey(const Platform::Bundle& bundle, const QString& key);
    // The path of the resource named under the key. The default extension
    // completes only a name that has no extension of its own.
    static QString getResourcePathFromBundleKey(
        const Platform::Bundle& bundle, const QString& key, const QString& defaultExtension);
    static QString preferencesPaneIconPath(const Platform::Bundle& bundle);
};
