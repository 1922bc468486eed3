// Safari's "Extensions.plist" as the browsers' scanner reads it (archive
// file name to entry) and as the clean-up edits it (an extension taken out
// of "Installed Extensions"). Whatever the bytes, the edit answers data that
// reads again with one entry of that identifier fewer at least, or nothing.
// libFuzzer: -dict=fuzz/plist.dict
// seeds: fuzz/corpus/property_list

#include "FuzzSupport.h"

#include "Model/Extensions/SafariExtensionsList.h"
#include "Platform/Foundation/PropertyList.h"

namespace {

// The entries of "Installed Extensions" with the identifier; -1 when the
// data is no such list.
int countOf(const QByteArray& data, const QString& identifier)
{
    const auto value = Platform::PropertyList::fromData(data);
    if (!value)
        return -1;
    int count = 0;
    for (const QVariant& entry : value->toMap().value(QStringLiteral("Installed Extensions")).toList())
        count += entry.toMap().value(QStringLiteral("Bundle Identifier")) == QVariant(identifier) ? 1 : 0;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    const auto entries = SafariExtensionsList::entriesByArchiveName(bytes);
    QString identifier = QStringLiteral("com.example.safari-ABCDE12345");
    if (entries && !entries->isEmpty()) {
        const QVariant first = entries->first().value(QStringLiteral("Bundle Identifier"));
        if (first.typeId() == QMetaType::QString)
            identifier = first.toString();
    }
    bool changed = false;
    const auto edited = SafariExtensionsList::removingBundleIdentifier(bytes, identifier, &changed);
    if (!edited)
        return 0;
    if (!changed) {
        FUZZ_CHECK(*edited == bytes);
        return 0;
    }
    const int before = countOf(bytes, identifier);
    const int after = countOf(*edited, identifier);
    FUZZ_CHECK(before >= 1 && after >= 0 && after < before);
    return 0;
}
