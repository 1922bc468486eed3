// The custom data of a news descriptor ("auto-show:all;refresh-rate:7200"):
// any text gives pairs without a separator in them.

#include "FuzzSupport.h"

#include "Network/HTMLDownloaderServerData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    const QString text = QString::fromUtf8(FuzzSupport::bytes(data, size));
    const auto pairs = HTMLDownloaderServerData::parseCustomData(text);
    FUZZ_CHECK(pairs.has_value());
    for (auto it = pairs->constBegin(); it != pairs->constEnd(); ++it) {
        FUZZ_CHECK(!it.key().contains(QLatin1Char(';')) && !it.key().contains(QLatin1Char(':')));
        FUZZ_CHECK(!it.value().contains(QLatin1Char(';')) && !it.value().contains(QLatin1Char(':')));
        FUZZ_CHECK(text.contains(it.key() + QLatin1Char(':') + it.value()));
    }
    return 0;
}
