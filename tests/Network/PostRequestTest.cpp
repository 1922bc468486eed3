/*
 * Sends multipart forms to a local HTTPS server and checks the bytes that arrive, the choice of
 * the boundary and the life of the temporary body file. A case adds fields to a request, send()
 * performs it and picks out what the server recorded, and boundaryOf() takes from the header the
 * boundary that the expected body is built with. The temporary directory is shared state: files
 * are counted there by name prefix alone, so each fixture case waits at its end until none is
 * left.
 */
#include "Network/PostRequest.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileManager.h"
#include "TestHttpsServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace PostRequestTestFile {

namespace {

const QString kPath = QStringLiteral("/actions/Mondrake/SaveRemovedAppsInfo.php");

// Answers bare names without the directory, so a path has to go through QFileInfo::fileName()
// before it is compared with this list.
QStringList temporaryBodyFiles()
{
    return QDir(Platform::FileManager::temporaryDirectory()).entryList({ "tmp-*" }, QDir::Files | QDir::Hidden);
}

class PostRequestTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.isListening());
        m_server.useAsMakersWebSite();
        m_server.setResponse(kPath, { 200, "saved" });
    }
    // A case ends with its transfers: a body file a transfer removes at its
    // end could otherwise carry the name of the next case's.
    void TearDown() override
    {
        EXPECT_TRUE(Platform::RunLoop::runUntil([] { return temporaryBodyFiles().isEmpty(); }, 30))
            << temporaryBodyFiles().join(' ').toStdString();
    }

    // Sends the request and answers what the server received.
    TestHttpsServer::Request send(const std::shared_ptr<PostRequest>& request)
    {
        // The number of requests so far is the index the next one will get, so a case can send
        // several times and each call answers its own.
        const int before = int(m_server.requests().size());
        request->performRequest();
        EXPECT_TRUE(m_server.waitForRequests(before + 1, 30));
        const QList<TestHttpsServer::Request> requests = m_server.requests();
        // If the wait ran out, the index is past the end and value() answers a default request,
        // where at() would assert.
        return requests.value(before);
    }

    // The boundary of the request's Content-Type, checked on the way.
    static QByteArray boundaryOf(const TestHttpsServer::Request& request)
    {
        const QByteArray type = request.header("Content-Type");
        const QByteArray prefix = "multipart/form-data; charset=utf-8; boundary=";
        EXPECT_TRUE(type.startsWith(prefix)) << type.toStdString();
        const QByteArray boundary = type.mid(prefix.size());
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^[a-z0-9-]{40}$")).match(QString::fromLatin1(boundary)).hasMatch())
            << boundary.toStdString();
        return boundary;
    }

    TestHttpsServer m_server;
};

} // namespace

// The wire format exactly: one part named "data", CR LF everywhere, the
// closing delimiter, and a Content-Length that counts every byte.
TEST_F(PostRequestTest, TheFormIsSentInItsExactWireFormat)
{
    const QByteArray json = R"([{"type":"a","name":"Zoë \"Notes\"","bundleId":"com.example.notes"}])";
    auto request = PostRequest::initWithURL(m_server.urlForPath(kPath));
    request->addVariableWithName("data", QString::fromUtf8("first"));
    // A second value under a used name replaces the first: the expected body has one part and no
    // trace of "first".
    request->addVariableWithName("data", json);
    const TestHttpsServer::Request received = send(request);

    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.target, kPath.toUtf8());
    EXPECT_EQ(received.headerCount("Content-Type"), 1);
    const QByteArray boundary = boundaryOf(received);
    // With a 40-byte boundary the frame takes 139 bytes: 91 before the value (2 + 40 + 2, then 43
    // for the part's header and 4 for the blank line) and 48 after it. Content-Length is that plus
    // the bytes of the JSON, where the ë counts as two.
    const QByteArray expected = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"data\"\r\n\r\n" + json
        + "\r\n--" + boundary + "--\r\n";
    EXPECT_EQ(received.body, expected);
    EXPECT_EQ(received.header("Content-Length"), QByteArray::number(expected.size()));
    EXPECT_TRUE(received.header("Transfer-Encoding").isNull());
    // The caller lets go at once; the transfer held the request until it ended.
    request.reset();
    EXPECT_TRUE(Platform::RunLoop::runUntil([] { return temporaryBodyFiles().isEmpty(); }, 10))
        << temporaryBodyFiles().join(' ').toStdString();
}

TEST_F(PostRequestTest, WithoutFieldsTheBodyIsTheClosingLineAlone)
{
    const auto request = PostRequest::initWithURL(m_server.urlForPath(kPath));
    // None of these three makes a part: the number, the value without a name and the null value
    // are all left out. What remains is a closing line of 2 + 40 + 4 = 46 bytes.
    request->addVariableWithName("number", 7);
    request->addVariableWithName(QString(), QStringLiteral("no name"));
    request->addVariableWithName("none", QVariant());
    const TestHttpsServer::Request received = send(request);
    EXPECT_EQ(received.body, "--" + boundaryOf(received) + "--\r\n");
    EXPECT_EQ(received.header("Content-Length"), QByteArray::number(received.body.size()));
}

