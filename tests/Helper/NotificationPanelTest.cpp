// The helper's panel: one batch from the first application shown until it
// hides, its description, its place on the screen, its lifetime, and the
// hand-over of the batch's paths to the main program.

#include "Core/Consts.h"
#include "Core/NSStringFileSize.h"
#include "Core/PathsGenerator.h"
#include "Helper/NotificationsManager.h"
#include "Helper/UI/RichNotificationView.h"
#include "Helper/UI/RichNotificationWC.h"
#include "Helper/UI/RichNotificationWindow.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Model/Leftovers/WatcherMessage.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/AnimationDuration.h"
#include "Platform/UI/ManualClock.h"
#include "Platform/UI/Widgets/Button.h"
#include "Platform/Workspace/URLOpener.h"
#include "Platform/Workspace/Workspace.h"
#include "TestSupport.h"
#include "Views/Controls/Styling/MarkupTextBridge.h"
#include "Views/Support/Screenshot.h"
#include "Views/Texts/RichNotificationWCLocalizable.h"
#include "fixtures/SampleMac.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTextDocument>

namespace NotificationPanelTestFile {

using Helper::RichNotificationWC;

namespace {

QString fromHome(const QString& relative)
{
    return PathsGenerator::GetInstance().getHomeDirectory() + QLatin1Char('/') + relative;
}

// The place matters, not just the bundle: the program that receives the batch is found from where
// the helper lies inside it.
QString helperBundlePath()
{
    return TestSupport::mainAppBundlePath() + QStringLiteral("/Contents/Library/LoginItems/Brisko Helper.app");
}

// Opens nothing; keeps what it was asked to open.
class HandOverRecorder : public Platform::URLOpener {
public:
    // Returning true tells the caller that the opening worked, so the panel goes on as it would
    // with a real program, while nothing is started.
    bool openURL(const QUrl& url) override
    {
        urls << url;
        return true;
    }
    bool openFileWithApplication(const QString& file, const QString& bundlePath) override
    {
        // The two lists grow together, so one index gives a file and the application it was meant
        // for.
        files << file;
        applications << bundlePath;
        return true;
    }
    bool launchApplication(const QString& bundlePath) override
    {
        launched << bundlePath;
        return true;
    }
    QList<QUrl> urls;
    QStringList files;
    QStringList applications;
    QStringList launched;
};

// The label holds markup. Passing it through a document resolves the entities, so an escaped name
// reads "Tom & <Jerry>" again, and turns non-breaking spaces into ordinary ones.
QString plainText(const QLabel& label)
{
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}

class NotificationPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without animation time, showing and hiding are finished at once, so the tests can check
        // the window's visibility right after a click.
        Platform::AnimationDuration::setFactor(0);
        // The helper inside the built program, as it runs.
        Platform::Bundle::setMainBundlePathForTesting(helperBundlePath());
        Platform::URLOpener::setShared(opener);
        SampleMac mac;
        // The name has the characters markup treats specially; unescaped, "<Jerry>" would be taken
        // for a tag and vanish from the text.
        first = mac.addApplication({ .name = "Tom & <Jerry>", .bundleId = "com.tj.app", .folder = "~/.Trash" });
        copy = mac.addApplication({ .name = "Tom & <Jerry> 2", .bundleId = "com.tj.app", .folder = "~/.Trash" });
        second = mac.addApplication({ .name = "Quill", .bundleId = "com.quill.Writer", .folder = "~/.Trash" });
        mac.addFolder("~/Library/Caches/com.tj.app", 20000);
        mac.addFile("~/Library/Preferences/com.quill.Writer.plist", 3000);
        mac.addFolder("~/Library/Application Support/Quill", 500000);
        ASSERT_TRUE(mac.build());
    }
    void TearDown() override
    {
        // The panel goes first, while the opener, the clock and the bundle path it worked with are
        // still in place. These are shared by the whole process, so they are put back for the
        // tests that follow, also when a test stopped early.
        panel.reset();
        Platform::URLOpener::setShared(nullptr);
        Platform::Clock::setShared(nullptr);
        Platform::Bundle::setMainBundlePathForTesting(TestSupport::mainAppBundlePath());
        Platform::AnimationDuration::setFactor(1);
    }

