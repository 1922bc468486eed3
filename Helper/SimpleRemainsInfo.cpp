/*
 * Collects what can be removed for one bundle identifier and adds up the sizes as they come in.
 * The static check for other installed copies stands apart and is meant to run before an object is
 * built. initWithBundle then records the bundle, runs the rules and queues one size task for each
 * path. A finished task comes back through onSimpleSizeCalculationTaskComplete, raises the total
 * and tells the listener. The paths are therefore known when initWithBundle returns, while the
 * total is complete only after the last task has answered.
 */
#include "Helper/SimpleRemainsInfo.h"

#include "Core/NSStringParentFolder.h"
#include "Core/PathsGenerator.h"
#include "Core/SimpleSizeCalculation.h"
#include "Core/SimpleSizeCalculationTask.h"
#include "Core/SpotlightEasySearch.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/LaunchServices/LaunchServices.h"
#include "Platform/Spotlight/MetadataPredicate.h"
#include "Platform/Spotlight/MetadataQuery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace Helper {

namespace {

// Something is there, a link too (never followed).
bool existsWithoutFollowing(const QString& path)
{
    struct stat status { };
    // lstat looks at the link itself, so a link whose target is gone still counts as an entry.
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

bool isFolderWithoutFollowing(const QString& path)
{
    struct stat status { };
    // A link to a folder gives false here, since lstat reports the mode of the link.
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A key that names more than one entry, or climbs, is no key of a rule.
bool isPlainName(const QString& key)
{
    // Example: "com.example.app" passes, while "a/b", "." and an empty key fail. Two dots in a row
    // are refused anywhere, so "a..b" fails too.
    return !key.isEmpty() && !key.contains(QLatin1Char('/')) && !key.contains(QLatin1String(".."))
        && key != QLatin1String(".") && !key.contains(QChar(0));
}

QString nameOfBundle(const Platform::Bundle& bundle)
{
    // A missing, empty or non-string executable name falls back to the bundle's folder name:
    // "/Applications/Foo.app" gives "Foo".
    const QVariant executable = bundle.objectForInfoDictionaryKey(QStringLiteral("CFBundleExecutable"));
    if (executable.typeId() == QMetaType::QString && !executable.toString().isEmpty())
        return executable.toString();
    return QFileInfo(bundle.bundlePath()).completeBaseName();
}

// An installed copy: a location that is there, outside the mounted
// volumes and the Trash.
bool isInstalledCopy(const QString& path)
{
    // The disk is asked last, only about paths the first two tests let through. It drops a
    // registered copy that has since been deleted.
    return !NSStringParentFolder::isInFolder(path, QStringLiteral("/Volumes"))
        && !PathsGenerator::GetInstance().pathInTrash(path) && existsWithoutFollowing(path);
}

bool isFoundInApplications(const QVariant& value, const QString& userApplications)
{
    if (value.typeId() != QMetaType::QString)
        return false;
    const QString path = value.toString();
    // A search index can lag behind the disk, so a result counts only while its path is still
    // there.
    return existsWithoutFollowing(path)
        && (path.startsWith(QLatin1String("/Applications"))
            || (!userApplications.isEmpty() && path.startsWith(userApplications)));
}

} // namespace

std::shared_ptr<SimpleRemainsInfo> SimpleRemainsInfo::initWithBundle(
    const std::shared_ptr<Platform::Bundle>& bundle, const std::weak_ptr<SimpleRemainsInfoListener>& listener)
{
    if (!bundle)
        return nullptr;
    // A shared pointer must own the object before a size is asked for, because addSizeOfPath calls
    // shared_from_this.
    auto info = std::make_shared<SimpleRemainsInfo>(PassKey {});
    info->m_pListener = listener;
    // Set before the two calls below: addBundle compares against the identifier and would drop the
    // bundle while it is empty, and findRemains builds its keys from both values.
    info->m_sBundleID = bundle->bundleIdentifier();
    info->m_sBundleName = nameOfBundle(*bundle);
    info->addBundle(bundle);
    info->findRemains();
    // Only the leftovers are queued here. addBundle has already queued the bundle, and a second
    // task would count its size twice.
    for (const auto& remains : info->m_arrRemainsObjectPaths)
        info->addSizeOfPath(remains->path());
    return info;
}

void SimpleRemainsInfo::addBundle(const std::shared_ptr<Platform::Bundle>& bundle)
{
    if (!bundle || m_sBundleID.isEmpty() || bundle->bundleIdentifier() != m_sBundleID)
        return;
    m_arrAppObjectPaths.push_back(
        PathForRemove::initWithPath(bundle->bundlePath(), APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES, m_sBundleID));
    addSizeOfPath(bundle->bundlePath());
}

void SimpleRemainsInfo::addRemoveObjectPathsToArray(Paths& array) const
{
    array.insert(array.end(), m_arrAppObjectPaths.begin(), m_arrAppObjectPaths.end());
    array.insert(array.end(), m_arrRemainsObjectPaths.begin(), m_arrRemainsObjectPaths.end());
}

void SimpleRemainsInfo::findRemains()
{
    // Leftovers are told by the identifier they belong to: a bundle that
    // names none has none.
    if (m_sBundleID.isEmpty())
        return;
    // ruleFolder builds on this path, so it is set before the first rule runs.
    m_homePath = PathsGenerator::GetInstance().getHomeDirectory();
    const QString& id = m_sBundleID;
    const QString& name = m_sBundleName;
    // Example with the identifier "com.example.app" and the name "Foo": this rule looks for
    // "Library/Caches/com.example.app", the next for "com.example.app.savedState" in its own
    // folder, and the log rule for "Library/Logs/Foo.log".
    addFileWithSubPath(QStringLiteral("Library/Caches"), id, {}, APP_DEPENDENCY_GROUP_TYPE_CACHES);
    addFileWithSubPath(QStringLiteral("Library/Saved Application State"), id, QStringLiteral(".savedState"),
        APP_DEPENDENCY_GROUP_TYPE_CACHES);
    addFileWithSubPath(
        QStringLiteral("Library/Preferences"), id, QStringLiteral(".plist"), APP_DEPENDENCY_GROUP_TYPE_PREFERENCES);
    addFileWithSubPath(QStringLiteral("Library/Preferences"), name, {}, APP_DEPENDENCY_GROUP_TYPE_PREFERENCES);
    addFileWithSubPath(QStringLiteral("Library/Logs"), name, QStringLiteral(".log"), APP_DEPENDENCY_GROUP_TYPE_LOGS);
    addFileWithSubPath(
        QStringLiteral("Library/Cookies"), id, QStringLiteral(".cookies"), APP_DEPENDENCY_GROUP_TYPE_COOKIES);
    addFileWithSubPath(QStringLiteral("Library/Containers"), id, {}, APP_DEPENDENCY_GROUP_TYPE_CONTAINERS);
    addFileWithSubPath(QStringLiteral("Library/Application Support/Caches/com.apple.helpd/Generated"), id,
        QStringLiteral(".help"), APP_DEPENDENCY_GROUP_TYPE_APPLICATION_SUPPORT);
    addFileWithSubPath(
        QStringLiteral("Library/Application Support/Caches/com.apple.helpd/SDMHelpData/Other/English/HelpSDMIndexFile"),
        id, QStringLiteral(".help"), APP_DEPENDENCY_GROUP_TYPE_APPLICATION_SUPPORT);
    addFileWithSubPath(QStringLiteral("Library/Application Support/Growl/Tickets"), name,
        QStringLiteral(".growlTicket"), APP_DEPENDENCY_GROUP_TYPE_APPLICATION_SUPPORT);
    addFileWithSubPath(
        QStringLiteral("Library/Application Support"), name, {}, APP_DEPENDENCY_GROUP_TYPE_APPLICATION_SUPPORT);
    // The last two rules list their folder instead of asking for one exact name, since these files
    // may carry more text between the key and the ending.
    addPathInSubFolder(QStringLiteral("Library/LaunchAgents"), id, QStringLiteral(".plist"),
        APP_DEPENDENCY_GROUP_TYPE_APPLICATION_SUPPORT);
    addPathInSubFolder(QStringLiteral("Library/Application Support/CrashReporter"), name, QStringLiteral(".plist"),
        APP_DEPENDENCY_GROUP_TYPE_CRASH_REPORTS);
}

QString SimpleRemainsInfo::createSafeToDeletePathInFolder(const QString& folder, const QString& fileName)
{
    if (folder.isEmpty() || fileName.isEmpty())
        return {};
    // cleanPath resolves the dots first, so the test below sees the final place: "/a/b" with
    // "../c" becomes "/a/c" and is refused, and "/a/b" with "." becomes "/a/b", which is too
    // short.
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + fileName);
    // The closing slash keeps neighbours out: "/a/bc/d" begins with "/a/b" but not with "/a/b/".
    const QString inside = QDir::cleanPath(folder) + QLatin1Char('/');
    if (path.size() <= inside.size() || !path.startsWith(inside))
        return {};
    return path;
}

QString SimpleRemainsInfo::ruleFolder(const QString& subPath) const
{
    if (m_homePath.isEmpty() || subPath.isEmpty())
        return {};
    // The home folder takes part in the comparison below: if its own path runs through a link, the
    // canonical path differs and no rule gives a result.
    const QString folder = QDir::cleanPath(m_homePath + QLatin1Char('/') + subPath);
    // A link on the way would take the rule's files from somewhere else.
    if (!isFolderWithoutFollowing(folder) || QFileInfo(folder).canonicalFilePath() != folder)
        return {};
    return folder;
}

void SimpleRemainsInfo::addFileWithSubPath(
    const QString& subPath, const QString& name, const QString& ext, int32_t type)
{
    if (!isPlainName(name))
        return;
    const QString folder = ruleFolder(subPath);
    if (folder.isEmpty())
        return;
    const QString path = createSafeToDeletePathInFolder(folder, name + ext);
    // createSafeToDeletePathInFolder accepts deeper places as well; a rule takes only a direct
    // child, so the parent must be the folder itself.
    if (path.isEmpty() || QFileInfo(path).path() != folder)
        return;
    addPath(path, type);
}

void SimpleRemainsInfo::addPathInSubFolder(
    const QString& subPath, const QString& prefix, const QString& suffix, int32_t type)
{
    if (!isPlainName(prefix))
        return;
    const QString folder = ruleFolder(subPath);
    if (folder.isEmpty())
        return;
    const QStringList names
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& entry : names) {
        // With "com.example.app" and ".plist", the entry "com.example.app.agent.plist" is taken
        // and "com.example.app.agent.log" is not. Case counts.
        if (entry.startsWith(prefix) && entry.endsWith(suffix))
            addPath(folder + QLatin1Char('/') + entry, type);
    }
}

