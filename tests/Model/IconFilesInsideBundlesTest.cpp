#include <gtest/gtest.h>

#include "Model/AppsList/AppItemSupportedFileType.h"
#include "Model/AppsList/BaseAppDisplayInfo.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include "HostileIcons.h"
#include "LimitedMemory.h"
#include "NamedPipe.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <functional>

namespace IconFilesInsideBundlesTestFile {

namespace {

const QString kResources = QStringLiteral("/Applications/Carrier.app/Contents/Resources/");

bool write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool isRed(const QImage& image)
{
    return !image.isNull() && image.pixelColor(image.width() / 2, image.height() / 2) == QColor(Qt::red);
}

// The icons a bundle names besides its own: a document type's and, for an
// application known only by its preference pane, the pane's.
struct Reader {
    const char* what;
    std::function<QImage(const QString& iconFile)> icon;
};

const Reader kReaders[] = {
    { "a document type's icon",
        [](const QString& file) {
            return AppItemSupportedFileType::initWithExtensions({ "doc" }, file, "Doc")->getIcon();
        } },
    { "a preference pane's icon",
        [](const QString& file) {
            BaseAppDisplayInfo info;
            info.setIsLeftover(false);
            info.setPathToIcon(file);
            return info.loadIcon();
        } },
};

} // namespace

// A named pipe where the icon file should be is refused at once: opened
// the usual way it waits for a writer for ever, which froze the window.
TEST(IconFilesInsideBundlesTest, APipeForAnIconFileIsRefusedWithoutWaiting)
{
    const QString pipe = kResources + QStringLiteral("Pipe.icns");
    ASSERT_TRUE(NamedPipe::make(pipe));
    for (const Reader& reader : kReaders)
        EXPECT_TRUE(NamedPipe::readsWithoutWaiting(pipe, [&] { reader.icon(pipe); })) << reader.what;
}

// Every icon file is read within the bounds of the bundle's own icon: an
// .icns whose table claims two gigabytes asks for none of them, and an .ico
// of twenty thousand entries naming one picture is read for its first
// images only (all of them took a quarter of a minute or more).
TEST(IconFilesInsideBundlesTest, EveryIconFileIsReadWithinTheBoundsOfTheBundlesIcon)
{
    const QString claims = kResources + QStringLiteral("Claims.icns");
    ASSERT_TRUE(write(claims, HostileIcons::icnsWithAnOversizedTable()));
    const QString many = kResources + QStringLiteral("Many.ico");
    ASSERT_TRUE(write(many, HostileIcons::icoOfOnePicture(20000, 256)));
    for (const Reader& reader : kReaders) {
        EXPECT_EQ(LimitedMemory::failureWithin(256 << 20,
                      [&] {
                          reader.icon(claims);
                          return true;
                      }),
            "")
            << reader.what;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(isRed(reader.icon(many))) << reader.what;
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5) << reader.what;
    }
}

// The pane shows a document type's icon without reading its file on the
// main thread: the workspace's icon of the type's extension until the
// file, read on a pool thread, has given its image.
TEST(IconFilesInsideBundlesTest, ADocumentTypesIconIsReadInTheBackgroundOnce)
{
    const QString file = kResources + QStringLiteral("Doc.png");
    ASSERT_TRUE(write(file, HostileIcons::pngOf(32, Qt::red)));
    const QString pipe = kResources + QStringLiteral("Waiting.icns");
    ASSERT_TRUE(NamedPipe::make(pipe));
    const QImage generic = Platform::WorkspaceIcons::iconImagesForFileType(QStringLiteral("doc")).value(0);
    QObject receiver;
    const NamedPipe::Watch watch(pipe, std::chrono::seconds(2));
    for (const QString& iconFile : { file, pipe }) {
        const auto type = AppItemSupportedFileType::initWithExtensions({ "doc" }, iconFile, "Doc");
        EXPECT_EQ(type->getIconWithoutReading(), generic);
        int calls = 0;
        EXPECT_TRUE(type->readIconInBackground(&receiver, [&] { ++calls; }));
        EXPECT_FALSE(type->readIconInBackground(&receiver, [&] { ++calls; }));
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return calls == 1; }, 30));
        if (iconFile == file)
            EXPECT_TRUE(isRed(type->getIconWithoutReading()));
        else
            EXPECT_EQ(type->getIconWithoutReading(), generic); // a pipe has no image
        EXPECT_FALSE(type->readIconInBackground(&receiver, [&] { ++calls; }));
        ASSERT_TRUE(TestSupport::drainMainQueue());
        EXPECT_EQ(calls, 1);
    }
    EXPECT_FALSE(watch.releasedAReader());
    // Nothing to read without an icon file.
    EXPECT_FALSE(
        AppItemSupportedFileType::initWithExtensions({ "doc" }, {}, "Doc")->readIconInBackground(&receiver, {}));
}

} // namespace IconFilesInsideBundlesTestFile
