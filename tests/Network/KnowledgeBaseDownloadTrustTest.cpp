/*
 * Checks which server certificates KnowledgeBaseDownload::fetch accepts. read() turns the
 * asynchronous fetch into a plain call by running the run loop until the callback has delivered.
 * The test reads the same path from two local HTTPS servers, and only the one set up with
 * useAsMakersWebSite() may give its bytes.
 */
#include "Model/KnowledgeBase/KnowledgeBaseDownload.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/URLSession.h"
#include "Platform/Foundation/UserDefaults.h"
#include "TestHttpsServer.h"

#include <gtest/gtest.h>

#include <optional>

namespace KnowledgeBaseDownloadTrustTestFile {

namespace {

std::optional<QByteArray> read(const QUrl& url)
{
    std::optional<QByteArray> result;
    bool done = false;
    KnowledgeBaseDownload::fetch(url, 1000, [&](std::optional<QByteArray> bytes) {
        result = std::move(bytes);
        done = true;
    });
    // The callback writes to this function's locals by reference, so the loop has to run until it
    // has come.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return done; }, 30));
    return result;
}

} // namespace

// The knowledge base's reads trust what every other read of the program
// trusts: the system's authorities and those of the CA setting.
TEST(KnowledgeBaseDownloadTrust, TheAuthoritiesOfTheSettingAreTrusted)
{
    TestHttpsServer untrusted;
    untrusted.setResponse("/promo/mac-brisko/authv.xml", { 200, "<info/>" });
    EXPECT_FALSE(read(untrusted.urlForPath("/promo/mac-brisko/authv.xml")).has_value());

    TestHttpsServer server;
    server.setResponse("/promo/mac-brisko/authv.xml", { 200, "<info/>" });
    const QUrl url = server.urlForPath("/promo/mac-brisko/authv.xml");
    server.useAsMakersWebSite();
    EXPECT_EQ(read(url), QByteArray("<info/>"));
    EXPECT_EQ(server.requestCount("/promo/mac-brisko/authv.xml"), 1);
}

} // namespace KnowledgeBaseDownloadTrustTestFile
