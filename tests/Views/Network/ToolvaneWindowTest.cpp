#include "Network/HTMLDownloader.h"
#include "Network/NSUserDefaultsToolvaneDefaults.h"
#include "Network/PromoManager.h"
#include "Network/UI/PageBrowser.h"
#include "Network/UI/ToolvaneDialogWC.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AnimationDuration.h"
#include "RecordingOpener.h"
#include "TestHttpsServer.h"
#include "TestZip.h"
#include "Views/Support/Screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

namespace ToolvaneWindowTestFile {

namespace {

const QString kToolsPath = QStringLiteral("/promo/mac-brisko/toolsPro.xml");

Platform::UserDefaults& defaults()
{
    return Platform::UserDefaults::standardUserDefaults();
}

bool windowShown()
{
    return ToolvaneDialogWC::shared() && ToolvaneDialogWC::shared()->isVisible();
}

class ToolvaneWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::AnimationDuration::setFactor(0);
        Platform::URLOpener::setShared(m_opener);
        m_server.useAsMakersWebSite();
        m_server.setResponse(kToolsPath, { 404, "" });
        m_server.setResponse("/promo/mac-brisko/news2Pro.xml", { 404, "" });
    }
    void TearDown() override
    {
        // A download still running would record its page in the next
        // case's settings.
        waitForTheChecksToEnd();
        Platform::URLOpener::setShared(nullptr);
    }

    // The check the downloader ran at its creation may still be fetching:
    // a descriptor set now could reach it as well as the check asked for
    // next, and two downloads of the page would run.
    static void waitForTheChecksToEnd()
    {
        const auto downloader = PromoManager::GetInstance()->getToolvaneDownloader();
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return downloader->unfinishedFetchCount() == 0; }, 30));
    }

    // The automatic display a scan start asks for, once the main loop turned.
    bool scanStartShowsTheWindow()
    {
        ToolvaneDialogWC::closeToolvaneWC();
        ToolvaneDialogWC::pleaseShowWindowIfNeedAutomatically();
        runWhatTheMainLoopWasLeft();
        return windowShown();
    }
    // The display is asked for on the main loop's next turn: a turn asked
    // for after it comes after it.
    static void runWhatTheMainLoopWasLeft()
    {
        bool turned = false;
        QTimer::singleShot(0, qApp, [&turned] { turned = true; });
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return turned; }, 30.0));
    }

    void downloadVersion(int version)
    {
        waitForTheChecksToEnd();
        const QString zip = QStringLiteral("/promo/mac-brisko/toolvane%1.zip").arg(version);
        m_server.setResponse(kToolsPath,
            { 200,
                QStringLiteral("<promo><toolvane><version>%1</version><url>%2</url></toolvane></promo>")
                    .arg(version)
                    .arg(m_server.urlForPath(zip).toString())
                    .toUtf8() });
        m_server.setResponse(zip, { 200, TestZip::archive({ { "toolvane.html", "<p>tools</p>" } }) });
        const auto downloader = PromoManager::GetInstance()->getToolvaneDownloader();
        defaults().removeObjectForKey(QStringLiteral("PROMO_MANAGER:toolvane-pro:last_update_date"));
        downloader->checkUpdate();
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return downloader->getVersion() == version; }, 30));
    }

    static void fourteenDaysPass()
    {
        defaults().setObject(
            NSUserDefaultsToolvaneDefaults::kNextShowDateKey, QDateTime::currentDateTimeUtc().addSecs(-1));
    }

    TestHttpsServer m_server;
    std::shared_ptr<RecordingOpener> m_opener = std::make_shared<RecordingOpener>();
};

} // namespace

// Never at the first scan, at the second, then only after 14 days and for a
// higher version than the one shown.
TEST_F(ToolvaneWindowTest, TheAutomaticDisplayWaitsForTheSecondScanFourteenDaysAndANewVersion)
{
    EXPECT_FALSE(scanStartShowsTheWindow());
    EXPECT_TRUE(NSUserDefaultsToolvaneDefaults::isCanShowToolvaneDialogAutomatically());
    EXPECT_FALSE(defaults().hasObjectForKey(NSUserDefaultsToolvaneDefaults::kShowedVersionKey));

    const QDateTime before = QDateTime::currentDateTimeUtc();
    EXPECT_TRUE(scanStartShowsTheWindow());
    EXPECT_EQ(defaults().objectForKey(NSUserDefaultsToolvaneDefaults::kShowedVersionKey).toInt(), 0);
    const QDateTime next = defaults().objectForKey(NSUserDefaultsToolvaneDefaults::kNextShowDateKey).toDateTime();
    EXPECT_GE(next, before.addSecs(1209600));
    EXPECT_LE(next, QDateTime::currentDateTimeUtc().addSecs(1209600));

    EXPECT_FALSE(scanStartShowsTheWindow());
    downloadVersion(2);
    EXPECT_FALSE(scanStartShowsTheWindow()) << "within 14 days, whatever the version";
    fourteenDaysPass();
    EXPECT_TRUE(scanStartShowsTheWindow());
    EXPECT_EQ(defaults().objectForKey(NSUserDefaultsToolvaneDefaults::kShowedVersionKey).toInt(), 2);
    fourteenDaysPass();
    EXPECT_FALSE(scanStartShowsTheWindow()) << "the same version again";
}

