/*
 * Checks when scheduled notifications are shown, kept, moved on or dropped. The tests work on the
 * one center of the process, so the fixture swaps the desktop presenter for one that records
 * identifiers or refuses, and puts the old one back afterwards. A restart is played by
 * resetForNextLaunch, after which the schedule must still be there. The last test leaves the
 * presenter alone and follows a request over a private session bus to a fake notification server,
 * and an action back from it.
 */
#include <gtest/gtest.h>

#include "FakeNotificationServer.h"
#include "PrivateSessionBus.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UserNotifications/UserNotificationCenter.h"

namespace UserNotificationCenterTestFile {

namespace {

using Platform::UserNotificationCenter;
using Platform::UserNotificationRequest;

UserNotificationRequest request(const QString& identifier, double interval, bool repeats)
{
    UserNotificationRequest r;
    r.identifier = identifier;
    r.title = QStringLiteral("Title of ") + identifier;
    r.body = QStringLiteral("Body");
    r.categoryIdentifier = QStringLiteral("Category");
    r.timeInterval = interval;
    r.repeats = repeats;
    // The identifier is also the key of the user info, so a test can remove one request by that
    // key.
    r.userInfo = { { identifier, true } };
    return r;
}

class UserNotificationCenterTest : public testing::Test {
protected:
    void SetUp() override
    {
        center().resetForNextLaunch();
        // Kept for TearDown, because the replacement refers to this fixture and must not outlive
        // it.
        m_desktops = center().desktopPresenter();
        center().setDesktopPresenter([this](const UserNotificationRequest& r) {
            // False tells the center that the request was not shown, as on a desktop without
            // notifications.
            if (!desktopShows)
                return false;
            desktop << r.identifier;
            return true;
        });
        center().setInAppPresenter(nullptr);
    }
    void TearDown() override
    {
        // The desktop's own presenter is back for the next case of the
        // process.
        center().setDesktopPresenter(m_desktops);
        center().setInAppPresenter(nullptr);
    }
    static UserNotificationCenter& center() { return UserNotificationCenter::current(); }

    UserNotificationCenter::Presenter m_desktops;

    bool desktopShows = true;
    QStringList desktop;
};

} // namespace

TEST_F(UserNotificationCenterTest, TheScheduleSurvivesARestartAndARequestReplacesItsNamesake)
{
    center().addNotificationRequest(request(QStringLiteral("A"), 3600, true));
    center().addNotificationRequest(request(QStringLiteral("B"), 7200, false));
    const QDateTime firstDate = center().pendingNotificationRequests().first().fireDate;
    // The second A replaces the first: still two requests, now ordered by date as B at 7200 and A
    // at 100000 seconds.
    center().addNotificationRequest(request(QStringLiteral("A"), 100000, true));
    center().resetForNextLaunch();
    const auto pending = center().pendingNotificationRequests();
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(pending[0].identifier, "B");
    EXPECT_EQ(pending[1].identifier, "A");
    EXPECT_GT(pending[1].fireDate, firstDate);
    EXPECT_EQ(pending[1].title, "Title of A");
    EXPECT_TRUE(pending[1].repeats);
    center().removePendingNotificationRequestsWithUserInfoKey(QStringLiteral("B"));
    // A second restart shows that the removal was stored as well, not just made in memory.
    center().resetForNextLaunch();
    ASSERT_EQ(center().pendingNotificationRequests().size(), 1);
    EXPECT_EQ(center().pendingNotificationRequests().first().identifier, "A");
    center().removePendingNotificationRequestsWithIdentifiers({ QStringLiteral("A") });
    EXPECT_TRUE(center().pendingNotificationRequests().isEmpty());
}

TEST_F(UserNotificationCenterTest, ADueRequestIsShownOnceThenMovesOnOrLeaves)
{
    center().addNotificationRequest(request(QStringLiteral("once"), 0.1, false));
    center().addNotificationRequest(request(QStringLiteral("again"), 0.15, true));
    const QDateTime firstDue = center().pendingNotificationRequests().last().fireDate;
    // At least two, not exactly two: the repeating request comes round every 0.15 seconds and may
    // be shown again before this is checked.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return desktop.size() >= 2; }, 10));
    EXPECT_TRUE(desktop.contains("once"));
    EXPECT_TRUE(desktop.contains("again"));
    const auto pending = center().pendingNotificationRequests();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first().identifier, "again");
    // The one-time request has left the list; the repeating one stays, with a later date.
    EXPECT_GT(pending.first().fireDate, firstDue);
}

// Without the desktop's notifications, a request that fell due waits for
// the program to show it itself, at its next start.
TEST_F(UserNotificationCenterTest, WithoutTheDesktopADueRequestWaitsForTheNextStart)
{
    desktopShows = false;
    center().addNotificationRequest(request(QStringLiteral("R"), 3600, true));
    const QDateTime later = QDateTime::currentDateTimeUtc().addSecs(7200);
    // The time is passed in, so a request due in an hour counts as due without any waiting.
    center().deliverDueNotifications(later);
    ASSERT_EQ(center().pendingNotificationRequests().size(), 1);
    // Nobody showed it, so its date does not move on and it is still due.
    EXPECT_LE(center().pendingNotificationRequests().first().fireDate, later);

    QStringList inApp;
    center().resetForNextLaunch();
    center().setInAppPresenter([&](const UserNotificationRequest& r) {
        inApp << r.identifier;
        return true;
    });
    // The desktop still refuses, so the request goes to the program's own presenter.
    center().deliverDueNotifications(later);
    EXPECT_EQ(inApp, QStringList { "R" });
    const auto pending = center().pendingNotificationRequests();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_GT(pending.first().fireDate, later);
    // Once shown, the request has a date beyond this time, so a second call for the same moment
    // shows nothing.
    center().deliverDueNotifications(later);
    EXPECT_EQ(inApp.size(), 1);
}

// Without the fixture the center keeps its own desktop presenter, which is the one under test
// here.
TEST(DesktopNotifications, TheRequestGoesToTheDesktopsServiceWithItsActions)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    FakeNotificationServer server(bus.address());
    ASSERT_TRUE(server.isRegistered());
    auto& center = UserNotificationCenter::current();
    center.resetForNextLaunch();
    // The name matches the category that the request helper sets, which is how the request gets
    // its action.
    center.setNotificationCategories(
        { { QStringLiteral("Category"), { { QStringLiteral("Check"), QStringLiteral("Check"), true } } } });
    QStringList actions;
    center.setActionHandler([&](const QString& r, const QString& a) { actions << r + QLatin1Char('/') + a; });
    center.addNotificationRequest(request(QStringLiteral("RemindToCheck"), 0.05, true));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !server.shown.isEmpty(); }, 30));
    // The request repeats every 0.05 seconds, so more may have arrived; the first is the one
    // examined.
    EXPECT_EQ(server.shown.first().summary, "Title of RemindToCheck");
    EXPECT_EQ(server.shown.first().body, "Body");
    EXPECT_EQ(server.shown.first().appName, "Brisko");
    // The list is flat, in pairs of key and label: the default action with an empty label, then
    // Check with its own.
    EXPECT_EQ(server.shown.first().actions, (QStringList { "default", "", "Check", "Check" }));
    server.invokeAction(1, QStringLiteral("Check"));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !actions.isEmpty(); }, 30));
    EXPECT_EQ(actions, QStringList { "RemindToCheck/Check" });
    // The handler writes to a local list, so it is taken away before that list goes.
    center.setActionHandler(nullptr);
}

} // namespace UserNotificationCenterTestFile
