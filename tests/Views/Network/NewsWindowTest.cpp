/*
 * Takes the promo page windows through download, display, links and closing. A local HTTPS server
 * offers an XML description and a zipped page, PromoManager's downloader fetches them, and
 * NewsDialogWC shows the page in a NewsWindow through its PageBrowser. The usual order is
 * offerNews, downloaded, a request to show and waitForTheLoadedPage, because download, loading and
 * frame fitting finish on later turns of the run loop. The manager and the dialog controller are
 * shared objects, so their state carries over between the steps of a test. Two further tests cover
 * the fallback text and the embedded pages, the last one for the Toolvane dialog as well.
 */
#include "Core/DiskAccessRestoreManager.h"
#include "Network/HTMLDownloader.h"
#include "Network/NSUserDefaultsPromoManagerDefaults.h"
#include "Network/PromoManager.h"
#include "Network/PromoSettings.h"
#include "Network/UI/NetworkWindows.h"
#include "Network/UI/NewsDialogWC.h"
#include "Network/UI/NewsWindow.h"
#include "Network/UI/PageBrowser.h"
#include "Network/UI/ToolvaneDialogWC.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AnimationDuration.h"
#include "RecordingOpener.h"
#include "TestHttpsServer.h"
#include "TestSupport.h"
#include "Views/Support/Screenshot.h"
#include "TestZip.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

namespace NewsWindowTestFile {

namespace {

const QString kNewsPath = QStringLiteral("/promo/mac-brisko/news2Pro.xml");

QByteArray picture()
{
    // The size matches the width and height given in the img tag of newsPage, so the picture is
    // shown unscaled.
    QImage image(160, 90, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 160, 90);
    gradient.setColorAt(0, QColor(0x4c, 0x8f, 0xe0));
    gradient.setColorAt(1, QColor(0x2e, 0x6c, 0xb6));
    // A QImage built from a size starts with undefined pixels; this fill covers all of them before
    // the text is drawn.
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Open Sans"), 22, QFont::DemiBold));
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("1.1"));
    // Painting has to end before the image is saved, while the painter would otherwise still be
    // active on it.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray newsPage(const QString& extra = QString())
{
    // The single %1 takes the extra markup, just before the cell with the Close link. The percent
    // sign in width="100%" is followed by a quote and not a digit, so arg() leaves it alone.
    return QStringLiteral(
        "<html><body style=\"margin:0; font-family:'Open Sans'; color:#2b2f36;\">"
        "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">"
        "<tr><td style=\"background-color:#2e6cb6; padding:18px 22px;\">"
        "<span style=\"color:#ffffff; font-size:20px; font-weight:600;\">Brisko 1.1 is here</span></td></tr>"
        "<tr><td style=\"padding:18px 22px 4px 22px; font-size:13px;\">"
        "<img src=\"img/version.png\" width=\"160\" height=\"90\" style=\"float:right; margin-left:12px;\">"
        "<p style=\"margin-top:0;\">Removing an application now also finds its login items and the extensions "
        "it left in your browsers.</p><p>The review before a removal shows what every file takes on your disk.</p>"
        "<p><a href=\"https://oruvex.com/brisko/whats-new\" style=\"color:#2e6cb6;\">Read what is new</a> &#183; "
        "<a href=\"more.html\" style=\"color:#2e6cb6;\">More news</a></p>%1</td></tr>"
        "<tr><td align=\"right\" style=\"padding:8px 22px 18px 22px; font-size:13px;\">"
        "<a href=\"app://close\" style=\"color:#2e6cb6; text-decoration:none; font-weight:600;\">Close</a>"
        "</td></tr></table></body></html>")
        .arg(extra)
        .toUtf8();
}

class NewsWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before any window is shown. The tests still wait for an opacity of 1.0 and do not
        // assume that a fade is over at once.
        Platform::AnimationDuration::setFactor(0);
        Platform::URLOpener::setShared(m_opener);
        m_server.useAsMakersWebSite();
        m_server.setResponse("/promo/mac-brisko/toolsPro.xml", { 404, "" });
        NetworkWindows::install();
    }
    void TearDown() override { Platform::URLOpener::setShared(nullptr); }

