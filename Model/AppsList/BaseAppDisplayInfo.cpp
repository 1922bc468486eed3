#include "Model/AppsList/BaseAppDisplayInfo.h"

#include "Core/ApplicationDirectoryUtils.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Workspace/IconFileReader.h"
#include "Platform/Workspace/WorkspaceIcons.h"

namespace {

QImage leftoverImage()
{
    const auto bundle = Platform::Bundle::mainBundle();
    for (const char* extension : { "svg", "png", "icns", "" }) {
        const QString path = bundle->pathForResource(BaseAppDisplayInfo::leftoverIconName(), QLatin1String(extension));
        if (!path.isEmpty())
            return Platform::IconFileReader::largestImageOfFile(path);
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
    return iconOf(isLeftover(), pathToIcon());
}

QImage BaseAppDisplayInfo::iconOf(bool leftover, const QString& path)
{
    if (leftover)
        return leftoverImage();
    if (!path.isEmpty()) {
        // An application's icon is named inside its bundle; the workspace
        // finds it. Any other path names the icon file itself.
        if (!ApplicationDirectoryUtils::isApplicationAtPath(path)) {
            const QImage image = Platform::IconFileReader::largestImageOfFile(path);
            if (!image.isNull())
                return image;
        }
        return Platform::WorkspaceIcons::iconImagesForFile(path).value(0);
    }
    // The generic document icon, as for a file of no particular type.
    return Platform::WorkspaceIcons::iconImagesForFileType(QString()).value(0);
}
