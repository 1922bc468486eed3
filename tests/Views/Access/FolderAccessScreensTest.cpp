// The screens that ask for the Applications or the home folder when the
// sandbox lays either out unreadable: the welcome screen in place of the
// main window's applications, the Home-folder screen in the right-hand pane.

#include <gtest/gtest.h>

#include "Model/ScanDriving.h"
#include "TestSupport.h"

#include "Core/DiskAccessRestoreManager.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/SearchPaths.h"
#include "Platform/UI/AnimationDuration.h"
#include "Platform/UI/ModalRunner.h"
#include "Views/Details/AppDependenciesContainerController.h"
#include "Views/Dialogs/AccessUserFolderInnerView.h"
#include "Views/Dialogs/AccessUserFolderVC.h"
#include "Views/Controls/TQTextViewContainer.h"
#include "Views/Controls/UneditableTextView.h"
#include "Views/Texts/AccessUserFolderLocalizable.h"
#include "Views/Dialogs/WelcomeScreenInnerView.h"
#include "Views/Dialogs/WelcomeScreenVC.h"
#include "Views/Dialogs/WelcomeScreenView.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/MainWindowContentView.h"
#include "Views/Main/WindowController.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"
#include "fixtures/SampleMac.h"

#include <QDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QVariantAnimation>

namespace FolderAccessScreensTestFile {

namespace {

// The folder that SetUp lays out unreadable; each fixture below picks one through closed().
enum class Closed { Applications, Home };

// Builds a sample disk with one unreadable folder, answers panels and alerts from a script in
// place of a user, and shows the main window. A test steers the panels through choices and reads
// back what happened from panels, alerts and added.
class FolderAccessTest : public ::testing::Test {
protected:
    // The order counts: the disk, the answerers and the observers are in place before the
    // AppDelegate is made, so nothing that it shows or posts while starting goes unanswered or
    // unrecorded.
    void SetUp() override
    {
        Platform::AnimationDuration::setFactor(0);
        SampleMac mac;
        mac.addApplication({ .name = "Marlin", .bundleId = "com.marlin.editor" });
        mac.addApplication({ .name = "Tallyho", .bundleId = "com.tallyho.mac" });
        mac.addFolder("~/Documents");
        mac.addFolder("/Applications/Utilities");
        // The virtual call reaches the derived fixture because GoogleTest runs SetUp after
        // construction is complete; in the base constructor it would not.
        mac.addUnreadableFolder(closed() == Closed::Applications ? "/Applications" : "~");
        ASSERT_TRUE(mac.build());
        // Each panel is recorded as "directory | message | prompt | identifier". An empty
        // identifier leaves the entry ending in " | ", as the welcome screen's panels do.
        Platform::ModalRunner::setPanelAnswererForTesting([this](const Platform::SavePanel& panel) {
            panels.append(panel.directoryPath + QStringLiteral(" | ") + panel.message + QStringLiteral(" | ")
                + panel.prompt + QStringLiteral(" | ") + panel.identifier);
            // The cast is not checked at run time: it relies on the screens under test asking
            // through an OpenPanel and not through a plain SavePanel.
            const auto& open = static_cast<const Platform::OpenPanel&>(panel);
            EXPECT_TRUE(open.canChooseDirectories && !open.canChooseFiles && !open.allowsMultipleSelection);
            if (choices.isEmpty())
                return std::optional(Platform::ModalRunner::PanelAnswer::cancelling());
            return std::optional(Platform::ModalRunner::PanelAnswer::choosing({ choices.takeFirst() }));
        });
        // Every alert is answered at once with its button at index 0. After a wrong folder the
        // tests then expect a further panel.
        Platform::ModalRunner::setAlertAnswererForTesting([this](const Platform::Alert& alert) {
            alerts.append(alert.messageText + QStringLiteral(" | ") + alert.informativeText);
            return std::optional(Platform::ModalRunner::AlertAnswer::clickingButtonAt(0));
        });
        auto& center = Platform::NotificationCenter::defaultCenter();
        for (const QString& name :
            { WelcomeScreenVC::FolderAddedNotificationName(), AccessUserFolderVC::FolderAddedNotificationName() }) {
            center.addObserver(token, name, [this](const Platform::Notification& notification) {
                // Kept as "name path" in order of arrival, so one list comparison shows which
                // screen reported, which folder, and in what order.
                added.append(notification.name + QStringLiteral(" ")
                    + notification.userInfo.value(QStringLiteral("Path")).toString());
                EXPECT_EQ(notification.userInfo.size(), 1);
            });
        }
        delegate = std::make_unique<AppDelegate>();
        delegate->createWindowController();
        ASSERT_TRUE(controller());
        controller()->showWindow();
        // The clicks and keys of the tests need a window that is really on screen; the limit of
        // 30000 ms leaves room for a slow machine.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window(), 30000));
    }
    void TearDown() override
    {
        // Must go here and not in the destructor: choices, panels, alerts and added are declared
        // after the delegate, so they would be destroyed before it while the answerers and
        // observers still refer to them.
        delegate.reset();
        // The factor is set through a static call and outlasts the fixture. Without this line the
        // next test in the program could start with the 0 from SetUp.
        Platform::AnimationDuration::setFactor(1);
    }