    // Shows the application and waits until the panel took it in.
    bool show(const QString& path, qint64 others)
    {
        panel->showNotificationForApp(Platform::Bundle::bundleWithPath(path));
        // The number of others must match exactly. If an application were counted twice, the count
        // would pass the expected value and the wait would end in false instead of succeeding by
        // chance.
        return Platform::RunLoop::runUntil(
            [&] {
                return panel->isActive() && panel->otherAppCount() == others && panel->window()
                    && panel->window()->isVisible();
            },
            35.0);
    }
    bool waitForTotal(uint64_t total)
    {
        // Sizes come in one by one, so the total is awaited as a lower bound. The short run
        // afterwards lets late ones arrive before a test reads the total several times and
        // compares it with the text.
        const bool reached = Platform::RunLoop::runUntil([&] { return panel->totalSize() >= total; }, 10.0);
        Platform::RunLoop::runFor(0.1);
        return reached;
    }

    // Created with the fixture, before SetUp runs, and new for each test, so no batch carries over
    // from one test to the next.
    std::unique_ptr<RichNotificationWC> panel = RichNotificationWC::create();
    const std::shared_ptr<HandOverRecorder> opener = std::make_shared<HandOverRecorder>();
    QString first;
    QString copy;
    QString second;
};

} // namespace

TEST_F(NotificationPanelTest, ABatchNamesTheFirstApplicationLiterallyCountsTheOthersOnceAndSumsTheirSizes)
{
    // Holds only before the first show(); from then on the tests use window() without a check for
    // null.
    EXPECT_FALSE(panel->window()) << "the window comes with the first application";
    ASSERT_TRUE(show(first, 0));
    EXPECT_EQ(panel->mainAppName(), "Tom & <Jerry>");
    EXPECT_EQ(panel->titleLabel()->text(), "Brisko - Complete Uninstallation");
    EXPECT_EQ(panel->closeButton()->title(), "Close");
    EXPECT_EQ(panel->completeUninstallButton()->title(), "Complete Uninstall");
    // Reported twice in one batch: counted once (else the counts below
    // would be one higher).
    panel->showNotificationForApp(Platform::Bundle::bundleWithPath(first));
    ASSERT_TRUE(show(second, 1));
    ASSERT_TRUE(show(copy, 2)) << "a second copy counts as another application";
    const uint64_t leftovers = 20000 + 3000 + 500000;
    // The leftovers are 523000 bytes and each of the three bundles counts for at least 4096, so
    // the total must reach 535288.
    ASSERT_TRUE(waitForTotal(leftovers + 3 * 4096));
    // The markup has non-breaking spaces inside the size. The plain text below is compared with
    // ordinary spaces, because plainText() converts them.
    const QString size = NSStringFileSize::convertToStringFromFileSize(panel->totalSize()).replace(' ', QChar(0x00A0));
    // Name and size go through prepareString before they are put into the sentence, since the
    // result is markup; the 2 is the number of other applications and leaves out the first.
    EXPECT_EQ(panel->descriptionMarkup(),
        RichNotificationWCLocalizable::descriptionWithAppName(
            MarkupTextBridge::prepareString("Tom & <Jerry>"), MarkupTextBridge::prepareString(size), 2, false));
    const QString shown = plainText(*panel->subtitleLabel());
    EXPECT_TRUE(shown.startsWith("Tom & <Jerry> and 2 other apps have been moved to the Trash."))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(NSStringFileSize::convertToStringFromFileSize(panel->totalSize())))
        << shown.toStdString();
    ViewsTestSupport::saveScreenshot(*panel->window(), QStringLiteral("helper-panel"));
    // The texts and buttons lie on the panel's content view, which fills the
    // window inside its frame with the panel's gray.
    Helper::RichNotificationView* content = panel->window()->contentView();
    ASSERT_NE(content, nullptr);
    // One point on each side stays free for the window's frame.
    EXPECT_EQ(content->geometry(), panel->window()->rect().adjusted(1, 1, -1, -1));
    EXPECT_EQ(panel->subtitleLabel()->parentWidget(), content);
    const QImage drawn = content->grab().toImage();
    // The sample is taken in the middle of the width, two rows below the top edge, so it shows the
    // background the view paints itself.
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, 2).rgb(), QColor(234, 235, 240).rgb());

    // One list per identifier, in the order they came: bundles, then
    // leftovers.
    QStringList paths;
    for (const auto& path : panel->collectedPaths())
        paths << path->path();
    // The copy was shown third but stands second here: it shares com.tj.app with the first
    // application and joins that list, ahead of everything that belongs to Quill.
    EXPECT_EQ(paths,
        (QStringList { first, copy, fromHome("Library/Caches/com.tj.app"), second,
            fromHome("Library/Preferences/com.quill.Writer.plist"), fromHome("Library/Application Support/Quill") }));
}

