// The news and tools-suite descriptors ("news2Pro.xml", "toolsPro.xml") a
// page downloader reads: any bytes give a bundle on the maker's own origin
// with a usable window size, or nothing.
// libFuzzer: -dict=fuzz/page.dict

#include "FuzzSupport.h"

#include "Network/HTMLDownloaderServerData.h"
#include "Network/HTMLDownloader.h"
#include "Platform/Foundation/URLSession.h"

namespace {

// The two configurations built here differ only in root tag and custom-data tag; the address and
// the other tags are shared, so one input can be tried against both.
HTMLDownloaderInitData configuration(const char* root, const char* customTag)
{
    HTMLDownloaderInitData data;
    data.embedded_width = 400;
    data.embedded_height = 401;
    data.xml_url = QUrl(QStringLiteral("https://oruvex.com/promo/mac-brisko/news2Pro.xml"));
    data.xml_root_tag = QLatin1String(root);
    data.xml_version_tag = QStringLiteral("version");
    data.xml_content_url_tag = QStringLiteral("url");
    data.xml_window_width_tag = QStringLiteral("width");
    data.xml_window_height_tag = QStringLiteral("height");
    data.xml_custom_data_tag = QLatin1String(customTag);
    return data;
}

} // namespace

// Every input within the size bound is parsed once per configuration. A refusal moves on to the
// next configuration instead of ending the run, as bytes refused under one root tag may still be
// read under the other.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    static const HTMLDownloaderInitData configurations[]
        = { configuration("news", "data"), configuration("toolvane", "") };
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    if (bytes.size() > HTMLDownloader::kMaxDescriptorBytes)
        return 0; // never read: the download stops there
    for (const HTMLDownloaderInitData& configuration : configurations) {
        const auto server = HTMLDownloaderServerData::parseLoadedData(bytes, configuration);
        if (!server)
            continue;
        FUZZ_CHECK(Platform::URLSession::isAcceptableUrl(server->contentUrl));
        // The content address comes from the input, so it is held against the descriptor's own
        // configured address.
        FUZZ_CHECK(Platform::URLSession::isSameOrigin(server->contentUrl, configuration.xml_url));
        // Zero and negative sides fail here; the maximum itself still passes.
        FUZZ_CHECK(server->width > 0 && server->width <= HTMLDownloaderServerData::kMaxWindowSide);
        FUZZ_CHECK(server->height > 0 && server->height <= HTMLDownloaderServerData::kMaxWindowSide);
        // Without a custom-data tag the result must be null, not merely empty; with one, any text
        // passes and goes on to parseCustomData.
        FUZZ_CHECK(configuration.xml_custom_data_tag.isEmpty() ? server->customData.isNull() : true);
        (void)HTMLDownloaderServerData::parseCustomData(server->customData);
    }
    return 0;
}
