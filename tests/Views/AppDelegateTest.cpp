/*
 * Takes an AppDelegate through a launch and checks the windows that follow, what is stored in the
 * user defaults, the login item, the pending reminder and the removal of an older support folder.
 * The opened-file tests hand paths to processOpenPaths before applicationDidFinishLaunching, then
 * let the main queue run before they look at the result. Applications come from SampleMac, watcher
 * messages are real files, and a recording window takes the items that would be reviewed.
 * Defaults, the shared pane opener and the notification center belong to the whole process, so
 * several tests set or check their starting point first.
 */
#include <gtest/gtest.h>

#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/PrefPaneOpener.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Model/Leftovers/WatcherMessage.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ServiceManagement/LoginItems.h"
#include "Platform/UI/Widgets/AlertDialog.h"
#include "Platform/UserNotifications/UserNotificationCenter.h"
#include "Views/Dialogs/PrefPaneAlertSheetPresenter.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/DragAndDropManager.h"
#include "Views/Main/RemoveFromNotificationWindow.h"
#include "Views/Main/WindowController.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"
#include "fixtures/SampleMac.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace AppDelegateTestFile {

namespace {

const QString kHelperID = QStringLiteral("com.oruvex.Brisko-Pro-Helper");

// Put in place of the review window through setRemoveFromNotificationFactory, it notes what it is
// given. The test and the factory share one object, so the test can read the lists after the
// delegate has used it.
class RecordingRemoveWindow : public RemoveFromNotificationWindow {
public:
    void addPathsForRemove(const std::vector<std::shared_ptr<PathForRemove>>& paths) override
    {
        // The parameter hides the member of the same name, hence this->.
        for (const auto& path : paths)
            this->paths << path->path();
    }
    void addAppItemsForRemove(const std::vector<std::shared_ptr<AppsListEntry>>& items) override
    {
        appItems += int(items.size());
    }
    QStringList paths;
    int appItems = 0;
};

// An application bundle the user moved to the Trash, as the helper names it.
QString thrownTool()
{
    // Only the folders are made, without an Info.plist. Calling this again returns the same path,
    // and makes the bundle anew if it has been removed.
    const QString bundle = PathsGenerator::GetInstance().buildTrashDirectory() + QStringLiteral("/Tool.app");
    QDir().mkpath(bundle + QStringLiteral("/Contents"));
    return bundle;
}

// Saves a message with one item and returns the path of its file; the callers treat a null string
// as a failed save.
QString writeWatcherMessage(const QString& itemPath)
{
    WatcherMessage message;
    message.setPathsForRemove({ PathForRemove::initWithPath(itemPath, 0, QStringLiteral("com.maker.tool")) });
    return message.saveForTransmit();
}

// Lets the start-up work left to the main queue run (the opened-file
// checks, the first scan's start), and what that left there in turn.
void settle()
{
    // Work run in one round may queue more, which the next round picks up. A failed ASSERT leaves
    // only this function: the calling test is marked as failed but goes on.
    for (int round = 0; round < 3; ++round)
        ASSERT_TRUE(TestSupport::drainMainQueue());
}

// The applications One and Two in /Applications.
bool buildTwoApplications()
{
    SampleMac mac;
    mac.addApplication({ .name = QStringLiteral("One"), .bundleId = QStringLiteral("com.test.one") });
    mac.addApplication({ .name = QStringLiteral("Two"), .bundleId = QStringLiteral("com.test.two") });
    return mac.build();
}

// Launches with the files opened so far and answers the requests the
// review of the opened applications shows, once it shows both of them. The
// drop session looks the applications up and then opens the review for
// them, at the machine's pace: it waits for the review.
std::vector<AppRemoveRequest> launchAndReviewTwo(AppDelegate& delegate)
{
    delegate.applicationDidFinishLaunching();
    const DragAndDropManager& manager = delegate.dragAndDropManager();
    // The result of the wait is not checked. After 30 seconds whatever has arrived is returned,
    // and the comparison in the calling test fails on it.
    Platform::RunLoop::runUntil([&] { return manager.requestsInRemoveDialog().size() >= 2; }, 30.0);
    return manager.requestsInRemoveDialog();
}

QList<QUrl> urlsOf(const std::vector<AppRemoveRequest>& requests)
{
    QList<QUrl> urls;
    for (const AppRemoveRequest& request : requests)
        urls << request.url;
    return urls;
}

// Compared as an ordered list, so the order of opening must survive into the review. Neither URL
// ends in a slash, so a path given with one has to be tidied before it can match.
const QList<QUrl> kOneAndTwo { QUrl::fromLocalFile("/Applications/One.app"),
    QUrl::fromLocalFile("/Applications/Two.app") };

} // namespace

