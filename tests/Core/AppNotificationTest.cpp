/*
 * Checks what AppNotification posts to the default notification center and what its readers take
 * back out of a notification. Most cases register a recorder, call one post operation and inspect
 * what arrived as soon as the call returns, so those posts must be delivered synchronously.
 * Selection changes are the exception: they are merged and posted after a delay, so that test has
 * to run the main loop. It also shares the changed mark of the single TrashManager with the last
 * test; both expect the mark to be clear at the start and clear it again before they end.
 */
#include "Core/AppNotification.h"

#include "LeadingPeriods.h"

#include "Model/Removal/TrashManager.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <vector>

namespace AppNotificationTestFile {

namespace {

// Records every notification posted while it lives.
class Recorder {
public:
    // Registration passes an empty name, which sets no filter, so a post under an unexpected name
    // is recorded too and shows up in the counts. The callback holds this object's address, which
    // is why the destructor has to take the observer away.
    Recorder()
    {
        Platform::NotificationCenter::defaultCenter().addObserver(
            m_token, QString(), [this](const Platform::Notification& n) { received.push_back(n); });
    }
    ~Recorder() { Platform::NotificationCenter::defaultCenter().removeObserver(m_token.get()); }

    // Notifications are kept in order of arrival, so index 0 is the first post after construction.
    std::vector<Platform::Notification> received;

private:
    // The token only identifies the observer, when it is added and when it is removed; the number
    // in it is never read.
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

// Builds a notification without posting it, so that the readers can be given payloads which the
// post operations would not produce.
Platform::Notification keyPress(const QString& name, const QVariantMap& userInfo)
{
    return Platform::Notification { name, userInfo };
}

} // namespace

TEST(AppNotificationTest, PlainPostsCarryTheirNameAndNoPayload)
{
    // The name comes from one operation and the post from another; both are held against the same
    // literal, so the two cannot drift apart unnoticed.
    struct Case {
        QString name;
        std::function<QString()> nameOperation;
        std::function<void()> post;
    };
    using A = AppNotification;
    // The strings are written out because they cannot be derived from the operation names.
    // ContainerDataChanged, for instance, travels under a name that begins with Duplicates, and
    // two of the names start in lower case and end in NotificationName.
    const std::vector<Case> cases = {
        { "PrepareForRescanNotification", A::PrepareForRescanNotificationName, A::CreatePrepareForRescanNotification },
        { "StartRescanNotification", A::StartRescanNotificationName, A::CreateStartRescanNotification },
        { "ScanFinishedNotification", A::ScanFinishedNotificationName, A::CreateScanFinishedNotification },
        { "ScanSearchStartedNotification", A::ScanSearchStartedNotificationName,
            A::CreateScanSearchStartedNotification },
        { "DuplicatesContainerDataChangedNotification", A::ContainerDataChangedNotificationName,
            A::CreateContainerDataChangedNotification },
        { "FindInActiveViewNotification", A::FindInActiveViewNotificationName, A::CreateFindInActiveViewNotification },
        { "SkipListChangedNotification", A::SkipListChangedNotificationName, A::CreateSkipListChangedNotification },
        { "RevealInFinderNotification", A::RevealInFinderNotificationName, A::CreateRevealInFinderNotification },
        { "GetInfoNotification", A::GetInfoNotificationName, A::CreateGetInfoNotification },
        { "MakeWindowControlButtonsForemostNotification", A::MakeWindowControlButtonsForemostNotificationName,
            A::CreateMakeWindowControlButtonsForemostNotification },
        { "MakeDependenciesViewActiveNotification", A::MakeDependenciesViewActiveNotificationName,
            A::CreateMakeDependenciesViewActiveNotification },
        { "LargeAndOldFilterChangedNotification", A::LargeAndOldFilterChangedNotificationName,
            A::CreateLargeAndOldFilterChangedNotification },
        { "KnowledgeBaseUpdatedNotification", A::KnowledgeBaseUpdatedNotificationName,
            A::CreateKnowledgeBaseUpdatedNotification },
        { "newsWasMarkedAsReadNotificationName", A::NewsWasMarkedAsReadNotificationName,
            A::CreateNewsWasMarkedAsReadNotification },
        { "showApplicationsAndRescanNotificationName", A::ShowApplicationsAndRescanNotificationName,
            A::CreateShowApplicationsAndRescanNotification },
        { "SettingsDidChangeNotification", A::SettingsDidChangeNotificationName,
            A::CreateSettingsDidChangeNotification },
        { "DiskAccessChangedNotification", A::DiskAccessChangedNotificationName,
            A::CreateDiskAccessChangedNotification },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(c.nameOperation(), c.name);
        // A new recorder for each case makes the expected count 1, whatever the cases before it
        // posted.
        Recorder recorder;
        c.post();
        // Must stop the test when nothing came, since the next lines read element 0.
        ASSERT_EQ(recorder.received.size(), 1u);
        EXPECT_EQ(recorder.received[0].name, c.name);
        EXPECT_TRUE(recorder.received[0].userInfo.isEmpty());
    }
}

TEST(AppNotificationTest, NamesWithoutPostOperations)
{
    // Only the strings are checked here. The selection, cannot-delete and grant-access names do
    // have post operations, which later tests call because they are delayed or carry a payload.
    EXPECT_EQ(AppNotification::ItemSelectionChangedNotificationName(), "DuplicateItemSelectionChangedNotification");
    EXPECT_EQ(
        AppNotification::NewestExtensionsCountChangedNotificationName(), "NewestExtensionsCountChangedNotification");
    EXPECT_EQ(AppNotification::NewestRemainsCountChangedNotificationName(), "NewestRemainsCountChangedNotification");
    EXPECT_EQ(AppNotification::CantDeleteApplicationNotificationName(), "CantDeleteApplicationNotificationName");
    EXPECT_EQ(AppNotification::CantDeleteApplicationNotificationPathKey(), "path");
    EXPECT_EQ(AppNotification::ShowGrantAccessToControlAppErrorNotificationName(),
        "App:ShowGrantAccessToControlAppErrorNotification");
}

TEST(AppNotificationTest, KeyCodesTravelUnderTheirOwnNamesOnly)
{
    Recorder recorder;
    AppNotification::CreateKeyPressedNotificationWithCode(53);
    // 65535 is the largest code that fits in 16 bits, so it shows that the upper end of the range
    // survives the trip.
    AppNotification::CreateExtKeyPressedNotificationWithCode(65535);
    ASSERT_EQ(recorder.received.size(), 2u);
    // These references point into the recorder's vector and stay valid only while nothing more is
    // posted in this test.
    const Platform::Notification& main = recorder.received[0];
    const Platform::Notification& ext = recorder.received[1];
    EXPECT_EQ(main.name, "KeyPressedNotification");
    EXPECT_EQ(ext.name, "ExtKeyPressedNotification");
    EXPECT_EQ(main.userInfo.keys(), QStringList { "Code" });

    EXPECT_EQ(AppNotification::GetKeyCodeFromNotification(main), 53);
    EXPECT_EQ(AppNotification::GetExtKeyCodeFromNotification(ext), 65535);
    // Each reader answers 0 for the other's notification, so a listener that receives both kinds
    // cannot mistake one for the other.
    EXPECT_EQ(AppNotification::GetKeyCodeFromNotification(ext), 0);
    EXPECT_EQ(AppNotification::GetExtKeyCodeFromNotification(main), 0);
}

TEST(AppNotificationTest, KeyCodeReaderGivesZeroForPayloadsWithoutAUsableCode)
{
    const QString name = AppNotification::KeyPressedNotificationName();
    struct Case {
        const char* what;
        QVariantMap userInfo;
        uint16_t expected;
    };
    // The expected zeros rule out silent conversions. Cut to 16 bits, 70000 would become 4464 and
    // -1 would become 65535, and QVariant would readily turn the string "12" into 12. The first
    // case shows that the integer type itself does not matter as long as the value fits.
    const std::vector<Case> cases = {
        { "a number of another type", { { "Code", QVariant(qlonglong(12)) } }, 12 },
        { "no payload", {}, 0 },
        { "no Code entry", { { "code", 12 } }, 0 },
        { "a string", { { "Code", QString("12") } }, 0 },
        { "beyond 16 bits", { { "Code", 70000 } }, 0 },
        { "negative", { { "Code", -1 } }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AppNotification::GetKeyCodeFromNotification(keyPress(name, c.userInfo)), c.expected);
    }
}

TEST(AppNotificationTest, CantDeletePathIsReadOnlyWhenItIsAString)
{
    Recorder recorder;
    // A null path posts nothing at all, so observers need not expect a notification without a
    // path.
    AppNotification::CreateCantDeleteApplicationNotificationWithPath(QString());
    EXPECT_TRUE(recorder.received.empty());

    AppNotification::CreateCantDeleteApplicationNotificationWithPath("/Applications/Mail Helper.app");
    ASSERT_EQ(recorder.received.size(), 1u);
    EXPECT_EQ(recorder.received[0].name, "CantDeleteApplicationNotificationName");
    EXPECT_EQ(AppNotification::GetPathFromCantDeleteApplicationNotification(recorder.received[0]),
        "/Applications/Mail Helper.app");

    // QVariant could convert 42 to the text "42"; the reader has to check the stored type and give
    // a null string instead.
    const Platform::Notification numeric { AppNotification::CantDeleteApplicationNotificationName(),
        { { "path", 42 } } };
    EXPECT_TRUE(AppNotification::GetPathFromCantDeleteApplicationNotification(numeric).isNull());
}

TEST(AppNotificationTest, GrantAccessErrorTravelsAsAnErrorValue)
{
    Recorder recorder;
    // A default-constructed error means that there is no error, and nothing is posted for it.
    AppNotification::CreateShowGrantAccessToControlAppErrorNotificationWithError(Platform::Error());
    EXPECT_TRUE(recorder.received.empty());

    // The error is compared as a whole after the trip, so domain, code and user info must all
    // survive in the payload.
    const Platform::Error error(
        "OSAScriptErrorDomain", -1743, { { Platform::Error::LocalizedDescriptionKey, "denied" } });
    AppNotification::CreateShowGrantAccessToControlAppErrorNotificationWithError(error);
    ASSERT_EQ(recorder.received.size(), 1u);
    EXPECT_EQ(recorder.received[0].name, "App:ShowGrantAccessToControlAppErrorNotification");
    EXPECT_EQ(AppNotification::GetErrorFromGrantAccessToControlAppErrorNotification(recorder.received[0]), error);

    // A description alone is not an error: a payload of the wrong type gives an empty optional,
    // not an error made up from the text.
    const Platform::Notification text { AppNotification::ShowGrantAccessToControlAppErrorNotificationName(),
        { { "error", QString("denied") } } };
    EXPECT_FALSE(AppNotification::GetErrorFromGrantAccessToControlAppErrorNotification(text).has_value());
}

TEST(AppNotificationTest, SelectionChangesAreCoalescedAndMarkTheSummaryFirst)
{
    // The observer fills these two vectors in step, one entry for each post: when it came and
    // whether the manager was already marked at that moment.
    std::vector<qint64> posts;
    std::vector<bool> changedWhenPosted;
    QElapsedTimer clock;
    const auto token = std::make_shared<int>(0);
    Platform::NotificationCenter::defaultCenter().addObserver(
        token, "DuplicateItemSelectionChangedNotification", [&](const Platform::Notification& n) {
            EXPECT_TRUE(n.userInfo.isEmpty());
            posts.push_back(clock.elapsed());
            changedWhenPosted.push_back(TrashManager::sharedInstance()->isChanged());
        });
    // If the mark were set already, the values recorded at the posts would prove nothing about who
    // set it.
    ASSERT_FALSE(TrashManager::sharedInstance()->isChanged());

    // Ten calls spread over 45 ms, the main loop running in between.
    std::vector<qint64> calls;
    clock.start();
    for (int i = 0; i < 10; ++i) {
        // The calls are due at 0, 5, 10 and so on up to 45 ms. Waiting inside the run loop, not in
        // a sleep, lets a delayed post come through between two calls if it is due.
        Platform::RunLoop::runUntil([&] { return clock.elapsed() >= i * 5; }, 1.0);
        // The time is taken before the call, so a post caused by the call can never seem older
        // than the call itself.
        calls.push_back(clock.elapsed());
        AppNotification::CreateItemSelectionChangedNotification();
    }
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !posts.empty(); }, 30.0));
    // Once nothing is pending, nothing more is posted.
    ASSERT_TRUE(
        Platform::RunLoop::runUntil([] { return !AppNotification::isItemSelectionChangedPendingForTesting(); }, 30.0));
    // One post when the calls came within the delay, as they do unless the
    // machine stalls; the rule holds either way.
    expectLeadingPeriods(calls, posts, 100);
    // All ten calls came before the first post, so that one post has to stand for all of them.
    // With a delay of 100 ms and the last call due at 45 ms this is the usual course.
    if (calls.back() < posts[0]) {
        EXPECT_EQ(posts.size(), 1u);
    }
    // A generous limit: it catches a post that is put off again and again, without failing on a
    // slow machine.
    EXPECT_LT(posts[0], 2000);
    // Observers must find the manager marked when they are called. Nothing clears the mark during
    // the run, so the first entry is the telling one.
    EXPECT_EQ(changedWhenPosted, std::vector<bool>(posts.size(), true));

    // The next change after the run starts a new period.
    TrashManager::sharedInstance()->updateInfo();
    // The mark has just been cleared, so finding it set at the next post shows that this call, and
    // not an earlier one, led to it.
    AppNotification::CreateItemSelectionChangedNotification();
    // The count is taken after the call, which relies on the post being delayed: a post made
    // inside the call would already be counted, and the wait below would run out.
    const size_t before = posts.size();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return posts.size() == before + 1; }, 30.0));
    EXPECT_TRUE(changedWhenPosted.back());
    // The shared manager is left unchanged, as this test found it.
    TrashManager::sharedInstance()->updateInfo();
}

TEST(TrashManagerTest, UpdateInfoConsumesTheChangedMark)
{
    // The mark lives in one shared object, so what one user sets another one sees. This test
    // therefore also fails if an earlier one in the process leaves the mark set.
    const auto manager = TrashManager::sharedInstance();
    EXPECT_EQ(manager, TrashManager::sharedInstance());
    EXPECT_FALSE(manager->isChanged());
    manager->markAsChanged();
    EXPECT_TRUE(manager->isChanged());
    manager->updateInfo();
    EXPECT_FALSE(manager->isChanged());
}

} // namespace AppNotificationTestFile
