/*
 * Collects login items from two sources: the session's own list and the helpers carried inside
 * applications. A scan saves the labels of launchd jobs first, because the later walk compares
 * bundle identifiers with them, then hands on the session's items, and last queues the walk of the
 * applications folder. The completion does not wait for that walk; when the walk ends, the
 * delegate is told whether any of the late items carried a bundle identifier.
 */
#include "Model/Extensions/ExtScannerLoginItems.h"

#include "Core/ApplicationDirectoryUtils.h"
#include "Core/WatcherSettings.h"
#include "Model/Extensions/ExtScannerDelegate.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/LoginItemExtItem.h"
#include "Model/Extensions/SessionLoginItemRecord.h"
#include "Model/Extensions/SessionLoginItems.h"
#include "Model/ScriptExecution/CustomBashScript.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/DirectoryEnumerator.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/ServiceManagement/LaunchdJobStore.h"
#include "Platform/Workspace/WorkspaceIcons.h"

namespace {

// Covers the number types a job value may come in: false, 0 and 0.0 count as zero. A missing key
// gives an invalid variant and ends in the default case, as does the text "0", so neither counts
// as zero.
bool isNumberZero(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return !value.toBool();
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return value.toDouble() == 0;
    default:
        return false;
    }
}

} // namespace

// Each scanner has its own serial queue, so the walks of repeated scans run one after another.
ExtScannerLoginItems::ExtScannerLoginItems()
    : m_scanQueue(Platform::DispatchQueue::createSerial(QStringLiteral("com.oruvex.brisko.loginItemEnumerateQueue")))
{
}

void ExtScannerLoginItems::startScanWithDelegate(
    const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion)
{
    setDelegate(delegate);
    scanWithCompletion(std::move(completion));
}

void ExtScannerLoginItems::scanWithCompletion(std::function<void()> completion)
{
    const auto self = std::static_pointer_cast<ExtScannerLoginItems>(shared_from_this());
    const auto done = [self, completion] { self->completeWith(completion); };
    Platform::DispatchQueue::global()->async([self, done] {
        // Older systems answer the session's items only after System
        // Events was asked once.
        CustomBashScript::preloadPreferencesLoginItemsWithCompletion([self, done] {
            // The order matters: the walk queued by the third call reads the labels saved by the
            // first, and the session's items of the second call have to be handed on before the
            // completion.
            self->loadEnabledSandboxedLoginItems();
            self->loadEnabledNonSandboxedLoginItems();
            self->loadContentDirectory();
            done();
        });
    });
}

bool ExtScannerLoginItems::jobIsSandboxed(const QVariantMap& job)
{
    const bool running = job.contains(QStringLiteral("PID"));
    const bool transactions = job.contains(QStringLiteral("EnableTransactions"));
    const bool arguments = job.contains(QStringLiteral("ProgramArguments"));
    const bool onDemandZero = isNumberZero(job.value(QStringLiteral("OnDemand")));
    // A job with "PID" and "ProgramArguments" but neither "EnableTransactions" nor "OnDemand"
    // gives false. Adding "OnDemand" 0 to the same job turns the answer to true, and a job without
    // "PID" is true whatever else it holds.
    return !(running && !transactions && arguments && !onDemandZero);
}

void ExtScannerLoginItems::loadEnabledSandboxedLoginItems()
{
    QStringList labels;
    for (const QVariantMap& job :
        Platform::LaunchdJobStore::copyAllJobDictionaries(Platform::LaunchdJobStore::Domain::User)) {
        const QVariant label = job.value(QStringLiteral("Label"));
        if (label.typeId() != QMetaType::QString || label.toString().startsWith(QStringLiteral("com.apple.")))
            continue;
        if (jobIsSandboxed(job))
            labels.append(label.toString());
    }
    // The list is built locally and swapped in under the lock, so enabledSandboxedLoginItems()
    // returns either the old labels or the complete new ones.
    std::lock_guard lock(m_lock);
    m_enabledSandboxedLoginItems = labels;
}

QStringList ExtScannerLoginItems::enabledSandboxedLoginItems() const
{
    std::lock_guard lock(m_lock);
    return m_enabledSandboxedLoginItems;
}

