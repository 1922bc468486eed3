#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace Platform {

// A bundle folder (an application, a preference pane, a plug-in) and its
// Info.plist, as the Mac's bundles are read.
class Bundle {
public:
    // The bundle of the running program: the folder that holds
    // Contents/MacOS/<executable>. A program outside any bundle gets the
    // folder of its executable, with an empty Info dictionary.
    static std::shared_ptr<Bundle> mainBundle();
    // Tests run outside the bundles; they name the bundle they stand for.
    static void setMainBundlePathForTesting(const QString& bundlePath);

    // The bundle at the path; none when nothing is there or it is no folder.
    static std::shared_ptr<Bundle> bundleWithPath(const QString& path);

    // Path of the Info.plist of a bundle folder: Contents/Info.plist, or a
    // flat bundle's Info.plist; either found whatever the case of its name
    // (the Mac's file system ignores case). Empty when there is none.
    static QString infoPlistPathForBundle(const QString& bundlePath);
    // Only "Contents/Info.plist", whatever the case of either name, as a
    // regular file reached without following a link. Empty when there is
    // none: a flat bundle's own Info.plist does not count.
    static QString contentsInfoPlistPathForBundle(const QString& bundlePath);

    const QString& bundlePath() const { return m_path; }
    QString bundleIdentifier() const;
    const QVariantMap& infoDictionary() const { return m_info; }
    QVariant objectForInfoDictionaryKey(const QString& key) const;

    QString executablePath() const;
    QString resourcePath() const;
    // The path of a resource in the bundle's Resources folder (searching the
    // language folders of the user's languages, then the folder itself);
    // empty when it does not exist. The extension may be empty or given with
    // the name.
    QString pathForResource(const QString& name, const QString& extension) const;

    explicit Bundle(QString path);

private:
    QString m_path;
    QVariantMap m_info;
};

} // namespace Platform
