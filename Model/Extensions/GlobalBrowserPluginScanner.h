#pragma once

#include "Model/Extensions/ExtScanner.h"

#include <memory>

class ChromePluginScanner;
class FirefoxPluginScanner;
class GenericExtGroup;
class OperaPluginScanner;
class SafariPluginScanner;

// The browser-extensions group's scanner: refreshes which browsers are
// installed and runs the four browsers' scanners together, all reporting
// into the one group under this scanner's name.
class GlobalBrowserPluginScanner : public ExtScanner, public std::enable_shared_from_this<GlobalBrowserPluginScanner> {
public:
    static std::shared_ptr<GlobalBrowserPluginScanner> initWithGroup(const std::shared_ptr<GenericExtGroup>& group);
    explicit GlobalBrowserPluginScanner(const std::shared_ptr<GenericExtGroup>& group);

    // The completion runs on the main queue once every browser's items were
    // handed over.
    void startScanWithDelegate(
        const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion) override;

private:
    std::weak_ptr<GenericExtGroup> m_group;
    std::shared_ptr<SafariPluginScanner> m_safari;
    std::shared_ptr<ChromePluginScanner> m_chrome;
    std::shared_ptr<FirefoxPluginScanner> m_firefox;
    std::shared_ptr<OperaPluginScanner> m_opera;
};
