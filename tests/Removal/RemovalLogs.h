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

#include <utility>

namespace RemovalLogs {

// Original path and path in the Trash of every "moved to trash" entry of
// every log, log by log.
inline QList<std::pair<QString, QString>> movesToTrash()
{
    QList<std::pair<QString, QString>> moves;
    const QDir folder(VQLog::shared().logFolderPath());
    for (const QString& name : folder.entryList({ QStringLiteral("*.log") }, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject changes = QJsonDocument::fromJson(file.readAll()).object().value("changes").toObject();
        for (const QJsonValue& application : changes) {
            for (const QJsonValue& entry : application.toObject().value("moved to trash").toArray()) {
                const QJsonObject move = entry.toObject();
                moves.append({ move.value("original path").toString(), move.value("path in trash").toString() });
            }
        }
    }
    return moves;
}

} // namespace RemovalLogs
