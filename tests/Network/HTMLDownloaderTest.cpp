/*
 * Checks how an HTML page bundle is offered, fetched, unpacked, recorded and shown, with a test
 * HTTPS server in place of the web site. A test puts a descriptor and a zip on the server, makes
 * the check due and starts a downloader, then looks at the requests, the folders, the settings and
 * the answers of the downloader. Settings and folders outlive a single downloader, so a second one
 * started in the same test acts like the next launch of the program. The clock is a manual one, so
 * scheduled checks run when a test advances it. The last test needs no server and feeds the
 * parsers directly.
 */
#include "Core/PathsGenerator.h"
#include "Network/HTMLDownloader.h"
#include "Network/PromoManager.h"
#include "Network/PromoSettings.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ManualClock.h"
#include "TestHttpsServer.h"
#include "TestSupport.h"
#include "TestZip.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace HTMLDownloaderTestFile {

namespace {

const QString kDescriptorPath = QStringLiteral("/promo/mac-brisko/news2Pro.xml");

// The one settings store that the tests and the downloaders share; what one downloader records
// here is what the next one starts from.
Platform::UserDefaults& defaults()
{
    return Platform::UserDefaults::standardUserDefaults();
}

// The second news element, with version 99, is a decoy: a reader that took the last or the highest
// entry would miss the version and url given here. `extra` goes inside the first news element,
// after the url.
QByteArray descriptor(int version, const QString& url, const QString& extra = QString())
{
    // The url and the extra text are put in by one two-argument arg() call, so a percent sequence
    // inside the url is not taken for the place of the extra text.
    return QStringLiteral("<?xml version=\"1.0\"?><promo><other/><news><version>%1</version><url>%2</url>%3</news>"
                          "<news><version>99</version></news></promo>")
        .arg(version)
        .arg(url, extra)
        .toUtf8();
}

QByteArray pageBundle(const QByteArray& text)
{
    // The text ends up in the page body, so a test can tell from the unpacked page which bundle it
    // came from. The picture lies in a subfolder to show that folders in the archive are kept.
    return TestZip::archive(
        { { "news.html", "<html><body>" + text + "</body></html>" }, { "img/dot.png", QByteArray(300, 'p') } });
}

// Common ground for the tests with a server. The usual order is offer(), makeCheckDue(), start():
// without makeCheckDue() a second start in the same test finds a recent check date and fetches
// nothing.
class HTMLDownloaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here keeps the test body from running, so no test goes on without a
        // server.
        ASSERT_TRUE(m_server.isListening());
        m_server.useAsMakersWebSite();
        PromoSettings::LoadMondrakeData();
        // Set before a test creates its first downloader, so that the checks it schedules follow
        // m_clock.
        Platform::Clock::setShared(m_clock);
        Platform::NotificationCenter::defaultCenter().addObserver(m_token,
            PromoManager::kNewsHtmlChangedNotificationName, [this](const Platform::Notification&) { ++m_announced; });
    }

    void TearDown() override
    {
        // The handler captures the fixture, so it must be gone before the fixture is destroyed.
        Platform::NotificationCenter::defaultCenter().removeObserver(m_token.get());
        Platform::Clock::setShared(nullptr);
    }

    // The folder that holds the version folders, such as News2_v3.
    QString parent() const { return PathsGenerator::GetInstance().buildApplicationFolderPathInApplicationSupport(); }
    QString inParent(const QString& name) const { return PathsGenerator::joinPath(parent(), name); }
    // Every version has a path of its own, so the list of requested paths shows which bundle was
    // fetched.
    QString zipPath(int version) const { return QStringLiteral("/promo/mac-brisko/news-%1.zip").arg(version); }

    // Offers the version with its bundle on the server.
    void offer(int version, const QByteArray& bundle, const QString& extra = QString())
    {
        // The descriptor path is the same for all versions, so the latest offer replaces the one
        // before; zips of earlier versions stay on the server.
        m_server.setResponse(
            kDescriptorPath, { 200, descriptor(version, m_server.urlForPath(zipPath(version)).toString(), extra) });
        m_server.setResponse(zipPath(version), { 200, bundle });
    }

    // A downloader with the news configuration, once its first check is done.
    std::shared_ptr<HTMLDownloader> start(const HTMLDownloaderInitData& data = PromoManager::newsDownloaderInitData())
    {
        // A due check begins with the creation of the downloader, so the server's answers must be
        // set up before this call.
        auto downloader = HTMLDownloader::initUsingData(data);
        // The wait relies on the counter staying above zero from the descriptor fetch to the end
        // of the zip fetch; if it touched zero in between, tests would look at a half-finished
        // update. A timeout is recorded as a failure but does not stop the test, as ASSERT cannot
        // be used in a function that returns a value.
        EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return downloader->unfinishedFetchCount() == 0; }, 30));
        // Notifications are posted on the main queue after the counter drops.
        EXPECT_TRUE(TestSupport::drainMainQueue());
        return downloader;
    }

    // Stands for a later start of the program: the next check is due.
    void makeCheckDue() { defaults().removeObjectForKey(QStringLiteral("PROMO_MANAGER:news-pro:last_update_date")); }

    // Reads a setting by the last part of its name; a setting that is absent gives an invalid
    // QVariant.
    QVariant stored(const char* key) const
    {
        return defaults().objectForKey(QStringLiteral("PROMO_MANAGER:news-pro:") + QLatin1String(key));
    }

    // The starting point of many tests: version 3 is stored in News2_v3 with a width of 520 and
    // the custom data auto-show:all, and one announcement has been counted if all went well.
    std::shared_ptr<HTMLDownloader> storeVersion3()
    {
        offer(3, pageBundle("three"), QStringLiteral("<data>auto-show:all</data><width>520</width>"));
        auto downloader = start();
        EXPECT_EQ(downloader->getVersion(), 3);
        return downloader;
    }

    TestHttpsServer m_server;
    std::shared_ptr<Platform::ManualClock> m_clock = std::make_shared<Platform::ManualClock>();
    // Only its address matters: it identifies the observer when it is removed.
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
    int m_announced = 0;
};

