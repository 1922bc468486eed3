// A preference pane's icon as the applications list shows it for an
// application known only by its pane: whatever file a pane dropped into
// /Library/PreferencePanes names as its NSPrefPaneIconFile, read through
// every image format Qt reads. Its image must stay within the bounds of a
// bundle's own icon, and the list always has an image to show.
// seeds: fuzz/corpus/bundle_icon

#include "FuzzSupport.h"

#include "Core/NSBundleIcon.h"
#include "Model/AppsList/BaseAppDisplayInfo.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Workspace/IconFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    const QString panePath = FuzzSupport::bundleWithIconFile(
        QStringLiteral("Pane"), QStringLiteral("prefPane"), bytes, [](const QString& iconFile) {
            return QVariantMap { { QStringLiteral("NSPrefPaneIconFile"), iconFile } };
        });
    const auto pane = Platform::Bundle::bundleWithPath(panePath);
    FUZZ_CHECK(pane);
    BaseAppDisplayInfo info;
    info.setIsLeftover(false);
    info.setPathToIcon(NSBundleIcon::preferencesPaneIconPath(*pane));
    FUZZ_CHECK(!info.pathToIcon().isEmpty());
    const QImage icon = info.loadIcon();
    FUZZ_CHECK(!icon.isNull());
    FUZZ_CHECK(qint64(icon.width()) * icon.height() <= Platform::IconFileReader::MaxPixels);
    return 0;
}
