#pragma once

#include "Core/WritableLog.h"

#include <QDateTime>
#include <QString>

#include <memory>

class JObject;

// The document of one removal run: "application", "date" and "changes",
// the files each application lost. It is created when the run closes, so
// its date is the end of the run.
class RemoveLog : public WritableLog {
public:
    // Dates the log now and queues the filling of its root.
    explicit RemoveLog(std::shared_ptr<WritableLogDelegate> delegate);

    const QDateTime& getCreationDate() const { return m_creationDate; }

    void fillRootObject(const std::shared_ptr<JObject>& root) const;
    // The name, release version and build number of the main bundle.
    static QString appName();
    // Null without a date.
    QString creationDateAsString() const;

    static void setSortOrdersOfRootObject(JObject& object);
    // Whether "changes" is an object with at least one entry.
    static bool isHasChangesRootObject(const std::shared_ptr<JObject>& root);
    // A copy of the root whose groups are keyed "1", "2", … in the order
    // the old "changes" lists them.
    static std::shared_ptr<JObject> convertChangesKeysToOrderedIndexesInObject(const std::shared_ptr<JObject>& root);

private:
    static void fillRootObjectWith(JObject& root, const QString& application, const QString& date);

    const QDateTime m_creationDate;
};
