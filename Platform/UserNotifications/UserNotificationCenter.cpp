/*
 * Keeps a list of scheduled notifications in memory and in a property list, and shows each one
 * when its date comes. The public methods that use the schedule first call loadIfNeeded(), which
 * reads the file once and delivers what fell due in the meantime. Changes are saved and then
 * followed by armTimer(), which aims a single timer at the earliest date; when it fires,
 * deliverDueNotifications() shows what is due, moves or drops it, and arms the timer again. Clicks
 * come back from the desktop side through performAction(). There is no locking, so all calls
 * belong on one thread.
 */
#include "Platform/UserNotifications/UserNotificationCenter.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/SearchPaths.h"
#include "Platform/UserNotifications/DesktopNotifications.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

namespace Platform {

namespace {

Q_LOGGING_CATEGORY(lcNotifications, "brisko.notifications", QtWarningMsg)

// Qt timers take an int of milliseconds; a later date is re-armed on the way.
constexpr qint64 kLongestTimerMs = 24LL * 24 * 3600 * 1000;

// The keys here have to stay the same as those in requestFromDictionary(); renaming one loses that
// value from schedules already stored.
QVariantMap toDictionary(const UserNotificationRequest& request)
{
    return {
        { QStringLiteral("identifier"), request.identifier },
        { QStringLiteral("title"), request.title },
        { QStringLiteral("body"), request.body },
        { QStringLiteral("category"), request.categoryIdentifier },
        { QStringLiteral("sound"), request.defaultSound },
        { QStringLiteral("userInfo"), request.userInfo },
        { QStringLiteral("interval"), request.timeInterval },
        { QStringLiteral("repeats"), request.repeats },
        { QStringLiteral("fireDate"), request.fireDate },
    };
}

std::optional<UserNotificationRequest> requestFromDictionary(const QVariant& value)
{
    // Entries of another type are refused, and so are those without an identifier or a valid date,
    // since they could be neither replaced nor scheduled. Other missing values become empty, false
    // or 0, so a stored request without "repeats" is shown once.
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    UserNotificationRequest request;
    request.identifier = map.value(QStringLiteral("identifier")).toString();
    request.title = map.value(QStringLiteral("title")).toString();
    request.body = map.value(QStringLiteral("body")).toString();
    request.categoryIdentifier = map.value(QStringLiteral("category")).toString();
    request.defaultSound = map.value(QStringLiteral("sound")).toBool();
    request.userInfo = map.value(QStringLiteral("userInfo")).toMap();
    request.timeInterval = map.value(QStringLiteral("interval")).toDouble();
    request.repeats = map.value(QStringLiteral("repeats")).toBool();
    request.fireDate = map.value(QStringLiteral("fireDate")).toDateTime();
    if (request.identifier.isEmpty() || !request.fireDate.isValid())
        return std::nullopt;
    return request;
}

QVariantMap categoryToDictionary(const NotificationCategory& category)
{
    QVariantList actions;
    for (const NotificationAction& action : category.actions) {
        actions.append(QVariantMap { { QStringLiteral("identifier"), action.identifier },
            { QStringLiteral("title"), action.title }, { QStringLiteral("foreground"), action.foreground } });
    }
    return { { QStringLiteral("identifier"), category.identifier }, { QStringLiteral("actions"), actions } };
}

NotificationCategory categoryFromDictionary(const QVariantMap& map)
{
    NotificationCategory category;
    category.identifier = map.value(QStringLiteral("identifier")).toString();
    for (const QVariant& value : map.value(QStringLiteral("actions")).toList()) {
        const QVariantMap action = value.toMap();
        category.actions.append({ action.value(QStringLiteral("identifier")).toString(),
            action.value(QStringLiteral("title")).toString(), action.value(QStringLiteral("foreground")).toBool() });
    }
    return category;
}

} // namespace

UserNotificationCenter::UserNotificationCenter()
    : m_desktopPresenter([this](const UserNotificationRequest& request) {
        // The categories are fetched at the time of showing, so a request gets the buttons set at
        // that moment and not those from when it was added.
        return DesktopNotifications::shared().show(request, notificationCategories());
    })
{
}

UserNotificationCenter& UserNotificationCenter::current()
{
    static UserNotificationCenter center;
    return center;
}

QString UserNotificationCenter::storePath()
{
    const auto bundle = Bundle::mainBundle();
    const QStringList support = SearchPaths::userDomainDirectories(SearchPaths::Directory::ApplicationSupport);
    // With an empty path nothing is read or written, and the schedule lives in memory only.
    if (!bundle || bundle->bundleIdentifier().isEmpty() || support.isEmpty())
        return {};
    return support.first() + QLatin1Char('/') + bundle->bundleIdentifier() + QStringLiteral("/UserNotifications.plist");
}

void UserNotificationCenter::loadIfNeeded()
{
    if (m_loaded)
        return;
    // Set before anything else, because deliverDueNotifications() below and the desktop presenter
    // it calls both come back here; without it they would load again without end.
    m_loaded = true;
    m_requests.clear();
    m_categories.clear();
    const QString path = storePath();
    const std::optional<QVariant> stored = path.isEmpty() ? std::nullopt : PropertyList::readFile(path);
    if (stored && stored->typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = stored->toMap();
        for (const QVariant& value : map.value(QStringLiteral("requests")).toList()) {
            // An unreadable entry is skipped and the rest of the schedule is kept.
            if (auto request = requestFromDictionary(value))
                m_requests.append(*request);
        }
        for (const QVariant& value : map.value(QStringLiteral("categories")).toList())
            m_categories.append(categoryFromDictionary(value.toMap()));
    }
    // Comes after the categories are read, since showing an overdue request needs them for its
    // buttons.
    deliverDueNotifications();
}

void UserNotificationCenter::save() const
{
    const QString path = storePath();
    if (path.isEmpty())
        return;
    QVariantList requests;
    for (const UserNotificationRequest& request : m_requests)
        requests.append(toDictionary(request));
    QVariantList categories;
    for (const NotificationCategory& category : m_categories)
        categories.append(categoryToDictionary(category));
    // The folder may not exist before the first save. A failed write is only logged: the schedule
    // in memory stays in force for this run.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!PropertyList::writeFile(path,
            QVariantMap { { QStringLiteral("requests"), requests }, { QStringLiteral("categories"), categories } },
            PropertyList::Format::Binary))
        qCWarning(lcNotifications) << "Could not keep the scheduled notifications in" << path;
}