void SimpleRemainsInfo::addPath(const QString& path, int32_t type)
{
    // A rule only names a place where a leftover may be; a place with nothing in it adds no entry.
    if (existsWithoutFollowing(path))
        m_arrRemainsObjectPaths.push_back(PathForRemove::initWithPath(path, type, m_sBundleID));
}

void SimpleRemainsInfo::addSizeOfPath(const QString& path)
{
    auto task = std::make_shared<SimpleSizeCalculationTask>();
    // Set before the task is queued, so that the answer has a receiver. It also keeps this object
    // alive until then, even if its owner has dropped it.
    task->setListener(shared_from_this());
    task->setItemPath(path);
    SimpleSizeCalculation::GetInstance().addTask(task);
}

void SimpleRemainsInfo::onSimpleSizeCalculationTaskComplete(const std::shared_ptr<SimpleSizeCalculationTask>& task)
{
    // The task holds this object; it lets go once it is answered.
    updateSize(task->itemSize());
    task->setListener(nullptr);
}

void SimpleRemainsInfo::updateSize(uint64_t size)
{
    m_nTotalSize += size;
    // Results of 10, 20 and 5 give totals of 10, 30 and 35, with one call to the listener after
    // each. If the listener is gone, the total still grows.
    if (const auto listener = m_pListener.lock())
        listener->onSimpleRemainsInfoChanged(shared_from_this());
}