    virtual Closed closed() const = 0;
    WindowController* controller() const { return delegate->getMainWindowCtrl(); }
    QWidget& window() const { return *controller()->window(); }
    QString home() const { return Platform::SearchPaths::homeDirectoryForCurrentUser(); }
    // An empty listing counts as unreadable. QDir lists "." and ".." by default, so a folder
    // without items of its own still passes once it can be read.
    static bool readable(const QString& path) { return QDir(path).isReadable() && !QDir(path).entryList().isEmpty(); }
    void click(QWidget* view) { QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center()); }
    // False after 30 seconds without that many panels. A panel is recorded before its answer is
    // handed back, so true does not yet mean that the screen has dealt with the answer.
    bool waitForPanels(qsizetype count)
    {
        return Platform::RunLoop::runUntil([&] { return panels.size() >= count; }, 30.0);
    }

    // Declared before the delegate, so that it is built earlier and destroyed later.
    ViewsTestSupport::RunnerScope runner;
    std::unique_ptr<AppDelegate> delegate;
    // Paths that the coming panels answer with, taken from the front. Once it is empty, a panel is
    // cancelled.
    QStringList choices;
    QStringList panels;
    QStringList alerts;
    QStringList added;
    std::shared_ptr<int> token = std::make_shared<int>(0);
};

class WelcomeScreenTest : public FolderAccessTest {
    Closed closed() const override { return Closed::Applications; }
};
class HomeFolderScreenTest : public FolderAccessTest {
    Closed closed() const override { return Closed::Home; }
};

} // namespace

// The first choice, a sub-folder, is reported, brings the alert and leads to a second panel. The
// second choice is the folder itself, and its report makes the window change from the welcome
// screen to the list.
TEST_F(WelcomeScreenTest, AWrongFolderBringsTheAlertAndThePanelAgainAndTheApplicationsFolderOpensTheList)
{
    WelcomeScreenVC* welcome = controller()->welcomeScreenVC();
    ASSERT_TRUE(welcome);
    EXPECT_FALSE(controller()->getApplicationsVC()) << "no applications while their folder is closed";
    EXPECT_FALSE(DiskAccessRestoreManager::GetInstance().isApplicationsFolderAccessible());
    EXPECT_EQ(controller()->contentView()->size(), QSize(600, 462));
    // A fixed size in Qt is a minimum equal to the maximum, so comparing the two tests it; the
    // same pair must differ once the list is shown.
    EXPECT_EQ(window().minimumSize(), window().maximumSize()) << "not resizable";
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("access-welcome-screen"));

    // Return while the panel is open opens no second one.
    choices = { QStringLiteral("/Applications/Utilities"), QStringLiteral("/Applications") };
    QTest::keyClick(welcome, Qt::Key_Return);
    // Shows that the panel is already open before the next two keys are sent. Otherwise they would
    // not test what happens during an open panel.
    ASSERT_TRUE(welcome->confirmView()->openPanel());
    QTest::keyClick(welcome, Qt::Key_Return);
    QTest::keyClick(welcome, Qt::Key_Space);
    ASSERT_TRUE(waitForPanels(2));
    EXPECT_EQ(panels,
        QStringList({ "/Applications | Press the Confirm button to grant access to Applications folder | Confirm | ",
            "/Applications | Press the Confirm button to grant access to Applications folder | Confirm | " }))
        << "the first panel, then the one the alert offered again";
    // The second panel's answer is taken once the panel returns: wait for its folder, not only for the panel.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return added.size() >= 2; }, 30.0));
    EXPECT_EQ(alerts,
        QStringList({ "Please grant access to Applications folder | Select Applications folder and press the Confirm "
                      "button." }));
    EXPECT_EQ(added,
        QStringList({ "WelcomeScreenVC::FolderAddedNotification /Applications/Utilities",
            "WelcomeScreenVC::FolderAddedNotification /Applications" }));

    // The list may come some turns of the event loop after the report, so its arrival is waited
    // for and not checked at once.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return controller()->getApplicationsVC() != nullptr; }, 30.0));
    EXPECT_FALSE(controller()->welcomeScreenVC());
    EXPECT_TRUE(readable(QStringLiteral("/Applications"))) << "given, the folder opens";
    EXPECT_EQ(controller()->contentView()->size(), QSize(1000, 697));
    EXPECT_NE(window().minimumSize(), window().maximumSize()) << "resizable again";
    // Still two at the end: the extra Return and Space did not leave a panel waiting to open
    // later.
    EXPECT_EQ(panels.size(), 2);
}

