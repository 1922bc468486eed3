// Plural dictionaries (".stringsdict"): any bytes give a table, and every
// entry resolves for the counts that choose each form.
// libFuzzer: -dict=fuzz/plist.dict

#include "FuzzSupport.h"

#include "Platform/Foundation/PluralDictionary.h"
#include "Platform/Foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    const Platform::PluralDictionary table = Platform::PluralDictionary::fromData(bytes);
    if (table.isEmpty())
        return 0;
    const std::optional<QVariant> value = Platform::PropertyList::fromData(bytes);
    FUZZ_CHECK(value.has_value());
    const QVariantMap entries = value->toMap();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        for (const QVariantList& arguments :
            { QVariantList { 0 }, QVariantList { 1 }, QVariantList { 7, QStringLiteral("x") }, QVariantList {} }) {
            (void)table.contains(it.key());
            (void)table.resolvedFormat(it.key(), arguments);
        }
    }
    return 0;
}
