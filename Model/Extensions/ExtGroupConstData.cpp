/*
 * Looks up the name and icon resource of a group kind in one constant table, and turns a named
 * image into an icon of several sizes.
 */
#include "Model/Extensions/ExtGroupConstData.h"

#include "Platform/UI/Image.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <array>

namespace {

// A row's position in kKinds is the kind's number, so the rows must keep the order of
// ExtGroupType: ExtGroupTypeWidgets is 3 and picks the fourth row.
struct KindData {
    const char* name;
    const char* iconName;
};

// Kinds 0..7; every other value has the general name and no icon.
constexpr std::array<KindData, 8> kKinds = { {
    { "Launch Agents", "ext_launchagent_icon" },
    { "Login Items", "ext_login_icon" },
    { "Internet Plugins", "ext_plugin_icon" },
    { "Widgets", "ext_widget_icon" },
    { "Screen Savers", "ext_screensaver_icon" },
    { "Web Browser Extensions", "ext_browser_plugins_icon" },
    { "Preference Panes", "ext_prefs_icon" },
    { "Installations", "ext_installations_icon" },
} };

} // namespace

QString ExtGroupConstData::nameOfType(ExtGroupType type)
{
    // The enum is unsigned, so one comparison covers the whole range; ExtGroupTypeNone, 8, gets
    // the general name.
    return type < kKinds.size() ? QString::fromLatin1(kKinds[type].name) : QStringLiteral("Extensions");
}

QString ExtGroupConstData::iconNameForType(ExtGroupType type)
{
    return type < kKinds.size() ? QString::fromLatin1(kKinds[type].iconName) : QString();
}

QIcon ExtGroupConstData::iconNamed(const QString& name)
{
    const Platform::Image image = name.isNull() ? Platform::Image() : Platform::Image::named(name);
    if (image.isNull())
        return {};
    QList<QImage> images;
    // Each size is drawn from the image separately, so small icons need not be scaled from a large
    // one.
    for (const int side : { 16, 32, 64, 128 })
        images.append(image.image(QSizeF(side, side)));
    return Platform::WorkspaceIcons::iconFromImages(images);
}
