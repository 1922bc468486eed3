#pragma once

#include "Model/AppsList/InstalledAppCollectedInfo.h"

#include <QSet>
#include <QString>

// The installed applications the statistics have already reported, kept in
// "InstalledApps/storage.plist" in the program's Application Support folder
// so that each (bundle identifier, name, version) is reported once. Used by
// one collector on one queue; it has no lock.
class InstalledAppsStorage {
public:
    // The record in the program's Application Support folder (created when
    // missing), read at once. Without that folder it works in memory only.
    InstalledAppsStorage();
    // The record kept in the given file, read at once; a null path keeps it
    // in memory only.
    explicit InstalledAppsStorage(const QString& location);

    // Replaces the content with the file's; a missing or malformed file, or
    // one of another version, leaves the content empty.
    void loadStorage();
    // True when the application was not yet recorded; it is recorded then.
    bool addInfo(const InstalledAppCollectedInfo& info);
    // Writes the file when something was added since the last write. A
    // failed write is not retried until the next new application.
    void saveStorage();

    // The compact JSON array [bundle identifier, name, version], "?" for a
    // missing value, "/" written "\/".
    static QString recordTextForInfo(const InstalledAppCollectedInfo& info);

    const QString& location() const { return m_location; }
    const QSet<QString>& content() const { return m_content; }
    bool hasChanges() const { return m_hasChanges; }

    static inline const QString kFolderName = QStringLiteral("InstalledApps");
    static inline const QString kFileName = QStringLiteral("storage.plist");
    static inline const QString kVersionKey = QStringLiteral("version");
    static inline const QString kContentKey = QStringLiteral("content");
    static inline const QString kVersion = QStringLiteral("1");

private:
    static QString defaultLocation();

    QString m_location;
    QSet<QString> m_content;
    bool m_hasChanges = false;
};
