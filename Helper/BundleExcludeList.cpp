/*
 * Answers whether an identifier belongs to the main program or the helper, from a set built once
 * on first use.
 */
#include "Helper/BundleExcludeList.h"

#include "Core/WatcherSettings.h"

namespace Helper {

const BundleExcludeList& BundleExcludeList::GetInstance()
{
    static const BundleExcludeList instance;
    return instance;
}

BundleExcludeList::BundleExcludeList()
    : m_pExcludeAppsList { WatcherSettings::GetInstance().getMainAppBundleID().toLower(),
        WatcherSettings::GetInstance().getHelperAppBundleID().toLower() }
{
}

bool BundleExcludeList::isSystemBundleID(const QString& bundleId) const
{
    return isSystemBundleID(bundleId, true);
}

// The set holds lower-cased entries, so the question must be lower-cased as well or differently
// written identifiers would be missed. An empty identifier never matches.
bool BundleExcludeList::isSystemBundleID(const QString& bundleId, bool /*checkPreferences*/) const
{
    return !bundleId.isEmpty() && m_pExcludeAppsList.contains(bundleId.toLower());
}

} // namespace Helper
