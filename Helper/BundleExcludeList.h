#pragma once

#include <QSet>
#include <QString>

// The helper program's exclude list: it knows only the two own bundles, has
// no knowledge base and ignores the unsafe uninstall mode. The Trash watcher
// asks it whether a bundle dropped into the Trash is one of ours.
namespace Helper {

class BundleExcludeList {
public:
    static const BundleExcludeList& GetInstance();

    // True exactly for the main program and the helper, in any case;
    // checkPreferences is accepted for the callers' sake and changes nothing.
    bool isSystemBundleID(const QString& bundleId) const;
    bool isSystemBundleID(const QString& bundleId, bool checkPreferences) const;

    BundleExcludeList(const BundleExcludeList&) = delete;
    BundleExcludeList& operator=(const BundleExcludeList&) = delete;

private:
    BundleExcludeList();

    // Lower-cased bundle identifiers of the main program and the helper.
    const QSet<QString> m_pExcludeAppsList;
};

} // namespace Helper
