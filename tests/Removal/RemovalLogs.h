#pragma once

// What the removal logs written so far say, read back from their files.

#include "Core/VQLog.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace RemovalLogs {

// Calls the block with the changes of each application of every log
// written so far, log by log.
template <class Block> void forEachApplication(const Block& block)
{
    const QDir folder(VQLog::shared().logFolderPath());
    for (const QString& name : folder.entryList({ QStringLiteral("*.log") }, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject changes = QJsonDocument::fromJson(file.readAll()).object().value("changes").toObject();
        for (const QJsonValue& application : changes)
            block(application.toObject());
    }
}

// Original path and path in the Trash of every "moved to trash" entry of
// every log, log by log.
inline QList<std::pair<QString, QString>> movesToTrash()
{
    QList<std::pair<QString, QString>> moves;
    forEachApplication([&moves](const QJsonObject& application) {
        for (const QJsonValue& entry : application.value("moved to trash").toArray()) {
            const QJsonObject move = entry.toObject();
            moves.append({ move.value("original path").toString(), move.value("path in trash").toString() });
        }
    });
    return moves;
}

// The original path of every file the logs name, moved to the Trash or
// removed, sorted.
inline QStringList loggedPaths()
{
    QStringList paths;
    forEachApplication([&paths](const QJsonObject& application) {
        for (const QJsonValue& entry : application.value("moved to trash").toArray())
            paths << entry.toObject().value("original path").toString();
        for (const QJsonValue& entry : application.value("removed").toArray())
            paths << entry.toString();
    });
    paths.sort();
    return paths;
}

// The path of every "removed" entry of every log, log by log.
inline QStringList removedPaths()
{
    QStringList paths;
    forEachApplication([&paths](const QJsonObject& application) {
        for (const QJsonValue& entry : application.value("removed").toArray())
            paths << entry.toString();
    });
    return paths;
}

} // namespace RemovalLogs
