/*
 * Builds small application bundles on disk, asks WorkspaceIcons for their pictures and compares
 * pixels, sizes and counts. Icons found through a bundle's Info.plist come first, then files made
 * to ask for too much, then the generic pictures that stand in when no usable icon is found. The
 * helpers write bundles at absolute paths such as /Applications, and the tests use different
 * bundle names, so none relies on files another has left. Solid colours let one sampled pixel tell
 * which picture was used.
 */
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include "HostileIcons.h"
#include "LimitedMemory.h"
#include "PlatformTestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImageWriter>

namespace WorkspaceIconsTestFile {

using Platform::WorkspaceIcons;

namespace {

// Making Resources also makes Contents, since mkpath creates missing parents, and the plist needs
// that folder. A failed ASSERT here returns from this helper only, so a caller that can't go on
// without the plist checks HasFailure() itself.
void makeBundle(const QString& path, const QVariantMap& info)
{
    QDir().mkpath(path + QStringLiteral("/Contents/Resources"));
    ASSERT_TRUE(Platform::PropertyList::writeFile(
        path + QStringLiteral("/Contents/Info.plist"), info, Platform::PropertyList::Format::Xml));
}

// One colour throughout, so a pixel in the middle keeps its colour when the icon is scaled.
QImage solid(int size, QColor color)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Asked at run time because Qt handles icns through a plugin, which an installation may lack or
// which may read without writing.
bool icnsWritable()
{
    return QImageWriter::supportedImageFormats().contains("icns");
}

// A bundle whose CFBundleIconFile names an icon of two sizes (an .icns
// when the plugin writes them, else a PNG named with its extension).
QString makeBundleWithIcon(const QString& path)
{
    QString iconName;
    QString fileName;
    if (icnsWritable()) {
        iconName = QStringLiteral("AppIcon"); // without extension, as bundles usually name it
        fileName = QStringLiteral("AppIcon.icns");
    } else {
        iconName = fileName = QStringLiteral("AppIcon.png");
    }
    makeBundle(path, { { QStringLiteral("CFBundleIconFile"), iconName } });
    const QString iconPath = path + QStringLiteral("/Contents/Resources/") + fileName;
    QImageWriter writer(iconPath, icnsWritable() ? "icns" : "png");
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value. The
    // caller looks at HasFailure() before it trusts the path.
    EXPECT_TRUE(writer.write(solid(128, Qt::red))) << writer.errorString().toStdString();
    return iconPath;
}

// QImage's comparison calls images of different formats unequal, so both are brought to one format
// first. Images of different sizes stay unequal, and two null images count as equal.
bool sameImage(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

TEST(WorkspaceIcons, BundleIconComesFromItsIconFile)
{
    const QString app = QStringLiteral("/Applications/Painter.app");
    const QString iconPath = makeBundleWithIcon(app);
    ASSERT_FALSE(HasFailure());
    // Where the plist says only AppIcon, the answer must still be the full path with the extension
    // of the file that was found.
    EXPECT_EQ(WorkspaceIcons::bundleIconFilePath(app), iconPath);

    const QList<QImage> images = WorkspaceIcons::iconImagesForFile(app);
    ASSERT_FALSE(images.isEmpty());
    EXPECT_EQ(images.first().width(), 128);
    EXPECT_EQ(QColor(images.first().pixel(64, 64)), QColor(Qt::red));

    // No 32 pixel picture was written, so this one has to be scaled from the 128 pixel one; (16,
    // 16) is its middle.
    const QImage small = WorkspaceIcons::iconImageForFile(app, 32);
    EXPECT_EQ(small.size(), QSize(32, 32));
    EXPECT_EQ(QColor(small.pixel(16, 16)), QColor(Qt::red));

    // A link to the bundle shows the bundle's icon.
    ASSERT_TRUE(Platform::FileManager::defaultManager().createSymbolicLinkAtPath(
        QStringLiteral("/Applications/Link.app"), app));
    EXPECT_EQ(QColor(WorkspaceIcons::iconImageForFile(QStringLiteral("/Applications/Link.app"), 16).pixel(8, 8)),
        QColor(Qt::red));
}

// The two cases press on different limits. 200 pictures of 16 by 16 are only 51,200 pixels but
// many images; 5 pictures of 2048 by 2048 are few images but 20,971,520 pixels.
TEST(WorkspaceIcons, ABundlesIconFileIsReadWithinBounds)
{
    struct Case {
        int entries;
        int side;
    };
    // Many small images, and a few whose pixels together pass the bound.
    for (const Case c : { Case { 200, 16 }, Case { 5, 2048 } }) {
        // The numbers go into the name, as in "Icons 200x16.app", so that each case reads a bundle
        // of its own.
        const QString app = QStringLiteral("/Applications/Icons %1x%2.app").arg(c.entries).arg(c.side);
        makeBundle(app, { { QStringLiteral("CFBundleIconFile"), QStringLiteral("AppIcon.ico") } });
        PlatformTestUtil::writeFile(
            app + QStringLiteral("/Contents/Resources/AppIcon.ico"), HostileIcons::icoOfOnePicture(c.entries, c.side));
        const QList<QImage> images = WorkspaceIcons::iconImagesForFile(app);
        qint64 pixels = 0;
        for (const QImage& image : images)
            pixels += qint64(image.width()) * image.height();
        EXPECT_LE(images.size(), WorkspaceIcons::MaxIconImages) << c.entries << " of " << c.side;
        EXPECT_LE(pixels, WorkspaceIcons::MaxIconPixels) << c.entries << " of " << c.side;
        // What fits is still the bundle's own icon.
        ASSERT_FALSE(images.isEmpty());
        // (8, 8) lies inside even the smallest picture of the two cases, which is 16 pixels wide.
        EXPECT_EQ(QColor(images.first().pixel(8, 8)), QColor(Qt::red)) << c.entries << " of " << c.side;
    }
}

// The lookup runs with at most 256 << 20, or 268,435,456, bytes to spare. The lambda is true when
// at least one image comes back, so the lookup must both stay within the limit and still give a
// picture, and an empty failure text is expected.
TEST(WorkspaceIcons, AnIcnsWhoseTableClaimsMoreThanTheFileAsksForNoMemory)
{
    const QString app = QStringLiteral("/Applications/Claims.app");
    makeBundle(app, { { QStringLiteral("CFBundleIconFile"), QStringLiteral("AppIcon") } });
    PlatformTestUtil::writeFile(
        app + QStringLiteral("/Contents/Resources/AppIcon.icns"), HostileIcons::icnsWithAnOversizedTable());
    ASSERT_FALSE(HasFailure());
    // The two asked for at once would end a process that may take a
    // quarter of a gigabyte more than it holds.
    EXPECT_EQ(
        LimitedMemory::failureWithin(256 << 20, [&] { return !WorkspaceIcons::iconImagesForFile(app).isEmpty(); }), "");
    // Such a file is no icon of the bundle's.
    EXPECT_TRUE(sameImage(WorkspaceIcons::iconImageForFile(app, 64),
        WorkspaceIcons::genericIconImage(WorkspaceIcons::GenericIcon::Application, 64)));
}

// The name is the path to look up, and it also labels the case in failure messages.
struct GenericCase {
    const char* name;
    WorkspaceIcons::GenericIcon expected;
};

// GoogleTest finds this by the type's namespace, so it must stay beside GenericCase. Without it a
// failing case is shown as raw bytes.
void PrintTo(const GenericCase& c, std::ostream* os)
{
    *os << c.name;
}

class GenericIconTest : public ::testing::TestWithParam<GenericCase> {
protected:
    // Runs before every case and builds the whole set again, which works because mkpath accepts
    // folders that exist and the files are written anew.
    void SetUp() override
    {
        QDir().mkpath(QStringLiteral("/Applications/Plain Folder"));
        makeBundle(QStringLiteral("/Applications/NoIcon.app"), {});
        // From Escaping.app/Contents/Resources, three steps up lead to /Applications, so the name
        // points at /Applications/Secret/AppIcon.png.
        makeBundle(QStringLiteral("/Applications/Escaping.app"),
            { { QStringLiteral("CFBundleIconFile"), QStringLiteral("../../../Secret/AppIcon.png") } });
        QDir().mkpath(QStringLiteral("/Applications/Secret"));
        // A real green picture waits there. If the name were followed, the green icon would differ
        // from the generic one; with no file there, the case would pass either way.
        QImageWriter(QStringLiteral("/Applications/Secret/AppIcon.png"), "png").write(solid(64, Qt::green));
        makeBundle(QStringLiteral("/Applications/Broken.app"),
            { { QStringLiteral("CFBundleIconFile"), QStringLiteral("Bad.icns") } });
        // The named file exists but can't be decoded, unlike Missing.app below, whose named file
        // is never made.
        PlatformTestUtil::writeFile(
            QStringLiteral("/Applications/Broken.app/Contents/Resources/Bad.icns"), "not an image");
        makeBundle(QStringLiteral("/Applications/Missing.app"),
            { { QStringLiteral("CFBundleIconFile"), QStringLiteral("Gone") } });
        makeBundle(QStringLiteral("/Library/Bundles/Tool.bundle"), {});
        PlatformTestUtil::writeFile(QStringLiteral("/Applications/notes.txt"), "text");
    }
};

TEST_P(GenericIconTest, FallsBackToTheGenericIconOfItsKind)
{
    const QString path = QString::fromUtf8(GetParam().name);
    EXPECT_TRUE(sameImage(
        WorkspaceIcons::iconImageForFile(path, 64), WorkspaceIcons::genericIconImage(GetParam().expected, 64)))
        << GetParam().name;
}

// Tool.bundle is a folder with an Info.plist, yet it gets the document icon, not the folder or
// application one. "Nothing Here" is not made by SetUp, so it stands for a path that doesn't
// exist.
INSTANTIATE_TEST_SUITE_P(Kinds, GenericIconTest,
    ::testing::Values(GenericCase { "/Applications/Plain Folder", WorkspaceIcons::GenericIcon::Folder },
        GenericCase { "/Applications/NoIcon.app", WorkspaceIcons::GenericIcon::Application },
        // An icon name that leaves the bundle is not followed.
        GenericCase { "/Applications/Escaping.app", WorkspaceIcons::GenericIcon::Application },
        GenericCase { "/Applications/Broken.app", WorkspaceIcons::GenericIcon::Application },
        GenericCase { "/Applications/Missing.app", WorkspaceIcons::GenericIcon::Application },
        GenericCase { "/Library/Bundles/Tool.bundle", WorkspaceIcons::GenericIcon::Document },
        GenericCase { "/Applications/notes.txt", WorkspaceIcons::GenericIcon::Document },
        GenericCase { "/Applications/Nothing Here", WorkspaceIcons::GenericIcon::Document }));

TEST(WorkspaceIcons, GenericIconsAreDistinctAndDrawn)
{
    const QImage folder = WorkspaceIcons::genericIconImage(WorkspaceIcons::GenericIcon::Folder, 64);
    const QImage document = WorkspaceIcons::genericIconImage(WorkspaceIcons::GenericIcon::Document, 64);
    const QImage application = WorkspaceIcons::genericIconImage(WorkspaceIcons::GenericIcon::Application, 64);
    EXPECT_FALSE(sameImage(folder, document));
    EXPECT_FALSE(sameImage(folder, application));
    EXPECT_FALSE(sameImage(document, application));
    // Drawn, not empty: the middle of each is opaque, the corner clear.
    for (const QImage& image : { folder, document, application }) {
        EXPECT_EQ(qAlpha(image.pixel(32, 40)), 255);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
    // A size of zero gives a null image, not a picture without pixels to be drawn on.
    EXPECT_TRUE(WorkspaceIcons::genericIconImage(WorkspaceIcons::GenericIcon::Folder, 0).isNull());
}

TEST(WorkspaceIcons, FileTypeIcons)
{
    // An empty list becomes a null image, so the comparison fails in the ordinary way where
    // first() on an empty list would be undefined.
    const auto first = [](const QList<QImage>& images) { return images.isEmpty() ? QImage() : images.first(); };
    // The size is part of the comparison, so the first image for a file type must be the 512 pixel
    // one.
    const QImage application = WorkspaceIcons::genericIconImage(WorkspaceIcons::GenericIcon::Application, 512);
    const QImage document = WorkspaceIcons::genericIconImage(WorkspaceIcons::GenericIcon::Document, 512);
    EXPECT_TRUE(sameImage(first(WorkspaceIcons::iconImagesForFileType(QStringLiteral("app"))), application));
    // A leading dot and upper case make no difference to the type.
    EXPECT_TRUE(sameImage(first(WorkspaceIcons::iconImagesForFileType(QStringLiteral(".APP"))), application));
    EXPECT_TRUE(sameImage(first(WorkspaceIcons::iconImagesForFileType(QStringLiteral("pdf"))), document));
    EXPECT_TRUE(sameImage(first(WorkspaceIcons::iconImagesForFileType(QString())), document));
}

} // namespace

} // namespace WorkspaceIconsTestFile
