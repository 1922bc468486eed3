#pragma once

#include "Network/JSONDataBuildDelegate.h"
#include "Network/JSONDataCollector.h"
#include "Network/RemovedItemDataCollected.h"

#include <QByteArray>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The removed-item records of the current removal runs, one per source
// object, waiting for the statistics sender, and the JSON of their report: an
// array with one object per record. Records are added on the main queue.
class RemoveDataCollector : public JSONDataBuildDelegate {
public:
    // A record replaces an earlier one of the same source; none is ignored.
    void addData(const std::shared_ptr<RemovedItemDataCollected>& record);
    bool hasData() const;
    void clearData();
    std::vector<std::shared_ptr<RemovedItemDataCollected>> records() const;
    // The compact JSON array of the records; none while there are none.
    std::optional<QByteArray> buildJSON() const;

    std::optional<QJsonValue> jsonObjectForRecords(const QJsonArray& records) const override;

private:
    mutable std::mutex m_lock;
    JSONDataCollector<RemovedItemDataCollected> m_collector;
};
