#include "Model/AppsList/BaseAppDisplayInfo.h"

#include "Core/ApplicationDirectoryUtils.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <QImageReader>

namespace {

// The largest image of an icon file (an .icns holds several sizes).
QImage largestImageOfFile(const QString& path)
{
    QImageReader reader(path);
    QImage best;
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (!image.isNull() && image.width() > best.width())
            best = image;
    }
    return best;
}

QImage leftoverImage()
{
    const auto bundle = Platform::Bundle::mainBundle();
    for (const char* extension : { "svg", "png", "icns", "" }) {
        const QString path = bundle->pathForResource(BaseAppDisplayInfo::leftoverIconName(), QLatin1String(extension));
        if (!path.isEmpty())
            return largestImageOfFile(path);
    }
    return {};
}

} // namespace

QString BaseAppDisplayInfo::leftoverIconName()
{
    return QStringLiteral("remains_icon_in_apps_list");
}

QImage BaseAppDisplayInfo::loadIcon() const
{
    if (isLeftover())
        return leftoverImage();
    const QString path = pathToIcon();
    if (!path.isEmpty()) {
        // An application's icon is named inside its bundle; the workspace
        // finds it. Any other path names the icon file itself.
        if (!ApplicationDirectoryUtils::isApplicationAtPath(path)) {
            const QImage image = largestImageOfFile(path);
            if (!image.isNull())
                return image;
        }
        return Platform::WorkspaceIcons::iconImagesForFile(path).value(0);
    }
    // The generic document icon, as for a file of no particular type.
    return Platform::WorkspaceIcons::iconImagesForFileType(QString()).value(0);
}
