// A document type's icon as the related-files pane shows it: whatever file
// a bundle dropped into /Applications names as a type's
// CFBundleTypeIconFile, read through every image format Qt reads. Its
// image must stay within the bounds of a bundle's own icon.
// seeds: fuzz/corpus/bundle_icon

#include "FuzzSupport.h"

#include "Model/AppsList/AppItemSupportedFileType.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Workspace/IconFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    const QString bundlePath = FuzzSupport::bundleWithIconFile(
        QStringLiteral("Types"), QStringLiteral("app"), bytes, [](const QString& iconFile) {
            const QVariantMap type { { QStringLiteral("CFBundleTypeExtensions"),
                                         QVariantList { QStringLiteral("doc") } },
                { QStringLiteral("CFBundleTypeName"), QStringLiteral("Document") },
                { QStringLiteral("CFBundleTypeIconFile"), iconFile } };
            return QVariantMap { { QStringLiteral("CFBundleDocumentTypes"), QVariantList { type } } };
        });
    const auto bundle = Platform::Bundle::bundleWithPath(bundlePath);
    FUZZ_CHECK(bundle);
    const auto types
        = AppItemSupportedFileType::CreateListOfAllSupportedFileTypesForBundle(bundle, bundle->infoDictionary());
    FUZZ_CHECK(types.size() == 1 && !types.first()->getIconPath().isEmpty());
    const QImage icon = types.first()->getIcon();
    FUZZ_CHECK(qint64(icon.width()) * icon.height() <= Platform::IconFileReader::MaxPixels);
    return 0;
}