// A file that cannot be opened gives an empty text, so a missing page fails the contains() checks
// of the callers.
QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST_F(HTMLDownloaderTest, AHigherVersionIsUnpackedIntoItsVersionFolderRecordedAndAnnounced)
{
    // First run: the embedded page until a bundle is stored.
    const auto embedded = HTMLDownloader::initUsingData(PromoManager::newsDownloaderInitData());
    EXPECT_TRUE(embedded->getHtmlURL().toLocalFile().endsWith("/en.lproj/news.html"));
    EXPECT_EQ(embedded->getVersion(), 0);
    EXPECT_EQ(embedded->getWindowSize(), QSize(400, 401));
    // This check has to end before the offer below. Otherwise the first downloader could fetch the
    // bundle itself, and the requests counted at the end would differ.
    Platform::RunLoop::runUntil([&] { return embedded->unfinishedFetchCount() == 0; }, 30);

    offer(3, pageBundle("three"), QStringLiteral("<data>auto-show:all</data><width>520</width><height>0</height>"));
    makeCheckDue();
    const auto downloader = start();

    const QString folder = inParent("News2_v3");
    EXPECT_EQ(downloader->getVersion(), 3);
    EXPECT_EQ(downloader->getHtmlURL(), QUrl::fromLocalFile(folder + "/news.html"));
    EXPECT_TRUE(fileText(folder + "/news.html").contains("three"));
    EXPECT_TRUE(QFileInfo(folder + "/img/dot.png").isFile());
    EXPECT_FALSE(QFileInfo::exists(folder + "/tmp_download_v3"));
    // The width comes from the descriptor, while a height of 0 is not usable and gives way to the
    // embedded 401. The same 401, not the 0, is what gets stored.
    EXPECT_EQ(downloader->getWindowSize(), QSize(520, 401));
    ASSERT_TRUE(downloader->getCustomData().has_value());
    EXPECT_EQ(downloader->getCustomData()->value("auto-show"), "all");
    EXPECT_EQ(m_announced, 1);

    EXPECT_EQ(stored("version").toLongLong(), 3);
    EXPECT_EQ(stored("folder_path").toString(), folder);
    EXPECT_EQ(stored("file_path").toString(), folder + "/news.html");
    EXPECT_EQ(stored("window_width").toDouble(), 520.0);
    EXPECT_EQ(stored("window_height").toDouble(), 401.0);
    EXPECT_EQ(stored("custom_data").toString(), "auto-show:all");
    EXPECT_TRUE(stored("last_update_date").toDateTime().isValid());
    // In order: the descriptor for the first downloader, then the descriptor and the zip for the
    // second.
    EXPECT_EQ(m_server.requestedPaths(), QStringList({ kDescriptorPath, kDescriptorPath, zipPath(3) }));
}