TEST_F(PostRequestTest, TheChosenBoundaryNeverOccursInTheBody)
{
    const auto request = PostRequest::initWithURL(m_server.urlForPath(kPath));
    QByteArray value;
    for (int i = 0; i < 200; ++i)
        value += PostRequest::generateRandomBoundary().toUtf8() + "\r\n--";
    request->addVariableWithName("data", value);
    for (int i = 0; i < 20; ++i) {
        const QString boundary = request->generateUniqueBoundaryForCurrentRequest();
        EXPECT_FALSE(value.contains(boundary.toUtf8()));
    }
    // The probe files are gone with each choice.
    EXPECT_TRUE(temporaryBodyFiles().isEmpty());
}

TEST(PostRequestSearch, ASequenceIsFoundAcrossTheEdgesOfTheWindows)
{
    const QString path = PostRequest::getTempFilePath();
    ASSERT_FALSE(path.isEmpty());
    const QByteArray needle = PostRequest::generateRandomBoundary().toUtf8();
    // With W for the window and a 40-byte needle, W - 41 ends the match one byte short of the
    // edge, W - 20 splits it 20 and 20, and 3 * W starts it right on an edge. A search that kept
    // nothing of one window while reading the next would miss the split one.
    for (qint64 offset : { qint64(0), PostRequest::kSearchWindow - 41, PostRequest::kSearchWindow - 20,
             PostRequest::kSearchWindow - 80, 2 * PostRequest::kSearchWindow - 100, 3 * PostRequest::kSearchWindow }) {
        QByteArray content(offset, 'x');
        content += needle + QByteArray(17, 'y');
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        EXPECT_TRUE(PostRequest::isFileContainsData(path, needle)) << offset;
        // The byte after the needle is y, so 40 bytes match and the 41st does not: a partial match
        // must not count.
        EXPECT_FALSE(PostRequest::isFileContainsData(path, needle + "z")) << offset;
    }
    QFile::remove(path);
    EXPECT_FALSE(PostRequest::isFileContainsData(path, needle));
    EXPECT_EQ(PostRequest::getSizeOfFile(path), 0u);
}

TEST_F(PostRequestTest, EveryRequestHasABodyFileOfItsOwnAndNoneOutlivesItsTransfer)
{
    const auto first = PostRequest::initWithURL(m_server.urlForPath(kPath));
    const auto second = PostRequest::initWithURL(m_server.urlForPath(kPath));
    first->addVariableWithName("data", QByteArray("one"));
    second->addVariableWithName("data", QByteArray("two"));
    // Building the request writes its body file without sending it, so both files exist at once
    // and their names can be compared.
    ASSERT_TRUE(first->generateRequest().has_value());
    ASSERT_TRUE(second->generateRequest().has_value());
    EXPECT_NE(first->httpBodyFilePath(), second->httpBodyFilePath());
    EXPECT_TRUE(QFileInfo(first->httpBodyFilePath()).fileName().startsWith("tmp-"));
    EXPECT_EQ(temporaryBodyFiles().size(), 2);
    first->removeFileWithHTTPBody();
    EXPECT_TRUE(first->httpBodyFilePath().isEmpty());
    EXPECT_EQ(temporaryBodyFiles().size(), 1);

    // Whatever becomes of the transfer, the file goes when it ends.
    const TestHttpsServer::Response endings[]
        = { { 500, "oops" }, { 200, "", false, 0, true }, { 200, "late", false, 300 } };
    for (const auto& ending : endings) {
        m_server.setResponse(kPath, ending);
        auto request = PostRequest::initWithURL(m_server.urlForPath(kPath));
        request->addVariableWithName("data", QByteArray("x"));
        // This returns once the server has the request, which can be before the transfer ends, so
        // the files are waited for after the loop.
        send(request);
        request.reset();
    }
    // The second request was not sent, and its file must survive the three transfers; waiting for
    // an empty list here would run out.
    const QStringList secondsOwn { QFileInfo(second->httpBodyFilePath()).fileName() };
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return temporaryBodyFiles() == secondsOwn; }, 10))
        << temporaryBodyFiles().join(' ').toStdString();
    second->removeFileWithHTTPBody();
    EXPECT_TRUE(Platform::RunLoop::runUntil([] { return temporaryBodyFiles().isEmpty(); }, 10))
        << temporaryBodyFiles().join(' ').toStdString();
}

// Without an address generateRequest() has no value, and performRequest() leaves no body file
// behind. No server is needed, hence no fixture.
TEST(PostRequestWithoutAddress, NothingIsBuiltOrSent)
{
    const auto request = PostRequest::init();
    request->addVariableWithName("data", QByteArray("x"));
    EXPECT_FALSE(request->generateRequest().has_value());
    request->performRequest();
    EXPECT_TRUE(request->httpBodyFilePath().isEmpty());
    EXPECT_DOUBLE_EQ(request->timeout(), 60.0);
}

} // namespace PostRequestTestFile
