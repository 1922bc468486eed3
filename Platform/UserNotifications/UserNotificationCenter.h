#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>

namespace Platform {

struct NotificationAction {
    QString identifier;
    QString title;
    // Acting on it brings the application to the foreground.
    bool foreground = false;
};

struct NotificationCategory {
    QString identifier;
    QList<NotificationAction> actions;
};

// One scheduled notification. It is first due `timeInterval` seconds after
// it was added and, when it repeats, again every `timeInterval` seconds.
struct UserNotificationRequest {
    QString identifier;
    QString title;
    QString body;
    QString categoryIdentifier;
    bool defaultSound = false;
    QVariantMap userInfo;
    double timeInterval = 0;
    bool repeats = false;
    // The next delivery, UTC; set when the request is added.
    QDateTime fireDate;
};

// The program's scheduled user notifications. They survive a restart: the
// schedule is kept in the program's folder of Application Support
// ("UserNotifications.plist"). A request that falls due is shown through
// the desktop's notifications where the session has a notification
// service, otherwise by the program itself (its in-app presenter) while it
// runs or at its next start; it then moves to its next date, or leaves the
// schedule when it does not repeat. Main thread only.
class UserNotificationCenter {
public:
    // Shows a due request; answers whether it was shown.
    using Presenter = std::function<bool(const UserNotificationRequest&)>;
    // The user acted on a shown notification: the request and the action
    // (empty for a click on the notification itself).
    using ActionHandler = std::function<void(const QString& requestIdentifier, const QString& actionIdentifier)>;

    static UserNotificationCenter& current();

    QList<UserNotificationRequest> pendingNotificationRequests();
    // Adding a request replaces the pending one with its identifier.
    void addNotificationRequest(UserNotificationRequest request);
    void removePendingNotificationRequestsWithIdentifiers(const QStringList& identifiers);
    // Removes the pending requests whose user info has a value for the key.
    void removePendingNotificationRequestsWithUserInfoKey(const QString& key);
    void setNotificationCategories(const QList<NotificationCategory>& categories);
    QList<NotificationCategory> notificationCategories();

    // The desktop's notifications are asked first; the in-app presenter
    // shows what they could not. Tests replace both.
    void setDesktopPresenter(Presenter presenter);
    const Presenter& desktopPresenter() const { return m_desktopPresenter; }
    void setInAppPresenter(Presenter presenter);
    void setActionHandler(ActionHandler handler);
    void performAction(const QString& requestIdentifier, const QString& actionIdentifier);

    // Shows every request due at `now` and reschedules it; arms a timer for
    // the next one. Runs by itself when the schedule is first read and when
    // the timer fires.
    void deliverDueNotifications(const QDateTime& now = QDateTime::currentDateTimeUtc());

    // Where the schedule is kept; null without a main bundle identifier.
    static QString storePath();
    // Forgets what was read, so that the next use reads the file again
    // (a new start, for tests).
    void resetForNextLaunch();

private:
    UserNotificationCenter();
    void loadIfNeeded();
    void save() const;
    void armTimer();
    bool present(const UserNotificationRequest& request);

    bool m_loaded = false;
    QList<UserNotificationRequest> m_requests;
    // Requests that fell due and that nothing could show this run.
    QSet<QString> m_unshown;
    QList<NotificationCategory> m_categories;
    Presenter m_desktopPresenter;
    Presenter m_inAppPresenter;
    ActionHandler m_actionHandler;
    std::unique_ptr<QTimer> m_timer;
};

} // namespace Platform
