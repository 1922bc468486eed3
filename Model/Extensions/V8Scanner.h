#pragma once

#include "Model/Extensions/BrowserFiles.h"
#include "Model/Extensions/BrowserFolderListing.h"
#include "Model/Extensions/V8ScanSteps.h"
#include "Model/Extensions/V8ScanResultExtras.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

// The extensions of one Chromium-family profile: every extension folder
// under the profile's "Extensions" with a manifest in its version folder,
// with its name (a localised name looked up in its messages), version,
// icon and storage folders, and the application shims of the profile when
// there is a shim folder. Its steps may run on several threads at once;
// the rest is used on one thread.
class V8Scanner {
public:
    using FoundItem = V8ScanReport::FoundItem;
    // One extension or shim, or a status line, of a scan.
    using Step = V8ScanSteps::Step;

    // The shim folder may be null.
    V8Scanner(QString cachesPath, QString applicationsPath, QString extensionsPath);

    const QString& cachesPath() const { return m_cachesPath; }
    const QString& applicationsPath() const { return m_applicationsPath; }
    const QString& extensionsPath() const { return m_extensionsPath; }
    const QString& chromeProfileName() const { return m_chromeProfileName; }
    void setChromeProfileName(const QString& name) { m_chromeProfileName = name; }

    // The shims first, so that an extension reported as a shim's is not
    // reported again from the extensions folder. One step after another.
    void scanWithActionOnFoundItem(const FoundItem& found);
    // The same scan as steps: the folders are listed now, each step reads
    // one extension or shim. The steps hold the scanner without owning it
    // and read the listings it keeps: ask for new steps only once the last
    // ones have all run (each scan makes scanners of its own).
    std::vector<Step> steps();
    // Runs the steps on up to `threads` threads (the caller's among them)
    // and tells each step's report as soon as every step before it told
    // its own, so the lines and the extensions come in the steps' order.
    // Returns when all are told.
    static void runSteps(const std::vector<Step>& steps, std::size_t threads, const FoundItem& found);
    static Step statusStep(QString line);

    // The first version folder of the extension; null without one.
    QString getExtensionsURLWithExtensionID(const QString& identifier) const;
    // The extension's folders that exist, its own folder first, each as
    // the folder alone: its size is measured from its path, and its review
    // row and its removal go by its path too, so nothing reads what a tree
    // of its contents would hold.
    std::vector<std::shared_ptr<DepFileItem>> addDependensiesOfExtensionWithID(
        const QString& identifier, V8ScanReport& report) const;
    // Among sizes up to 100 the largest; the first above 100 that beats it
    // ends the search. A null image without one that loads.
    static QImage getIconFromItems(const BrowserFiles::Json& manifest, const QString& versionFolder);
    // The manifest's name, a "__MSG_key__" name looked up in the default
    // locale's messages; "Broken Extension" when it cannot be had.
    static QString getNameForItems(const BrowserFiles::Json& manifest, const QString& versionFolder);

private:
    // Lists the folders that hold the extensions' storage folders, once a
    // scan: five of the seven storage folders asked for are usually
    // missing.
    void listStorageFolders();
    void enumerateAppDirectory(const QString& folder, std::vector<Step>& steps);
    void enumerateExtensionDirectory(const QString& folder, std::vector<Step>& steps);
    void findCachesOfAppAtPath(const QString& shimPath, const QString& identifier, V8ScanReport& report) const;
    void findCachesOfTheExtension(const QString& path, const QString& identifier, V8ScanReport& report) const;

    const QString m_cachesPath;
    const QString m_applicationsPath;
    const QString m_extensionsPath;
    QSet<QString> m_appsIds;
    // By folder. Read-only while the steps run.
    QHash<QString, BrowserFolderListing> m_storageListings;
    QString m_chromeProfileName;
};
