/*
 * Runs the shared updater against a local HTTPS server and checks what it tells its presenter. The
 * fixture points the updater at the server, gives it the test key and version 7.2 build 123, and
 * gathers each call of the presenter in a list. A test serves a feed with or without a signature,
 * starts a check and turns the run loop until an answer arrives. The time of the last check lives
 * in the user defaults: it shows whether an answer was recorded, and the automatic checks are
 * planned from it.
 */
#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Updates/SoftwareUpdater.h"
#include "TestHttpsServer.h"
#include "TestSigningKey.h"

#include <QDateTime>

namespace SoftwareUpdaterTestFile {

namespace {

using Updater = Platform::SoftwareUpdater;

// The signature is served at this same path with ".sig" added.
const QString kFeedPath = QStringLiteral("/promo/mac-brisko/update.json");

// The string is raw, so the \n in the notes stays a JSON escape and becomes a line break only when
// the feed is parsed. The arguments are put in unescaped: a quote or backslash in one would break
// the JSON.
QByteArray feedFor(const char* version, const char* build, const char* page = "https://oruvex.com/download/")
{
    return QStringLiteral(R"({"version": "%1", "build": "%2", "notes": "Faster scans.\nFixes.", "downloadPage": "%3"})")
        .arg(QLatin1String(version), QLatin1String(build), QLatin1String(page))
        .toUtf8();
}

// One call of the presenter. The feed comes by reference and is kept here as a copy, so it can be
// examined after the call has returned.
struct Told {
    Updater::Outcome outcome;
    Updater::Feed feed;
    bool byUser;
};

class SoftwareUpdaterTest : public testing::Test {
protected:
    void SetUp() override
    {
        server.useAsMakersWebSite();
        // The updater is one object for the whole process, so whatever a test changes (address,
        // key, version) has to be set again here before the next.
        Updater& updater = Updater::shared();
        updater.setFeedURL(server.urlForPath(kFeedPath));
        updater.setPublicKey(TestSigningKey::shared().publicKey());
        updater.setCurrentVersion(QStringLiteral("7.2"), QStringLiteral("123"));
        updater.setPresenter([this](Updater::Outcome outcome, const Updater::Feed& feed, bool byUser) {
            told << Told { outcome, feed, byUser };
        });
    }
    void TearDown() override
    {
        // Both settings would outlive the fixture: an automatic check could run into the next
        // test, and the presenter holds a pointer to this object, which is destroyed after each
        // test.
        Updater::shared().setAutomaticallyChecksForUpdates(false);
        Updater::shared().setPresenter({});
    }

    // Serves the feed, signed by the given signature (none: no signature file).
    void serve(const QByteArray& feed, const std::optional<QByteArray>& signature)
    {
        // A test may serve several feeds in a row, so the signature of the case before has to be
        // taken away explicitly when this one has none.
        server.setResponse(kFeedPath, { 200, feed });
        if (signature)
            server.setResponse(kFeedPath + ".sig", { 200, *signature });
        else
            server.removeResponse(kFeedPath + ".sig");
    }
    // The signature covers the exact bytes served; a feed built again with any difference needs a
    // new one.
    void serveSigned(const QByteArray& feed) { serve(feed, TestSigningKey::shared().signBase64(feed).toLatin1()); }

    // The user's check, answered.
    std::optional<Told> check()
    {
        // Cleared first, so that the answer returned belongs to this check and not to an earlier
        // one. After 30 seconds without an answer the result is empty, which the callers assert on
        // before they use it.
        told.clear();
        Updater::shared().checkForUpdates();
        if (!Platform::RunLoop::runUntil([&] { return !told.isEmpty(); }, 30.0))
            return std::nullopt;
        return told.first();
    }
    static QVariant lastCheck()
    {
        return Platform::UserDefaults::standardUserDefaults().objectForKey(Updater::kLastCheckTimeKey);
    }