    // The news page of the server: version 3, its folder with a picture and
    // a second page, and the custom data.
    void offerNews(const QString& data, const QByteArray& page = newsPage(), int width = 460, int height = 360)
    {
        const QString zip = QStringLiteral("/promo/mac-brisko/news3.zip");
        // Each arg() fills the lowest marker left, so the order here is URL, width, height, data.
        // With the default size and "auto-show:all" the description holds width 460, height 360
        // and that text in its data element.
        m_server.setResponse(kNewsPath,
            { 200,
                QStringLiteral("<promo><news><version>3</version><url>%1</url><width>%2</width><height>%3</height>"
                               "<data>%4</data></news></promo>")
                    .arg(m_server.urlForPath(zip).toString())
                    .arg(width)
                    .arg(height)
                    .arg(data)
                    .toUtf8() });
        // The entry names repeat the relative links in newsPage, "img/version.png" and
        // "more.html", so both resolve once the archive is unpacked.
        m_server.setResponse(zip,
            { 200,
                TestZip::archive({ { "news.html", page }, { "img/version.png", picture() },
                    { "more.html", "<html><body><p>More news</p></body></html>" } }) });
    }

    std::shared_ptr<HTMLDownloader> downloaded()
    {
        const auto downloader = PromoManager::GetInstance()->getNewsDowloader();
        // Version 3 is the number offerNews announces. Reaching it means the offered page has been
        // taken over, which the folder name News2_v3 reflects later.
        EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return downloader->getVersion() == 3; }, 30));
        // The page's notice, posted to the main queue with the version, has
        // been acted on.
        EXPECT_TRUE(TestSupport::drainMainQueue());
        return downloader;
    }

    static NewsDialogWC* news() { return NewsDialogWC::sharedController(); }
    // The window reports its page loaded on a later turn, and fits its
    // frame to it, and to the page's own resizing, on later turns still.
    static void waitForTheLoadedPage()
    {
        // An ASSERT in a helper leaves only the helper, so after a timeout the calling test goes
        // on and its own checks fail as well.
        ASSERT_TRUE(Platform::RunLoop::runUntil([] { return news()->isLoaded(); }, 30));
        ASSERT_TRUE(TestSupport::drainMainQueue());
    }

    TestHttpsServer m_server;
    std::shared_ptr<RecordingOpener> m_opener = std::make_shared<RecordingOpener>();
};

} // namespace

// A new page asking for "auto-show" "all" opens the window by itself, once
// the home folder is known to be accessible; until then the display waits
// in the settings.
TEST_F(NewsWindowTest, ANewPageForAllOpensOnceTheHomeFolderIsAccessible)
{
    offerNews(QStringLiteral("auto-show:all"));
    downloaded();
    EXPECT_FALSE(news()->isVisible());
    EXPECT_TRUE(NSUserDefaultsPromoManagerDefaults::isNeedAutoShowNews());
    EXPECT_TRUE(PromoManager::GetInstance()->isHasFreshNews());

    // Refreshing the cached access value is the event that releases the waiting display; up to
    // here the request exists only as the isNeedAutoShowNews setting.
    DiskAccessRestoreManager::GetInstance().updateIsUserFolderAccessibleCachedValue();
    ASSERT_TRUE(Platform::RunLoop::runUntil([] { return news()->isVisible(); }, 30.0));
    // Showing the page uses up both marks, so the same version is neither opened by itself again
    // nor reported as fresh.
    EXPECT_FALSE(NSUserDefaultsPromoManagerDefaults::isNeedAutoShowNews());
    EXPECT_FALSE(PromoManager::GetInstance()->isHasFreshNews());

    // Without a main window: centred on the screen, at the page's size, once
    // loaded and faded in.
    NewsWindow* window = news()->window();
    ASSERT_TRUE(window);
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    waitForTheLoadedPage();
    // The result is ignored on purpose of the checks below: after a timeout they report which of
    // size, position or opacity is off.
    Platform::RunLoop::runUntil(
        [&] {
            // The tolerance absorbs rounding. QRect::center() of a 460 wide frame lies 229 points
            // from its left edge, not 230, and each axis can be off by a point in this way.
            return window->windowOpacity() == 1.0 && window->size() == QSize(460, 360)
                && (window->geometry().center() - centre).manhattanLength() <= 2;
        },
        30);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(460, 360));
    EXPECT_LE((window->geometry().center() - centre).manhattanLength(), 2);
    EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window->browser()->source().toLocalFile().endsWith("/News2_v3/news.html"));
    ViewsTestSupport::saveScreenshot(*window, QStringLiteral("news-window"));
}

