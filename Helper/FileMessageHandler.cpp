/*
 * Keeps one set of excluded paths for the whole process and changes it as message files arrive: an
 * exclude message adds its paths, a cancel message empties the set, and a file that yields no
 * message is passed over.
 */
#include "Helper/FileMessageHandler.h"

#include "Model/Leftovers/FileMessage.h"

#include <QDebug>
#include <QLoggingCategory>

namespace {

// What the messages asked for, for the log (and the tests that read it),
// not for the user's terminal.
Q_LOGGING_CATEGORY(lcFileMessages, "brisko.helper.file-messages", QtWarningMsg)

} // namespace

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
            qCInfo(lcFileMessages).noquote() << "exclude-paths:" << excluded.join(QLatin1Char('\n'));
        } else if (FileMessage::ReadCancelExcludeRemovedPathsFromMessage(message)) {
            // Drops paths added earlier in the same call as well, so the order counts: exclude A,
            // cancel, exclude B leaves only B.
            m_excludedPaths.clear();
            qCInfo(lcFileMessages).noquote() << "clear-exclude-paths";
        }
    }
}
