#include "Network/AppRemoteSettings.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "TestHttpsServer.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <atomic>
#include <mutex>

namespace AppRemoteSettingsTestFile {

namespace {

const QString kPath = QStringLiteral("/promo/mac-brisko/settings.dat");

Platform::UserDefaults& defaults()
{
    return Platform::UserDefaults::standardUserDefaults();
}

class AppRemoteSettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.isListening());
        m_server.useAsMakersWebSite();
        m_server.setResponse(kPath, { 200, R"({"ga-installed": true, "ga-removed": 1, "other": [1, null, "x"]})" });
    }

    std::shared_ptr<AppRemoteSettings> settings() const
    {
        return AppRemoteSettings::initWithUrl(m_server.urlForPath(kPath));
    }

    // The answer for the key, waited for on the main thread.
    QVariant request(const std::shared_ptr<AppRemoteSettings>& settings, AppRemoteSettingsKey key)
    {
        std::mutex mutex;
        QVariant answer;
        std::atomic<bool> done { false };
        settings->requestValueForKey(key, [&, settings](const QVariant& value) {
            EXPECT_EQ(Platform::DispatchQueue::current(), settings->queue());
            std::lock_guard lock(mutex);
            answer = value;
            done = true;
        });
        EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return done.load(); }, 30));
        std::lock_guard lock(mutex);
        return answer;
    }

    void cache(const QVariantMap& document, qint64 stampSecondsAgo)
    {
        QVariantMap copy = document;
        copy.insert(QStringLiteral("__update-date"), QDateTime::currentDateTimeUtc().addSecs(-stampSecondsAgo));
        defaults().setObject(AppRemoteSettings::userDefaultsSaveDataKey, copy);
    }

    QVariantMap cached() const { return defaults().objectForKey(AppRemoteSettings::userDefaultsSaveDataKey).toMap(); }

    TestHttpsServer m_server;
};

} // namespace

// The copy is used while its stamp is less than a day away, in either
// direction; the edges as the switches see them.
TEST_F(AppRemoteSettingsTest, TheCachedCopyIsUsedForLessThanADayEitherWay)
{
    const struct {
        qint64 ago;
        int requests;
    } cases[] = { { 86399, 0 }, { 86400, 1 }, { -2 * 3600, 0 }, { -2 * 86400, 1 }, { 0, 0 } };
    for (const auto& c : cases) {
        cache({ { "ga-removed", false } }, c.ago);
        m_server.clearRequests();
        const bool removed = AppRemoteSettings::isSwitchOn(request(settings(), gaRemoved));
        EXPECT_EQ(m_server.requestCount(kPath), c.requests) << c.ago;
        EXPECT_EQ(removed, c.requests == 1) << c.ago;
    }
}

TEST_F(AppRemoteSettingsTest, AFetchedDocumentIsStampedAndKept)
{
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const auto switches = settings();
    EXPECT_EQ(request(switches, gaInstalled), QVariant(true));
    EXPECT_TRUE(AppRemoteSettings::isSwitchOn(request(switches, gaRemoved)));
    const QDateTime stamp = request(switches, updateDate).toDateTime();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, QDateTime::currentDateTimeUtc().addSecs(1));

    const QVariantMap copy = cached();
    EXPECT_EQ(copy.value("ga-installed"), QVariant(true));
    EXPECT_EQ(copy.value("__update-date").toDateTime(), stamp);
    // A JSON null has no place in the settings: left out, the rest kept.
    EXPECT_EQ(copy.value("other").toList().size(), 2);
}

// A text or key with a NUL character cannot be kept in the settings: that
// member is left out and the rest of the copy is kept.
TEST_F(AppRemoteSettingsTest, MembersTheSettingsCannotHoldAreLeftOut)
{
    m_server.setResponse(kPath,
        { 200,
            R"({"ga-removed": 1, "__updat\u0000-date": "2024-01-01", "note": "a\u0000b", "list": ["x\u0000", 2]})" });
    EXPECT_TRUE(AppRemoteSettings::isSwitchOn(request(settings(), gaRemoved)));
    const QVariantMap copy = cached();
    EXPECT_EQ(copy.value("ga-removed").toInt(), 1);
    EXPECT_TRUE(copy.value("__update-date").toDateTime().isValid());
    EXPECT_FALSE(copy.contains("note"));
    EXPECT_EQ(copy.value("list").toList(), QVariantList({ 2 }));
    EXPECT_EQ(copy.size(), 3);
}

