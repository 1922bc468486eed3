// A bundle's icon file as the lists and the review show it: whatever a
// bundle dropped into /Applications names as its CFBundleIconFile, read
// through every image format Qt reads (an .icns by its name, any other by
// its content). Its images must stay within their bounds, and the icon is
// never empty.

#include "FuzzSupport.h"

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    static const QString bundle = QDir::tempPath() + QStringLiteral("/fuzz/Icon.app");
    static const bool made = QDir().mkpath(bundle + QStringLiteral("/Contents"))
        && Platform::PropertyList::writeFile(bundle + QStringLiteral("/Contents/Info.plist"),
            QVariantMap { { QStringLiteral("CFBundleIconFile"), QStringLiteral("AppIcon") } },
            Platform::PropertyList::Format::Xml);
    FUZZ_CHECK(made);
    FuzzSupport::replaceFile(
        bundle + QStringLiteral("/Contents/Resources/AppIcon.icns"), FuzzSupport::bytes(data, size));
    using Platform::WorkspaceIcons;
    const QList<QImage> images = WorkspaceIcons::iconImagesForFile(bundle);
    FUZZ_CHECK(!images.isEmpty());
    FUZZ_CHECK(images.size() <= WorkspaceIcons::MaxIconImages);
    qint64 pixels = 0;
    for (const QImage& image : images)
        pixels += qint64(image.width()) * image.height();
    FUZZ_CHECK(pixels <= WorkspaceIcons::MaxIconPixels);
    const QImage small = WorkspaceIcons::imageOfSize(images, 32);
    FUZZ_CHECK(small.width() <= 32 && small.height() <= 32);
    return 0;
}
