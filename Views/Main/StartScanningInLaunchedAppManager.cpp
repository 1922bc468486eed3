/*
 * Runs the launched program's half of a handshake over distributed notifications: it subscribes,
 * announces itself, then waits until a request comes or the time runs out. Both endings go through
 * unsubscribe(). The identifier made from the application type is both the object of the
 * announcement and the filter of the subscription.
 */
#include "Views/Main/StartScanningInLaunchedAppManager.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/DistributedNotificationCenter.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcHandshake, "brisko.launch-handshake", QtWarningMsg)

Platform::DistributedNotificationCenter& center()
{
    return Platform::DistributedNotificationCenter::defaultCenter();
}

} // namespace

StartScanningInLaunchedAppManager& StartScanningInLaunchedAppManager::shared()
{
    static StartScanningInLaunchedAppManager manager;
    return manager;
}

QString StartScanningInLaunchedAppManager::didFinishLaunchingNotificationName()
{
    return QStringLiteral("com.oruvex.LaunchedAppDidFinishLaunching");
}

QString StartScanningInLaunchedAppManager::askToStartScanningNotificationName()
{
    return QStringLiteral("com.oruvex.LaunchedAppAskToStartScanning");
}

QString StartScanningInLaunchedAppManager::startScanningIdentifierWithType(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral("com.oruvex.QuillonIdentifierToStartScanning");
    case 2:
        return QStringLiteral("com.oruvex.MondrakeIdentifierToStartScanning");
    case 3:
        return QStringLiteral("com.oruvex.VarnholdIdentifierToStartScanning");
    case 4:
        return QStringLiteral("com.oruvex.PellmarkIdentifierToStartScanning");
    default:
        return {};
    }
}

void StartScanningInLaunchedAppManager::appWithTypeDidFinishLaunching(int type)
{
    m_launchedAppType = type;
    const QString identifier = startScanningIdentifierWithType(type);
    if (!center().isAvailable()) {
        qCInfo(lcHandshake) << "The launch handshake is off: there is no D-Bus session bus";
        return;
    }
    // Listening starts before the announcement goes out, so a reply sent at once still finds the
    // observer.
    subscribeToStartScanningForDuration(m_listeningSeconds);
    center().postNotificationName(didFinishLaunchingNotificationName(), identifier);
}

void StartScanningInLaunchedAppManager::subscribeToStartScanningForDuration(double seconds)
{
    // Removal goes by the current token, so it has to come before the token is replaced.
    unsubscribe();
    m_observerToken = std::make_shared<int>(0);
    center().addObserver(m_observerToken, askToStartScanningNotificationName(),
        startScanningIdentifierWithType(m_launchedAppType),
        [this](const QString&, const QString& object) { startScanningNotificationHandler(object); });
    // Only this subscription's token: a later subscription is not ended by
    // an earlier one's timer.
    const std::weak_ptr<int> token = m_observerToken;
    // With 5 s and subscriptions at 0 s and 3 s, the timer due at 5 s finds another token and does
    // nothing; the second listener lasts until 8 s.
    Platform::DispatchQueue::main()->after(seconds, [this, token] {
        if (const auto alive = token.lock(); alive && alive == m_observerToken)
            unsubscribe();
    });
}

void StartScanningInLaunchedAppManager::unsubscribe()
{
    center().removeObserver(m_observerToken.get(), askToStartScanningNotificationName(), QString());
}

bool StartScanningInLaunchedAppManager::isListening() const
{
    // The count goes by notification name, not by this object's token.
    return center().observerCount(askToStartScanningNotificationName()) > 0;
}

void StartScanningInLaunchedAppManager::startScanningNotificationHandler(const QString&)
{
    // Removed before the block runs, so a new subscription made inside the block is not ended here
    // afterwards.
    unsubscribe();
    if (m_startScaningBlock)
        m_startScaningBlock();
}