TEST_F(HTMLDownloaderTest, AnEqualOrLowerVersionIsNotDownloaded)
{
    storeVersion3();
    // The stored version is 3, so an equal, a lower and a negative version are tried. Each must
    // stop after the descriptor, without asking for the zip.
    for (int version : { 3, 2, -1 }) {
        offer(version, pageBundle("other"));
        makeCheckDue();
        m_server.clearRequests();
        const auto downloader = start();
        EXPECT_EQ(m_server.requestedPaths(), QStringList({ kDescriptorPath })) << version;
        EXPECT_EQ(downloader->getVersion(), 3);
    }
    EXPECT_EQ(m_announced, 1);
}

TEST_F(HTMLDownloaderTest, VersionZipWithOnlyTheEmbeddedPageIsNotDownloaded)
{
    // The embedded page counts as version 0, and an offer must be higher than the current version,
    // so 0 does not replace it.
    offer(0, pageBundle("zero"));
    const auto downloader = start();
    EXPECT_EQ(m_server.requestedPaths(), QStringList({ kDescriptorPath }));
    EXPECT_TRUE(downloader->getHtmlURL().toLocalFile().endsWith("/en.lproj/news.html"));
}

TEST_F(HTMLDownloaderTest, AFolderLeftByAnEarlierRunGivesTheNextFreeName)
{
    ASSERT_TRUE(QDir().mkpath(inParent("News2_v3")));
    // An empty folder takes its name just as a filled one does: News2_v3 and News2_v3_1 are in
    // use, so the bundle goes to News2_v3_2.
    ASSERT_TRUE(QDir().mkpath(inParent("News2_v3_1")));
    QFile left(inParent("News2_v3/left.txt"));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    storeVersion3();
    EXPECT_EQ(stored("folder_path").toString(), inParent("News2_v3_2"));
    EXPECT_TRUE(QFileInfo(inParent("News2_v3_2/news.html")).isFile());
    // What others left is not ours to remove.
    EXPECT_TRUE(QFileInfo::exists(inParent("News2_v3/left.txt")));
    EXPECT_TRUE(QFileInfo::exists(inParent("News2_v3_1")));
}

TEST_F(HTMLDownloaderTest, ANewBundleRemovesThePreviousFolderOnly)
{
    // A neighbour of the version folders, which must survive the clean-up after the update.
    ASSERT_TRUE(QDir().mkpath(inParent("Removed")));
    storeVersion3();
    offer(4, pageBundle("four"));
    makeCheckDue();
    const auto downloader = start();
    EXPECT_EQ(downloader->getVersion(), 4);
    EXPECT_FALSE(QFileInfo::exists(inParent("News2_v3")));
    EXPECT_TRUE(QFileInfo(inParent("News2_v4/news.html")).isFile());
    EXPECT_TRUE(QFileInfo::exists(inParent("Removed")));
    // The new descriptor had no custom data: the stored text goes.
    EXPECT_FALSE(stored("custom_data").isValid());
    EXPECT_TRUE(downloader->getCustomData().has_value() == false);
    // The width of 520 from version 3 is not carried over: a descriptor without sizes brings back
    // the embedded ones.
    EXPECT_EQ(downloader->getWindowSize(), QSize(400, 401));
    EXPECT_EQ(m_announced, 2);
}