TEST_F(NewsWindowTest, AnyOtherAutoShowValueOpensNothing)
{
    // Differs from the value that opens the window in letter case alone, so the comparison has to
    // be case-sensitive.
    offerNews(QStringLiteral("auto-show:ALL"));
    downloaded();
    DiskAccessRestoreManager::GetInstance().updateIsUserFolderAccessibleCachedValue();
    // The change of access is told on the main queue.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_FALSE(news()->isVisible());
    // The display must not merely be delayed: with the flag false, nothing is left waiting for a
    // later change of access.
    EXPECT_FALSE(NSUserDefaultsPromoManagerDefaults::isNeedAutoShowNews());
}

TEST_F(NewsWindowTest, ASecondRequestWhileShownChangesNothing)
{
    offerNews(QString());
    downloaded();
    // The second argument is the part of the window that lands on the point, as fractions of its
    // size. Here (1, 1) is the top-right corner, so a 460 wide window at x 900 has its left edge
    // at 440.
    news()->showAtPosition(QPointF(900, 100), QPointF(1, 1));
    waitForTheLoadedPage();
    // The corner is checked below as left plus width because QRect::right() is one less: 899 for
    // this frame, not 900.
    const QRect frame = news()->window()->geometry();
    // The top-right corner at the point.
    EXPECT_EQ(frame.topLeft() + QPoint(frame.width(), 0), QPoint(900, 100));
    news()->showAtPosition(QPointF(200, 300), QPointF(0.5, 0.5));
    ASSERT_TRUE(TestSupport::drainMainQueue());
    // Had the second request been followed, the frame would now be centred on (200, 300).
    EXPECT_EQ(news()->window()->geometry(), frame);
}

// Links: pages of the page's own folder load in the window, "app://close"
// closes it, http, https and mailto open outside, and nothing else does
// anything.
TEST_F(NewsWindowTest, LinksLoadInsideCloseOrOpenOutsideOnlyWhenSafe)
{
    offerNews(QString());
    downloaded();
    news()->showAtPosition(QPointF(600, 400), QPointF(0.5, 0.5));
    waitForTheLoadedPage();
    PageBrowser* browser = news()->window()->browser();
    const QUrl page = browser->source();

    const char* ignored[] = { "file:///etc/passwd", "../../escape.html", "javascript:alert(1)", "ftp://oruvex.com/x",
        "app://close/", "app://close?x", "data:text/html,<b>x</b>", "custom-scheme:open" };
    for (const char* link : ignored) {
        emit browser->anchorClicked(QUrl(QString::fromLatin1(link)));
        // Checked after each link, with the link as the message, so a failure names the one that
        // got through.
        EXPECT_EQ(browser->source(), page) << link;
        EXPECT_TRUE(news()->isVisible()) << link;
    }
    EXPECT_TRUE(m_opener->opened.isEmpty());

    for (const char* link : { "https://oruvex.com/brisko/whats-new", "http://oruvex.com/a", "mailto:news@oruvex.com" })
        emit browser->anchorClicked(QUrl(QString::fromLatin1(link)));
    // One opening for each of the three links, while the page in the window stays as it was.
    EXPECT_EQ(m_opener->opened.size(), 3);
    EXPECT_EQ(browser->source(), page);

    emit browser->anchorClicked(QUrl(QStringLiteral("more.html")));
    // The relative link is resolved against the folder of news.html, and the browser's source
    // moves to the new file.
    EXPECT_TRUE(browser->source().toLocalFile().endsWith("/News2_v3/more.html"));
    EXPECT_TRUE(browser->toPlainText().contains("More news"));

    emit browser->anchorClicked(QUrl(QStringLiteral("app://close")));
    EXPECT_FALSE(news()->isVisible());
    EXPECT_FALSE(news()->window()->isVisible());
    // The next request shows it again, faded in.
    news()->showAtPosition(QPointF(600, 400), QPointF(0.5, 0.5));
    EXPECT_TRUE(news()->isVisible());
    Platform::RunLoop::runUntil([] { return news()->window()->windowOpacity() == 1.0; }, 30);
    EXPECT_DOUBLE_EQ(news()->window()->windowOpacity(), 1.0);
}

