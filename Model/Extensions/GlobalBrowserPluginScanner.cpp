#include "Model/Extensions/GlobalBrowserPluginScanner.h"

#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/Extensions/BrowserPluginsExtGroup.h"
#include "Model/Extensions/BrowsersInfo.h"
#include "Model/Extensions/ChromePluginScanner.h"
#include "Model/Extensions/FirefoxPluginScanner.h"
#include "Model/Extensions/OperaPluginScanner.h"
#include "Model/Extensions/SafariPluginScanner.h"
#include "Platform/Dispatch/DispatchGroup.h"
#include "Platform/Dispatch/DispatchQueue.h"

std::shared_ptr<GlobalBrowserPluginScanner> GlobalBrowserPluginScanner::initWithGroup(
    const std::shared_ptr<GenericExtGroup>& group)
{
    auto scanner = std::make_shared<GlobalBrowserPluginScanner>(group);
    // The browsers' scanners name this one as their parent.
    scanner->m_safari = SafariPluginScanner::initWithGroup(group, scanner);
    scanner->m_chrome = ChromePluginScanner::initWithGroup(group, scanner);
    scanner->m_firefox = FirefoxPluginScanner::initWithGroup(group, scanner);
    scanner->m_opera = OperaPluginScanner::initWithGroup(group, scanner);
    return scanner;
}

GlobalBrowserPluginScanner::GlobalBrowserPluginScanner(const std::shared_ptr<GenericExtGroup>& group)
    : m_group(group)
{
}

void GlobalBrowserPluginScanner::startScanWithDelegate(
    const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion)
{
    // Which browsers are installed is asked off the main queue, where the
    // browsers' items and completions join (where the registry knows none
    // of them it walks the applications): a refresh of every group asked at
    // its start, else it is asked now. The scan is over once it is answered,
    // so the badges drawn after it show the answer.
    const auto browsersGroup = std::dynamic_pointer_cast<BrowserPluginsExtGroup>(m_group.lock());
    std::shared_ptr<Platform::DispatchGroup> checking
        = browsersGroup ? browsersGroup->takeBrowsersCheckStartedAhead() : nullptr;
    if (!checking)
        checking = BrowsersInfo::startCheckingIsBrowsersInstalled();
    const auto self = shared_from_this();
    const std::weak_ptr<ExtScannerDelegate> weakDelegate = delegate;
    Platform::DispatchQueue::global()->async([self, weakDelegate, checking, completion = std::move(completion)] {
        const auto group = Platform::DispatchGroup::create();
        group->enter();
        group->enter();
        checking->notify(Platform::DispatchQueue::global(), [group] { group->leave(); });
        // Chrome's, Firefox's and Opera's extensions are read while Safari
        // is scanned; they are told in their turn.
        if (weakDelegate.lock()) {
            self->m_chrome->prepareScan();
            self->m_firefox->prepareScan();
            self->m_opera->prepareScan();
        }
        const std::pair<std::shared_ptr<ExtScanner>, QString> scanners[] = {
            { self->m_safari, QStringLiteral("Safari") },
            { self->m_chrome, QStringLiteral("Chrome") },
            { self->m_firefox, QStringLiteral("Firefox") },
            { self->m_opera, QStringLiteral("Opera") },
        };
        for (const auto& entry : scanners) {
            const auto& scanner = entry.first;
            const QString label = entry.second;
            group->enter();
            AppReport::shared().updateStatus(QStringLiteral("Start search extensions of %1...").arg(label));
            const auto receiver = weakDelegate.lock();
            if (!scanner || !receiver) {
                group->leave();
                continue;
            }
            scanner->startScanWithDelegate(receiver, [group, label] {
                AppReport::shared().updateStatus(QStringLiteral("End search extensions of %1...").arg(label));
                group->leave();
            });
        }
        group->notify(Platform::DispatchQueue::main(), [completion] {
            if (completion)
                completion();
        });
        group->leave();
    });
}
