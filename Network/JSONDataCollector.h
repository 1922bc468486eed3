#pragma once

#include "Network/JSONDataBuildDelegate.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <concepts>
#include <map>
#include <memory>
#include <optional>

// A record of a report: it names the object it came from and gives its
// dictionary. The source key is a property (sourceKey()) or a field.
template <class Record>
concept JSONCollectableData = requires(const Record& record)
{
    {
        record.toJSON()
        } -> std::convertible_to<QJsonObject>;
};

// The records of one report, one per source key, a later record of a key
// replacing the earlier one. No lock: its owner uses it from one thread.
template <JSONCollectableData Record> class JSONDataCollector {
public:
    static QString sourceKeyOf(const Record& record)
    {
        if constexpr (requires { record.sourceKey(); })
            return record.sourceKey();
        else
            return record.sourceKey;
    }

    void addData(const std::shared_ptr<Record>& record)
    {
        if (record)
            m_content[sourceKeyOf(*record)] = record;
    }
    bool hasData() const { return !m_content.empty(); }
    void clearData() { m_content.clear(); }
    const std::map<QString, std::shared_ptr<Record>>& content() const { return m_content; }

    // The compact JSON of the delegate's object for the records' dictionaries;
    // none when the delegate gives none.
    std::optional<QByteArray> buildJSON(const JSONDataBuildDelegate& delegate) const
    {
        QJsonArray records;
        for (const auto& [key, record] : m_content)
            records.append(record->toJSON());
        const std::optional<QJsonValue> object = delegate.jsonObjectForRecords(records);
        if (!object)
            return std::nullopt;
        if (object->isArray())
            return QJsonDocument(object->toArray()).toJson(QJsonDocument::Compact);
        if (object->isObject())
            return QJsonDocument(object->toObject()).toJson(QJsonDocument::Compact);
        return std::nullopt;
    }

private:
    std::map<QString, std::shared_ptr<Record>> m_content;
};