TEST(AppDelegateLaunch, TheFirstLaunchSwitchesTrashWatchingOnAndRegistersTheHelper)
{
    // An invalid value means that nothing was ever stored, which is not the same as a stored
    // false. Without this check a value left from before could make the test pass.
    ASSERT_FALSE(Platform::UserDefaults::standardUserDefaults()
                     .objectForKey(QStringLiteral("KEY_monitorTrashFolder"))
                     .isValid());
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    settle();
    EXPECT_EQ(Platform::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("KEY_monitorTrashFolder")),
        QVariant(true));
    EXPECT_TRUE(Platform::LoginItems::isLoginItemEnabled(kHelperID));
    ASSERT_TRUE(delegate.isMainWindowOpened());
}

TEST(AppDelegateLaunch, ThePanesOfRelatedFilesOpenWithTheirAlertsOnTheWindows)
{
    // Cleared first, because an opener set by an earlier launch in the same process would satisfy
    // the check below on its own.
    PrefPaneOpener::setShared(nullptr);
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    settle();
    EXPECT_TRUE(PrefPaneOpener::shared());
    // The cast gives null for a presenter of another type as well as for none at all, so one check
    // covers both.
    EXPECT_TRUE(std::dynamic_pointer_cast<PrefPaneAlertSheetPresenter>(PrefPaneAlertPresenter::shared()));
}

TEST(AppDelegateLaunch, ALaterLaunchKeepsTrashWatchingOffWhenTheUserSwitchedItOff)
{
    // The opposite start to the first-launch test: a value exists and is false, so the launch must
    // neither overwrite it nor register the helper.
    Platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("KEY_monitorTrashFolder"), false);
    Platform::UserDefaults::standardUserDefaults().synchronize();
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    settle();
    EXPECT_EQ(Platform::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("KEY_monitorTrashFolder")),
        QVariant(false));
    EXPECT_FALSE(Platform::LoginItems::isLoginItemEnabled(kHelperID));
}

// Every launch replaces the reminder by one due 28 days later, and the
// schedule outlives the process.
TEST(AppDelegateLaunch, ExactlyOneReminderIsPendingFor28DaysAfterEveryLaunch)
{
    auto& center = Platform::UserNotificationCenter::current();
    // The second round is the real test: a launch that added its reminder without removing the
    // stored one would leave two pending.
    for (int launch = 0; launch < 2; ++launch) {
        center.resetForNextLaunch();
        AppDelegate delegate;
        delegate.registerAdviceToClean();
        // The days are added in local time and converted afterwards, so the time of day stays the
        // same when the clocks change within the 28 days.
        const QDateTime expected = QDateTime::currentDateTime().addDays(28).toUTC();
        const auto pending = center.pendingNotificationRequests();
        // ASSERT and not EXPECT, because first() must not be called on an empty list.
        ASSERT_EQ(pending.size(), 1);
        EXPECT_EQ(pending.first().identifier, "RemindToCheck");
        EXPECT_EQ(pending.first().categoryIdentifier, "RemindToCheck");
        // expected is read after the registration and so lies slightly later. secsTo is signed,
        // hence the abs, and 5 seconds allow for the time between the two.
        EXPECT_LE(std::abs(pending.first().fireDate.secsTo(expected)), 5) << launch;
        EXPECT_TRUE(pending.first().repeats);
        EXPECT_EQ(pending.first().title, "Time to check up installed apps");
        EXPECT_EQ(pending.first().body, "Launch Brisko to clean up or uninstall unused applications");
        ASSERT_FALSE(center.notificationCategories().isEmpty());
        EXPECT_EQ(center.notificationCategories().first().actions.first().identifier, "Check");
    }
    // The schedule is kept on disk for the next start.
    const auto stored = Platform::PropertyList::readFile(Platform::UserNotificationCenter::storePath());
    ASSERT_TRUE(stored.has_value());
    // One request after two launches: the replaced reminder is gone from the file too, not only
    // from memory.
    EXPECT_EQ(stored->toMap().value(QStringLiteral("requests")).toList().size(), 1);
}

