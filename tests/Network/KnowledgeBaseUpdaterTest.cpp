/*
 * Drives the knowledge base updater against a local HTTPS server, from the descriptor it reads
 * first to the signed copy it stores. The fixture points the process-wide settings (public key,
 * download options, descriptor address) at test values, a test offers a descriptor, and runCheck()
 * waits for the one completion. What was stored, recorded, reported and requested is then compared
 * with what the offer deserved. The tests at the end need no server: they cover the reading of
 * version numbers, signature verification and the choice of public key.
 */
#include "Model/KnowledgeBase/KnowledgeBaseUpdater.h"

#include "Model/KnowledgeBase/KnowledgeBaseDownload.h"
#include "Model/KnowledgeBase/KnowledgeBaseSignature.h"
#include "Model/KnowledgeBase/NSUserDefaultsKnowledgeBase.h"
#include "Model/KnowledgeBase/ProtectedDataPacker.h"
#include "Network/PromoSettings.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "TestCertificateAuthority.h"
#include "TestHttpsServer.h"
#include "TestSigningKey.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTcpServer>

#include <climits>
#include <functional>
#include <memory>
#include <optional>

namespace KnowledgeBaseUpdaterTestFile {

namespace {

using KB = NSUserDefaultsKnowledgeBase;
using Updater = KnowledgeBaseUpdater;

const QString kDescriptorPath = QStringLiteral("/promo/mac-brisko/authv.xml");
const QString kCopyPath = QStringLiteral("/promo/mac-brisko/auth.cer");

Platform::UserDefaults& defaults()
{
    return Platform::UserDefaults::standardUserDefaults();
}

// Keeps the source of each report in order of arrival, so a test can tell no report from one, and
// one from two.
class RecordingListener : public KnowledgeBaseUpdaterListener {
public:
    void onKnowledgeBaseUpdated(int source) override { sources.push_back(source); }
    std::vector<int> sources;
};

// An absent optional leaves its element out, while an empty text gives an empty element; the
// refusal cases need both. Values go in unescaped, so they must not contain XML's special
// characters. Each piece has its own arg() call and is appended afterwards, so a percent sign in a
// URL or a signature is not taken for a place marker.
QByteArray descriptor(
    const QString& version, const std::optional<QString>& url, const std::optional<QString>& signature)
{
    QString text = QStringLiteral("<?xml version=\"1.0\"?><info><version>%1</version>").arg(version);
    if (url)
        text += QStringLiteral("<url>%1</url>").arg(*url);
    if (signature)
        text += QStringLiteral("<signature>%1</signature>").arg(*signature);
    text += QStringLiteral("<news>ignored</news></info>");
    return text.toUtf8();
}

class KnowledgeBaseUpdaterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The options belong to the process, not to the fixture, so the ones found are kept for
        // TearDown() before any are changed.
        m_optionsFound = KnowledgeBaseDownload::options();
        ASSERT_FALSE(m_authority.caCertificate.isNull());
        ASSERT_TRUE(m_server.isListening());
        ASSERT_EQ(m_key.publicKey().size(), KnowledgeBaseSignature::kPublicKeyLength);
        // The updater checks signatures against this setting. Without it, offers signed with m_key
        // would be refused like those of a foreign key.
        defaults().setObject(
            KnowledgeBaseSignature::kUpdatePublicKeyKey, QString::fromLatin1(m_key.publicKey().toBase64()));
        KnowledgeBaseDownload::Options options;
        options.extraCaCertificates = { m_authority.caCertificate };
        KnowledgeBaseDownload::setOptions(options);
        PromoSettings::setAppsDataXMLWebURL(m_server.urlForPath(kDescriptorPath));
        // The copy has to be properly packed data: a valid signature alone is not enough, as the
        // "signed but no knowledge base" case shows.
        m_copy = ProtectedDataPacker::protectData("<?xml version=\"1.0\"?><base><rules/></base>").value();
        m_server.setResponse(kCopyPath, { 200, m_copy });
    }

    // This test's authority is trusted by no later read of the process.
    void TearDown() override { KnowledgeBaseDownload::setOptions(m_optionsFound); }

    void offer(const QByteArray& descriptorBytes) { m_server.setResponse(kDescriptorPath, { 200, descriptorBytes }); }
    void offerVersion70() { offer(descriptor("70", copyUrl(), m_key.signBase64(m_copy))); }
    QString copyUrl() const { return m_server.urlForPath(kCopyPath).toString(); }

