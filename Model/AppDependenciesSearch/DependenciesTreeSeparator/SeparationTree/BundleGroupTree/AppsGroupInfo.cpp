/*
 * Collects what belongs to one application group and sorts out what must not. Bundles offered to
 * addSeparatedBundle() become members or are recorded by path as skipped or system ones.
 * addFolderEntryAtPath() then tests a folder entry against those records before turning it into a
 * related file. The bundles therefore have to be added before the folder's entries, or an entry
 * that is or holds one of them may be taken as a file.
 */
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/AppsGroupInfo.h"

#include "Core/FileItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"
#include "Model/AppDependenciesSearch/SeparatedBundleItem.h"
#include "Model/KnowledgeBase/BundleExcludeList.h"
#include "Platform/Dispatch/DispatchQueue.h"

#include <algorithm>

namespace {

// The type given to each related file made from a folder entry.
constexpr int32_t ApplicationSupportType = 3;

// Compares pointers, not paths: two objects for the same path are both kept. Null is ignored, and
// the order of insertion stays.
template <typename T> void appendOnce(std::vector<std::shared_ptr<T>>& objects, const std::shared_ptr<T>& object)
{
    if (object && std::find(objects.begin(), objects.end(), object) == objects.end())
        objects.push_back(object);
}

} // namespace

AppsGroupInfo::AppsGroupInfo(QString uniqueIdentifier, QString name)
    : m_uniqueIdentifier(std::move(uniqueIdentifier))
    , m_name(std::move(name))
{
}

void AppsGroupInfo::addExtraDependency(const std::shared_ptr<DepFileItem>& item)
{
    appendOnce(m_extraDependencies, item);
}

// Members enter only here and only with a bundle, which isMemberBundlePath() relies on when it
// dereferences each one. The skip list is asked first, so a system bundle on it is recorded as
// skipped only.
void AppsGroupInfo::addSeparatedBundle(const std::shared_ptr<SeparatedBundleItem>& item)
{
    if (!item || !item->bundle())
        return;
    const QString path = item->bundle()->getPath();
    if (item->bundle()->isInSkipList()) {
        m_skipBundles.insert(path);
        return;
    }
    if (item->bundle()->isSystem()) {
        m_systemBundles.insert(path);
        return;
    }
    appendOnce(m_bundles, item);
}

// Blocks until the main thread has answered, so the main thread must not be waiting for the
// calling queue. On the main thread the test runs directly, because a sync() onto its own queue
// would never return.
bool AppsGroupInfo::isSystemApplicationAt(const QString& path)
{
    bool isSystem = false;
    const auto test = [&] {
        const auto identifier = DomainIdentifierBuilder::shared().findIdentifierForBundleAt(path);
        isSystem = identifier && BundleExcludeList::GetInstance().isSystemDomainIdentifier(identifier);
    };
    // The identifier builder may consult the knowledge base, which lives on
    // the main thread.
    if (Platform::DispatchQueue::isMainThread())
        test();
    else
        Platform::DispatchQueue::main()->sync(test);
    return isSystem;
}

void AppsGroupInfo::addFolderEntryAtPath(const QString& path)
{
    // A member's bundle is the member's, whether or not the list on the
    // main queue has made its related file yet: the group's files must not
    // depend on which thread ran first.
    if (path.isEmpty() || isMemberBundlePath(path)
        || AppDependencyItemGenerator::GetInstance().getCachedItemByPath(path))
        return;
    if (isSystemApplicationAt(path)) {
        m_systemBundles.insert(path);
        return;
    }
    // An entry that merely contains a recorded bundle is refused too: with "/Apps/Suite/Tool.app"
    // skipped, the entry "/Apps/Suite" is not taken.
    if (m_skipBundles.contains(path) || holdsAnyOf(path, m_skipBundles) || holdsAnyOf(path, m_systemBundles))
        return;
    const auto fileItem = FileItem::createTreeForPath(path);
    if (!fileItem || !fileItem->isExist())
        return;
    const QString name = fileItem->getNameWithExt();
    if (name.isEmpty() || isDSStoreFileName(name) || isIconFileName(name))
        return;
    const auto depItem = DepFileItem::initWithFileItem(fileItem, ApplicationSupportType);
    if (!depItem)
        return;
    if (const auto item = AppDependencyItemGenerator::GetInstance().createWithDepItem(depItem))
        m_filesFromFolderCombining.push_back(item);
}

bool AppsGroupInfo::isMemberBundlePath(const QString& path) const
{
    return std::any_of(m_bundles.begin(), m_bundles.end(),
        [&path](const std::shared_ptr<SeparatedBundleItem>& member) { return member->bundle()->getPath() == path; });
}

// The closing slash keeps siblings apart: "/Apps/Foo" does not hold "/Apps/Foobar/X.app". A path
// equal to the folder does not count as held, so callers test equality themselves.
bool AppsGroupInfo::holdsAnyOf(const QString& folder, const QSet<QString>& paths)
{
    // Removing such an entry as a whole would take the bundle with it.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (const QString& path : paths) {
        if (path.startsWith(prefix))
            return true;
    }
    return false;
}

bool AppsGroupInfo::isDSStoreFileName(const QString& name)
{
    return name == QStringLiteral(".DS_Store");
}

bool AppsGroupInfo::isIconFileName(const QString& name)
{
    return name == QStringLiteral("Icon\r") || name == QStringLiteral("Icon?");
}