void SimpleRemainsInfo::calculateIsCanShowNotificationForBundleWithID(
    const QString& bundleId, std::function<void()> okBlock, double spotlightTimeLimit)
{
    if (bundleId.isEmpty())
        return;
    const QString userApplications = PathsGenerator::GetInstance().buildUserApplicationsDirectory();
    // The registry is asked first because its answer comes without waiting. One installed copy
    // ends the check, and the block is then not called.
    for (const QString& path : Platform::LaunchServices::shared().applicationPathsForBundleIdentifier(bundleId)) {
        if (isInstalledCopy(path))
            return;
    }
    auto search = std::make_shared<SpotlightEasySearch>();
    search->setMaxWaitTime(spotlightTimeLimit);
    search->setResultBlock([okBlock = std::move(okBlock), userApplications](const std::shared_ptr<SpotlightEasySearch>&,
                               const std::shared_ptr<Platform::MetadataQuery>& query) {
        // A null query, or one whose results hold no matching path, counts as no other copy found,
        // so the block is queued.
        if (query) {
            for (const Platform::MetadataItem& item : query->results()) {
                if (isFoundInApplications(item.valueForAttribute(Platform::MetadataAttributes::Path), userApplications))
                    return;
            }
        }
        // Queued instead of called in place, so the caller's block runs on the main queue wherever
        // this result is delivered.
        Platform::dispatchAsyncMain(okBlock);
    });
    QStringList scopes { QStringLiteral("/Applications") };
    if (!userApplications.isEmpty())
        scopes << userApplications;
    search->startQuery(Platform::MetadataPredicate::predicateWithFormat(
                           QStringLiteral("kMDItemCFBundleIdentifier == %@ && kMDItemPath LIKE '?*'"), { bundleId }),
        scopes);
}

} // namespace Helper
