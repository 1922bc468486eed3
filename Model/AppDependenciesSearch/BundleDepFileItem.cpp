/*
 * Turns a found folder into a bundle item and works out what its path and Info dictionary tell
 * about it. The factories go from cheap tests to costly ones: the entry's kind, the bundle mark,
 * the group, a pass over the folder's names, and last the opening of the bundle. Both constructors
 * end in setUp, which stores the path, dictionary and flags before it derives the names from them.
 * The bundle object may come with the constructor or be opened later by getBundle, under its own
 * lock.
 */
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"

#include "Core/ApplicationDirectoryUtils.h"
#include "Core/FileItem.h"
#include "Core/FolderListings.h"
#include "Core/NSBundleApplicationBundle.h"
#include "Core/NSBundleIcon.h"
#include "Core/NSStringExtra.h"
#include "Core/ScanLocationManager.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppDependenciesSearch/PrefPaneOpener.h"
#include "Model/KnowledgeBase/BundleExcludeList.h"
#include "Network/RemovedItemDataCollected.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/BundleFolderNames.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/PropertyListCache.h"
#include "Platform/Security/CodeSignature.h"
#include "Platform/Workspace/FilePackages.h"
#include "Platform/Workspace/URLOpener.h"

#include <QDir>
#include <QFileInfo>

// Touches no item, so a caller can read the facts beforehand and pass them to initWithDiskFacts,
// which then reads no property list itself.
BundleDepFileItem::DiskFacts BundleDepFileItem::readDiskFacts(const QString& path)
{
    DiskFacts facts;
    if (path.isNull())
        return facts;
    const QString infoPath = Platform::Bundle::contentsInfoPlistPathForBundle(path);
    if (!infoPath.isEmpty()) {
        const std::optional<QVariant> info = Platform::PropertyListCache::readFile(infoPath);
        // A property list may have something other than a dictionary at its root, such as an
        // array. Then info stays unset, and the item ends up without bundle ID, names and version.
        if (info && info->typeId() == QMetaType::QVariantMap)
            facts.info = info->toMap();
    }
    // The names fall back on it only with a dictionary.
    if (facts.info)
        facts.shownName = Platform::FileManager::defaultManager().displayNameWithoutExtensionAtPath(path);
    return facts;
}

BundleDepFileItem::BundleDepFileItem(
    std::shared_ptr<FileItem> fileItem, std::shared_ptr<Platform::Bundle> bundle, int32_t groupType)
    : DepFileItem(fileItem, groupType)
{
    const QString path = fileItem ? fileItem->buildFullPath() : QString();
    setUp(path, readDiskFacts(path), std::move(bundle));
}

BundleDepFileItem::BundleDepFileItem(
    std::shared_ptr<FileItem> fileItem, std::shared_ptr<Platform::Bundle> bundle, int32_t groupType, DiskFacts facts)
    : DepFileItem(fileItem, groupType)
{
    setUp(fileItem ? fileItem->buildFullPath() : QString(), std::move(facts), std::move(bundle));
}

// The order counts: calculateDisplayAndBinaryName reads the dictionary that initDataUsingPath
// stores and falls back on m_shownName, so both must be in place first. It also asks for the group
// type, which the base constructor has set by then.
void BundleDepFileItem::setUp(const QString& path, DiskFacts facts, std::shared_ptr<Platform::Bundle> bundle)
{
    m_shownName = std::move(facts.shownName);
    initDataUsingPath(path, std::move(facts.info));
    calculateDisplayAndBinaryName();
    // Set without m_bundleLock, as setUp runs only from the constructors, before the item can be
    // shared. A missing bundle leaves the opening to getBundle.
    if (bundle)
        m_pBundle = std::move(bundle);
}

std::shared_ptr<BundleDepFileItem> BundleDepFileItem::initWithFileItem(
    std::shared_ptr<FileItem> fileItem, std::shared_ptr<Platform::Bundle> bundle, int32_t groupType)
{
    return std::make_shared<BundleDepFileItem>(std::move(fileItem), std::move(bundle), groupType);
}

std::shared_ptr<BundleDepFileItem> BundleDepFileItem::initWithDiskFacts(
    std::shared_ptr<FileItem> fileItem, std::shared_ptr<Platform::Bundle> bundle, int32_t groupType, DiskFacts facts)
{
    return std::make_shared<BundleDepFileItem>(std::move(fileItem), std::move(bundle), groupType, std::move(facts));
}

