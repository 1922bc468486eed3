#include "Model/AppsList/BundleIDsSearcher.h"

#include "Core/FileItem.h"
#include "Core/FolderListings.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/AppsList/BundleIDsSearcherDelegate.h"
#include "Model/AppsList/BundleIdItem.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/KnowledgeBase/SystemSkipList.h"

#include <QStringList>

#include <algorithm>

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
    findIDsInFoldersWithDelegate(delegate);
    findIDsInExtensions();
}

void BundleIDsSearcher::findIDsInFoldersWithDelegate(const std::shared_ptr<BundleIDsSearcherDelegate>& delegate)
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
}

void BundleIDsSearcher::findIDsInExtensions()
{
    const std::shared_ptr<ExtGroups> groups = ExtManager::sharedManager()->extGroups();
    findIDsInExtensions(groups ? groups->bundleIDsOfItems() : QStringList());
}

void BundleIDsSearcher::findIDsInExtensions(const QStringList& identifiersOfExtensions)
{
    searchInExtensions(identifiersOfExtensions);
    if (const auto strong = m_pDelegate.lock())
        strong->onBundleIDsSearcherDone();
}

void BundleIDsSearcher::searchInFolder(
    const QString& folder, const QString& status, IdentifierFromChild identifierFromChild, bool withStrongAppReference)
{
    AppReport::shared().updateStatus(status);
    // In name order, so that the identifiers reach the separator alike on
    // every scan of one Mac (a group container's identifier makes a domain
    // of its own or not depending on what came before it).
    for (const NamedEntry& entry : entriesOfFolder(folder)) {
        const QString bundleId = identifierFromChild(entry.name, entry.isFolder);
        if (!bundleId.isEmpty())
            addBundleID(bundleId, withStrongAppReference);
    }
}

std::vector<BundleIDsSearcher::NamedEntry> BundleIDsSearcher::entriesOfFolder(const QString& folder)
{
    using Kind = Platform::ListedEntry::Kind;
    std::vector<NamedEntry> named;
    // The folder itself as a file tree takes it: no link, package or
    // skipped folder is listed.
    const std::shared_ptr<FileItem> root = FileItem::createTreeForPath(folder, 0);
    if (!root || !root->isDir() || root->isPackage())
        return named;
    // The listing kept while the folder is at rest: these folders hold an
    // entry for every application the user ever ran, and a rescan of an
    // unchanged Library asks each of them one look instead of reading it
    // and examining its folders again. Only names and kinds are used, and
    // a listing tells both but for links and entries of unknown kind,
    // which are examined as a file tree examines them.
    const FolderListings::Listing listing = FolderListings::listingOf(folder, true);
    named.reserve(listing.entries->size());
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (const Platform::ListedEntry& entry : *listing.entries) {
        const QString path = prefix + entry.name;
        if (SystemSkipList::shared().contains(path))
            continue;
        bool isFolder = entry.kind == Kind::Folder;
        if (entry.kind == Kind::SymbolicLink || entry.kind == Kind::Unknown) {
            const std::shared_ptr<FileItem> examined = FileItem::createTreeForListedEntry(path, 0, entry.kind);
            if (!examined)
                continue;
            isFolder = examined->isDir();
        }
        named.push_back({ entry.name, isFolder });
    }
    return named;
}

void BundleIDsSearcher::searchInExtensions(const QStringList& identifiersOfExtensions)
{
    AppReport::shared().updateStatus(QStringLiteral("Start search bundle ids using extensions ..."));
    for (const QString& bundleId : identifiersOfExtensions)
        addBundleID(bundleId, false);
}

void BundleIDsSearcher::addBundleID(const QString& bundleId, bool withStrongAppReference)
{
    const auto delegate = m_pDelegate.lock();
    if (!delegate)
        return;
    delegate->onBundleIDsSearcherFoundBundleIDItem(BundleIdItem::bundleId(bundleId, withStrongAppReference));
}

QString BundleIDsSearcher::separateBundleID(const QString& entryName, bool isFolder)
{
    QString name = entryName;
    if (name.startsWith(kWidgetPrefix))
        name.remove(0, kWidgetPrefix.size());
    if (!isFolder)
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
    // An identifier begins with a domain's top level, which is never made
    // of digits alone: such a name is a version's ("2.1.3") or numbers a
    // copy or an instance ("1.vendor.tool").
    const QStringView top = QStringView(name).left(first);
    if (std::all_of(top.cbegin(), top.cend(), [](QChar c) { return c.isDigit(); }))
        return {};
    return name;
}

QString BundleIDsSearcher::savedApplicationStateBundleIdFromFile(const QString& name, bool /*isFolder*/)
{
    if (!name.endsWith(kSavedStateSuffix))
        return {};
    return name.left(name.size() - kSavedStateSuffix.size());
}
