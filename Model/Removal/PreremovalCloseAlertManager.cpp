/*
 * Finds which running applications a removal affects and turns the user's answer about closing
 * them into a response. Bundles are recorded by path and browsers by name; both the question and
 * the termination script compare these records with the processes running at that moment, so
 * recording must come first. The question goes either to the browser presenter or to the general
 * close alert, and is skipped when there is nothing to ask. The presenters are shared by all
 * managers, the records belong to one.
 */
#include "Model/Removal/PreremovalCloseAlertManager.h"

#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/Removal/AppNameWithIcon.h"
#include "Model/Removal/AssociatedBrowserItem.h"
#include "Model/Removal/BrowserExtensionsRemoveAlertManager.h"
#include "Model/Removal/UserPkillBashScript.h"
#include "Platform/Workspace/Workspace.h"
#include "Platform/Workspace/WorkspaceIcons.h"
#include "Views/Texts/RemoveProcessAlertsLocalizable.h"

#include <QFileInfo>

#include <algorithm>

namespace {

PreremovalCloseAlertManager::CloseAlertPresenter& closeAlertPresenter()
{
    // Empty until a presenter is registered; the general question is then answered with Proceed,
    // even if applications are running.
    static PreremovalCloseAlertManager::CloseAlertPresenter presenter;
    return presenter;
}

PreremovalCloseAlertManager::BrowserAlertPresenter& browserAlertPresenter()
{
    // The default is fetched once, on the first call, and stays until the setter replaces it.
    static PreremovalCloseAlertManager::BrowserAlertPresenter presenter
        = BrowserExtensionsRemoveAlertManager::presenter();
    return presenter;
}

const QString kTranslocationFolder = QStringLiteral("/AppTranslocation/");

// A running application stands for the recorded bundle: the same path, or a
// translocated copy (a randomised read-only copy the system runs instead)
// with the same bundle identifier. Two bundles without identifier are not
// the same application.
bool isRunningCopyOf(const Platform::RunningApplication& running, const QString& path, const BundleDepFileItem& item)
{
    if (running.bundlePath.isEmpty())
        return false;
    if (running.bundlePath == path)
        return true;
    // For a recorded "/Applications/Foo.app" with identifier "a.foo", a process at
    // "/x/AppTranslocation/y/Foo.app" with the same identifier matches, though the paths differ.
    return running.bundlePath.contains(kTranslocationFolder) && !running.bundleIdentifier.isEmpty()
        && running.bundleIdentifier == item.getBundleID();
}

QString nameOf(const Platform::RunningApplication& running, const QString& recordedPath)
{
    if (!running.localizedName.isEmpty())
        return running.localizedName;
    // Only the last suffix is dropped: "/Applications/My.Tool.app" gives "My.Tool".
    return QFileInfo(recordedPath).completeBaseName();
}

} // namespace

std::shared_ptr<PreremovalCloseAlertManager> PreremovalCloseAlertManager::init()
{
    return std::make_shared<PreremovalCloseAlertManager>();
}

void PreremovalCloseAlertManager::setCloseAlertPresenter(CloseAlertPresenter presenter)
{
    closeAlertPresenter() = std::move(presenter);
}

void PreremovalCloseAlertManager::setBrowserAlertPresenter(BrowserAlertPresenter presenter)
{
    // None gives back the question worded for web browsers.
    browserAlertPresenter() = presenter ? std::move(presenter) : BrowserExtensionsRemoveAlertManager::presenter();
}

void PreremovalCloseAlertManager::addApplicationToRemove(const std::shared_ptr<DepFileItem>& item)
{
    const auto bundle = BundleDepFileItem::ConvertFromDepFileItem(item);
    // An empty path could not tell one bundle from another as a key, so such items are left out.
    if (!bundle || bundle->getPath().isEmpty())
        return;
    m_applicationsToRemove[bundle->getPath()] = bundle;
}

void PreremovalCloseAlertManager::addInfoAboutExtension(const std::shared_ptr<AssociatedBrowserItem>& item)
{
    if (!item)
        return;
    // Compares pointers, not contents: the same object is kept once, two objects describing one
    // extension are both kept.
    if (std::find(m_extensionsToRemove.begin(), m_extensionsToRemove.end(), item) == m_extensionsToRemove.end())
        m_extensionsToRemove.push_back(item);
    const QString browser = item->associatedBrowserName();
    // Empty names stay out of the set, which the name comparison in buildTerminationScript relies
    // on: a process without a name can't match. Several extensions of one browser add one name.
    if (!browser.isEmpty())
        m_affectedBrowsers.insert(browser);
}