int32_t BundleDepFileItem::GroupTypeByFileName(const QString& path)
{
    if (ApplicationDirectoryUtils::isApplicationAtPath(path))
        return APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES;
    if (NSStringExtra::hasCaseInsensitiveSuffix(path, QStringLiteral(".prefPane")))
        return APP_DEPENDENCY_GROUP_TYPE_PREFERENCE_PANES;
    if (NSStringExtra::hasCaseInsensitiveSuffix(path, QStringLiteral("kext")))
        return APP_DEPENDENCY_GROUP_TYPE_KERNEL_EXTENSIONS;
    return APP_DEPENDENCY_GROUP_TYPE_UNKNOWN;
}

bool BundleDepFileItem::IsAppInfoDepGroup(int32_t groupType)
{
    return groupType == APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES || groupType == APP_DEPENDENCY_GROUP_TYPE_PREFERENCE_PANES
        || groupType == APP_DEPENDENCY_GROUP_TYPE_KERNEL_EXTENSIONS;
}

// Both words are sought with their closing slash, so a path that merely ends in ".framework" is
// not inside one. For "/Library/Foo.Framework/Bar.app" the first dot is followed by "F", folded to
// "f"; the rest begins with ".Framework/" and the answer is true without a look at the second dot.
bool BundleDepFileItem::isPathInFramework(const QString& path)
{
    // Both begin with a dot: one look at each dot of the path tells.
    static const QLatin1String framework(".framework/");
    static const QLatin1String plugin(".plugin/");
    for (qsizetype dot = path.indexOf(QLatin1Char('.')); dot >= 0; dot = path.indexOf(QLatin1Char('.'), dot + 1)) {
        // A dot at the very end has no character after it, and reading one would run past the
        // string.
        if (dot + 1 >= path.size())
            break;
        // Most dots are followed by neither word: one letter tells (only an
        // ASCII letter or a letter outside ASCII can fold to "f" or "p").
        const char16_t next = path.at(dot + 1).unicode();
        const char16_t lower = next >= u'A' && next <= u'Z' ? char16_t(next + (u'a' - u'A')) : next;
        if (lower < 0x80 && lower != u'f' && lower != u'p')
            continue;
        const QStringView rest = QStringView(path).mid(dot);
        if (NSStringExtra::startsWithCaseInsensitive(rest, framework)
            || NSStringExtra::startsWithCaseInsensitive(rest, plugin))
            return true;
    }
    return false;
}

bool BundleDepFileItem::str(const QString& string, const QString& contains)
{
    if (string.isNull() || contains.isNull())
        return false;
    return string.contains(contains, Qt::CaseInsensitive);
}

namespace {

bool mayBeBundleFolder(const FileItem& folder)
{
    // A folder whose entries were not read gives no value and counts as a possible bundle;
    // createOfGroup looks closer at it. Only a known "no" ends the search here.
    return folder.holdsBundleMark().value_or(true);
}

// Whether a folder whose entries its tree did not read may be a bundle: a
// pass over it, kept while it is at rest, tells the first time it is asked
// (most such folders, at the edge of a search, hold no bundle's entries). A
// folder that cannot be listed is read as a bundle, which tells the same,
// and so is one named like a package, which most often is one.
bool passMayShowBundle(const QString& path)
{
    if (Platform::FilePackages::hasPackageExtension(path))
        return true;
    const std::optional<QStringList> names = Platform::BundleFolderNames::entriesOf(path);
    return !names || std::any_of(names->cbegin(), names->cend(), [](const QString& name) {
        return FolderListings::tellsBundle(name);
    });
}

} // namespace

std::shared_ptr<BundleDepFileItem> BundleDepFileItem::CreateFromFileItem(
    const std::shared_ptr<FileItem>& fileItem, int32_t withGroup)
{
    if (!fileItem)
        return nullptr;
    // Only a folder holding "Contents" or "Info.plist" can be a bundle; a
    // walked folder answers that from the entries already read, so the
    // disk is asked only for folders that may be one.
    if (fileItem->isExist() && !fileItem->isDir())
        return nullptr;
    if (!mayBeBundleFolder(*fileItem))
        return nullptr;
    const QString path = fileItem->buildFullPath();
    const int32_t kind = GroupTypeByFileName(path);
    // The kind told by the path wins over the caller's group: a ".prefPane" folder that is no
    // application becomes 1 even when asked for with 0. If the path tells nothing, withGroup
    // stands, and with -1 there createOfGroup returns none.
    return createOfGroup(fileItem, path, kind != APP_DEPENDENCY_GROUP_TYPE_UNKNOWN ? kind : withGroup);
}

