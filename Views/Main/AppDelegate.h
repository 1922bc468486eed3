#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

class AppsListEntry;
class DragAndDropManager;
class PathForRemove;
class RemoveFromNotificationWindow;
class WindowController;
class QWidget;

// The application's delegate: it runs the start-up sequence, takes the
// files handed to the program, owns the main window controller and the
// window that reviews removals requested from the helper, schedules the
// 28-day reminder and starts the launch handshake. One instance for the
// life of the process, made by the program's entry point. Main thread only.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    using RemoveFromNotificationFactory = std::function<std::shared_ptr<RemoveFromNotificationWindow>()>;

    AppDelegate();
    ~AppDelegate() override;

    static AppDelegate* shared();
    static WindowController* getMainWindowCtrlOfShared();

    // Files opened with the program, before or after launch: application
    // bundles go to the drop-to-uninstall coordinator, any other file is
    // read as a watcher message from the helper.
    void processOpenPaths(const QVariantList& paths);
    void processOpenPaths(const QStringList& paths);
    void processWatcherMessageWithPath(const QString& path);
    void removePaths(const std::vector<std::shared_ptr<PathForRemove>>& paths);
    void removeAppItem(const std::vector<std::shared_ptr<AppsListEntry>>& items);

    void applicationDidFinishLaunching();
    void applicationDidBecomeActive();

    // Ends the program, whichever command asks for it: a review of the
    // helper's that is removing asks its close question first (No keeps
    // the program running), and the event loop ends only once no removal
    // try runs any more, so that every file a try removed is in its log.
    // The windows are not closed on the way: the helper's window takes a
    // close for a person's and asks again. Once the end waits for the
    // tries, a further request does nothing.
    void terminate();
    // The shared delegate's terminate; without one, only the wait.
    static void terminateApplication();

    void registerAdviceToClean();
    void fixPreviousBadDecisions();
    // Nothing when the main window exists.
    void createWindowController();
    void tellOtherApplicationsThatAppStarted();

    WindowController* getMainWindowCtrl() const { return m_windowController.get(); }
    bool isMainWindowOpened() const { return m_windowController != nullptr; }
    void makeMainWindowActive();
    std::shared_ptr<RemoveFromNotificationWindow> getFastRemoveCtrl() const { return m_pFastRemoveWC; }
    void closeFastRemoveCtrl() { m_pFastRemoveWC.reset(); }
    DragAndDropManager& dragAndDropManager() const { return *m_dragAndDropManager; }
    bool needCreateWindowController() const { return m_needCreateWindowController; }

    // Where the window reviewing the helper's removals comes from; until it
    // is registered, a message from the helper is left unread (it stays for
    // a later start) and the main window opens.
    void setRemoveFromNotificationFactory(RemoveFromNotificationFactory factory)
    {
        m_removeFromNotificationFactory = std::move(factory);
    }

    // Asks before files are removed through Finder; a null window counts
    // as confirmed.
    void showConfirmationFinderAlertUsingWindow(
        QWidget* window, bool aboutApplications, std::function<void(bool confirmed)> completion);

    // The first and the later reminder's texts and its identifiers.
    static QString reminderIdentifier() { return QStringLiteral("RemindToCheck"); }
    static QString reminderCheckActionIdentifier() { return QStringLiteral("Check"); }
    static QString removeAppsInTrashNotificationName() { return QStringLiteral("RemoveAppsInTrash"); }
    static QString appItemsInTrashKey() { return QStringLiteral("AppItemsInTrash"); }

signals:
    // A main window was made, before it shows.
    void mainWindowControllerCreated(WindowController* controller);
    // A window reviewing a removal the helper asked for was made.
    void fastRemoveControllerCreated(RemoveFromNotificationWindow* controller);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onAppInTrashNeedRemove(const QVariantMap& userInfo);
    void ensureFastRemoveController();
    void presentReminderInApp();
    void endWhenNoTryRuns();

    std::unique_ptr<WindowController> m_windowController;
    std::shared_ptr<RemoveFromNotificationWindow> m_pFastRemoveWC;
    bool m_needCreateWindowController = true;
    bool m_terminating = false;
    std::unique_ptr<DragAndDropManager> m_dragAndDropManager;
    RemoveFromNotificationFactory m_removeFromNotificationFactory;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
