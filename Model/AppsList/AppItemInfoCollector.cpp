/*
 * Merges what an application's items say about it into one set of display values, one item at a
 * time. Texts and document types come from the first item that offers a non-empty value, so they
 * may stem from different bundles and the feeding order matters. The dates are instead compared
 * across all items.
 */
#include "Model/AppsList/AppItemInfoCollector.h"

#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Platform/Foundation/FileManager.h"

namespace {

// The closing slash matters: "/Applications Old/X.app" does not match, nor does
// "/Users/a/Applications/X.app", since the prefix must open the path.
const QString kApplicationsFolderPrefix = QStringLiteral("/Applications/");

} // namespace

void AppItemInfoCollector::updateUsingAppDepItem(const std::shared_ptr<AppDependencyItem>& item)
{
    if (!item)
        return;
    m_bHasPath = true;
    const QString path = item->getPath();
    if (!m_bundleItemInApplicationsFolder && path.startsWith(kApplicationsFolderPrefix))
        m_bundleItemInApplicationsFolder = item;
    if (!m_anyBundleItem)
        m_anyBundleItem = item;

    if (m_sRealBinaryName.isEmpty())
        m_sRealBinaryName = realBinaryNameForPath(path);

    // The bundle is read again for each item while one of these five values is still empty;
    // fillFromBundleOfItem then fills only the gaps.
    if (m_sPathToIcon.isEmpty() || m_sDisplayName.isEmpty() || m_sBundleName.isEmpty()
        || m_arrSupportedFileTypes.isEmpty() || m_sBinaryName.isEmpty())
        fillFromBundleOfItem(*item);

    const QDateTime created = item->getCreationDate();
    // Invalid dates are passed over. Items created in May, then March, then June leave March.
    if (created.isValid() && (!m_pCreationDate.isValid() || created < m_pCreationDate))
        m_pCreationDate = created;
    const QDateTime used = item->getLastAccessDate();
    if (used.isValid() && (!m_pLastAcessDate.isValid() || used > m_pLastAcessDate))
        m_pLastAcessDate = used;
}

std::shared_ptr<AppDependencyItem> AppItemInfoCollector::mainBundleDepItem() const
{
    return m_bundleItemInApplicationsFolder ? m_bundleItemInApplicationsFolder : m_anyBundleItem;
}

void AppItemInfoCollector::fillFromBundleOfItem(const AppDependencyItem& item)
{
    // Only a found bundle describes an application.
    const std::shared_ptr<DepFileItem>& depItem = item.getDepFileItem();
    if (!depItem || !depItem->isBundleDepItem())
        return;
    // The unchecked cast relies on the isBundleDepItem() test just above.
    const auto bundle = std::static_pointer_cast<BundleDepFileItem>(depItem);
    if (m_sPathToIcon.isEmpty())
        m_sPathToIcon = bundle->getIconPath();
    if (m_sDisplayName.isEmpty())
        m_sDisplayName = bundle->getDisplayNameFromBundle();
    if (m_sBundleName.isEmpty())
        m_sBundleName = bundle->getBundleNameFromBundle();
    if (m_sBinaryName.isEmpty())
        m_sBinaryName = bundle->getBundleExecutableNameFromBundle();
    if (m_arrSupportedFileTypes.isEmpty())
        m_arrSupportedFileTypes = bundle->createListOfAllSupportedFileTypesFromBunle();
}

QString AppItemInfoCollector::realBinaryNameForPath(const QString& path)
{
    const QString name = Platform::FileManager::defaultManager().displayNameWithoutExtensionAtPath(path);
    // The result is never empty, so the first item fed settles the name and later ones are not
    // asked.
    return name.isEmpty() ? QStringLiteral("app") : name;
}