PreremovalCloseAlertManager::Entries PreremovalCloseAlertManager::findRunningApplications() const
{
    // One snapshot serves both loops, so bundles and browsers are judged against the same moment.
    const QList<Platform::RunningApplication> running = Platform::Workspace::runningApplications();
    Entries entries;
    for (const auto& [path, item] : m_applicationsToRemove) {
        for (const Platform::RunningApplication& application : running) {
            if (isRunningCopyOf(application, path, *item)) {
                // Each matching process adds an entry, so two running copies of one bundle are
                // listed twice and count as two in the title.
                entries.push_back(AppNameWithIcon::initWithNameAndIcon(
                    nameOf(application, path), Platform::WorkspaceIcons::iconForFile(application.bundlePath)));
            }
        }
    }
    for (const QString& browser : m_affectedBrowsers) {
        for (const Platform::RunningApplication& application : running) {
            if (!application.localizedName.isEmpty() && application.localizedName == browser) {
                entries.push_back(AppNameWithIcon::initWithNameAndIcon(
                    browser, Platform::WorkspaceIcons::iconForFile(application.bundlePath)));
            }
        }
    }
    return entries;
}

void PreremovalCloseAlertManager::askToCloseRunningApplications(
    QObject* window, bool suggestTermination, Completion completion)
{
    const QPointer<QObject> target(window);
    if (!target) {
        completion(Response::PreremovalCloseAlertResponseProceed);
        return;
    }
    // Only browser extensions can be involved: their own question comes
    // first, when there is one to ask it.
    if (m_applicationsToRemove.empty() && !suggestTermination && browserAlertPresenter()) {
        // A recorded bundle or an offer to terminate leads to the general alert below instead,
        // which lists browsers too.
        browserAlertPresenter()(target, m_extensionsToRemove, std::move(completion));
        return;
    }
    const Entries entries = findRunningApplications();
    if (entries.empty() || !closeAlertPresenter()) {
        completion(Response::PreremovalCloseAlertResponseProceed);
        return;
    }
    showCloseAlert(target, entries, suggestTermination, std::move(completion));
}

void PreremovalCloseAlertManager::showCloseAlert(
    const QPointer<QObject>& window, const Entries& entries, bool suggestTermination, Completion completion)
{
    CloseAlert alert;
    alert.messageText = RemoveProcessAlertsLocalizable::closeAlertTitleForCountOfApps(int64_t(entries.size()));
    alert.defaultButton = RemoveProcessAlertsLocalizable::continueButtonText();
    alert.alternateButton = RemoveProcessAlertsLocalizable::cancelButtonText();
    if (suggestTermination)
        alert.otherButton = RemoveProcessAlertsLocalizable::terminateButtonText();
    alert.applications = entries;
    alert.suggestTermination = suggestTermination;
    // Set before the presenter runs, because it may call back at once; setting it afterwards would
    // leave the flag true with the alert gone.
    m_alertShown = true;
    // The callback holds this reference so that the manager outlives the alert, even if its owner
    // lets go meanwhile.
    auto self = shared_from_this();
    closeAlertPresenter()(window, alert, [self, completion = std::move(completion)](int returnCode) {
        // Cleared before the completion, which may ask again; clearing later would wipe the flag
        // of the new alert.
        self->m_alertShown = false;
        switch (returnCode) {
        case 1:
            completion(Response::PreremovalCloseAlertResponseContinue);
            break;
        case 0:
            completion(Response::PreremovalCloseAlertResponseCancel);
            break;
        // Any code other than 1 and 0 lands here, including the -1 of the third button.
        default:
            completion(Response::PreremovalCloseAlertResponseTerminate);
            break;
        }
    });
}

std::shared_ptr<PkillBashScript> PreremovalCloseAlertManager::buildTerminationScript() const
{
    QStringList pids;
    // Looked up anew rather than taken from the alert's entries, since applications may have quit
    // or started while it was open.
    const QList<Platform::RunningApplication> running = Platform::Workspace::runningApplications();
    for (const auto& [path, item] : m_applicationsToRemove) {
        for (const Platform::RunningApplication& application : running) {
            if (application.bundlePath == path)
                pids << QString::number(application.pid);
        }
    }
    for (const QString& browser : m_affectedBrowsers) {
        for (const Platform::RunningApplication& application : running) {
            if (application.localizedName == browser)
                pids << QString::number(application.pid);
        }
    }
    // The list may be empty here; it is handed over all the same.
    return UserPkillBashScript::initWithPIDs(pids);
}