    TestHttpsServer server;
    QList<Told> told;
};

} // namespace

TEST_F(SoftwareUpdaterTest, ANewerSignedFeedIsOfferedWithItsNotesAndPage)
{
    // Versions compare number by number: 10 is more than 2, though as text "7.10" would sort
    // before "7.2". The lower build, 1 against 123, doesn't matter once the version is newer.
    serveSigned(feedFor("7.10", "1"));
    const auto answer = check();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, Updater::Outcome::NewerVersion);
    EXPECT_TRUE(answer->byUser);
    EXPECT_EQ(answer->feed.version, "7.10");
    EXPECT_EQ(answer->feed.build, "1");
    EXPECT_EQ(answer->feed.notes, "Faster scans.\nFixes.");
    EXPECT_EQ(answer->feed.downloadPage, QUrl("https://oruvex.com/download/"));
    // The feed is asked for first, then its signature, each once.
    EXPECT_EQ(server.requestedPaths(), (QStringList { kFeedPath, kFeedPath + ".sig" }));
    EXPECT_TRUE(lastCheck().isValid());
}

TEST_F(SoftwareUpdaterTest, TheSameVersionOrAnOlderOneIsUpToDate)
{
    struct Case {
        const char* version;
        const char* build;
        Updater::Outcome outcome;
    };
    // The installed version is 7.2 build 123. A missing part counts as zero, so 7.2.0 is the same
    // version; the build decides only between equal versions, so 7.1.9 stays older despite build
    // 999, while 7.2 build 124 is newer.
    const Case cases[] = {
        { "7.2", "123", Updater::Outcome::UpToDate },
        { "7.2.0", "123", Updater::Outcome::UpToDate },
        { "7.1.9", "999", Updater::Outcome::UpToDate },
        { "7.2", "124", Updater::Outcome::NewerVersion },
        { "8", "1", Updater::Outcome::NewerVersion },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        serveSigned(feedFor(c.version, c.build));
        const auto answer = check();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->outcome, c.outcome);
    }
}

TEST_F(SoftwareUpdaterTest, AFeedThatIsUnsignedBadlySignedOrUnreadableCannotBeChecked)
{
    const QByteArray newer = feedFor("9.0", "1");
    // A genuine signature by the right key, but over a feed that differs in its build alone.
    const QByteArray otherSigned = TestSigningKey::shared().signBase64(feedFor("9.0", "2")).toLatin1();
    QByteArray flipped = newer;
    // The first 9 is that of the version, so the feed becomes 8.0: still readable and still newer
    // than 7.2, which leaves the signature as the only ground for refusing it.
    flipped[flipped.indexOf('9')] = '8';
    struct Case {
        const char* name;
        QByteArray feed;
        std::optional<QByteArray> signature;
    };
    // The first five cases fail on the signature. The last three are signed correctly over the
    // very bytes served, so their content has to be refused on its own.
    const Case cases[] = {
        { "no signature", newer, std::nullopt },
        { "signature of another feed", newer, otherSigned },
        { "feed changed after signing", flipped, TestSigningKey::shared().signBase64(newer).toLatin1() },
        { "signature not base64", newer, QByteArray("not a signature!") },
        { "empty signature", newer, QByteArray() },
        { "signed but not a feed", "[1, 2]", TestSigningKey::shared().signBase64("[1, 2]").toLatin1() },
        { "signed feed with a plain http page", feedFor("9.0", "1", "http://oruvex.com/download/"),
            TestSigningKey::shared().signBase64(feedFor("9.0", "1", "http://oruvex.com/download/")).toLatin1() },
        { "signed feed with a version that is no number", feedFor("9.0 beta", "1"),
            TestSigningKey::shared().signBase64(feedFor("9.0 beta", "1")).toLatin1() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a time stored earlier would look like an answer recorded by this case.
        Platform::UserDefaults::standardUserDefaults().removeObjectForKey(Updater::kLastCheckTimeKey);
        serve(c.feed, c.signature);
        const auto answer = check();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->outcome, Updater::Outcome::CantCheck);
        // Nothing changes: no answer is recorded.
        EXPECT_FALSE(lastCheck().isValid());
    }

    // A key of the wrong length trusts nothing, not even a good signature.
    serveSigned(newer);
    // Feed and signature are the good pair, so the shortened key is the only thing left to fail.
    Updater::shared().setPublicKey(TestSigningKey::shared().publicKey().left(31));
    const auto answer = check();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, Updater::Outcome::CantCheck);
}