TEST(AppDelegateOpenedFiles, AWatcherMessageWithItemsOpensTheReviewWindowInsteadOfTheMainWindow)
{
    auto window = std::make_shared<RecordingRemoveWindow>();
    const QString message = writeWatcherMessage(thrownTool());
    ASSERT_FALSE(message.isNull());
    AppDelegate delegate;
    delegate.setRemoveFromNotificationFactory([window] { return window; });
    delegate.processOpenPaths(QStringList { message });
    // Already settled by processOpenPaths, before the launch finishes; the launch then has to
    // leave the main window out.
    EXPECT_FALSE(delegate.needCreateWindowController());
    delegate.applicationDidFinishLaunching();
    settle();
    EXPECT_FALSE(delegate.isMainWindowOpened());
    EXPECT_EQ(window->paths, QStringList { thrownTool() });
    // The message is used up: once its items have reached the window, its file is deleted.
    EXPECT_FALSE(QFile::exists(message));
}

TEST(AppDelegateOpenedFiles, AMessageWhoseFilesAreAllGoneIsStillReviewedAndDeleted)
{
    // The user emptied the Trash after the helper wrote its message.
    auto window = std::make_shared<RecordingRemoveWindow>();
    // Kept in a variable, since another call of thrownTool() after the removal below would create
    // the bundle again.
    const QString tool = thrownTool();
    const QString message = writeWatcherMessage(tool);
    ASSERT_FALSE(message.isNull());
    QDir(tool).removeRecursively();
    AppDelegate delegate;
    delegate.setRemoveFromNotificationFactory([window] { return window; });
    delegate.processOpenPaths(QStringList { message });
    EXPECT_FALSE(delegate.needCreateWindowController());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !window->paths.isEmpty(); }, 30.0));
    EXPECT_EQ(window->paths, QStringList { tool });
    // What the opening queued has run by the time this does.
    bool flushed = false;
    Platform::DispatchQueue::main()->async([&flushed] { flushed = true; });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return flushed; }, 30.0));
    // Looked at only after the queue has been worked through, because a main window opened by a
    // late block would otherwise be missed.
    EXPECT_FALSE(delegate.isMainWindowOpened());
    EXPECT_FALSE(QFile::exists(message));
}

