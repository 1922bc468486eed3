#include "Model/AppsList/BundleIDsSearcher.h"

#include "Core/FileItem.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/AppsList/BundleIDsSearcherDelegate.h"
#include "Model/AppsList/BundleIdItem.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"

#include <QStringList>

namespace {

const QString kWidgetPrefix = QStringLiteral("widget-");
const QString kPlistSuffix = QStringLiteral(".plist");
const QString kSharedFileListSuffix = QStringLiteral(".LSSharedFileList");
const QString kSavedStateSuffix = QStringLiteral(".savedState");

// Drops the last extension; a name that is only ".name" keeps it whole.
QString deletingPathExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

// Cuts the suffix off; false when the name is not longer than the suffix.
bool cutSuffix(QString& name, const QString& suffix)
{
    if (name.size() <= suffix.size())
        return false;
    name.chop(suffix.size());
    return true;
}

} // namespace

std::shared_ptr<BundleIDsSearcher> BundleIDsSearcher::init()
{
    return std::make_shared<BundleIDsSearcher>();
}

void BundleIDsSearcher::findIDsWithDelegate(const std::shared_ptr<BundleIDsSearcherDelegate>& delegate)
{
    m_pDelegate = delegate;
    AppReport::shared().updateStatus(QStringLiteral("Start search bundle ids..."));

    const QString& home = PathsGenerator::GetInstance().getHomeDirectory();
    searchInFolder(home + QStringLiteral("/Library/Containers"),
        QStringLiteral("Start search bundle ids in ~/Library/Containers ..."), &BundleIDsSearcher::separateBundleID,
        true);
    searchInFolder(home + QStringLiteral("/Library/Preferences"),
        QStringLiteral("Start search bundle ids in ~/Library/Preferences ..."), &BundleIDsSearcher::separateBundleID,
        false);
    searchInFolder(home + QStringLiteral("/Library/Saved Application State"),
        QStringLiteral("Start search bundle ids in ~/Library/Saved Application State ..."),
        &BundleIDsSearcher::savedApplicationStateBundleIdFromFile, false);
    searchInExtensions();

    if (const auto strong = m_pDelegate.lock())
        strong->onBundleIDsSearcherDone();
}

void BundleIDsSearcher::searchInFolder(
    const QString& folder, const QString& status, IdentifierFromChild identifierFromChild, bool withStrongAppReference)
{
    AppReport::shared().updateStatus(status);
    const std::shared_ptr<FileItem> tree = FileItem::createTreeForPath(folder, 1);
    if (!tree)
        return;
    const FileItem::ChildList* children = tree->childrenInNameOrder();
    if (!children)
        return;
    // In name order, so that the identifiers reach the separator alike on
    // every scan of one Mac (a group container's identifier makes a domain
    // of its own or not depending on what came before it).
    for (const std::shared_ptr<FileItem>& child : *children) {
        const QString bundleId = identifierFromChild(child);
        if (!bundleId.isEmpty())
            addBundleID(bundleId, withStrongAppReference);
    }
}

void BundleIDsSearcher::searchInExtensions()
{
    AppReport::shared().updateStatus(QStringLiteral("Start search bundle ids using extensions ..."));
    const std::shared_ptr<ExtGroups> groups = ExtManager::sharedManager()->extGroups();
    if (!groups)
        return;
    for (const std::shared_ptr<GenericExtGroup>& group : groups->allGroupsIncludeHidden()) {
        if (!group)
            continue;
        for (const std::shared_ptr<GenericExtItem>& item : group->itemsWithSkippedItems()) {
            if (!item)
                continue;
            const QString bundleId = item->bundleID();
            if (!bundleId.isEmpty())
                addBundleID(bundleId, false);
        }
    }
}

void BundleIDsSearcher::addBundleID(const QString& bundleId, bool withStrongAppReference)
{
    const auto delegate = m_pDelegate.lock();
    if (!delegate)
        return;
    delegate->onBundleIDsSearcherFoundBundleIDItem(BundleIdItem::bundleId(bundleId, withStrongAppReference));
}

QString BundleIDsSearcher::separateBundleID(const std::shared_ptr<FileItem>& child)
{
    if (!child)
        return {};
    QString name = child->getNameWithExt();
    if (name.startsWith(kWidgetPrefix))
        name.remove(0, kWidgetPrefix.size());
    if (!child->isDir())
        name = deletingPathExtension(name);

    for (;;) {
        if (name.endsWith(kPlistSuffix)) {
            if (!cutSuffix(name, kPlistSuffix))
                return {};
        } else if (name.endsWith(kSharedFileListSuffix)) {
            if (!cutSuffix(name, kSharedFileListSuffix))
                return {};
        } else {
            break;
        }
    }

    const qsizetype first = name.indexOf(QLatin1Char('.'));
    if (first < 0 || first == name.lastIndexOf(QLatin1Char('.')))
        return {};
    return name;
}

QString BundleIDsSearcher::savedApplicationStateBundleIdFromFile(const std::shared_ptr<FileItem>& child)
{
    if (!child)
        return {};
    const QString& name = child->getNameWithExt();
    if (!name.endsWith(kSavedStateSuffix))
        return {};
    return name.left(name.size() - kSavedStateSuffix.size());
}