void ExtScannerLoginItems::loadEnabledNonSandboxedLoginItems()
{
    const auto owner = group();
    // The callback borrows the local owner by reference, so it may run only while enumerateItems()
    // has not returned.
    SessionLoginItems::sharedInstance().enumerateItems([this, &owner](const auto& record) {
        const auto item = LoginItemExtItem::initNonSandboxedLoginItemWithGroup(owner, true, record->displayName());
        // An entry that does not resolve to a file has no path at all.
        const QUrl url = record->url();
        // Web addresses and empty paths alike become a null string, so later code has a single
        // form of "no path" to test for.
        item->setExecutablePath(url.isLocalFile() && !url.toLocalFile().isEmpty() ? url.toLocalFile() : QString());
        item->setNonSandboxedLoginItemIconImage(Platform::WorkspaceIcons::iconFromImages({ record->icon() }));
        item->setLoginItemRecord(record);
        item->setIsSandboxedLoginItem(false);
        item->setCanBeDisabled(false);
        addItem(item);
    });
}

void ExtScannerLoginItems::loadContentDirectory()
{
    // Nothing will be walked without a folder, so the delegate can be told at once that no late
    // item carries a bundle identifier.
    if (contentPath().isNull()) {
        tellReportedItemsAfterCompletion(false);
        return;
    }
    const auto self = std::static_pointer_cast<ExtScannerLoginItems>(shared_from_this());
    m_scanQueue->async([self] { self->tellReportedItemsAfterCompletion(self->walkContentDirectory()); });
}

bool ExtScannerLoginItems::walkContentDirectory()
{
    bool carryBundleIDs = false;
    // The walk does not enter packages, so an application nested in another one is not visited as
    // an entry of its own; helpers are looked for only through the fixed path in
    // addHelperOfApplication().
    Platform::DirectoryEnumerator walk(contentPath(), Platform::DirectoryEnumerator::SkipsPackageDescendants);
    while (const auto entry = walk.nextObject()) {
        // Links are passed over, so a link to an application makes no item, and an application
        // reached both directly and by a link is reported once.
        if (entry->name == QLatin1String(".DS_Store") || entry->values.isSymbolicLink)
            continue;
        // One helper with a bundle identifier is enough to set the flag, and later ones without it
        // do not clear it.
        if (ApplicationDirectoryUtils::isApplicationAtPath(entry->path) && addHelperOfApplication(entry->path))
            carryBundleIDs = true;
    }
    return carryBundleIDs;
}

bool ExtScannerLoginItems::isCorrectLoginItemContentsAtPath(const QString& path)
{
    return Platform::FileManager::defaultManager().fileExistsAtPath(path + QStringLiteral("/Contents/Info.plist"));
}

bool ExtScannerLoginItems::isCorrectLoginItems(const QStringList& names, const QString& rootPath)
{
    bool hasApplication = false;
    for (const QString& name : names) {
        const QString path = rootPath + QLatin1Char('/') + name;
        // Other files in the folder neither help nor harm. An application with its Info.plist
        // beside a text file gives true, a second application without one makes the whole folder
        // false, and an empty folder gives false.
        if (!ApplicationDirectoryUtils::isApplicationAtPath(path))
            continue;
        if (!isCorrectLoginItemContentsAtPath(path))
            return false;
        hasApplication = true;
    }
    return hasApplication;
}

bool ExtScannerLoginItems::addHelperOfApplication(const QString& applicationPath)
{
    const QString folder = applicationPath + QStringLiteral("/Contents/Library/LoginItems");
    Platform::Error error;
    const QStringList names = Platform::FileManager::defaultManager().contentsOfDirectoryAtPath(folder, &error);
    // An application without a login-items folder ends here with a read error, which just means
    // that it has no helper to report.
    if (error || !isCorrectLoginItems(names, folder))
        return false;
    // Made here rather than on the main queue: an item still being made
    // reaches its group only through addItem, on the main queue.
    const auto item = GenericExtItem::create<LoginItemExtItem>(group(), true, applicationPath);
    item->setIsSandboxedLoginItem(true);
    // Enabled means that a launchd job saved by loadEnabledSandboxedLoginItems() has a label equal
    // to this bundle identifier. The state is a snapshot from the start of the scan.
    item->setIsEnabled(enabledSandboxedLoginItems().contains(item->bundleID()));
    item->setCanBeDisabled(true);
    // The program's own helper is no extension of the user's.
    if (item->bundleID() == WatcherSettings::GetInstance().getHelperAppBundleID())
        return false;
    addItem(item);
    // An item without a bundle identifier is still reported, but gives false, since the result
    // tells only whether a late item carries an identifier.
    return !item->bundleID().isEmpty();
}
