#include "Helper/FileMessageHandler.h"

#include "Model/Leftovers/FileMessage.h"

#include <QDebug>

FileMessageHandler& FileMessageHandler::shared()
{
    static FileMessageHandler instance;
    return instance;
}

void FileMessageHandler::handleOpenedFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        const auto message = FileMessage::loadFromFile(path);
        if (!message)
            continue;
        QStringList excluded;
        if (FileMessage::ReadExcludePaths(&excluded, message)) {
            for (const QString& item : excluded)
                m_excludedPaths.insert(item);
            qInfo().noquote() << "exclude-paths:" << excluded.join(QLatin1Char('\n'));
        } else if (FileMessage::ReadCancelExcludeRemovedPathsFromMessage(message)) {
            m_excludedPaths.clear();
            qInfo().noquote() << "clear-exclude-paths";
        }
    }
}