TEST_F(AppRemoteSettingsTest, OnlyTrueOrANonZeroNumberTurnsASwitchOn)
{
    const struct {
        const char* value;
        bool on;
    } cases[] = { { "true", true }, { "1", true }, { "2.5", true }, { "-1", true }, { "false", false }, { "0", false },
        { "\"true\"", false }, { "\"1\"", false }, { "null", false }, { "[1]", false }, { "{\"a\": 1}", false } };
    for (const auto& c : cases) {
        defaults().removeObjectForKey(AppRemoteSettings::userDefaultsSaveDataKey);
        m_server.setResponse(kPath, { 200, QByteArray("{\"ga-removed\": ") + c.value + "}" });
        EXPECT_EQ(AppRemoteSettings::isSwitchOn(request(settings(), gaRemoved)), c.on) << c.value;
    }
    // A missing switch is the boolean false, a missing date the reference date.
    m_server.setResponse(kPath, { 200, "{}" });
    defaults().removeObjectForKey(AppRemoteSettings::userDefaultsSaveDataKey);
    const auto switches = settings();
    EXPECT_EQ(request(switches, gaInstalled), QVariant(false));
    EXPECT_FALSE(AppRemoteSettings::isSwitchOn(QVariant()));
}

TEST_F(AppRemoteSettingsTest, OfflineOrABadDocumentKeepsTheOldCopy)
{
    const struct {
        const char* why;
        TestHttpsServer::Response response;
    } cases[] = {
        { "server error", { 500, "{\"ga-removed\": true}" } },
        { "dropped", { 200, "", false, 0, true } },
        { "no JSON", { 200, "ga-removed=true" } },
        { "no object", { 200, "[true]" } },
        { "too large", { 200, "{\"ga-removed\": true, \"pad\": \"" + QByteArray(70000, 'x') + "\"}" } },
    };
    for (const auto& c : cases) {
        cache({ { "ga-removed", false }, { "ga-installed", true } }, 3 * 86400);
        const QVariantMap before = cached();
        m_server.setResponse(kPath, c.response);
        const auto switches = settings();
        EXPECT_FALSE(AppRemoteSettings::isSwitchOn(request(switches, gaRemoved))) << c.why;
        EXPECT_TRUE(AppRemoteSettings::isSwitchOn(request(switches, gaInstalled))) << c.why;
        EXPECT_EQ(cached(), before) << c.why;
    }
    // Without any copy every switch is off, and nothing is written.
    defaults().removeObjectForKey(AppRemoteSettings::userDefaultsSaveDataKey);
    const auto switches = settings();
    EXPECT_FALSE(AppRemoteSettings::isSwitchOn(request(switches, gaRemoved)));
    EXPECT_FALSE(AppRemoteSettings::isSwitchOn(request(switches, gaInstalled)));
    EXPECT_FALSE(defaults().hasObjectForKey(AppRemoteSettings::userDefaultsSaveDataKey));
}

// Loaded once per run: requests made together share one fetch, and a copy
// that grows old during the run is not fetched again.
TEST_F(AppRemoteSettingsTest, TheDocumentIsFetchedAtMostOncePerRun)
{
    m_server.setResponse(kPath, { 200, "{\"ga-removed\": true}", false, 300 });
    const auto switches = settings();
    std::atomic<int> answers { 0 };
    for (int i = 0; i < 5; ++i)
        switches->requestValueForKey(gaRemoved, [&](const QVariant&) { ++answers; });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return answers.load() == 5; }, 30));
    cache({ { "ga-removed", false } }, 10 * 86400);
    EXPECT_TRUE(AppRemoteSettings::isSwitchOn(request(switches, gaRemoved)));
    EXPECT_EQ(m_server.requestCount(kPath), 1);
}

// A document nested deeper than the switches need is a bad document: never
// kept, so the settings that would keep it stay readable at the next launch
// (the property-list reader refuses what is nested 256 deep).
TEST_F(AppRemoteSettingsTest, ADocumentNestedTooDeepIsNotKept)
{
    const auto nested = [](int depth) {
        return "{\"ga-installed\": 1, \"x\": " + QByteArray("[").repeated(depth - 1)
            + QByteArray("]").repeated(depth - 1) + "}";
    };
    const int bound = AppRemoteSettings::kMaxDocumentDepth;
    EXPECT_TRUE(AppRemoteSettings::parseDocument(nested(bound)));
    EXPECT_FALSE(AppRemoteSettings::parseDocument(nested(bound + 1)));

    defaults().setObject(QStringLiteral("BRKept"), QStringLiteral("yes"));
    ASSERT_TRUE(defaults().synchronize());
    m_server.setResponse(kPath, { 200, nested(300) });
    EXPECT_FALSE(AppRemoteSettings::isSwitchOn(request(settings(), gaInstalled)));
    EXPECT_FALSE(defaults().hasObjectForKey(AppRemoteSettings::userDefaultsSaveDataKey));
    Platform::UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(defaults().objectForKey(QStringLiteral("BRKept")), QVariant(QStringLiteral("yes")));
}

} // namespace AppRemoteSettingsTestFile