// The stored folder path is only a value in the settings: a previous folder
// that is not one of this downloader's version folders is never removed.
TEST_F(HTMLDownloaderTest, AStoredPathOutsideItsVersionFoldersIsNotRemoved)
{
    storeVersion3();
    const QString precious = PathsGenerator::joinPath(PathsGenerator::GetInstance().getHomeDirectory(), "Documents");
    ASSERT_TRUE(QDir().mkpath(precious + "/News2_v9"));
    // A folder elsewhere, a folder elsewhere whose name looks like a version folder, and the
    // parent of the version folders itself. Neither a matching name nor a matching place is enough
    // alone.
    for (const QString& path : { precious, precious + "/News2_v9", parent() }) {
        // Set again in each round, because a successful update records its own new folder here.
        defaults().setObject(QStringLiteral("PROMO_MANAGER:news-pro:folder_path"), path);
        const int version = stored("version").toInt() + 1;
        offer(version, pageBundle("next"));
        makeCheckDue();
        start();
        // Shows that the update went through, so the old path really was up for removal; versions
        // 4, 5 and 6 are stored in turn.
        EXPECT_EQ(stored("version").toInt(), version);
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(precious + "/News2_v9"));
}

TEST_F(HTMLDownloaderTest, ARefreshRateOfAnHourOrMoreReschedulesTheCheck)
{
    offer(2, pageBundle("two"), QStringLiteral("<data>refresh-rate:600</data>"));
    // A rate of 600 seconds is under an hour and is ignored, which leaves the configured 86400.
    EXPECT_EQ(start()->secondsBetweenUpdate(), 86400);

    offer(3, pageBundle("three"), QStringLiteral("<data>refresh-rate:7200;auto-show:none</data>"));
    makeCheckDue();
    const auto downloader = start();
    EXPECT_EQ(downloader->secondsBetweenUpdate(), 7200);
    // Time passes for the settings as it does for the clock.
    defaults().setObject(
        QStringLiteral("PROMO_MANAGER:news-pro:last_update_date"), QDateTime::currentDateTimeUtc().addSecs(-7200));
    m_server.clearRequests();
    // The check falls due a little after the period of 7200: at 7204 nothing has started, and one
    // more second, 7205, brings the request.
    m_clock->advance(7204);
    // The clock runs what fell due on the spot; a fetch is counted from its
    // start.
    EXPECT_EQ(downloader->unfinishedFetchCount(), 0);
    EXPECT_EQ(m_server.requestCount(kDescriptorPath), 0);
    m_clock->advance(1);
    EXPECT_TRUE(m_server.waitForRequests(1, 10, kDescriptorPath));
}

