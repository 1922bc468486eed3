/*
 * Runs the software updater against a test HTTPS server and checks what its alerts say and which
 * pages they open. serve() publishes a feed with its signature, and check() then starts the user's
 * check, presses a button of the alert and returns what the alert showed. The signing key's public
 * half goes into the user defaults, and opened pages go to a recording opener. One test leaves the
 * alert to the real dialog instead of the testing answerer.
 */
#include <gtest/gtest.h>

#include "Model/KnowledgeBase/KnowledgeBaseSignature.h"
#include "Network/PromoSettings.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/Widgets/AlertDialog.h"
#include "RecordingOpener.h"
#include "TestHttpsServer.h"
#include "TestSigningKey.h"
#include "TestSupport.h"
#include "Views/Dialogs/SoftwareUpdatePresenter.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"

#include <QDateTime>
#include <QPlainTextEdit>
#include <QPushButton>

namespace SoftwareUpdatePresenterTestFile {

namespace {

using Updater = Platform::SoftwareUpdater;

// What one alert showed, copied while it is being answered. The notes stay empty when the alert
// carries no text view.
struct Asked {
    QString message;
    QString informative;
    QStringList buttons;
    QString notes;
};

class SoftwareUpdatePresenterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The feed address is expected to lie on this server, so the server takes the site's place
        // before install() sets the updater up.
        server.useAsMakersWebSite();
        Platform::URLOpener::setShared(opener);
        auto& defaults = Platform::UserDefaults::standardUserDefaults();
        defaults.setObject(SoftwareUpdatePresenter::kPublicKeyKey,
            QString::fromLatin1(TestSigningKey::shared().publicKey().toBase64()));
        // Checked a moment ago: no automatic check runs during the test.
        defaults.setObject(Updater::kLastCheckTimeKey, QDateTime::currentSecsSinceEpoch());
        SoftwareUpdatePresenter::install();
    }
    void TearDown() override
    {
        // The updater and the opener are shared and outlive the fixture, so neither automatic
        // checks nor this test's opener may carry over to the next test.
        Updater::shared().setAutomaticallyChecksForUpdates(false);
        Platform::URLOpener::setShared(nullptr);
    }

    // Publishes a feed and, at the same path with ".sig" added, its signature. Call it before
    // check(); a later call replaces both answers.
    void serve(const char* version, const char* build, bool signedByTheMaker = true)
    {
        // The doubled backslash in the notes leaves a backslash and an n in the feed, which JSON
        // reads as a line break; a real line break inside a JSON string would be invalid. The feed
        // is kept as bytes because the signature has to cover exactly what the server sends.
        const QByteArray feed
            = QStringLiteral(R"({"version": "%1", "build": "%2", "notes": "%3", "downloadPage": "%4"})")
                  .arg(QLatin1String(version), QLatin1String(build),
                      QStringLiteral("\u2022 Removes leftovers of helper tools.\\n\u2022 Faster "
                                     "scans of large Applications folders."),
                      server.urlForPath(QStringLiteral("/download/")).toString())
                  .toUtf8();
        server.setResponse(SoftwareUpdatePresenter::kFeedPath, { 200, feed });
        // The other value is not computed from the feed, so it stands for a signature the maker
        // did not give.
        const QByteArray signature
            = signedByTheMaker ? TestSigningKey::shared().signBase64(feed).toLatin1() : QByteArray(88, 'A');
        server.setResponse(SoftwareUpdatePresenter::kFeedPath + ".sig", { 200, signature });
    }
    // The user's check; the alert it shows is answered with the button.
    std::optional<Asked> check(int button)
    {
        std::optional<Asked> asked;
        // Set anew for each check, since it writes into this call's result and presses this call's
        // button.
        Platform::ModalRunner::setAlertAnswererForTesting(
            [&](const Platform::Alert& alert) -> std::optional<Platform::ModalRunner::AlertAnswer> {
                Asked one { alert.messageText, alert.informativeText, {}, {} };
                for (const auto& each : alert.buttons())
                    one.buttons << each.title;
                // The cast gives null for a missing view as well as for one of another kind, so
                // alerts without notes pass through here too.
                if (auto* notes = qobject_cast<QPlainTextEdit*>(alert.accessoryView.data()))
                    one.notes = notes->toPlainText();
                asked = one;
                // Buttons count from 0 in the order the alert lists them: for a newer version 0 is
                // "Open Download Page" and 1 is "Later".
                return Platform::ModalRunner::AlertAnswer::clickingButtonAt(button);
            });
        Updater::shared().checkForUpdates();
        // The outcome of the wait is not looked at here: after 30 seconds without an alert the
        // result is still empty, which the callers' ASSERT_TRUE catches.
        Platform::RunLoop::runUntil([&] { return asked.has_value(); }, 30.0);
        return asked;
    }

    ViewsTestSupport::RunnerScope runner;
    TestHttpsServer server;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
};

} // namespace

