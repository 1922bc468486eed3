/*
 * Turns the browser extensions about to be removed into one question about their browsers, or into
 * an immediate Proceed when there is nothing to ask. A new manager collects the extensions,
 * reduces them to the names of browsers running at that moment and words an alert from those
 * names. The answer comes back through one completion, called either before
 * showAlertWithSheetWindow returns or later from the sheet's callback. Extensions have to be added
 * before the alert is shown, because its text is fixed then.
 */
#include "Model/Removal/BrowserExtensionsRemoveAlertManager.h"

#include "Model/Removal/AssociatedBrowserItem.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/Workspace/Workspace.h"
#include "Views/Texts/DialogsLocalizable.h"

#include <QPointer>

PreremovalCloseAlertManager::BrowserAlertPresenter BrowserExtensionsRemoveAlertManager::presenter()
{
    return [](const QPointer<QObject>& window, const std::vector<std::shared_ptr<AssociatedBrowserItem>>& extensions,
               PreremovalCloseAlertManager::Completion completion) {
        auto manager = std::make_shared<BrowserExtensionsRemoveAlertManager>();
        for (const auto& extension : extensions)
            manager->addInfoAboutExtensionItem(extension);
        // A window destroyed before this call arrives as null through the QPointer and leads to
        // Proceed. The callback holds the manager, which keeps it alive until the sheet is
        // answered.
        manager->showAlertWithSheetWindow(
            window.data(), [manager, completion = std::move(completion)](PreremovalCloseAlertResponse response) {
                completion(response);
            });
    };
}

void BrowserExtensionsRemoveAlertManager::addInfoAboutExtensionItem(const std::shared_ptr<AssociatedBrowserItem>& item)
{
    if (!item)
        return;
    const std::lock_guard guard(m_lock);
    m_deletedExtensions.push_back(item);
}

QStringList BrowserExtensionsRemoveAlertManager::getAffectedBrowsersNames() const
{
    QStringList browsers;
    {
        // The lock covers only the walk over the list; the running applications are looked up
        // after it is released, from the local copy of the names.
        const std::lock_guard guard(m_lock);
        for (const auto& extension : m_deletedExtensions) {
            const QString name = extension->associatedBrowserName();
            // A browser without a name cannot be asked for.
            if (!name.isEmpty() && !browsers.contains(name))
                browsers.append(name);
        }
    }
    QStringList names;
    const QList<Platform::RunningApplication> running = Platform::Workspace::runningApplications();
    for (const QString& browser : browsers) {
        for (const Platform::RunningApplication& application : running) {
            // The comparison is exact and case-sensitive, so a browser whose reported name differs
            // in any character counts as not running.
            if (application.localizedName == browser)
                names.append(browser);
        }
    }
    return names;
}

bool BrowserExtensionsRemoveAlertManager::fillAlertMessageText(
    QString& title, QString& message, const QStringList& names)
{
    if (names.isEmpty())
        return false;
    if (names.size() == 1) {
        title = DialogsLocalizable::closeWebBrowsersAlertTitleWithBrowserName(names.first());
        message = DialogsLocalizable::closeWebBrowsersAlertMessageWithBrowserName(names.first());
    } else {
        // For the names A and B the title is the text for a count of 2, followed by A and B on
        // lines of their own.
        title = DialogsLocalizable::closeWebBrowsersAlertTitleWithBrowsersCount(names.size());
        for (const QString& name : names)
            title += QLatin1Char('\n') + name;
        message = DialogsLocalizable::closeWebBrowsersAlertMessageForManyBrowsers();
    }
    return !title.isEmpty() && !message.isEmpty();
}

void BrowserExtensionsRemoveAlertManager::showAlertWithSheetWindow(QObject* window, Completion completion)
{
    const QStringList names = getAffectedBrowsersNames();
    QString title;
    QString message;
    if (!window || names.isEmpty() || !fillAlertMessageText(title, message, names)) {
        completion(PreremovalCloseAlertResponse::PreremovalCloseAlertResponseProceed);
        return;
    }
    // Shared so that the callback's copy keeps the alert alive after this function returns.
    auto alert = std::make_shared<Platform::Alert>();
    alert->alertStyle = Platform::Alert::Style::Warning;
    alert->messageText = title;
    alert->informativeText = message;
    // This button must be added first: the callback takes FirstButtonReturn as Continue.
    alert->addButtonWithTitle(DialogsLocalizable::closeWebBrowsersAlertContinueButton());
    alert->addButtonWithTitle(DialogsLocalizable::closeWebBrowsersAlertCancelButton());
    Platform::ModalRunner::shared()->beginSheet(
        *alert, window, [alert, completion = std::move(completion)](long response) {
            completion(response == Platform::Alert::FirstButtonReturn
                    ? PreremovalCloseAlertResponse::PreremovalCloseAlertResponseContinue
                    : PreremovalCloseAlertResponse::PreremovalCloseAlertResponseCancel);
        });
}