TEST_F(HTMLDownloaderTest, ABrokenOrHostileBundleLeavesTheOldPage)
{
    storeVersion3();
    // A snapshot of all settings, so that a failed update is caught if it changes any of them, not
    // just the version.
    const QVariantMap before = defaults().dictionaryRepresentation();
    const struct {
        const char* why;
        TestHttpsServer::Response response;
    } cases[] = {
        { "not a zip", { 200, "garbage" } },
        { "empty", { 200, "" } },
        { "escaping entry", { 200, TestZip::archive({ { "news.html", "x" }, { "../../escape.html", "x" } }) } },
        { "link", { 200, TestZip::archive({ { "news.html", "/etc/passwd", S_IFLNK | 0777 } }) } },
        { "missing", { 404, "" } },
        { "announced too large", { 200, "", false, 0, false, HTMLDownloader::kMaxArchiveBytes + 1 } },
        { "dropped", { 200, "", false, 0, true } },
    };
    for (const auto& c : cases) {
        offer(4, QByteArray());
        // Must come after offer(), which sets an answer for the same path.
        m_server.setResponse(zipPath(4), c.response);
        makeCheckDue();
        const auto downloader = start();
        EXPECT_EQ(downloader->getVersion(), 3) << c.why;
        EXPECT_TRUE(fileText(downloader->getHtmlURL().toLocalFile()).contains("three")) << c.why;
        // Neither a version folder nor anything else with that prefix may be left behind by the
        // failed attempt.
        for (const QString& name : QDir(parent()).entryList({ "News2_v4*" }, QDir::AllEntries))
            ADD_FAILURE() << c.why << ": " << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(inParent("escape.html"))) << c.why;
        QVariantMap after = defaults().dictionaryRepresentation();
        // The date of the last check may change even when the update fails, so it is set back to
        // the old value before the comparison.
        after.insert(
            "PROMO_MANAGER:news-pro:last_update_date", before.value("PROMO_MANAGER:news-pro:last_update_date"));
        EXPECT_EQ(after, before) << c.why;
    }
    EXPECT_EQ(m_announced, 1);
}

TEST_F(HTMLDownloaderTest, AMalformedDescriptorChangesNoPage)
{
    storeVersion3();
    const QString zip = m_server.urlForPath(zipPath(5)).toString();
    // In turn: no XML, no news element, no version, no url, a scheme other than https, another
    // host, another port, a local file, and a descriptor that is in order except for 70 KiB of
    // padding.
    const QByteArray cases[] = {
        "not xml <",
        "<promo><toolvane><version>5</version><url>" + zip.toUtf8() + "</url></toolvane></promo>",
        "<promo><news><url>" + zip.toUtf8() + "</url></news></promo>",
        "<promo><news><version>5</version></news></promo>",
        descriptor(5, QStringLiteral("http://127.0.0.1/news.zip")),
        descriptor(5, QStringLiteral("https://example.org/news.zip")),
        descriptor(5, QStringLiteral("https://127.0.0.1:1/news.zip")),
        descriptor(5, QStringLiteral("file:///etc/passwd")),
        descriptor(5, zip, QString(70 * 1024, QLatin1Char(' '))),
    };
    // The zip is there and good, so a descriptor that names it and is wrongly accepted would lead
    // to a visible request and to version 5.
    m_server.setResponse(zipPath(5), { 200, pageBundle("five") });
    for (const QByteArray& bytes : cases) {
        m_server.setResponse(kDescriptorPath, { 200, bytes });
        makeCheckDue();
        m_server.clearRequests();
        const auto downloader = start();
        EXPECT_EQ(m_server.requestedPaths(), QStringList({ kDescriptorPath })) << bytes.left(80).toStdString();
        EXPECT_EQ(downloader->getVersion(), 3);
        EXPECT_EQ(stored("version").toInt(), 3);
    }
}

TEST_F(HTMLDownloaderTest, ADeletedPageFallsBackToTheEmbeddedOneUntilAHigherVersion)
{
    storeVersion3();
    ASSERT_TRUE(QFile::remove(inParent("News2_v3/news.html")));
    // The same version again: the settings still say 3, so the bundle is not fetched although its
    // page is gone.
    offer(3, pageBundle("again"));
    makeCheckDue();
    m_server.clearRequests();
    auto downloader = start();
    EXPECT_TRUE(downloader->getHtmlURL().toLocalFile().endsWith("/en.lproj/news.html"));
    EXPECT_EQ(m_server.requestedPaths(), QStringList({ kDescriptorPath }));

    // A bundle without the file to show is still recorded.
    offer(4, TestZip::archive({ { "index.html", "x" } }));
    makeCheckDue();
    downloader = start();
    EXPECT_EQ(stored("version").toInt(), 4);
    EXPECT_TRUE(downloader->getHtmlURL().toLocalFile().endsWith("/en.lproj/news.html"));
}