    // Runs one check and answers its completion value; -1 when none came.
    int runCheck(int source = Updater::kSourceUser)
    {
        std::optional<int> value;
        int calls = 0;
        bool onMainThread = true;
        // The completion works on the locals above by reference, so it must not come after this
        // method has returned. Waiting for the value and then draining the main queue sees to that
        // for a repeated completion too.
        m_updater->forceUpdateWithCompletion(
            [&](int result) {
                value = result;
                ++calls;
                onMainThread = onMainThread && Platform::DispatchQueue::isMainThread();
            },
            source);
        Platform::RunLoop::runUntil([&] { return value.has_value(); }, 30);
        // A second completion would be on the main queue by then.
        EXPECT_TRUE(TestSupport::drainMainQueue());
        // This also catches a check that never completes: calls is then 0 and the method answers
        // -1.
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(onMainThread);
        return value.value_or(-1);
    }

    // A missing or unreadable file counts as a different copy and gives false.
    bool storedCopyIs(const QByteArray& bytes) const
    {
        QFile file(KB::buildKnowledgeBasePath());
        return file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
    }

    // An updater made without starting the automatic check.
    std::shared_ptr<Updater> makeUpdaterNotDue()
    {
        // Recording a check as just done keeps initWithListener() from finding one due. The record
        // is removed again afterwards, so a test that finds the key knows that its own check wrote
        // it.
        KB::notifyThatUpdateChecked();
        auto updater = Updater::initWithListener(m_listener);
        defaults().removeObjectForKey(KB::kAuthLastUpdateKey);
        return updater;
    }

    KnowledgeBaseDownload::Options m_optionsFound;
    // Members are initialised in the order of their declaration, so the authority must stay above
    // the server that uses it, and the listener above the updater. All of this happens before
    // SetUp(), which means the updater has to pick up the key, the options and the descriptor
    // address at the time of a check, not when it is made.
    TestCertificateAuthority m_authority = TestCertificateAuthority::create();
    TestHttpsServer m_server { m_authority };
    TestSigningKey m_key;
    QByteArray m_copy;
    std::shared_ptr<RecordingListener> m_listener = std::make_shared<RecordingListener>();
    std::shared_ptr<Updater> m_updater = makeUpdaterNotDue();
};

} // namespace

TEST_F(KnowledgeBaseUpdaterTest, NewerSignedCopyIsStoredAndReported)
{
    // With nothing stored the embedded version 66 counts. The offers of the other tests are chosen
    // around that number: 70 is newer, 66 and 50 are not.
    EXPECT_EQ(Updater::versionDescription(), "66 [embedded]");
    offerVersion70();

    EXPECT_EQ(runCheck(Updater::kSourceAutomatic), Updater::kUpdateStored);

    EXPECT_TRUE(storedCopyIs(m_copy));
    EXPECT_EQ(KB::getKnowledgeBaseVersion(), 70);
    EXPECT_EQ(m_listener->sources, std::vector<int> { Updater::kSourceAutomatic });
    EXPECT_EQ(Updater::versionDescription(), "70 [downloaded]");
    // The order matters as well as the number: the descriptor is asked for first, and the copy
    // only after it has been accepted.
    EXPECT_EQ(m_server.requestedPaths(), QStringList({ kDescriptorPath, kCopyPath }));
    // Once stored, the same offer is current.
    EXPECT_EQ(runCheck(), Updater::kUpdateAlreadyCurrent);
}

