#pragma once

#include "Model/Extensions/BrowserFiles.h"
#include "Model/Extensions/V8ScanResultExtras.h"

#include <QSet>
#include <QString>

#include <functional>

// The extensions of one Chromium-family profile: every extension folder
// under the profile's "Extensions" with a manifest in its version folder,
// with its name (a localised name looked up in its messages), version,
// icon and storage folders, and the application shims of the profile when
// there is a shim folder. Used on one thread.
class V8Scanner {
public:
    using FoundItem = std::function<void(V8ScanResultExtras)>;

    // The shim folder may be null.
    V8Scanner(QString cachesPath, QString applicationsPath, QString extensionsPath);

    const QString& cachesPath() const { return m_cachesPath; }
    const QString& applicationsPath() const { return m_applicationsPath; }
    const QString& extensionsPath() const { return m_extensionsPath; }
    const QString& chromeProfileName() const { return m_chromeProfileName; }
    void setChromeProfileName(const QString& name) { m_chromeProfileName = name; }

    // The shims first, so that an extension reported as a shim's is not
    // reported again from the extensions folder.
    void scanWithActionOnFoundItem(const FoundItem& found);

    // The first version folder of the extension; null without one.
    QString getExtensionsURLWithExtensionID(const QString& identifier) const;
    // The extension's folders that exist, its own folder first.
    std::vector<std::shared_ptr<DepFileItem>> addDependensiesOfExtensionWithID(const QString& identifier) const;
    // Among sizes up to 100 the largest; the first above 100 that beats it
    // ends the search. A null image without one that loads.
    static QImage getIconFromItems(const BrowserFiles::Json& manifest, const QString& versionFolder);
    // The manifest's name, a "__MSG_key__" name looked up in the default
    // locale's messages; "Broken Extension" when it cannot be had.
    static QString getNameForItems(const BrowserFiles::Json& manifest, const QString& versionFolder);

private:
    void enumerateAppDirectory(const QString& folder, const FoundItem& found);
    void enumerateExtensionDirectory(const QString& folder, const FoundItem& found);
    void findCachesOfAppAtPath(const QString& shimPath, const QString& identifier, const FoundItem& found);
    void findCachesOfTheExtension(const QString& path, const QString& identifier, const FoundItem& found);

    const QString m_cachesPath;
    const QString m_applicationsPath;
    const QString m_extensionsPath;
    QSet<QString> m_appsIds;
    QString m_chromeProfileName;
};