// The page reads files of its own folder only: a picture beside it loads,
// nothing outside does, not even through a link in the folder.
TEST_F(NewsWindowTest, ThePageReadsOnlyFilesOfItsOwnFolder)
{
    offerNews(QString());
    const auto downloader = downloaded();
    const QString folder = QFileInfo(downloader->getHtmlURL().toLocalFile()).absolutePath();
    // The link has a harmless name inside the folder but points outside it, so comparing path text
    // is not enough to refuse it. It must really exist, or the refusal below would prove no more
    // than a missing file does.
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc/hostname"), folder + "/img/link.png"));
    PageBrowser browser;
    // A browser of its own is enough here: loadPageFile sets the page whose folder the later reads
    // are measured against.
    ASSERT_TRUE(browser.loadPageFile(downloader->getHtmlURL()));
    // The allowed read comes first. Without it, the refusals below would also pass if the browser
    // loaded nothing at all.
    EXPECT_FALSE(browser.loadResource(QTextDocument::ImageResource, QUrl("img/version.png")).toByteArray().isEmpty());
    for (const char* name : { "file:///etc/hostname", "../../../../../../etc/hostname", "img/link.png",
             "https://oruvex.com/tracker.png", "img/missing.png" })
        EXPECT_FALSE(browser.loadResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(name))).isValid())
            << name;
}

TEST_F(NewsWindowTest, TheWindowIsWiderByTheScrollerAndOnePointNarrowerUntilLoaded)
{
    QString tall;
    // Forty paragraphs are far taller than the 300 points of the page, which forces the vertical
    // scroll bar to appear.
    for (int i = 0; i < 40; ++i)
        tall += QStringLiteral("<p>Line %1 of a long news page.</p>").arg(i);
    offerNews(QString(), newsPage(tall), 400, 300);
    downloaded();
    // Anchored by its right edge at x 700, the window has to move its left edge when the width
    // changes after loading.
    news()->showAtPosition(QPointF(700, 200), QPointF(1, 1));
    PageBrowser* browser = news()->window()->browser();
    ASSERT_TRUE(browser->verticalScrollBar()->isVisible());
    // The space the browser loses beside its viewport. Measuring it keeps the expected widths
    // independent of the style's scroll bar width.
    const int scroller = browser->width() - browser->viewport()->width();
    EXPECT_GT(scroller, 0);
    // Before the page reports its end: one point narrower.
    EXPECT_FALSE(news()->isLoaded());
    // 400 asked for, less one, plus the scroller: a scroller of 15 would give 414 now and 415 once
    // loaded. This must be checked before the run loop turns again, since loading ends the
    // narrower state.
    EXPECT_EQ(news()->window()->width(), 399 + scroller);
    waitForTheLoadedPage();
    Platform::RunLoop::runUntil([&] { return news()->window()->width() == 400 + scroller; }, 30);
    EXPECT_TRUE(news()->isLoaded());
    // The scroller must not be counted twice when the frame is fitted again.
    EXPECT_EQ(browser->width() - browser->viewport()->width(), scroller);
    EXPECT_EQ(news()->window()->width(), 400 + scroller);
    EXPECT_EQ(news()->window()->height(), 300);
    // Still anchored at its top-right corner.
    EXPECT_EQ(news()->window()->geometry().right() + 1, 700);
}