// choices stays empty, so the panel is cancelled, which must bring neither an alert nor a report.
// The drop view is then offered four sets of paths, and only "/Applications" on its own may be
// accepted.
TEST_F(WelcomeScreenTest, ACancelledPanelChangesNothingAndADropTakesOnlyTheApplicationsFolder)
{
    WelcomeScreenVC* welcome = controller()->welcomeScreenVC();
    ASSERT_TRUE(welcome);
    click(welcome->confirmView());
    ASSERT_TRUE(waitForPanels(1));
    // The panel's answer reaches the screen from the main queue.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_TRUE(added.isEmpty());
    EXPECT_FALSE(welcome->confirmView()->openPanel());

    QMimeData dragged;
    // Offers the paths to the drop view and tells whether it accepted them. Each call rewrites
    // dragged, so after the last one it holds the accepted folder, and the drop further down uses
    // that.
    const auto enter = [&](const QStringList& paths) {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        dragged.setUrls(urls);
        QDragEnterEvent event(QPoint(300, 200), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers before it returns, so the accepted flag can be read right after it; a
        // posted event would not have been handled yet.
        QCoreApplication::sendEvent(welcome->dropView(), &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(enter({ QStringLiteral("/Applications/Marlin.app") }));
    // Refused although the first path is the right one: a second path beside it spoils the drag.
    EXPECT_FALSE(enter({ QStringLiteral("/Applications"), home() }));
    EXPECT_FALSE(enter({ QStringLiteral("/Applications/Utilities") }));
    ASSERT_TRUE(enter({ QStringLiteral("/Applications") }));
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(welcome->dropView(), &drop);
    // Checked without waiting, so the drop has to report its folder while sendEvent is still
    // running.
    EXPECT_EQ(added, QStringList({ "WelcomeScreenVC::FolderAddedNotification /Applications" }))
        << "reported without the panel";
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return controller()->getApplicationsVC() != nullptr; }, 30.0));
    EXPECT_TRUE(readable(QStringLiteral("/Applications")));
    // The one panel is the cancelled one from the beginning; the drop added none.
    EXPECT_EQ(panels.size(), 1);
}

