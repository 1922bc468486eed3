/*
 * Turns the chosen paths into one message file and opens it with the main program. The receiver is
 * settled first, so no message is written when there is nobody to take it. The hand-over ends at
 * the opener call: nothing here waits for an answer or learns whether the removal took place.
 */
#include "Helper/NotificationsManager.h"

#include "Core/ApplicationDirectoryUtils.h"
#include "Core/WatcherSettings.h"
#include "Model/Leftovers/WatcherMessage.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Workspace/URLOpener.h"
#include "Platform/Workspace/Workspace.h"

#include <QDebug>
#include <QLoggingCategory>

namespace Helper {

namespace {

Q_LOGGING_CATEGORY(lcHandOver, "brisko.helper.hand-over", QtWarningMsg)

} // namespace

NotificationsManager& NotificationsManager::GetInstance()
{
    static NotificationsManager instance;
    return instance;
}

QString NotificationsManager::receiverAppPath()
{
    const QString mainId = WatcherSettings::GetInstance().getMainAppBundleID();
    // The program that holds this helper wins, whatever else runs or is
    // registered.
    const QString enclosing
        = ApplicationDirectoryUtils::parentAppPathForPath(Platform::Bundle::mainBundle()->bundlePath());
    if (!enclosing.isEmpty()) {
        const auto bundle = Platform::Bundle::bundleWithPath(enclosing);
        // The identifier must match too, since the helper may lie inside some other bundle; the
        // search then goes on with the running programs.
        if (bundle && bundle->bundleIdentifier() == mainId)
            return enclosing;
    }
    for (const Platform::RunningApplication& app : Platform::Workspace::runningApplications()) {
        if (app.bundleIdentifier == mainId)
            return app.bundlePath;
    }
    return Platform::Workspace::absolutePathForAppBundleWithIdentifier(mainId);
}

void NotificationsManager::removeFilePaths(const std::vector<std::shared_ptr<PathForRemove>>& paths)
{
    if (paths.empty())
        return;
    const QString receiver = receiverAppPath();
    if (receiver.isEmpty()) {
        qCWarning(lcHandOver) << "no main program to hand the request to";
        return;
    }
    // The message is written out before the opener is called, because the file's path is all that
    // the receiver is given.
    WatcherMessage message;
    message.setPathsForRemove(paths);
    const QString file = message.saveForTransmit();
    const auto opener = Platform::URLOpener::shared();
    if (file.isEmpty()) {
        // Without the message the program is opened all the same.
        qCWarning(lcHandOver) << "the message could not be written";
        opener->launchApplication(receiver);
        return;
    }
    qCInfo(lcHandOver).noquote() << "hand-over:" << file << "with" << receiver;
    opener->openFileWithApplication(file, receiver);
}

} // namespace Helper