TEST(AppDelegateOpenedFiles, AnyOtherFileOnlyBringsTheMainWindowAndIsKept)
{
    const QString document = QDir::homePath() + QStringLiteral("/Documents/notes.trforzv");
    QDir().mkpath(QFileInfo(document).absolutePath());
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Begins with the protocol name and lists an item, but was not written by saveForTransmit.
    // Such content alone must not get the file reviewed or deleted.
    file.write((WatcherMessage::getProtocolName2() + "\n{\"items\":[{\"type\":1,\"path\":\"/p\",\"bundleId\":\"b\"}]}")
                   .toUtf8());
    // Closing writes out what QFile still buffers, so the delegate finds the whole content on
    // disk.
    file.close();
    const QString folder = QDir::homePath() + QStringLiteral("/Documents/Project");
    QDir().mkpath(folder);

    auto window = std::make_shared<RecordingRemoveWindow>();
    AppDelegate delegate;
    delegate.setRemoveFromNotificationFactory([window] { return window; });
    delegate.processOpenPaths(QStringList { document, folder });
    delegate.applicationDidFinishLaunching();
    settle();
    EXPECT_TRUE(delegate.isMainWindowOpened());
    EXPECT_TRUE(window->paths.isEmpty());
    EXPECT_TRUE(QFile::exists(document));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(AppDelegateOpenedFiles, ApplicationsGoToTheCoordinatorAndTheMainWindowOpens)
{
    ASSERT_TRUE(buildTwoApplications());
    auto window = std::make_shared<RecordingRemoveWindow>();
    const QString message = writeWatcherMessage(thrownTool());
    AppDelegate delegate;
    delegate.setRemoveFromNotificationFactory([window] { return window; });
    // A mixed list: two applications, a number and a message. The 7 is not a path and must be
    // passed over without stopping the entries after it.
    delegate.processOpenPaths(
        QVariantList { QStringLiteral("/Applications/One.app"), 7, message, QStringLiteral("/Applications/Two.app") });
    // The applications need the main window even though a message came with them; a message on its
    // own gives false here.
    EXPECT_TRUE(delegate.needCreateWindowController());
    const auto requests = launchAndReviewTwo(delegate);
    // Must stop the test on a mismatch, because requests[0] is read next.
    ASSERT_EQ(urlsOf(requests), kOneAndTwo);
    EXPECT_EQ(requests[0].type, AppRemoveRequestType::uninstall);
    EXPECT_TRUE(delegate.isMainWindowOpened());
    // The single path is the one from the message. The applications went to the drag-and-drop
    // manager and not to this window.
    EXPECT_EQ(window->paths.size(), 1);
}

// A start's command line names an application relative to the folder it
// was started in, or with the "/" a shell completes a folder with.
TEST(AppDelegateOpenedFiles, ApplicationsSpelledRelativeOrWithATrailingSlashAreReviewed)
{
    ASSERT_TRUE(buildTwoApplications());
    AppDelegate delegate;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral("/Applications")));
    // "./Two.app" has a meaning only while /Applications is the current folder, so it has to be
    // made absolute during this call.
    delegate.processOpenPaths(QStringList { QStringLiteral("/Applications/One.app/"), QStringLiteral("./Two.app") });
    // Put back before the launch, so a path that was still relative would now lead elsewhere and
    // fail the comparison. The current folder also belongs to the whole process and would affect
    // later tests.
    QDir::setCurrent(before);
    EXPECT_EQ(urlsOf(launchAndReviewTwo(delegate)), kOneAndTwo);
}

// ".." after a link leads where the link leads: "/Applications/Link/../One.app"
// names the One.app beside the link's target, not the one in /Applications.
TEST(AppDelegateOpenedFiles, AnApplicationNamedThroughALinkAndDotDotIsTheOneTheSystemFinds)
{
    // Two applications are called One but differ in folder and bundle identifier, so the reviewed
    // path tells which of them was found.
    SampleMac mac;
    mac.addApplication({ .name = QStringLiteral("One"), .bundleId = QStringLiteral("com.test.one") });
    mac.addApplication({ .name = QStringLiteral("Two"), .bundleId = QStringLiteral("com.test.two") });
    mac.addApplication({ .name = QStringLiteral("One"),
        .bundleId = QStringLiteral("com.test.other-one"),
        .folder = QStringLiteral("/Users/Shared/Elsewhere") });
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("/Users/Shared/Elsewhere/Inner")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/Users/Shared/Elsewhere/Inner"), QStringLiteral("/Applications/Link")));
    AppDelegate delegate;
    // Link leads to /Users/Shared/Elsewhere/Inner, so Link/.. is /Users/Shared/Elsewhere.
    // Shortening the text alone, as QDir::cleanPath does, would drop "Link/.." and give
    // /Applications/One.app, the wrong one.
    delegate.processOpenPaths(
        QStringList { QStringLiteral("/Applications/Link/../One.app"), QStringLiteral("/Applications/Two.app") });
    QStringList reviewed;
    for (const QUrl& url : urlsOf(launchAndReviewTwo(delegate)))
        reviewed << url.toLocalFile();
    // The test made this link itself, outside SampleMac, and so removes it itself. The paths were
    // collected before, so the check below does not need it.
    QFile::remove(QStringLiteral("/Applications/Link"));
    EXPECT_EQ(reviewed,
        QStringList({ QStringLiteral("/Users/Shared/Elsewhere/One.app"), QStringLiteral("/Applications/Two.app") }))
        << reviewed.join(", ").toStdString();
}