TEST_F(NotificationPanelTest, CompleteUninstallHandsTheBatchToTheProgramThatHoldsTheHelperAndHides)
{
    ASSERT_TRUE(show(second, 0));
    // The click does its work before it returns, so the state and the recorder are checked without
    // running the run loop.
    panel->completeUninstallButton()->click();
    EXPECT_FALSE(panel->isActive());
    EXPECT_FALSE(panel->window()->isVisible());
    ASSERT_EQ(opener->files.size(), 1);
    // The helper's bundle was set to the one inside the main program, so that program is the
    // receiver.
    EXPECT_EQ(opener->applications, QStringList { TestSupport::mainAppBundlePath() });
    const QString file = opener->files.front();
    EXPECT_EQ(QFileInfo(file).path(), QFileInfo(WatcherMessage::messagesFolder()).absoluteFilePath());
    EXPECT_TRUE(file.endsWith(".trforzv"));
    // The file is still there because the recorder opens nothing; reading it is left to the
    // receiver.
    QFile message(file);
    ASSERT_TRUE(message.open(QIODevice::ReadOnly));
    const QString bytes = QString::fromUtf8(message.readAll());
    // Compared byte by byte, since another program reads it: the header line, the identifier in
    // lower case, the types as strings, and the application before its leftovers. The three paths
    // are filled in by one arg() call, so a "%2" inside a path would not be replaced again.
    EXPECT_EQ(bytes,
        QStringLiteral("---=== Mondrake Watcher Message v2 ===---\n"
                       "{\"items\":[{\"bundleId\":\"com.quill.writer\",\"path\":\"%1\",\"type\":\"0\"},"
                       "{\"bundleId\":\"com.quill.writer\",\"path\":\"%2\",\"type\":\"10\"},"
                       "{\"bundleId\":\"com.quill.writer\",\"path\":\"%3\",\"type\":\"3\"}]}")
            .arg(second, fromHome("Library/Preferences/com.quill.Writer.plist"),
                fromHome("Library/Application Support/Quill")));

    // A new batch after it.
    ASSERT_TRUE(show(first, 0));
    EXPECT_EQ(panel->mainAppName(), "Tom & <Jerry>");
    // Help also ends the batch, but hands over no paths: the count of files is still 1 further
    // down.
    panel->helpButton()->click();
    EXPECT_EQ(opener->urls, QList<QUrl> { Consts::GetInstance().getCustomNotificationHelpURL() });
    EXPECT_TRUE(opener->urls.front().path().endsWith("/help/brisko/check-removed-apps"));
    EXPECT_FALSE(panel->isActive());
    // Nothing collected: nothing handed over.
    Helper::NotificationsManager::GetInstance().removeFilePaths({});
    EXPECT_EQ(opener->files.size(), 1);
    // The batch travels by opening a file with the program; a separate launch is not part of it.
    EXPECT_TRUE(opener->launched.isEmpty());
}

