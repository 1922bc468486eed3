/*
 * Builds the table of four browsers and keeps one shared instance of it behind a mutex. Lookups by
 * type return shared pointers into the table, so an installed check that updates an entry is seen
 * by everyone who holds it. The check puts the identifiers of all browsers into one workspace
 * request and deals the answers back by position. It can run directly or on the global queue,
 * where a dispatch group signals its end.
 */
#include "Model/Extensions/BrowsersInfo.h"

#include "Platform/Dispatch/DispatchGroup.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Workspace/Workspace.h"
#include "Views/Texts/ExtensionsLocalizable.h"

#include <mutex>

namespace {

std::mutex& sharedLock()
{
    // A static inside a function is built on its first use, and safely across threads, so the lock
    // is ready even for a call made during program start-up.
    static std::mutex lock;
    return lock;
}

std::shared_ptr<BrowsersInfo>& sharedInfo()
{
    static std::shared_ptr<BrowsersInfo> info;
    return info;
}

} // namespace

std::shared_ptr<BrowsersInfo> BrowsersInfo::shared()
{
    const std::lock_guard guard(sharedLock());
    // Also true after setShared was given null: the next caller then gets a freshly built table.
    // Callers that took the old one keep it alive through their own pointer.
    if (!sharedInfo())
        sharedInfo() = std::make_shared<BrowsersInfo>();
    return sharedInfo();
}

void BrowsersInfo::setShared(std::shared_ptr<BrowsersInfo> info)
{
    const std::lock_guard guard(sharedLock());
    sharedInfo() = std::move(info);
}

BrowsersInfo::BrowsersInfo()
{
    using L = ExtensionsLocalizable;
    const auto add = [this](BrowserPluginExtItemType type, const QString& name, const QString& groupName,
                         const QString& icon, const QString& bundleId) {
        m_infoByType.emplace(
            type, std::make_shared<BrowserInfo>(type, name, groupName, icon, QStringList { bundleId }));
    };
    add(BrowserPluginExtItemTypeChrome, QStringLiteral("Google Chrome"), L::sectionBrowserExtensionsGoogleChrome(),
        QStringLiteral("chrome_icon"), QStringLiteral("com.google.Chrome"));
    add(BrowserPluginExtItemTypeSafari, QStringLiteral("Safari"), L::sectionBrowserExtensionsSafari(),
        QStringLiteral("safari_icon"), QStringLiteral("com.apple.Safari"));
    add(BrowserPluginExtItemTypeOpera, QStringLiteral("Opera"), L::sectionBrowserExtensionsOpera(),
        QStringLiteral("opera_icon"), QStringLiteral("com.operasoftware.Opera"));
    add(BrowserPluginExtItemTypeFirefox, QStringLiteral("Firefox"), L::sectionBrowserExtensionsFirefox(),
        QStringLiteral("firefox_icon"), QStringLiteral("org.mozilla.firefox"));
}

std::shared_ptr<BrowserInfo> BrowsersInfo::infoForType(uint32_t type) const
{
    const auto found = m_infoByType.find(type);
    return found == m_infoByType.end() ? nullptr : found->second;
}

QString BrowsersInfo::nameForType(uint32_t type) const
{
    const auto info = infoForType(type);
    return info ? info->name() : QString();
}

void BrowsersInfo::checkIsBrowsersInstalled()
{
    // One question for every browser: where the registry knows none of a
    // browser's identifiers, the workspace walks the applications, and a
    // walk for each browser cost the main queue a few milliseconds a scan.
    QStringList identifiers;
    // The map walks its keys in ascending order, not in the order of the add calls: Safari 0,
    // Chrome 1, Firefox 2, Opera 3. Both loops depend on that same order.
    for (const auto& [type, info] : m_infoByType)
        identifiers += info->bundleIds();
    const QStringList paths = Platform::Workspace::absolutePathsForAppBundlesWithIdentifiers(identifiers);
    qsizetype first = 0;
    for (const auto& [type, info] : m_infoByType) {
        // Each browser takes as many answers as it has identifiers, which needs one answer per
        // identifier, empty where nothing was found. With one identifier each, {"/A", "", "/B",
        // ""} marks Safari and Firefox installed, Chrome and Opera not.
        info->updateInstalled(paths.mid(first, info->bundleIds().size()));
        first += info->bundleIds().size();
    }
}

std::shared_ptr<Platform::DispatchGroup> BrowsersInfo::startCheckingIsBrowsersInstalled()
{
    auto checking = Platform::DispatchGroup::create();
    // Entered before the block is queued; otherwise a waiter could find the group empty and go on
    // before the check had begun.
    checking->enter();
    Platform::DispatchQueue::global()->async([checking] {
        // The shared table is looked up when the block runs, so a table set in the meantime is the
        // one checked.
        shared()->checkIsBrowsersInstalled();
        checking->leave();
    });
    return checking;
}
