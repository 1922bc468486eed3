/*
 * Checks which image loadIcon() yields and what a fresh BaseAppDisplayInfo reports. The helpers
 * write solid-coloured PNGs and small bundles to disk, so the colour of one pixel tells which
 * source an icon came from. The icon test first sets up a main bundle of its own, then walks a
 * table that puts a leftover flag and an icon path on a new object and compares the loaded icon
 * with a colour or with a generic workspace icon.
 */
#include <gtest/gtest.h>

#include "Model/AppsList/BaseAppDisplayInfo.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <QDir>
#include <QImage>

namespace BaseAppDisplayInfoTestFile {

namespace {

QImage solid(QColor color, int size = 16)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

bool isSolid(const QImage& image, QColor color)
{
    // One pixel is enough because solid() fills the whole image. A null image, as from a failed
    // load, counts as no match.
    return !image.isNull() && image.convertToFormat(QImage::Format_ARGB32).pixelColor(0, 0) == color;
}

void makeBundle(const QString& path, const QVariantMap& info)
{
    // mkpath() creates Contents along with Resources, so the folder for Info.plist exists before
    // the file is written.
    QDir().mkpath(path + "/Contents/Resources");
    ASSERT_TRUE(
        Platform::PropertyList::writeFile(path + "/Contents/Info.plist", info, Platform::PropertyList::Format::Xml));
}

// The running program's bundle, with the leftover image among its resources.
void makeMainBundleWithLeftoverImage()
{
    const QString main = "/tmp/Main.app";
    makeBundle(main, { { "CFBundleIdentifier", "com.example.main" } });
    ASSERT_TRUE(solid(Qt::green).save(main + "/Contents/Resources/remains_icon_in_apps_list.png", "PNG"));
    Platform::Bundle::setMainBundlePathForTesting(main);
}

TEST(BaseAppDisplayInfoTest, StartsAsALeftoverWithNothingKnown)
{
    const BaseAppDisplayInfo info;
    EXPECT_TRUE(info.isLeftover());
    // isNull() is stricter than isEmpty(): an empty but non-null text would fail here.
    EXPECT_TRUE(info.pathToIcon().isNull());
    EXPECT_TRUE(info.displayName().isNull());
    EXPECT_TRUE(info.binaryName().isNull());
    EXPECT_FALSE(info.creationDate().isValid());
    EXPECT_FALSE(info.lastAccessDate().isValid());
    EXPECT_FALSE(info.mainBundleDependencyItem());
}

TEST(BaseAppDisplayInfoTest, IconByFirstRuleThatGivesAnImage)
{
    makeMainBundleWithLeftoverImage();
    const QString iconFile = "/tmp/icons/Pane.png";
    QDir().mkpath("/tmp/icons");
    ASSERT_TRUE(solid(Qt::blue).save(iconFile, "PNG"));
    const QString app = "/Applications/Painter.app";
    makeBundle(app, { { "CFBundleIconFile", "Painter.png" } });
    ASSERT_TRUE(solid(Qt::red).save(app + "/Contents/Resources/Painter.png", "PNG"));
    const QString plainFolder = "/tmp/icons/Folder";
    QDir().mkpath(plainFolder);

    const QImage genericDocument = Platform::WorkspaceIcons::iconImagesForFileType(QString()).value(0);
    const QImage genericFolder = Platform::WorkspaceIcons::iconImagesForFile(plainFolder).value(0);
    // Were the two generic images equal, the last two rows of the table could not tell a folder's
    // icon from a document's.
    ASSERT_NE(genericDocument, genericFolder);

    struct Case {
        const char* what;
        bool leftover;
        QString pathToIcon;
        QColor color; // the expected solid image, or invalid for the generic one below
        QImage generic;
    };
    // The first row shows the precedence: its path leads to the blue file, yet the leftover flag
    // makes green from the main bundle the expected colour.
    const Case cases[] = {
        { "a leftover, whatever its icon path", true, iconFile, Qt::green, {} },
        { "a leftover without icon path", true, {}, Qt::green, {} },
        { "an icon file", false, iconFile, Qt::blue, {} },
        { "an application's own icon", false, app, Qt::red, {} },
        { "a path that is no image gets the workspace icon", false, plainFolder, {}, genericFolder },
        { "nothing known gets the generic document icon", false, {}, {}, genericDocument },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BaseAppDisplayInfo info;
        info.setIsLeftover(c.leftover);
        info.setPathToIcon(c.pathToIcon);
        const QImage icon = info.loadIcon();
        if (c.color.isValid())
            EXPECT_TRUE(isSolid(icon, c.color));
        else
            EXPECT_EQ(icon, c.generic);
    }
}

} // namespace

} // namespace BaseAppDisplayInfoTestFile
