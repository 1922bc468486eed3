#pragma once

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

class RemovedItemDataCollected;

// The removed-item records of the current removal runs, one per source
// object, waiting for the statistics sender.
class RemoveDataCollector {
public:
    // A record replaces an earlier one of the same source; none is ignored.
    void addData(const std::shared_ptr<RemovedItemDataCollected>& record);
    bool hasData() const;
    void clearData();
    std::vector<std::shared_ptr<RemovedItemDataCollected>> records() const;

private:
    mutable std::mutex m_lock;
    std::map<QString, std::shared_ptr<RemovedItemDataCollected>> m_content;
};