TEST_F(SoftwareUpdatePresenterTest, TheUpdaterAsksTheMakersSiteForTheFeedSignedWithTheKeyOfTheSetting)
{
    EXPECT_EQ(Updater::shared().feedURL(), server.urlForPath(SoftwareUpdatePresenter::kFeedPath));
    EXPECT_TRUE(Updater::shared().automaticallyChecksForUpdates());
    EXPECT_TRUE(Updater::shared().secondsUntilNextCheck());
    EXPECT_EQ(SoftwareUpdatePresenter::publicKey(), TestSigningKey::shared().publicKey());
    auto& defaults = Platform::UserDefaults::standardUserDefaults();
    // Without the setting, the maker's key; a broken setting trusts nothing.
    defaults.removeObjectForKey(SoftwareUpdatePresenter::kPublicKeyKey);
    // The setting is read at each call of publicKey(), so the changes below take effect without
    // another install().
    EXPECT_EQ(
        SoftwareUpdatePresenter::publicKey().toBase64(), KnowledgeBaseSignature::kDefaultUpdatePublicKey.toLatin1());
    // One value of the right type with unusable content, then one of the wrong type: neither falls
    // back to the built-in key.
    defaults.setObject(SoftwareUpdatePresenter::kPublicKeyKey, QStringLiteral("c2hvcnQ="));
    EXPECT_TRUE(SoftwareUpdatePresenter::publicKey().isEmpty());
    defaults.setObject(SoftwareUpdatePresenter::kPublicKeyKey, 42);
    EXPECT_TRUE(SoftwareUpdatePresenter::publicKey().isEmpty());
}

TEST_F(SoftwareUpdatePresenterTest, ANewerVersionShowsItsNotesAndOpensItsDownloadPageOnRequest)
{
    serve("7.3", "130");
    // "Later" comes first, while nothing has been opened; the single page recorded after the
    // second check can then only come from the download button.
    const auto later = check(1);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->message, "A new version of Brisko is available!");
    // Only the beginning is compared, as the sentence goes on with the version in use.
    EXPECT_TRUE(later->informative.startsWith(QStringLiteral("Brisko 7.3 (130) is now available\u2014you have ")))
        << later->informative.toStdString();
    EXPECT_EQ(later->buttons, (QStringList { "Open Download Page", "Later" }));
    EXPECT_TRUE(later->notes.contains(QStringLiteral("Removes leftovers of helper tools.")));
    EXPECT_TRUE(opener->opened.isEmpty());

    const auto download = check(0);
    ASSERT_TRUE(download);
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(opener->opened.first(), server.urlForPath(QStringLiteral("/download/")));
}

TEST_F(SoftwareUpdatePresenterTest, TheSameVersionIsUpToDateAndABadSignatureCannotCheck)
{
    // The version and build the test program itself has, so the feed offers nothing newer.
    serve("1.0.0", "100");
    auto answer = check(0);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->message, "You\u2019re up to date!");
    EXPECT_EQ(answer->informative, "Brisko 1.0.0 (100) is the newest version available.");
    EXPECT_EQ(answer->buttons, QStringList { "OK" });

    // 9.0 is above 1.0.0 and would be offered if the feed were accepted, so the failure alert
    // shows that the signature was what counted.
    serve("9.0", "1", false);
    answer = check(0);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->message, "Can\u2019t check for updates");
    EXPECT_EQ(answer->buttons, QStringList { "OK" });
    EXPECT_TRUE(opener->opened.isEmpty());
}

TEST_F(SoftwareUpdatePresenterTest, TheNewerVersionAlertOnScreen)
{
    serve("7.3", "130");
    bool answered = false;
    // No answerer is set in this test, so the real dialog appears and the runner's handler works
    // it.
    runner.whenShown<Platform::AlertDialog>([&answered](Platform::AlertDialog& dialog) {
        // Waiting for finished rather than for the click makes sure the dialog has really closed
        // before the loop below ends.
        QObject::connect(&dialog, &QDialog::finished, [&answered] { answered = true; });
        ViewsTestSupport::saveScreenshot(dialog, QStringLiteral("software-update-newer"));
        for (QPushButton* button : dialog.buttons()) {
            if (button->text() == QLatin1String("Later"))
                button->click();
        }
    });
    Updater::shared().checkForUpdates();
    // The answer is acted on as the alert returns, and what that leaves to
    // the main queue runs before the look.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return answered; }, 30.0));
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_TRUE(opener->opened.isEmpty());
}

TEST_F(SoftwareUpdatePresenterTest, WithTheHostSetToNothingNoCheckReachesAnySite)
{
    Platform::UserDefaults::standardUserDefaults().setObject(PromoSettings::kHostKey, QString());
    // SetUp has already installed the updater with the server's address; only a second install()
    // takes over the changed host.
    SoftwareUpdatePresenter::install();
    EXPECT_TRUE(Updater::shared().feedURL().isEmpty());
    // A newer version lies ready, so the empty request list at the end means that nobody asked,
    // not that there was nothing to find.
    serve("7.3", "130");
    const auto answer = check(0);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->message, "Can\u2019t check for updates");
    EXPECT_EQ(answer->informative, "No update address is set for Brisko, so it asks no web site for a newer version.")
        << "no word of an Internet connection that was never tried";
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace SoftwareUpdatePresenterTestFile