TEST_F(NotificationPanelTest, LosingTheFocusInTheFirstTwoSecondsKeepsThePanelLaterItEndsTheBatch)
{
    const auto clock = std::make_shared<Platform::ManualClock>();
    // Set before the panel is shown, so that the moment of showing is taken from this clock and
    // the two seconds pass only when the test says so.
    Platform::Clock::setShared(clock);
    ASSERT_TRUE(show(first, 0));
    clock->advance(1.9);
    // Called directly, so the test does not depend on a window system that really moves the focus.
    panel->window()->windowDidResignKey();
    EXPECT_TRUE(panel->isActive());
    EXPECT_TRUE(panel->window()->isVisible());
    // 1.9 and 0.2 make 2.1 seconds since the panel came, just past the limit; the same call now
    // closes it.
    clock->advance(0.2);
    panel->window()->windowDidResignKey();
    EXPECT_FALSE(panel->isActive());
    EXPECT_FALSE(panel->window()->isVisible());
    EXPECT_TRUE(panel->collectedPaths().empty()) << "the batch is dropped";
    // Late sizes of the closed batch change nothing.
    Platform::RunLoop::runFor(0.5);
    // The run loop has really run for half a second while the manual clock stood still, so a size
    // calculated in the background had time to arrive and must not fill the text again.
    EXPECT_TRUE(panel->descriptionMarkup().isEmpty());
    EXPECT_TRUE(plainText(*panel->subtitleLabel()).isEmpty());
}

TEST(NotificationPanelPlace, TwentyPointsFromTheRightAndFortyFromTheTopOfTheMainScreen)
{
    const QSize window(392, 138);
    // The x is 1440 - 392 - 20 = 1028. The right edge is left plus width; QRect::right() would
    // give 1439 and move the panel by one point.
    EXPECT_EQ(RichNotificationWC::originOnScreen(QRect(0, 0, 1440, 900), window), QPoint(1440 - 392 - 20, 40));
    // A screen left of and above the origin: its right edge is at 0, so x is -412, and y is -160.
    // A calculation from the width alone would come out wrong here.
    EXPECT_EQ(RichNotificationWC::originOnScreen(QRect(-1920, -200, 1920, 1080), window), QPoint(-392 - 20, -200 + 40));
}

TEST_F(NotificationPanelTest, TheProgramThatHoldsTheHelperReceivesTheRequestWhateverElseIsRegistered)
{
    SampleMac mac;
    mac.addApplication({ .name = "Brisko", .bundleId = "com.oruvex.Brisko-Pro" });
    // A helper lying in a plain folder, with no program around it; it becomes the running bundle
    // in the last step.
    const QString loose = mac.addApplication(
        { .name = "Brisko Helper", .bundleId = "com.oruvex.Brisko-Pro-Helper", .folder = "~/Downloads/Loose" });
    ASSERT_TRUE(mac.build());
    // The registry trusts what it read of a folder for a moment: after an
    // earlier look in the same process it finds the new one a little later.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [] {
            return Platform::Workspace::absolutePathForAppBundleWithIdentifier("com.oruvex.Brisko-Pro")
                == "/Applications/Brisko.app";
        },
        30));
    // The registry already answers with /Applications/Brisko.app, yet the program around the
    // helper wins.
    EXPECT_EQ(Helper::NotificationsManager::receiverAppPath(), TestSupport::mainAppBundlePath());
    // A helper that no Brisko holds hands over to the one registered.
    Platform::Bundle::setMainBundlePathForTesting(loose);
    EXPECT_EQ(Helper::NotificationsManager::receiverAppPath(), "/Applications/Brisko.app");
}

} // namespace NotificationPanelTestFile