TEST_F(HTMLDownloaderTest, ACheckThatIsNotDueFetchesNothingButEndsItsFirstCheckOnce)
{
    offer(3, pageBundle("three"));
    // A check date of now means that the period has not passed, so the start makes no request.
    defaults().setObject(QStringLiteral("PROMO_MANAGER:news-pro:last_update_date"), QDateTime::currentDateTimeUtc());
    int ended = 0;
    Platform::NotificationCenter::defaultCenter().addObserver(
        m_token, QStringLiteral("test-end-of-init"), [&](const Platform::Notification&) { ++ended; });
    HTMLDownloaderInitData data = PromoManager::newsDownloaderInitData();
    data.endOfInitNotificationName = QStringLiteral("test-end-of-init");
    const auto downloader = start(data);
    EXPECT_EQ(m_server.requests().size(), 0);
    // The end of the first check is announced even when there was nothing to fetch; a listener
    // waiting for it would otherwise wait in vain. The later checkUpdate() must not announce it
    // again.
    EXPECT_EQ(ended, 1);
    downloader->checkUpdate();
    EXPECT_EQ(downloader->unfinishedFetchCount(), 0);
    ASSERT_TRUE(TestSupport::drainMainQueue()); // where the notice would be posted
    EXPECT_EQ(ended, 1);
}

TEST_F(HTMLDownloaderTest, AnIncompleteConfigurationDoesNothing)
{
    offer(3, pageBundle("three"));
    HTMLDownloaderInitData noKey = PromoManager::newsDownloaderInitData();
    noKey.prefs_window_height_key.clear();
    HTMLDownloaderInitData noPeriod = PromoManager::newsDownloaderInitData();
    noPeriod.seconds_between_update = 0;
    HTMLDownloaderInitData noEmbeddedSize = PromoManager::newsDownloaderInitData();
    noEmbeddedSize.embedded_height = 0;
    // Each copy lacks a single value: a settings key, the period, or the embedded height. One gap
    // is enough to stop all work, and even the embedded page and its size are not answered.
    for (const HTMLDownloaderInitData& data : { noKey, noPeriod, noEmbeddedSize }) {
        EXPECT_FALSE(data.isDataPrepareForWork());
        const auto downloader = start(data);
        EXPECT_TRUE(downloader->getHtmlURL().isEmpty());
        EXPECT_EQ(downloader->getVersion(), 0);
        EXPECT_EQ(downloader->getWindowSize(), QSize(0, 0));
        EXPECT_FALSE(downloader->getCustomData().has_value());
    }
    EXPECT_EQ(m_server.requests().size(), 0);
    // The unchanged news configuration is complete, so the refusals above come from the one value
    // taken out.
    EXPECT_TRUE(PromoManager::newsDownloaderInitData().isDataPrepareForWork());
    EXPECT_TRUE(PromoManager::toolvaneDownloaderInitData().isDataPrepareForWork());
}

// With the host pointing at nothing there is no descriptor to read: nothing
// is fetched, and the page shown is the embedded one, even where a stored
// page is recorded. A configuration short of anything else still answers no
// page.
TEST_F(HTMLDownloaderTest, WithoutAWebSiteTheEmbeddedPageIsAnswered)
{
    // This local variable hides the fixture's stored() for the rest of the test.
    const auto stored = storeVersion3();
    ASSERT_FALSE(stored->getHtmlURL().toLocalFile().endsWith("/en.lproj/news.html"));
    // The total so far; the two downloaders started below must not add to it.
    const qsizetype asked = m_server.requests().size();

    HTMLDownloaderInitData noWebSite = PromoManager::newsDownloaderInitData();
    noWebSite.xml_url.clear();
    EXPECT_FALSE(noWebSite.isDataPrepareForWork());
    EXPECT_TRUE(noWebSite.isDataPrepareForWorkWithoutWebSite());
    const auto downloader = start(noWebSite);
    EXPECT_TRUE(downloader->getHtmlURL().toLocalFile().endsWith("/en.lproj/news.html"));
    EXPECT_EQ(downloader->getVersion(), 0);
    EXPECT_EQ(downloader->getWindowSize(), QSize(0, 0));
    // Without a web site getWindowSize() answers 0 by 0 although a page is shown; pageSizeOf()
    // gives the size that belongs to the embedded page.
    EXPECT_EQ(HTMLDownloader::pageSizeOf(*downloader), QSize(400, 401));
    EXPECT_EQ(downloader->unfinishedFetchCount(), 0);

    HTMLDownloaderInitData noWebSiteNoKey = noWebSite;
    // With a second value missing besides the address, the exception no longer holds and there is
    // no page at all.
    noWebSiteNoKey.prefs_version_key.clear();
    EXPECT_FALSE(noWebSiteNoKey.isDataPrepareForWorkWithoutWebSite());
    EXPECT_TRUE(start(noWebSiteNoKey)->getHtmlURL().isEmpty());
    EXPECT_EQ(m_server.requests().size(), asked);
}