std::shared_ptr<BundleDepFileItem> BundleDepFileItem::CreateFromFileItemOfKind(
    const std::shared_ptr<FileItem>& fileItem, int32_t kind)
{
    if (!fileItem || (fileItem->isExist() && !fileItem->isDir()) || !mayBeBundleFolder(*fileItem))
        return nullptr;
    return createOfGroup(fileItem, fileItem->buildFullPath(), kind);
}

std::shared_ptr<BundleDepFileItem> BundleDepFileItem::createOfGroup(
    const std::shared_ptr<FileItem>& fileItem, const QString& path, int32_t group)
{
    if (group == APP_DEPENDENCY_GROUP_TYPE_UNKNOWN)
        return nullptr;
    // This asks whether the mark is known, not whether it is true: a known "no" has already
    // stopped both callers in mayBeBundleFolder. So the pass over the names runs only for an
    // existing folder with no answer yet, and spares the opening of a bundle where the names show
    // none.
    if (fileItem->isExist() && !fileItem->holdsBundleMark() && !passMayShowBundle(path))
        return nullptr;
    std::shared_ptr<Platform::Bundle> bundle = NSBundleApplicationBundle::applicationBundleAtPath(path);
    if (!bundle)
        return nullptr;
    // The bundle just opened goes along with the item, so getBundle need not open it again and
    // bundleReadWithInfo can hand it out.
    return initWithFileItem(fileItem, std::move(bundle), group);
}

std::shared_ptr<BundleDepFileItem> BundleDepFileItem::ConvertFromDepFileItem(const std::shared_ptr<DepFileItem>& item)
{
    if (!item)
        return nullptr;
    // The static cast relies on isBundleDepItem being true only for this class and those derived
    // from it. Another class answering true would make the cast undefined behaviour.
    if (item->isBundleDepItem())
        return std::static_pointer_cast<BundleDepFileItem>(item);
    return CreateFromFileItem(item->getFileItem(), item->getGroupType());
}

void BundleDepFileItem::initDataUsingPath(const QString& path, std::optional<QVariantMap> info)
{
    // With a null path the item keeps its defaults, and a dictionary passed in is dropped too, so
    // the names stay null as well.
    if (path.isNull())
        return;
    m_sPath = path;
    if (info) {
        m_pBundleInfo = std::move(info);
        m_sBundleID = NSStringExtra::asString(m_pBundleInfo->value(QStringLiteral("CFBundleIdentifier")));
    }
    m_bIsVisibleByUser.store(true);
    m_parentBundlePath = ApplicationDirectoryUtils::parentBundlePathForPath(path);
    m_bIsInFramework = isPathInFramework(path);
    // The closing slash limits this to what lies below the folder: "/Volumes/Disk/Foo.app"
    // matches, "/VolumesOld/Foo.app" does not.
    m_bIsInVolumes = path.startsWith(QLatin1String("/Volumes/"));
    m_bIsAtAdditionalPath = ScanLocationManager::shared().containsPath(path);
    // Needs m_sBundleID from the dictionary, so it must follow that step. A system bundle ID marks
    // the bundle even when it lies outside "/System/".
    m_bIsSystem
        = path.startsWith(QLatin1String("/System/")) || BundleExcludeList::GetInstance().isSystemBundleID(m_sBundleID);
}

void BundleDepFileItem::calculateDisplayAndBinaryName()
{
    // Without a dictionary even the fallback is not used: version, display name and binary name
    // all stay null.
    if (!m_pBundleInfo)
        return;
    const QString& fallbackName = m_shownName;
    m_sVersion = NSStringExtra::asString(m_pBundleInfo->value(QStringLiteral("CFBundleShortVersionString")));
    m_sDisplayName = getDisplayNameFromBundle();
    // getBundleObjectForKey turns an empty value into null, so this one test covers a missing, an
    // empty and a non-string value. An application with only "CFBundleName" therefore shows its
    // path's name, since that key is not consulted for applications.
    if (m_sDisplayName.isNull())
        m_sDisplayName = fallbackName;
    m_sBinaryName = getBundleExecutableNameFromBundle();
    if (m_sBinaryName.isNull())
        m_sBinaryName = fallbackName;
}

