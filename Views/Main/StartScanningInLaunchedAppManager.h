#pragma once

#include <QString>

#include <functional>
#include <memory>

// The launched side of the launch handshake with the maker's sibling
// applications: right after launch this program announces
// "com.oruvex.LaunchedAppDidFinishLaunching" under its own start-scanning
// identifier and listens for 5 s for "com.oruvex.LaunchedAppAskToStartScanning"
// addressed to that identifier. A request removes the listener and runs the
// start-scanning block. Main thread only.
class StartScanningInLaunchedAppManager {
public:
    static StartScanningInLaunchedAppManager& shared();

    static QString didFinishLaunchingNotificationName();
    static QString askToStartScanningNotificationName();
    // The identifier of an application type (1 to 4); null for any other.
    static QString startScanningIdentifierWithType(int type);
    // How long a request is listened for: 5 s (tests shorten it).
    double listeningDuration() const { return m_listeningSeconds; }
    void setListeningDuration(double seconds) { m_listeningSeconds = seconds; }

    void appWithTypeDidFinishLaunching(int type);

    int launchedAppType() const { return m_launchedAppType; }
    void setLaunchedAppType(int type) { m_launchedAppType = type; }
    const std::function<void()>& startScaningBlock() const { return m_startScaningBlock; }
    void setStartScaningBlock(std::function<void()> block) { m_startScaningBlock = std::move(block); }

    void startScanningNotificationHandler(const QString& object);
    // Whether a request is listened for now.
    bool isListening() const;

private:
    StartScanningInLaunchedAppManager() = default;
    void subscribeToStartScanningForDuration(double seconds);
    void unsubscribe();

    int m_launchedAppType = 0;
    double m_listeningSeconds = 5.0;
    std::function<void()> m_startScaningBlock;
    // The observer's identity in the distributed centre.
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