TEST(HTMLDownloaderServerData, CustomDataAndWindowSizesAreReadAsTheyAreOffered)
{
    using Pairs = HTMLDownloaderServerData::CustomData;
    // A null text means that there was no custom data and gives no value; a text that is empty but
    // not null gives an empty set of pairs.
    EXPECT_FALSE(HTMLDownloaderServerData::parseCustomData(QString()).has_value());
    EXPECT_EQ(HTMLDownloaderServerData::parseCustomData(QStringLiteral("")), Pairs());
    // A part counts only with exactly one colon: c has none and d:e:f has two, so just a:b is
    // left.
    EXPECT_EQ(HTMLDownloaderServerData::parseCustomData(QStringLiteral("a:b;c;d:e:f")), Pairs({ { "a", "b" } }));
    // Of two equal keys the later one wins, and spaces around keys and values are kept.
    EXPECT_EQ(HTMLDownloaderServerData::parseCustomData(QStringLiteral("k:1;k:2; x : y ")),
        Pairs({ { "k", "2" }, { " x ", " y " } }));

    HTMLDownloaderInitData data = PromoManager::newsDownloaderInitData();
    // Set by hand, as no server runs here. The zip address below has the same host and port, since
    // a bundle from elsewhere is refused.
    data.xml_url = QUrl(QStringLiteral("https://127.0.0.1:4433/promo/mac-brisko/news2Pro.xml"));
    const QString url = QStringLiteral("https://127.0.0.1:4433/n.zip");
    const struct {
        const char* width;
        // Leading spaces and trailing letters are tolerated, so 300px gives 300. The largest width
        // taken is 4096; 4097 is not cut down to it but falls back to the embedded 400, as do
        // zero, negative numbers, plain words and numbers too large for an int.
        int expected;
    } widths[] = { { "0", 400 }, { "-5", 400 }, { "wide", 400 }, { "300px", 300 }, { " 640", 640 }, { "4096", 4096 },
        { "4097", 400 }, { "99999999999", 400 } };
    for (const auto& w : widths) {
        const auto server = HTMLDownloaderServerData::parseLoadedData(
            descriptor(2, url, QStringLiteral("<width>%1</width>").arg(QLatin1String(w.width))), data);
        ASSERT_TRUE(server.has_value()) << w.width;
        EXPECT_EQ(server->width, w.expected) << w.width;
        // No height is offered in any of these descriptors, so the embedded one is used.
        EXPECT_EQ(server->height, 401) << w.width;
        EXPECT_TRUE(server->customData.isNull());
    }
    // An empty data element must stay distinguishable from an absent one, which gives a null text
    // in the loop above; parseCustomData() treats the two differently.
    const auto empty = HTMLDownloaderServerData::parseLoadedData(descriptor(2, url, "<data/>"), data);
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(empty->customData.isNull());
    EXPECT_TRUE(empty->customData.isEmpty());
}

} // namespace HTMLDownloaderTestFile