// No downloaded page and no embedded one: the fallback text at the embedded
// page's size.
TEST_F(NewsWindowTest, WithoutAnyPageTheFallbackShows)
{
    const QString bare = QStringLiteral("/tmp/Bare.app");
    // Creates Contents on the way, which the Info.plist below needs, and leaves Resources without
    // any embedded page.
    QDir().mkpath(bare + "/Contents/Resources");
    ASSERT_TRUE(Platform::PropertyList::writeFile(bare + "/Contents/Info.plist",
        QVariantMap { { "CFBundleIdentifier", "com.oruvex.Brisko-Pro" }, { "CFBundleName", "Brisko" } },
        Platform::PropertyList::Format::Xml));
    // Has to come before the window is requested, so that the search for an embedded page looks in
    // the bare bundle.
    Platform::Bundle::setMainBundlePathForTesting(bare);
    m_server.setResponse(kNewsPath, { 404, "" });
    news()->showAtPosition(QPointF(600, 400), QPointF(0.5, 0.5));
    waitForTheLoadedPage();
    EXPECT_TRUE(news()->window()->browser()->toPlainText().contains("Oops. Something broken..."));
    // The same size as the embedded news page has in the test without a web site.
    EXPECT_EQ(news()->window()->size(), QSize(400, 401));
}

// Without a web site to ask (the demo Mac's setting), neither downloader
// knows a downloaded page or its size: both windows still open with their
// embedded pages, at those pages' sizes, and open again once closed.
TEST(PageWindowsWithoutWebSite, NewsAndTheToolsSuiteOpenWithTheirEmbeddedPagesAndAgainOnceClosed)
{
    Platform::AnimationDuration::setFactor(0);
    // The host is set before install() and before PromoManager is first used here, so that both
    // start without a web site.
    Platform::UserDefaults::standardUserDefaults().setObject(PromoSettings::kHostKey, QString());
    NetworkWindows::install();
    // QSize counts as empty when either side is zero or less, so the sizes expected below cannot
    // come from the downloaders.
    ASSERT_TRUE(PromoManager::GetInstance()->getNewsDowloader()->getWindowSize().isEmpty());
    ASSERT_TRUE(PromoManager::GetInstance()->getToolvaneDownloader()->getWindowSize().isEmpty());
    const QString fallback = QStringLiteral("Oops. Something broken...");

    NewsDialogWC* news = NewsDialogWC::sharedController();
    // The second round starts from a window that was closed, which is where a controller still
    // believing itself shown would refuse to open.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        news->showAtPosition(QPointF(600, 400), QPointF(0.5, 0.5));
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return news->isLoaded(); }, 30.0));
        ASSERT_TRUE(news->window()->isVisible());
        EXPECT_EQ(news->window()->size(), QSize(400, 401));
        // Half of 400 taken from 600 gives x 400. Half of 401 taken from 400 gives 199.5, which is
        // expected rounded to y 200.
        EXPECT_EQ(news->window()->pos(), QPoint(400, 200)) << "centred on the point";
        EXPECT_TRUE(news->window()->browser()->source().toLocalFile().endsWith("/en.lproj/news.html"));
        EXPECT_FALSE(news->window()->browser()->toPlainText().contains(fallback));
        if (round == 0)
            ViewsTestSupport::saveScreenshot(*news->window(), QStringLiteral("news-window-without-web-site"));
        // Closes the window directly and not through the page's link; the controller has to notice
        // and report itself hidden.
        news->window()->close();
        EXPECT_FALSE(news->isVisible());
    }

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ToolvaneDialogWC::pleaseShowWindow();
        // The dialog may appear on a later turn, and shared() can be null until then, so the
        // condition tests the pointer before asking for visibility.
        ASSERT_TRUE(Platform::RunLoop::runUntil(
            [] { return ToolvaneDialogWC::shared() && ToolvaneDialogWC::shared()->isVisible(); }, 30.0));
        ToolvaneDialogWC* tools = ToolvaneDialogWC::shared();
        // Measured on the browser and not on the dialog, so anything around the page does not
        // count.
        EXPECT_EQ(tools->browser()->size(), QSize(733, 381));
        EXPECT_TRUE(tools->browser()->source().toLocalFile().endsWith("/en.lproj/toolvane.html"));
        EXPECT_FALSE(tools->browser()->toPlainText().contains(fallback));
        ToolvaneDialogWC::closeToolvaneWC();
        // The pointer is used after the close, so closing has to hide the dialog without
        // destroying it at once.
        EXPECT_FALSE(tools->isVisible());
    }
}

} // namespace NewsWindowTestFile