// Every offer that must not end in a stored copy.
TEST_F(KnowledgeBaseUpdaterTest, RefusedOffersStoreNothing)
{
    const TestSigningKey otherKey;
    const QByteArray signedJunk = "not a knowledge base";
    m_server.setResponse("/junk.cer", { 200, signedJunk });
    const QString good = m_key.signBase64(m_copy);
    QByteArray tampered = m_copy;
    // Flipping the lowest bit of the middle byte keeps the length, so only the signature check can
    // notice the change.
    tampered[tampered.size() / 2] = static_cast<char>(tampered.at(tampered.size() / 2) ^ 0x01);
    m_server.setResponse("/tampered.cer", { 200, tampered });
    QString otherHost = copyUrl();
    // Both names lead to the same machine, so the case shows that the host is compared by its text
    // and not by where it leads.
    otherHost.replace("127.0.0.1", "localhost");
    QString plainHttp = copyUrl();
    plainHttp.replace("https:", "http:");

    struct Case {
        const char* name;
        QByteArray descriptor;
        int expected;
        // Whether the refusal comes only after the copy has been requested. A missing or empty
        // signature is refused before that, but one that is not base64 only afterwards.
        bool downloads;
    };
    // Each case spoils one thing and keeps the rest good, so the result can be put down to that
    // one thing. The version decides first: 50 with a good URL and signature is reported as
    // already current, not as failed. The text "abc" and the empty text read as 0, which is below
    // 66, and end the same way.
    const Case cases[] = {
        { "same version", descriptor("66", copyUrl(), good), Updater::kUpdateAlreadyCurrent, false },
        { "older version", descriptor("50", copyUrl(), good), Updater::kUpdateAlreadyCurrent, false },
        { "letters as version", descriptor("abc", copyUrl(), good), Updater::kUpdateAlreadyCurrent, false },
        { "empty version", descriptor("", copyUrl(), good), Updater::kUpdateAlreadyCurrent, false },
        { "no url", descriptor("70", std::nullopt, good), Updater::kUpdateFailed, false },
        { "http url", descriptor("70", plainHttp, good), Updater::kUpdateFailed, false },
        { "relative url", descriptor("70", kCopyPath, good), Updater::kUpdateFailed, false },
        { "other host", descriptor("70", otherHost, good), Updater::kUpdateFailed, false },
        { "no signature", descriptor("70", copyUrl(), std::nullopt), Updater::kUpdateFailed, false },
        { "empty signature", descriptor("70", copyUrl(), QString()), Updater::kUpdateFailed, false },
        { "signature not base64", descriptor("70", copyUrl(), "%%%"), Updater::kUpdateFailed, true },
        { "signature of other bytes", descriptor("70", copyUrl(), m_key.signBase64("other")), Updater::kUpdateFailed,
            true },
        { "signed by another key", descriptor("70", copyUrl(), otherKey.signBase64(m_copy)), Updater::kUpdateFailed,
            true },
        { "copy altered after signing", descriptor("70", m_server.urlForPath("/tampered.cer").toString(), good),
            Updater::kUpdateFailed, true },
        { "signed but no knowledge base",
            descriptor("70", m_server.urlForPath("/junk.cer").toString(), m_key.signBase64(signedJunk)),
            Updater::kUpdateFailed, true },
        { "copy missing on server", descriptor("70", m_server.urlForPath("/gone.cer").toString(), good),
            Updater::kUpdateFailed, true },
        { "descriptor not XML", "version 70", Updater::kUpdateFailed, false },
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const qsizetype requestsBefore = m_server.requestedPaths().size();
        offer(testCase.descriptor);
        EXPECT_EQ(runCheck(), testCase.expected);
        // One request is the descriptor alone, two are the descriptor and the copy. The server's
        // list grows over all cases, hence the difference from requestsBefore.
        EXPECT_EQ(m_server.requestedPaths().size() - requestsBefore, testCase.downloads ? 2 : 1);
        // The cases share one fixture without cleaning up, so a copy stored by mistake would make
        // this fail for the later cases as well.
        EXPECT_FALSE(QFile::exists(KB::buildKnowledgeBasePath()));
        EXPECT_FALSE(defaults().hasObjectForKey(KB::kAuthVersionKey));
        EXPECT_TRUE(m_listener->sources.empty());
    }
}

TEST_F(KnowledgeBaseUpdaterTest, UnreachableOrUntrustedDescriptorFails)
{
    QTcpServer closed;
    // Port 0 lets the system choose a free port. Once the listener is closed nothing answers
    // there, which gives a refused connection without a fixed port number.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    // A good offer is waiting on the server, so a failure below can only come from the address or
    // the certificate.
    offerVersion70();

    struct Case {
        const char* name;
        QUrl descriptorUrl;
        bool trustTestAuthority;
    };
    const Case cases[] = {
        { "server down", QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(closedPort).arg(kDescriptorPath)), true },
        { "no descriptor url", QUrl(), true },
        { "http descriptor url", QUrl(m_server.urlForPath(kDescriptorPath).toString().replace("https:", "http:")),
            true },
        { "certificate from an unknown authority", m_server.urlForPath(kDescriptorPath), false },
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        KnowledgeBaseDownload::Options options;
        if (testCase.trustTestAuthority)
            options.extraCaCertificates = { m_authority.caCertificate };
        KnowledgeBaseDownload::setOptions(options);
        PromoSettings::setAppsDataXMLWebURL(testCase.descriptorUrl);
        EXPECT_EQ(runCheck(), Updater::kUpdateFailed);
        // No request may reach the server in any case. For the unknown authority this means that
        // the connection is given up during the TLS handshake, before a path is sent.
        EXPECT_TRUE(m_server.requestedPaths().isEmpty());
        EXPECT_FALSE(defaults().hasObjectForKey(KB::kAuthVersionKey));
    }
}

