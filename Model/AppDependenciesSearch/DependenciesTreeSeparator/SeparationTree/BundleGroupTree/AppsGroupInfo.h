#pragma once

#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class AppDependencyItem;
class DepFileItem;
class SeparatedBundleItem;

// One application group of a scan: its identity and name, the folder it
// stands for, its member applications, the entries of its folder that it
// takes as its own files, and the files it shares as a whole. Filled on the
// separation's queue, read on the main queue once the separation is done;
// nothing is locked.
//
// Beside the bundles turned away because they lie on the user's skip list
// it records those turned away as system bundles: a group whose folder
// holds either must never have that folder removed whole.
class AppsGroupInfo {
public:
    AppsGroupInfo(QString uniqueIdentifier, QString name);

    const QString& uniqueIdentifier() const { return m_uniqueIdentifier; }
    const QString& name() const { return m_name; }
    // None for a group without a folder.
    const QString& groupPath() const { return m_groupPath; }
    void setGroupPath(const QString& path) { m_groupPath = path; }

    const std::vector<std::shared_ptr<AppDependencyItem>>& filesFromFolderCombining() const
    {
        return m_filesFromFolderCombining;
    }
    const std::vector<std::shared_ptr<SeparatedBundleItem>>& separatedBundles() const { return m_bundles; }
    const std::vector<std::shared_ptr<DepFileItem>>& extraDependencies() const { return m_extraDependencies; }
    const QSet<QString>& skipBundles() const { return m_skipBundles; }
    const QSet<QString>& systemBundles() const { return m_systemBundles; }

    // The same object twice is kept once.
    void addExtraDependency(const std::shared_ptr<DepFileItem>& item);
    // A bundle on the user's skip list or a system bundle is no member; its
    // path is recorded in skipBundles or systemBundles.
    void addSeparatedBundle(const std::shared_ptr<SeparatedBundleItem>& item);
    // One immediate entry of the group's folder becomes an "Application
    // Support" file of the group, unless it is a member's bundle, already is
    // some application's related file, is or holds a system or skipped
    // application, is gone, or is the folder's view settings or custom icon
    // file.
    void addFolderEntryAtPath(const QString& path);
    void addSkipBundlePath(const QString& path) { m_skipBundles.insert(path); }
    // A system application lying somewhere in the group's folder that never
    // reached the group as a bundle.
    void addSystemBundlePath(const QString& path) { m_systemBundles.insert(path); }

    static bool isDSStoreFileName(const QString& name);
    // "Icon" followed by a carriage return, also met written "Icon?".
    static bool isIconFileName(const QString& name);

private:
    static bool isSystemApplicationAt(const QString& path);
    bool isMemberBundlePath(const QString& path) const;
    // Some path lies below the folder.
    static bool holdsAnyOf(const QString& folder, const QSet<QString>& paths);

    const QString m_uniqueIdentifier;
    const QString m_name;
    QString m_groupPath;
    std::vector<std::shared_ptr<AppDependencyItem>> m_filesFromFolderCombining;
    std::vector<std::shared_ptr<DepFileItem>> m_extraDependencies;
    std::vector<std::shared_ptr<SeparatedBundleItem>> m_bundles;
    QSet<QString> m_skipBundles;
    QSet<QString> m_systemBundles;
};