TEST(AppDelegateWindow, TheMainWindowIsCentredRaisedBy30AndCreatedOnce)
{
    AppDelegate delegate;
    delegate.createWindowController();
    WindowController* controller = delegate.getMainWindowCtrl();
    ASSERT_NE(controller, nullptr);
    // The second call must find the first controller and keep it, or the pointer already handed
    // out would no longer be the main window's.
    delegate.createWindowController();
    EXPECT_EQ(delegate.getMainWindowCtrl(), controller);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // geometry() leaves out a title bar and borders. The window is frameless, as checked below, so
    // this is the whole window.
    const QRect frame = controller->window()->geometry();
    EXPECT_EQ(frame.size(), QSize(1000, 697));
    // On a screen of 1920 x 1080 at 0,0 this gives x = 920 / 2 = 460 and y = 383 / 2 - 30 = 191 -
    // 30 = 161, the halves being cut to whole pixels.
    EXPECT_EQ(frame.x(), screen.x() + (screen.width() - 1000) / 2);
    EXPECT_EQ(frame.y(), screen.y() + (screen.height() - 697) / 2 - 30);
    EXPECT_TRUE(controller->window()->isVisible());
    EXPECT_EQ(controller->window()->minimumSize(), QSize(1000, 697));
    EXPECT_EQ(controller->window()->objectName(), "uaid:MainWindow");
    EXPECT_TRUE(controller->window()->windowFlags() & Qt::FramelessWindowHint);
}

TEST(AppDelegateFinder, TheSuppressionBoxShowsFromTheSecondAlertAndSuppressesEvenOnCancel)
{
    ViewsTestSupport::RunnerScope scope;
    QWidget window;
    window.resize(1000, 697);
    window.show();
    AppDelegate delegate;
    // What one alert looked like while it was open. It is copied because the checks run after the
    // dialogs have been answered.
    struct Shown {
        QStringList texts;
        bool suppression;
    };
    std::vector<Shown> shown;
    // The first sheet is confirmed; the second is cancelled with its box
    // ticked, as a person would do it.
    scope.whenShown<Platform::AlertDialog>([&](Platform::AlertDialog& dialog) {
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        // suppressionButton() is tested for null before it is used; a missing box and a hidden one
        // both count as not offered.
        shown.push_back({ texts, dialog.suppressionButton() && dialog.suppressionButton()->isVisible() });
        // The entry for this dialog has just been added, so a size of 1 means the first alert.
        if (shown.size() == 1) {
            dialog.buttons()[0]->click();
            return;
        }
        // On failure this leaves only the callback and not the test; the wait for the second
        // result then runs into its time limit.
        ASSERT_NE(dialog.suppressionButton(), nullptr);
        dialog.suppressionButton()->setChecked(true);
        ViewsTestSupport::saveScreenshot(dialog, "finder-confirmation");
        // The button at index 1 cancels, so the caller gets false although the box was ticked.
        dialog.buttons()[1]->click();
    });
    std::vector<bool> results;
    auto record = [&](bool confirmed) { results.push_back(confirmed); };
    // The answer may reach record some turns of the event loop later, so each step waits for the
    // number of results and gives up after 30 seconds.
    auto settled
        = [&](size_t count) { return Platform::RunLoop::runUntil([&] { return results.size() == count; }, 30); };
    // The flag chooses the wording: true brings "Uninstalling Applications", and false in the next
    // call brings "Items Removal".
    delegate.showConfirmationFinderAlertUsingWindow(&window, true, record);
    ASSERT_TRUE(settled(1));
    delegate.showConfirmationFinderAlertUsingWindow(&window, false, record);
    ASSERT_TRUE(settled(2));
    // Suppressed now, and never asked without a window.
    delegate.showConfirmationFinderAlertUsingWindow(&window, false, record);
    delegate.showConfirmationFinderAlertUsingWindow(nullptr, false, record);
    ASSERT_TRUE(settled(4));

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FALSE(shown[0].suppression);
    EXPECT_TRUE(shown[0].texts.contains("Uninstalling Applications"));
    EXPECT_TRUE(shown[1].suppression);
    EXPECT_TRUE(shown[1].texts.contains("Items Removal"));
    // Confirmed, cancelled, then twice true without a dialog: where no question is asked, the
    // caller is told to go ahead.
    EXPECT_EQ(results, (std::vector<bool> { true, false, true, true }));
    EXPECT_TRUE(NSUserDefaultsSettings::dontShowConfirmationFinderAlert());
}