std::shared_ptr<Platform::Bundle> BundleDepFileItem::getBundle() const
{
    // Held through the opening, so two threads asking at once share one bundle object. If the
    // opening yields none, nothing is remembered and the next call tries again.
    std::lock_guard lock(m_bundleLock);
    if (!m_pBundle && !m_sPath.isEmpty())
        m_pBundle = Platform::Bundle::bundleWithPath(m_sPath);
    return m_pBundle;
}

std::shared_ptr<Platform::Bundle> BundleDepFileItem::bundleReadWithInfo() const
{
    std::lock_guard lock(m_bundleLock);
    // Never opens the bundle, unlike getBundle: the answer is null while none is held, and also
    // when the held one has an empty dictionary.
    return m_pBundle && !m_pBundle->infoDictionary().isEmpty() ? m_pBundle : nullptr;
}

QString BundleDepFileItem::getBundleObjectForKey(const QString& key) const
{
    if (!m_pBundleInfo)
        return {};
    const QString value = NSStringExtra::asString(m_pBundleInfo->value(key));
    return value.isEmpty() ? QString() : value;
}

QString BundleDepFileItem::getDisplayNameFromBundle() const
{
    return getBundleObjectForKey(getGroupType() == APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES
            ? QStringLiteral("CFBundleDisplayName")
            : QStringLiteral("CFBundleName"));
}

QString BundleDepFileItem::getBundleNameFromBundle() const
{
    return getBundleObjectForKey(QStringLiteral("CFBundleName"));
}

QString BundleDepFileItem::getBundleExecutableNameFromBundle() const
{
    return getBundleObjectForKey(QStringLiteral("CFBundleExecutable"));
}

bool BundleDepFileItem::isInAppropriateForDisplayPath() const
{
    return m_bIsAtAdditionalPath || !m_bIsInVolumes;
}

void BundleDepFileItem::setIsVisibleByUser(bool isVisible)
{
    m_bIsVisibleByUser.store(isVisible);
    // Works one way only: hiding the item leaves its skip mark as it is.
    if (isVisible)
        setIsInSkipList(false);
}

QString BundleDepFileItem::getIconPath() const
{
    if (getGroupType() == APP_DEPENDENCY_GROUP_TYPE_PREFERENCE_PANES) {
        // May open the bundle from the disk; the other groups skip this and use the path alone.
        if (const std::shared_ptr<Platform::Bundle> bundle = getBundle()) {
            const QString iconPath = NSBundleIcon::preferencesPaneIconPath(*bundle);
            if (!iconPath.isEmpty())
                return iconPath;
        }
    }
    return getPath();
}

AppItemSupportedFileType::List BundleDepFileItem::createListOfAllSupportedFileTypesFromBunle() const
{
    return AppItemSupportedFileType::CreateListOfAllSupportedFileTypesForBundle(
        getBundle(), m_pBundleInfo ? QVariant(*m_pBundleInfo) : QVariant());
}

void BundleDepFileItem::performLaunchAction() const
{
    // A pane is opened by its bundle ID, so one without an ID is passed to launchApplication by
    // its path. With an ID the method ends here even if there is no opener, and then nothing is
    // opened.
    if (getGroupType() == APP_DEPENDENCY_GROUP_TYPE_PREFERENCE_PANES && !m_sBundleID.isEmpty()) {
        if (const std::shared_ptr<PrefPaneOpener> opener = PrefPaneOpener::shared())
            opener->openPrefPaneInSystemPreferencesById(m_sBundleID);
        return;
    }
    Platform::URLOpener::shared()->launchApplication(getPath());
}

std::shared_ptr<RemovedItemDataCollected> BundleDepFileItem::generateRemoveDataForSending() const
{
    const QString path = getPath();
    // The sandbox state is asked of the path at the time of the call, whereas the name, version
    // and ID are those read when the item was made and may be null.
    const int32_t type
        = RemovedItemDataCollected::typeOfRelatedFileBundle(path, Platform::CodeSignature::isSandboxed(path));
    return RemovedItemDataCollected::CreateWithName(
        m_sDisplayName, m_sVersion, m_sBundleID, type, RemovedItemDataCollected::GenerateSourceKeyUsingObject(this));
}