// Follows the screen from its appearance after the first scan, through its arrow and its text, to
// three choices of which only the last is accepted, and on to the scan that the new access brings.
TEST_F(HomeFolderScreenTest, TheRightPaneAsksForTheHomeFolderUntilExactlyItIsChosenThenTheListIsScannedAgain)
{
    ScanDriving::ScanNotifications notifications;
    ASSERT_TRUE(ScanDriving::waitForFirstScan(notifications));
    EXPECT_FALSE(controller()->welcomeScreenVC());
    ApplicationsVC* screen = controller()->getApplicationsVC();
    ASSERT_TRUE(screen);
    // The pane asks for the folder once the list's first update has come.
    Platform::RunLoop::runUntil(
        [&] {
            const AccessUserFolderVC* shown = screen->accessUserFolderVC();
            // The size is part of the wait because the screen must fill the whole container. The
            // outcome of the wait is not used: the same conditions are checked one by one below,
            // so a timeout shows which of them failed.
            return shown && shown->isVisible()
                && shown->geometry() == QRect(QPoint(0, 0), screen->appsDependenciesContainer()->size());
        },
        30.0);
    AccessUserFolderVC* access = screen->accessUserFolderVC();
    ASSERT_TRUE(access);
    EXPECT_TRUE(screen->dependenciesDisplayController()->shouldShowGrantAccess());
    EXPECT_TRUE(access->isVisible());
    EXPECT_EQ(access->geometry(), QRect(QPoint(0, 0), screen->appsDependenciesContainer()->size()));

    // The arrow bounces towards the Confirm button while the screen shows.
    Platform::AnimationDuration::setFactor(1);
    QVariantAnimation* jumping = access->jumpingAnimation();
    ASSERT_TRUE(jumping);
    EXPECT_EQ(jumping->state(), QAbstractAnimation::Running);
    // A loop count of -1 makes a Qt animation repeat until it is stopped.
    EXPECT_EQ(jumping->loopCount(), -1);
    QList<int> places;
    // Each call adds the arrow's present x and returns the spread of all samples so far. Samples
    // of 100, 104 and 112 give 0, 4 and 12, and the 12 ends the wait below. Adding first also
    // means that the list is never empty when its largest and smallest values are read.
    const auto span = [&] {
        places << access->jumpingArrowToConfirmButton()->x();
        return *std::max_element(places.begin(), places.end()) - *std::min_element(places.begin(), places.end());
    };
    Platform::RunLoop::runUntil([&] { return span() > 10; }, 30.0);
    EXPECT_GT(*std::max_element(places.begin(), places.end()) - *std::min_element(places.begin(), places.end()), 10);
    // mapTo gives the arrow's place in the coordinates of access; its own geometry() would be
    // relative to its direct parent.
    const QRect arrow(access->jumpingArrowToConfirmButton()->mapTo(access, QPoint(0, 0)),
        access->jumpingArrowToConfirmButton()->size());
    const QRect button = access->confirmButton()->geometry();
    EXPECT_LE(arrow.right(), button.left()) << "left of the button";
    EXPECT_TRUE(arrow.center().y() >= button.top() && arrow.center().y() <= button.bottom());
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("access-home-folder-screen"));

    QTextDocument message;
    // The text is copied into a QTextDocument, so that both its plain wording and its links can be
    // read back.
    access->clickConfirmTextViewContainer()->text().fillDocument(message);
    EXPECT_EQ(message.toPlainText(),
        "Click Confirm to choose your Home folder, find all applications' service files.\nOr just drag and drop Home "
        "folder to the window. What is the Home folder");
    QStringList links;
    // A block is a paragraph and its fragments are runs of one character format, so a link shows
    // up as a fragment whose format is an anchor.
    for (QTextBlock block = message.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().isAnchor())
                links << fragment.fragment().text() + " "
                        + QUrl(fragment.fragment().charFormat().anchorHref()).toString(QUrl::FullyEncoded);
        }
    }
    EXPECT_EQ(
        links, QStringList({ "What is the Home folder " + AccessUserFolderLocalizable::clickConfirmMessageLink() }));

    // A sub-folder, or the home folder written another way, is not it.
    const int finishedBefore = notifications.finished;
    // Three choices make three panels, two alerts and three reports: a wrong folder is reported
    // too, and only then refused. The second choice differs from the third by nothing but its
    // closing slash.
    choices = { home() + QStringLiteral("/Documents"), home() + QStringLiteral("/"), home() };
    click(access->confirmButton());
    // Sent while the panel from the first click is still open. A panel of its own would add an
    // entry and take a path from choices out of turn.
    click(access->confirmView());
    ASSERT_TRUE(waitForPanels(3));
    const QString panel
        = home() + " | Press the Confirm button to grant access to Home folder | Confirm | " + "uaid:OpenDialogWindow";
    EXPECT_EQ(panels, QStringList({ panel, panel, panel })) << "a click while the panel shows opens no second one";
    const QString alert = "Please grant access to Home folder | Select Home folder and press the Confirm button.";
    EXPECT_EQ(alerts, QStringList({ alert, alert }));
    // The last choice is announced after its panel has gone.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return added.size() >= 3; }, 30.0));
    EXPECT_EQ(added,
        QStringList({ "AccessUserFolderVC::FolderAddedNotification " + home() + "/Documents",
            "AccessUserFolderVC::FolderAddedNotification " + home() + "/",
            "AccessUserFolderVC::FolderAddedNotification " + home() }));
    EXPECT_TRUE(readable(home()));
    // finishedBefore was read before the clicks, so one more finished scan has to be a new one and
    // cannot be the first scan counted again.
    ASSERT_TRUE(ScanDriving::waitForScans(notifications, finishedBefore + 1)) << "the rescan owed runs";
    EXPECT_FALSE(screen->accessUserFolderVC());
    EXPECT_FALSE(screen->dependenciesDisplayController()->shouldShowGrantAccess());
    // The cached answer must have followed the change as well, not only the folder on disk.
    EXPECT_TRUE(DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleCachedValue());
}

// /Applications is readable here, so the main window has no welcome screen and the test makes one
// by hand in a window of its own. Neither the click nor the Return key may then ask for the
// folder.
TEST_F(HomeFolderScreenTest, WithTheApplicationsFolderAccessibleTheWelcomeScreensConfirmAreaOpensNoPanel)
{
    ASSERT_TRUE(DiskAccessRestoreManager::GetInstance().isApplicationsFolderAccessible());
    EXPECT_FALSE(controller()->welcomeScreenVC());
    QWidget host;
    host.resize(600, 462);
    // Owned by host, its Qt parent, which deletes it when the test ends.
    auto* welcome = new WelcomeScreenVC(&host);
    welcome->resize(host.size());
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 30000));
    click(welcome->confirmView());
    QTest::keyClick(welcome, Qt::Key_Return);
    // Gives a panel that was put off to the main queue the chance to appear; only then does an
    // empty list mean that none was asked for.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_TRUE(panels.isEmpty());
    EXPECT_FALSE(welcome->confirmView()->openPanel());
}

} // namespace FolderAccessScreensTestFile
