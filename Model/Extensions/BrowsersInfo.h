#pragma once

#include "Model/Extensions/BrowserInfo.h"

#include <map>
#include <memory>

namespace Platform {
class DispatchGroup;
}

// The one table of the supported browsers, by their type.
class BrowsersInfo {
public:
    // Made on first use, once, from whichever thread asks first.
    static std::shared_ptr<BrowsersInfo> shared();
    static void setShared(std::shared_ptr<BrowsersInfo> info);

    BrowsersInfo();
    // None for a type the table does not hold.
    std::shared_ptr<BrowserInfo> infoForType(uint32_t type) const;
    // The name of the browser of the type; empty for an unknown one.
    QString nameForType(uint32_t type) const;
    void checkIsBrowsersInstalled();
    // The check of the shared table on the global queue: the group answered
    // is left once it is over.
    static std::shared_ptr<Platform::DispatchGroup> startCheckingIsBrowsersInstalled();
    const std::map<uint32_t, std::shared_ptr<BrowserInfo>>& infoByType() const { return m_infoByType; }

private:
    std::map<uint32_t, std::shared_ptr<BrowserInfo>> m_infoByType;
};
