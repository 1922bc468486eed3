// The two programs together: the helper runs as a program of its own and
// watches the Trash; an application of the Mac is moved there; the panel's
// Complete Uninstall hands its files to Brisko, which reviews exactly those
// in its own window and removes them when the user presses Remove.

#include "Views/Review/ReviewFixture.h"

#include "Model/Leftovers/RemoveFromNotificationInfoData.h"
#include "Model/Removal/FastRemoveItem.h"
#include "Model/Removal/RemoveDisplayItem.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Platform/Workspace/OpenFilesService.h"
#include "TestSupport.h"
#include "Views/Details/AttributedTextField.h"
#include "Views/Details/SelectedFilesDialogPurposeViewController.h"
#include "Views/Dialogs/RemoveFromNotificationWC.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace HelperEndToEndTestFile {

using namespace ReviewFixture;
using RemovalFixture::fromHome;

namespace {

class HelperEndToEndTest : public ReviewTest {
protected:
    bool addToMac() override
    {
        SampleMac mac;
        mac.addApplication({ .name = "Quill", .bundleId = "com.quill.Writer", .executable = "quill" });
        mac.addFolder("~/Library/Caches/com.quill.Writer", 30000);
        mac.addPreferences("~/Library/Preferences/com.quill.Writer.plist", { { "Font", "Serif" } });
        mac.addFile("~/Library/Logs/quill.log", 2000);
        mac.addFolder("~/Library/Application Support/quill", 50000);
        return mac.build();
    }
    void TearDown() override
    {
        if (helper.state() != QProcess::NotRunning) {
            helper.kill();
            helper.waitForFinished(5000);
        }
        ReviewTest::TearDown();
    }

    // The helper as the login item starts it, pressing the panel's button
    // of that name once it shows.
    bool startHelper(const QString& answer)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BRISKO_TEST_HELPER_PANEL_ANSWER"), answer);
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("brisko.helper.*.info=true"));
        environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{message}"));
        helper.setProcessEnvironment(environment);
        helper.setProcessChannelMode(QProcess::MergedChannels);
        helper.start(TestSupport::mainAppBundlePath()
            + QStringLiteral("/Contents/Library/LoginItems/Brisko Helper.app/Contents/MacOS/Brisko Helper"));
        if (!helper.waitForStarted(30000))
            return false;
        return Platform::RunLoop::runUntil(
            [this] {
                output += helper.readAll();
                return output.contains(" started.");
            },
            30.0);
    }

    static QString header(SelectedFilesVC& review)
    {
        return review.purposeTitleViewController()->purposeTitle()->stringValue();
    }
    // The path of each top-level row of the review, in order.
    static QStringList rowPaths(const RemoverDisplayInfo& job)
    {
        QStringList paths;
        job.iterateItemsWithBlock([&paths](const std::shared_ptr<RemoveDisplayItem>& row) {
            row->enumerateFilePaths([&paths](const QString& path, bool, int64_t) { paths << path; });
        });
        return paths;
    }

    QProcess helper;
    QByteArray output;
};

} // namespace

TEST_F(HelperEndToEndTest, AnApplicationDraggedToTheTrashIsOfferedHandedOverReviewedAndRemovedWithItsLeftovers)
{
    NSUserDefaultsSettings::setRemoveFilesPermanently(true);
    delegate->setRemoveFromNotificationFactory([] { return RemoveFromNotificationWC::create(); });
    // This process is the running Brisko: later starts hand their files to
    // it, as the program's own main does.
    Platform::OpenFilesService openFiles;
    ASSERT_TRUE(openFiles.listen([this](const QStringList& opened) {
        if (!opened.isEmpty())
            delegate->processOpenPaths(opened);
    }));
    ASSERT_TRUE(startHelper(QStringLiteral("completeUninstallButton"))) << output.toStdString();

    const QString inTrash = fromHome(".Trash/Quill.app");
    // /Applications and the home are file systems of their own here: moved
    // across, as the Finder moves to the Trash.
    ASSERT_EQ(QProcess::execute(QStringLiteral("/bin/mv"), { QStringLiteral("/Applications/Quill.app"), inTrash }), 0);
    std::shared_ptr<RemoveFromNotificationWC> controller;
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] {
            output += helper.readAll();
            controller = std::dynamic_pointer_cast<RemoveFromNotificationWC>(delegate->getFastRemoveCtrl());
            return controller && controller->window()->isVisible() && controller->removeDialogVC();
        },
        60.0))
        << output.toStdString();
    EXPECT_TRUE(output.contains("panel: <b>Quill</b> has been moved to the Trash.")) << output.toStdString();

    // The message's paths first, in the order of the helper's rules.
    const QStringList handedOver { inTrash, fromHome("Library/Caches/com.quill.Writer"),
        fromHome("Library/Preferences/com.quill.Writer.plist"), fromHome("Library/Logs/quill.log"),
        fromHome("Library/Application Support/quill") };
    QStringList reviewed;
    for (const auto& item : controller->removeData()->itemsCollector().itemsForRemove()) {
        if (!item->pathValueForRemove().isEmpty())
            reviewed << item->pathValueForRemove();
    }
    EXPECT_EQ(reviewed, handedOver);
    SelectedFilesVC& shown = *controller->removeDialogVC();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return shown.firstButton()->isEnabled(); }, 30.0));
    for (const QString& path : handedOver)
        EXPECT_TRUE(QFileInfo::exists(path)) << "nothing goes before Remove: " << path.toStdString();
    // The scan listed Quill's files too: each file is one row, counted once.
    const auto& job = *shown.removerDisplayInfo();
    EXPECT_EQ(rowPaths(job), handedOver);
    EXPECT_EQ(job.countOfItemsForRemove(), handedOver.size());
    EXPECT_EQ(header(shown), QStringLiteral("5 items detected for removal"));
    ViewsTestSupport::saveScreenshot(*controller->window(), QStringLiteral("helper-review-window"));

    shown.firstButton()->click();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return shown.state() == SelectedFilesVC::State::Finished; }, 60.0))
        << "state " << int(shown.state());
    for (const QString& path : handedOver)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_EQ(job.getCountOfErrorsLastTry(), 0);
    EXPECT_EQ(header(shown), QStringLiteral("5 items were successfully removed"));
    ScanDriving::flushMainQueue();
    // The removed files leave the main window's lists as well.
    if (const auto left = RemovalFixture::application(QStringLiteral("com.quill.Writer"))) {
        for (const QString& path : handedOver)
            EXPECT_FALSE(RemovalFixture::relatedPaths(left).contains(path)) << "still listed: " << path.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(RemovalFixture::kTallyhoBundle)) << "nothing else";
}

} // namespace HelperEndToEndTestFile
