// The remote switches ("settings.dat"): any bytes give a document that the
// user defaults can keep once stamped with "__update-date", and an answer
// for every key, or nothing.
// libFuzzer: -dict=fuzz/switches.dict

#include "FuzzSupport.h"

#include "Network/AppRemoteSettings.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDateTime>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    if (bytes.size() > AppRemoteSettings::kMaxDocumentBytes)
        return 0; // never read: the download stops there
    std::optional<QVariantMap> document = AppRemoteSettings::parseDocument(bytes);
    if (!document)
        return 0;
    AppRemoteSettings::stamp(*document);
    FUZZ_CHECK(Platform::PropertyList::isPropertyListValue(*document));
    const QByteArray stored = Platform::PropertyList::toData(*document, Platform::PropertyList::Format::Binary);
    const std::optional<QVariant> read = Platform::PropertyList::fromData(stored);
    FUZZ_CHECK(read.has_value() && read->typeId() == QMetaType::QVariantMap);
    for (const QVariantMap& settings : { *document, read->toMap() }) {
        (void)AppRemoteSettings::isSwitchOn(AppRemoteSettings::valueForKey(settings, gaInstalled));
        (void)AppRemoteSettings::isSwitchOn(AppRemoteSettings::valueForKey(settings, gaRemoved));
        FUZZ_CHECK(AppRemoteSettings::valueForKey(settings, updateDate).typeId() == QMetaType::QDateTime);
    }
    return 0;
}
