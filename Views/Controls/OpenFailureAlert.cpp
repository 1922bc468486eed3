/*
 * Hands addresses and folders to the shared URL opener and passes its answer back to the caller.
 * When that answer is no, tell() raises an alert before false is returned. The maker's pages take
 * the same path once their address is formed.
 */
#include "Views/Controls/OpenFailureAlert.h"

#include "Network/PromoManager.h"
#include "Platform/UI/Alert.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Texts/GeneralStringsLocalizable.h"

#include <QWidget>

bool OpenFailureAlert::openURL(const QUrl& url, QWidget* window)
{
    if (Platform::URLOpener::shared()->openURL(url))
        return true;
    // A local file is named by its plain path; the display form of other addresses leaves out a
    // password.
    const QString address = url.isLocalFile() ? url.toLocalFile() : url.toDisplayString();
    tell(GeneralStringsLocalizable::linkNotOpenedTitle(), GeneralStringsLocalizable::linkNotOpenedMessage(address),
        window);
    return false;
}

bool OpenFailureAlert::openMakersPage(const QString& path, bool withMarks, QWidget* window)
{
    const QUrl url = PromoManager::makersPageURL(path, withMarks);
    // An invalid address short-circuits to true, so the caller sees no failure and no alert
    // appears.
    return !url.isValid() || openURL(url, window);
}

bool OpenFailureAlert::openFolder(const QString& folder, QWidget* window)
{
    if (Platform::URLOpener::shared()->openFolderInFileViewer(folder))
        return true;
    tell(GeneralStringsLocalizable::folderNotShownTitle(), GeneralStringsLocalizable::folderNotShownMessage(folder),
        window);
    return false;
}

void OpenFailureAlert::tellMailNotComposed(QWidget* window)
{
    tell(
        GeneralStringsLocalizable::mailNotComposedTitle(), GeneralStringsLocalizable::mailNotComposedMessage(), window);
}

void OpenFailureAlert::tell(const QString& title, const QString& message, QWidget* window)
{
    // The null button title gets the platform's "OK".
    const auto alert = ColoredAlert::ColoredAlertWithMessageText(title, QString(), message);
    // The handler does nothing but capture the shared pointer, which keeps the alert alive for as
    // long as the handler is held.
    if (window)
        alert->beginSheetModalForWindow(window->window(), [alert](long) {});
    else
        alert->runModal();
}
