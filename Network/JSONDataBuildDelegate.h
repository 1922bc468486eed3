#pragma once

#include <QJsonArray>
#include <QJsonValue>

#include <optional>

// Makes the top-level object of a report from the dictionaries of its
// records; none when there is nothing to report.
class JSONDataBuildDelegate {
public:
    virtual ~JSONDataBuildDelegate() = default;
    virtual std::optional<QJsonValue> jsonObjectForRecords(const QJsonArray& records) const = 0;
};
