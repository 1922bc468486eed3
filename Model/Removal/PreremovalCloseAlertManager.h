#pragma once

#include "Model/Removal/PreremovalCloseAlertResponse.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class AppNameWithIcon;
class AssociatedBrowserItem;
class BundleDepFileItem;
class DepFileItem;
class PkillBashScript;

// Before a removal touches any file, the applications it touches and the
// browsers whose extensions it removes must be closed. The prepare step
// records them here; the close step asks the user, in an alert on the
// removal's window, to quit those that run. Main thread only.
class PreremovalCloseAlertManager : public std::enable_shared_from_this<PreremovalCloseAlertManager> {
public:
    using Response = PreremovalCloseAlertResponse;
    using Completion = std::function<void(Response)>;
    using Entries = std::vector<std::shared_ptr<AppNameWithIcon>>;

    // What the close alert shows.
    struct CloseAlert {
        QString messageText;
        QString defaultButton; // "Continue"
        QString alternateButton; // "Cancel"
        QString otherButton; // "Terminate", empty unless termination is offered
        QString informativeText;
        Entries applications;
        bool suggestTermination = false;
    };
    // Shows the alert as a sheet on the window, with the accessory listing
    // the applications, and calls done with the alert's return code: 1 for
    // the default button, 0 for the alternate one, -1 for the other one.
    // The views register it.
    using CloseAlertPresenter
        = std::function<void(const QPointer<QObject>& window, const CloseAlert& alert, std::function<void(int)> done)>;
    // The question asked when only browser extensions are involved; answers
    // Proceed, Cancel or Continue. Registered by the extensions' views.
    using BrowserAlertPresenter = std::function<void(const QPointer<QObject>& window,
        const std::vector<std::shared_ptr<AssociatedBrowserItem>>& extensions, Completion completion)>;

    static std::shared_ptr<PreremovalCloseAlertManager> init();

    static void setCloseAlertPresenter(CloseAlertPresenter presenter);
    static void setBrowserAlertPresenter(BrowserAlertPresenter presenter);

    // A bundle that may have to be closed; a found file that is no bundle
    // is ignored, a later report for the same path replaces the earlier.
    void addApplicationToRemove(const std::shared_ptr<DepFileItem>& item);
    void addInfoAboutExtension(const std::shared_ptr<AssociatedBrowserItem>& item);

    // Calls the completion exactly once: at once when nothing is to be
    // asked (no window, nothing of the removal running), else when the
    // alert ends.
    void askToCloseRunningApplications(QObject* window, bool suggestTermination, Completion completion);

    // The running applications of the removal, applications first, then
    // browsers; looked up afresh.
    Entries findRunningApplications() const;
    // Ends, as the user, the processes that run the recorded applications
    // (by path) and the browsers (by name), each checked again just before
    // by its id and start time. None when there is nothing to end.
    std::shared_ptr<PkillBashScript> buildTerminationScript() const;

    const std::map<QString, std::shared_ptr<BundleDepFileItem>>& applicationsToRemove() const
    {
        return m_applicationsToRemove;
    }
    const QSet<QString>& affectedBrowsers() const { return m_affectedBrowsers; }
    // True while the alert is on screen.
    bool isAlertShown() const { return m_alertShown; }

private:
    void showCloseAlert(
        const QPointer<QObject>& window, const Entries& entries, bool suggestTermination, Completion completion);

    std::vector<std::shared_ptr<AssociatedBrowserItem>> m_extensionsToRemove;
    QSet<QString> m_affectedBrowsers;
    std::map<QString, std::shared_ptr<BundleDepFileItem>> m_applicationsToRemove;
    bool m_alertShown = false;
};