TEST_F(ToolvaneWindowTest, TheCommandOpensItAnyTimeAndChangesNothingStored)
{
    ToolvaneDialogWC::pleaseShowWindow();
    EXPECT_FALSE(windowShown()) << "the display waits for the main loop";
    runWhatTheMainLoopWasLeft();
    ASSERT_TRUE(windowShown());
    for (const QString& key : { NSUserDefaultsToolvaneDefaults::kIsCanShowDialogKey,
             NSUserDefaultsToolvaneDefaults::kNextShowDateKey, NSUserDefaultsToolvaneDefaults::kShowedVersionKey })
        EXPECT_FALSE(defaults().hasObjectForKey(key)) << key.toStdString();

    ToolvaneDialogWC* window = ToolvaneDialogWC::shared();
    EXPECT_EQ(window->size(), QSize(733, 381));
    EXPECT_TRUE(window->browser()->source().toLocalFile().endsWith("/en.lproj/toolvane.html"));
    ViewsTestSupport::saveScreenshot(*window, QStringLiteral("tools-suite-window"));
    // The page's blue header band runs from edge to edge: its columns
    // once shared 99 % of the width, leaving a white strip at the right.
    const QImage shown = window->browser()->viewport()->grab().toImage();
    const QColor header(0x2e, 0x6c, 0xb6);
    for (const int x : { 0, shown.width() / 2, shown.width() - 1 })
        EXPECT_EQ(shown.pixelColor(x, 5).rgb(), header.rgb()) << "column " << x << " of " << shown.width();

    // A web link opens outside and the page stays; a file outside the
    // page's folder is not loaded.
    const QUrl page = window->browser()->source();
    emit window->browser()->anchorClicked(QUrl(QStringLiteral("https://oruvex.com/tools")));
    emit window->browser()->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    emit window->browser()->anchorClicked(QUrl(QStringLiteral("app://close")));
    EXPECT_EQ(m_opener->opened, QList<QUrl>({ QUrl(QStringLiteral("https://oruvex.com/tools")) }));
    EXPECT_EQ(window->browser()->source(), page);
    EXPECT_TRUE(window->isVisible());

    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    // The same window comes back with the current page.
    ToolvaneDialogWC::pleaseShowWindow();
    runWhatTheMainLoopWasLeft();
    EXPECT_EQ(ToolvaneDialogWC::shared(), window);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ToolvaneWindowTest, ANewPageResizesTheWindowAroundItsCentre)
{
    ToolvaneDialogWC::pleaseShowWindowSafe();
    ToolvaneDialogWC* window = ToolvaneDialogWC::shared();
    window->move(100, 100);
    const QPoint centre = window->geometry().center();
    waitForTheChecksToEnd();
    const QString zip = QStringLiteral("/promo/mac-brisko/toolvane5.zip");
    m_server.setResponse(kToolsPath,
        { 200,
            QStringLiteral("<promo><toolvane><version>5</version><url>%1</url><width>500</width>"
                           "<height>300</height></toolvane></promo>")
                .arg(m_server.urlForPath(zip).toString())
                .toUtf8() });
    m_server.setResponse(zip, { 200, TestZip::archive({ { "toolvane.html", "<p>five</p>" } }) });
    defaults().removeObjectForKey(QStringLiteral("PROMO_MANAGER:toolvane-pro:last_update_date"));
    PromoManager::GetInstance()->getToolvaneDownloader()->checkUpdate();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return window->browser()->toPlainText().contains("five"); }, 30));
    EXPECT_EQ(window->size(), QSize(500, 300));
    EXPECT_LE((window->geometry().center() - centre).manhattanLength(), 1);
}

} // namespace ToolvaneWindowTestFile