TEST_F(SoftwareUpdaterTest, AServerThatIsDownOrFailsCannotBeChecked)
{
    server.setResponse(kFeedPath, { 500, "oops" });
    auto answer = check();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, Updater::Outcome::CantCheck);

    // Nothing listens at the address any more.
    {
        // This server lives just long enough to give out an address; at the end of the block it is
        // gone while the updater keeps the URL.
        TestHttpsServer other;
        Updater::shared().setFeedURL(other.urlForPath(kFeedPath));
    }
    answer = check();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, Updater::Outcome::CantCheck);
    Updater::shared().setFeedURL(QUrl(QStringLiteral("http://127.0.0.1/promo/mac-brisko/update.json")));
    answer = check();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, Updater::Outcome::CantCheck);
    EXPECT_FALSE(lastCheck().isValid());

    // No address at all: nothing is asked, and the user is told so.
    const qsizetype asked = server.requests().size();
    // The outcome differs from that of a failed check, and the unchanged request count shows that
    // the server wasn't contacted.
    Updater::shared().setFeedURL(QUrl());
    answer = check();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, Updater::Outcome::NoAddress);
    EXPECT_EQ(server.requests().size(), asked);
    EXPECT_FALSE(lastCheck().isValid());
}

TEST_F(SoftwareUpdaterTest, AutomaticChecksRunOnceADayAndTellOnlyOfANewerVersion)
{
    auto& defaults = Platform::UserDefaults::standardUserDefaults();
    Updater& updater = Updater::shared();
    updater.setAutomaticallyChecksForUpdates(true);

    // Checked an hour ago: the next check waits for the rest of the day.
    defaults.setObject(Updater::kLastCheckTimeKey, QDateTime::currentSecsSinceEpoch() - 3600);
    // The plan is made from the stored time, so the cycle is reset after each change to it. Here
    // 86,400 - 3,600 leaves 82,800 seconds, give or take 5 for the time the test itself takes.
    updater.resetUpdateCycle();
    ASSERT_TRUE(updater.secondsUntilNextCheck());
    EXPECT_NEAR(double(*updater.secondsUntilNextCheck()), 86'400 - 3600, 5);

    // A day ago, never, or a time ahead of the clock: at once. Up to date,
    // it tells nothing, records the answer and waits a day.
    serveSigned(feedFor("7.2", "123"));
    // The last value is no number at all and counts like a missing time.
    for (const QVariant& stored : { QVariant(QDateTime::currentSecsSinceEpoch() - 86'400), QVariant(),
             QVariant(QDateTime::currentSecsSinceEpoch() + 7200), QVariant(QStringLiteral("soon")) }) {
        server.clearRequests();
        defaults.setObject(Updater::kLastCheckTimeKey, stored);
        updater.resetUpdateCycle();
        // Waiting for both requests, feed and signature, comes first: the updater might not be
        // checking yet right after the reset, and the next wait would then pass at once. Only when
        // the check has ended does an empty list mean that nothing was told.
        ASSERT_TRUE(server.waitForRequests(2, 30.0));
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !updater.isChecking(); }, 30.0));
        EXPECT_TRUE(told.isEmpty());
        // The present time replaces whatever was stored, even one ahead of the clock, so the
        // following check is a full day away.
        EXPECT_NEAR(lastCheck().toDouble(), double(QDateTime::currentSecsSinceEpoch()), 5);
        ASSERT_TRUE(updater.secondsUntilNextCheck());
        EXPECT_NEAR(double(*updater.secondsUntilNextCheck()), 86'400, 5);
    }

    // A newer version is told, not as the user's check.
    serveSigned(feedFor("7.3", "1"));
    // The loop above left a fresh time behind, which would put this check off for a day.
    defaults.removeObjectForKey(Updater::kLastCheckTimeKey);
    updater.resetUpdateCycle();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !told.isEmpty(); }, 30.0));
    EXPECT_EQ(told.first().outcome, Updater::Outcome::NewerVersion);
    EXPECT_FALSE(told.first().byUser);

    // Switched off: nothing is planned.
    updater.setAutomaticallyChecksForUpdates(false);
    // Even an explicit reset plans no check while the automatic ones are off.
    updater.resetUpdateCycle();
    EXPECT_FALSE(updater.secondsUntilNextCheck());
}

} // namespace SoftwareUpdaterTestFile