QList<UserNotificationRequest> UserNotificationCenter::pendingNotificationRequests()
{
    loadIfNeeded();
    return m_requests;
}

void UserNotificationCenter::addNotificationRequest(UserNotificationRequest request)
{
    // Loading has to come first: a later load would clear the list and lose the new request.
    loadIfNeeded();
    // The caller's date is overwritten. An interval of 1.5 gives a date 1,500 ms from now, while 0
    // makes the request due at once, through the timer and not inside this call.
    request.fireDate = QDateTime::currentDateTimeUtc().addMSecs(qint64(request.timeInterval * 1000.0));
    m_requests.removeIf([&](const UserNotificationRequest& r) { return r.identifier == request.identifier; });
    // An earlier request with this identifier may have failed to show; left in the set, the
    // identifier would keep armTimer() from planning the new one. Both uses of the identifier must
    // precede the move below.
    m_unshown.remove(request.identifier);
    m_requests.append(std::move(request));
    save();
    armTimer();
}

void UserNotificationCenter::removePendingNotificationRequestsWithIdentifiers(const QStringList& identifiers)
{
    loadIfNeeded();
    if (m_requests.removeIf([&](const UserNotificationRequest& r) { return identifiers.contains(r.identifier); }) > 0)
        save();
    // The request the timer was aimed at may be gone, so it is aimed at the earliest one left, or
    // stopped when none is left.
    armTimer();
}

void UserNotificationCenter::removePendingNotificationRequestsWithUserInfoKey(const QString& key)
{
    loadIfNeeded();
    // A key stored with an invalid QVariant counts as absent, so such a request stays.
    if (m_requests.removeIf([&](const UserNotificationRequest& r) { return r.userInfo.value(key).isValid(); }) > 0)
        save();
    armTimer();
}