TEST_F(KnowledgeBaseUpdaterTest, OversizedOrSilentServerIsGivenUp)
{
    struct Case {
        const char* name;
        TestHttpsServer::Response response;
        int connectTimeoutMs;
        int totalTimeoutMs;
    };
    // Version 66 would be answered with kUpdateAlreadyCurrent if the descriptor were read, so
    // kUpdateFailed proves that the size stopped it. The comment alone holds kMaxDescriptorSize
    // bytes, and the elements around it push the total over the limit. The two silent cases set
    // one time-out to 300 ms and the other to 60000 ms, so an early end can only be due to the
    // short one.
    const Case cases[] = {
        // A current descriptor that only its size makes fail.
        { "descriptor too large",
            { 200,
                descriptor("66", copyUrl(), std::nullopt) + "<!--" + QByteArray(Updater::kMaxDescriptorSize, 'x')
                    + "-->" },
            20000, 60000 },
        { "no bytes within the connect time-out", { 200, {}, true }, 300, 60000 },
        { "not done within the total time-out", { 200, {}, true }, 60000, 300 },
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        KnowledgeBaseDownload::Options options;
        options.extraCaCertificates = { m_authority.caCertificate };
        options.connectTimeoutMs = testCase.connectTimeoutMs;
        options.totalTimeoutMs = testCase.totalTimeoutMs;
        KnowledgeBaseDownload::setOptions(options);
        m_server.setResponse(kDescriptorPath, testCase.response);
        EXPECT_EQ(runCheck(), Updater::kUpdateFailed);
    }
}

TEST_F(KnowledgeBaseUpdaterTest, AutomaticCheckRunsWhenDueAndRecordsOnlySuccess)
{
    struct Case {
        const char* name;
        std::optional<double> secondsSinceLastCheck;
        bool descriptorServed;
        bool checks;
        bool records;
    };
    // A check is due from 7 * 24 * 3600 = 604800 seconds on, that value included. The clock moves
    // on between storing the time and making the updater, which can only help the exact case but
    // leaves the 604799 case one second to spare.
    const Case cases[] = {
        { "never checked", std::nullopt, true, true, true },
        { "exactly 7 days ago", 604800, true, true, true },
        { "one second less", 604799, true, false, false },
        { "due but failed", 604800, false, true, false },
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        m_server.setResponse(kDescriptorPath,
            testCase.descriptorServed ? TestHttpsServer::Response { 200, descriptor("66", copyUrl(), QString()) }
                                      : TestHttpsServer::Response { 500, "down" });
        // The case that was never checked passes an invalid QVariant in place of a time.
        const QVariant before = testCase.secondsSinceLastCheck
            ? QVariant(KB::currentReferenceTime() - *testCase.secondsSinceLastCheck)
            : QVariant();
        defaults().setObject(KB::kAuthLastUpdateKey, before);
        const qsizetype requestsBefore = m_server.requestedPaths().size();

        auto updater = Updater::initWithListener(m_listener);
        // Making the updater starts the automatic check, which runs on its own. Its request has to
        // be seen before the user's check begins, or the two could not be told apart in the count.
        if (testCase.checks) {
            ASSERT_TRUE(
                Platform::RunLoop::runUntil([&] { return m_server.requestedPaths().size() > requestsBefore; }, 30));
        }
        // A user's check afterwards shows whether the automatic one asked
        // the server as well; it records nothing itself.
        m_updater = updater;
        // The result is left alone because it differs between the cases: the server answers 500 in
        // the last one.
        runCheck();
        // Version 66 and the 500 answer both end a check after the descriptor, so each check makes
        // one request: two if the automatic one ran, one if only the user's did.
        EXPECT_EQ(m_server.requestedPaths().size() - requestsBefore, testCase.checks ? 2 : 1);
        const QVariant after = defaults().objectForKey(KB::kAuthLastUpdateKey);
        if (testCase.records) {
            ASSERT_TRUE(after.isValid());
            EXPECT_NEAR(after.toDouble(), KB::currentReferenceTime(), 60);
        } else {
            // A failed check leaves the old time standing, so a check that was due stays due.
            EXPECT_EQ(after, before);
        }
    }
}

TEST_F(KnowledgeBaseUpdaterTest, UserCheckDoesNotRecordItsTime)
{
    offerVersion70();
    EXPECT_EQ(runCheck(Updater::kSourceUser), Updater::kUpdateStored);
    // The fixture removed this key after making the updater, so its absence shows that the user's
    // check wrote nothing.
    EXPECT_FALSE(defaults().hasObjectForKey(KB::kAuthLastUpdateKey));
    EXPECT_EQ(m_listener->sources, std::vector<int> { Updater::kSourceUser });
}

