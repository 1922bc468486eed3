// The program's update feed and its signature file: any bytes give a feed
// whose versions are numbers and whose page is an https address, or nothing;
// the signature check takes any text.
// libFuzzer: -dict=fuzz/json.dict

#include "FuzzSupport.h"

#include "Platform/Security/Ed25519Signature.h"
#include "Platform/Updates/SoftwareUpdater.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    using Updater = Platform::SoftwareUpdater;
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    if (bytes.size() > Updater::kMaxFeedBytes)
        return 0; // never read: the download stops there

    // The first line stands for the signature file, the rest for the feed.
    const qsizetype end = bytes.indexOf('\n');
    const QByteArray signature = end < 0 ? QByteArray() : bytes.left(end);
    const QByteArray feed = end < 0 ? bytes : bytes.mid(end + 1);
    static const QByteArray key(Platform::Ed25519Signature::kPublicKeyLength, '\x2a');
    (void)Updater::verifiedFeed(feed, signature, key);

    const std::optional<Updater::Feed> parsed = Updater::parseFeed(bytes);
    if (!parsed)
        return 0;
    FUZZ_CHECK(parsed->downloadPage.scheme() == QLatin1String("https") && !parsed->downloadPage.host().isEmpty());
    FUZZ_CHECK(Updater::compareVersions(parsed->version, parsed->version) == 0);
    FUZZ_CHECK(Updater::compareVersions(parsed->version, parsed->build)
        == -Updater::compareVersions(parsed->build, parsed->version));
    FUZZ_CHECK(!Updater::isNewer(*parsed, parsed->version, parsed->build));
    return 0;
}