void UserNotificationCenter::setNotificationCategories(const QList<NotificationCategory>& categories)
{
    loadIfNeeded();
    // Replaces the whole list; categories missing from the new one are forgotten.
    m_categories = categories;
    save();
}

QList<NotificationCategory> UserNotificationCenter::notificationCategories()
{
    loadIfNeeded();
    return m_categories;
}

void UserNotificationCenter::setDesktopPresenter(Presenter presenter)
{
    m_desktopPresenter = std::move(presenter);
}

void UserNotificationCenter::setInAppPresenter(Presenter presenter)
{
    m_inAppPresenter = std::move(presenter);
}

void UserNotificationCenter::setActionHandler(ActionHandler handler)
{
    m_actionHandler = std::move(handler);
}

void UserNotificationCenter::performAction(const QString& requestIdentifier, const QString& actionIdentifier)
{
    if (m_actionHandler)
        m_actionHandler(requestIdentifier, actionIdentifier);
}

bool UserNotificationCenter::present(const UserNotificationRequest& request)
{
    // The in-app presenter runs only when the desktop one is unset or answers false, so a request
    // is not shown twice.
    if (m_desktopPresenter && m_desktopPresenter(request))
        return true;
    return m_inAppPresenter && m_inAppPresenter(request);
}

void UserNotificationCenter::deliverDueNotifications(const QDateTime& now)
{
    loadIfNeeded();
    bool changed = false;
    QList<UserNotificationRequest> kept;
    for (UserNotificationRequest request : m_requests) {
        // A date equal to now counts as due. The loop that moves repeating requests uses the same
        // limit, so the new date lies strictly after now.
        if (request.fireDate > now) {
            kept.append(request);
            continue;
        }
        if (!present(request)) {
            // The request keeps its past date and stays in the schedule. The set only stops
            // armTimer() from planning for it; a later pass run for another request still tries it
            // again.
            m_unshown.insert(request.identifier);
            kept.append(request);
            continue;
        }
        m_unshown.remove(request.identifier);
        changed = true;
        // An interval of zero or less could never carry the date past now in the loop below, so
        // such a request leaves the schedule even when it is marked as repeating.
        if (!request.repeats || request.timeInterval <= 0)
            continue;
        // A repeating request missed while the program was not running is
        // shown once, then continues from now.
        const qint64 step = qint64(request.timeInterval * 1000.0);
        // Whole steps keep the original rhythm: an hourly request due at 10:00 and shown at 12:30
        // moves over 11:00 and 12:00 to 13:00, not to 13:30.
        while (request.fireDate <= now)
            request.fireDate = request.fireDate.addMSecs(step);
        kept.append(request);
    }
    // When nothing was shown, the kept list equals the old one and the file need not be written.
    if (changed) {
        m_requests = kept;
        save();
    }
    armTimer();
}

void UserNotificationCenter::armTimer()
{
    if (!m_timer) {
        m_timer = std::make_unique<QTimer>();
        m_timer->setSingleShot(true);
        // The center owns the timer, so the captured pointer stays valid for as long as the timer
        // can fire.
        QObject::connect(m_timer.get(), &QTimer::timeout, [this] { deliverDueNotifications(); });
    }
    m_timer->stop();
    // A request that was due but could not be shown waits for the next
    // start instead of being tried again and again.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QDateTime next;
    for (const UserNotificationRequest& request : m_requests) {
        if (m_unshown.contains(request.identifier))
            continue;
        if (!next.isValid() || request.fireDate < next)
            next = request.fireDate;
    }
    if (!next.isValid())
        return;
    // A date already past gives 1 ms. The upper limit of 24 days is 2,073,600,000 ms, just below
    // the int maximum of 2,147,483,647; for a date 30 days away the timer fires after 24, finds
    // nothing due and is armed for the remaining 6.
    m_timer->start(int(std::clamp(now.msecsTo(next), qint64(1), kLongestTimerMs)));
}

void UserNotificationCenter::resetForNextLaunch()
{
    // A timer left running would fire and read the file again by itself. The file, the presenters
    // and the action handler are left as they are.
    if (m_timer)
        m_timer->stop();
    m_loaded = false;
    m_requests.clear();
    m_categories.clear();
    m_unshown.clear();
}

} // namespace Platform