TEST_F(KnowledgeBaseUpdaterTest, GoneListenerDoesNotStopTheStore)
{
    offerVersion70();
    // The fixture gives up its reference before the check, and storing the copy must not depend on
    // anyone being there to hear of it.
    m_listener.reset();
    EXPECT_EQ(runCheck(), Updater::kUpdateStored);
    EXPECT_EQ(KB::getKnowledgeBaseVersion(), 70);
}

TEST(KnowledgeBaseUpdaterVersionTextTest, ReadsLeadingInteger)
{
    // Leading white space is skipped, one sign is allowed, and reading stops at the first
    // character that is not a digit: "  70abc" gives 70 and "7 0" gives 7. Text without digits
    // gives 0. Numbers outside the range of int are held at its ends instead of wrapping, so an
    // overlong version stays large and does not turn negative.
    const std::pair<const char*, int> cases[] = {
        { "70", 70 },
        { "  70abc", 70 },
        { "\n 12\n", 12 },
        { "+7", 7 },
        { "-5", -5 },
        { "abc", 0 },
        { "", 0 },
        { "-", 0 },
        { "7 0", 7 },
        { "99999999999", INT_MAX },
        { "-99999999999", INT_MIN },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Updater::integerValueOfText(QString::fromLatin1(text)), expected) << '"' << text << '"';
}

TEST(KnowledgeBaseSignatureTest, VerifiesOnlyTheKeysSignatureOfTheExactBytes)
{
    const TestSigningKey key;
    const TestSigningKey otherKey;
    const QByteArray data = "knowledge";
    const QByteArray signature = key.sign(data);
    ASSERT_EQ(signature.size(), KnowledgeBaseSignature::kSignatureLength);
    QByteArray flipped = signature;
    // Changing a single bit of the first byte keeps the length right, so the refusal has to come
    // from the verification itself.
    flipped[0] = static_cast<char>(flipped.at(0) ^ 0x80);

    struct Case {
        const char* name;
        QByteArray data;
        QByteArray signature;
        QByteArray key;
        bool valid;
    };
    // The altered data differs in its last letter only and has the same length. Keys and
    // signatures that are too short or empty must give false.
    const Case cases[] = {
        { "good", data, signature, key.publicKey(), true },
        { "other data", "knowledgE", signature, key.publicKey(), false },
        { "flipped signature", data, flipped, key.publicKey(), false },
        { "short signature", data, signature.left(63), key.publicKey(), false },
        { "other key", data, signature, otherKey.publicKey(), false },
        { "short key", data, signature, key.publicKey().left(31), false },
        { "no key", data, signature, QByteArray(), false },
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(KnowledgeBaseSignature::verifyData(testCase.data, testCase.signature, testCase.key), testCase.valid)
            << testCase.name;
}

TEST(KnowledgeBaseSignatureTest, PublicKeyComesFromTheSettingOrTheDefault)
{
    const QByteArray makersKey = KnowledgeBaseSignature::decodeKey(KnowledgeBaseSignature::kDefaultUpdatePublicKey);
    ASSERT_EQ(makersKey.size(), KnowledgeBaseSignature::kPublicKeyLength);
    // This needs the setting to be absent, since a stored value takes the place of the default.
    EXPECT_EQ(KnowledgeBaseSignature::updatePublicKey(), makersKey);

    // Any bytes of the right length will do here, because updatePublicKey() answers them without
    // checking that they form a usable key.
    const QByteArray ownKey(KnowledgeBaseSignature::kPublicKeyLength, '\x42');
    struct Case {
        const char* name;
        QVariant setting;
        QByteArray expected;
    };
    // An unusable setting gives an empty key and does not fall back to the default. verifyData()
    // refuses an empty key, so a mistyped setting blocks updates and does not quietly bring back
    // the other key.
    const Case cases[] = {
        { "own key", QString::fromLatin1(ownKey.toBase64()), ownKey },
        { "too short", QString::fromLatin1(ownKey.left(31).toBase64()), QByteArray() },
        { "not base64", QStringLiteral("!!not-base64!!"), QByteArray() },
        { "not a text", QVariant(42), QByteArray() },
    };
    for (const Case& testCase : cases) {
        defaults().setObject(KnowledgeBaseSignature::kUpdatePublicKeyKey, testCase.setting);
        EXPECT_EQ(KnowledgeBaseSignature::updatePublicKey(), testCase.expected) << testCase.name;
    }
}

} // namespace KnowledgeBaseUpdaterTestFile