TEST(AppDelegateLaunch, TheOldEditionsSupportFolderGoesInBothSpellings)
{
    const QString base = PathsGenerator::GetInstance().getHomeDirectory()
        + QStringLiteral("/Library/Containers/com.oruvex.Brisko/Data/Library/Application Support/");
    const QString plain = base + QStringLiteral("Brisko");
    // U+200C is the zero-width non-joiner, which has no visible shape. The two names look alike on
    // screen but are different folders on disk.
    const QString joined = base + QStringLiteral("Bris") + QChar(0x200C) + QStringLiteral("ko");
    const QString other = base + QStringLiteral("Other");
    // The inner folder makes each of them non-empty, so a plain rmdir would not be enough to
    // remove them.
    for (const QString& path : { plain, joined, other })
        ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    AppDelegate delegate;
    delegate.fixPreviousBadDecisions();
    EXPECT_FALSE(QFileInfo::exists(plain));
    EXPECT_FALSE(QFileInfo::exists(joined));
    // The neighbour must survive: the removal goes by the two names and does not empty the folder
    // around them.
    EXPECT_TRUE(QFileInfo::exists(other));
}

TEST(AppDelegateLaunch, TheOldEditionsSupportFolderIsNotSoughtThroughALink)
{
    // The container's Application Support is a link to the user's own: the
    // folder of that name there is another one and stays.
    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    const QString data = home + QStringLiteral("/Library/Containers/com.oruvex.Brisko/Data/Library");
    const QString real = home + QStringLiteral("/Library/Application Support/Brisko/inside");
    // Ends at Library on purpose: "Application Support" must not exist there yet, because
    // QFile::link fails when the name is taken.
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_TRUE(QDir().mkpath(real));
    // The first argument is the target and the second the link. Through it, the container's
    // "Application Support/Brisko" is the very folder made above, so a removal that followed the
    // link would delete the user's own data.
    ASSERT_TRUE(QFile::link(
        home + QStringLiteral("/Library/Application Support"), data + QStringLiteral("/Application Support")));
    AppDelegate delegate;
    delegate.fixPreviousBadDecisions();
    EXPECT_TRUE(QFileInfo::exists(real));
}

TEST(AppDelegateOpenedFiles, WithoutTheReviewWindowAMessageStaysForALaterStart)
{
    const QString message = writeWatcherMessage(thrownTool());
    // No factory is set on this delegate, so no window takes the items. The message must then stay
    // on disk, and the main window opens as in an ordinary start.
    AppDelegate delegate;
    delegate.processOpenPaths(QStringList { message });
    delegate.applicationDidFinishLaunching();
    settle();
    EXPECT_TRUE(delegate.isMainWindowOpened());
    EXPECT_TRUE(QFile::exists(message));
}

} // namespace AppDelegateTestFile
