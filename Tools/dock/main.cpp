// The Dock, as far as the program deals with it: a running application with
// the bundle identifier "com.apple.dock" that reads the user's persistent
// applications ("com.apple.dock", "persistent-apps") when it starts. Each
// start appends one line to ~/Library/Logs/Dock.log: "read N tiles:" and the
// tiles' paths. It runs until it is asked to quit (SIGTERM); the dock keeper
// then starts it again, as the Mac's launchd does.
//
//   Dock
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <csignal>
#include <unistd.h>

namespace {

QString tilePath(const QVariant& tile)
{
    const QVariantMap file
        = tile.toMap().value(QStringLiteral("tile-data")).toMap().value(QStringLiteral("file-data")).toMap();
    const QString text = file.value(QStringLiteral("_CFURLString")).toString();
    if (file.value(QStringLiteral("_CFURLStringType")).toInt() == 15)
        return QUrl(text).path(QUrl::FullyDecoded);
    return text;
}

void quitOnTerm(int)
{
    _exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QVariantList tiles = Platform::UserDefaults::persistentDomainForName(QStringLiteral("com.apple.dock"))
                                   .value(QStringLiteral("persistent-apps"))
                                   .toList();
    QStringList paths;
    for (const QVariant& tile : tiles)
        paths.append(tilePath(tile));
    const QString logs = QDir::homePath() + QStringLiteral("/Library/Logs");
    QDir().mkpath(logs);
    QFile log(logs + QStringLiteral("/Dock.log"));
    if (log.open(QIODevice::Append)) {
        log.write(
            QStringLiteral("read %1 tiles: %2\n").arg(tiles.size()).arg(paths.join(QStringLiteral(" | "))).toUtf8());
        log.close();
    }
    std::signal(SIGTERM, quitOnTerm);
    for (;;)
        pause();
}
