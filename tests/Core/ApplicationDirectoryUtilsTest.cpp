/*
 * Checks on a real folder tree how paths are recognised as applications and how the bundle around
 * a path is found. The fixture lays the tree out under /Applications and /Library before each
 * test, and each test then runs a table of paths against it. The helpers build just as much of a
 * bundle as the rules look at, so that most of the rejected entries fail for one reason only. The
 * tree is not removed here, and the symbolic link can be made only where none of that name exists
 * yet.
 */
#include <gtest/gtest.h>

#include "Core/ApplicationDirectoryUtils.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDir>
#include <QFile>

namespace ApplicationDirectoryUtilsTestFile {

namespace {

// A failed assertion leaves only this helper, not its caller; the failure is recorded and the
// layout goes on. A folder that exists already counts as success, so overlapping paths may be made
// in any order.
void makeFolder(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
}

// Creates the parent folders first, since opening a file for writing does not make them. The file
// is left empty, and an existing one is emptied.
void makeFile(const QString& path)
{
    makeFolder(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Writes a real property list, so an application made here has everything but, perhaps, an
// acceptable name.
void makeApplication(const QString& path)
{
    makeFolder(path + QStringLiteral("/Contents/MacOS"));
    ASSERT_TRUE(Platform::PropertyList::writeFile(path + QStringLiteral("/Contents/Info.plist"),
        QVariantMap { { QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.app") } },
        Platform::PropertyList::Format::Xml));
}

class ApplicationDirectoryUtilsTest : public testing::Test {
protected:
    void SetUp() override
    {
        makeApplication(QStringLiteral("/Applications/Outer.app"));
        makeFile(QStringLiteral("/Applications/Outer.app/Contents/MacOS/tool"));
        makeFile(QStringLiteral("/Applications/Outer.app/file"));
        makeApplication(QStringLiteral("/Applications/Outer.app/Contents/Helpers/Inner.app"));
        makeFile(QStringLiteral("/Applications/Outer.app/Contents/Helpers/Inner.app/Contents/MacOS/inner"));
        makeApplication(QStringLiteral("/Applications/Suite/Single.app"));
        makeFile(QStringLiteral("/Applications/Suite/Single.app/Contents/MacOS/single"));
        // Has the folders and a file inside but no Info.plist, so the missing list alone decides.
        makeFolder(QStringLiteral("/Applications/Empty.app/Contents/MacOS"));
        makeFile(QStringLiteral("/Applications/Empty.app/Contents/MacOS/x"));
        makeFile(QStringLiteral("/Applications/File.app"));
        // This one and the next are complete bundles; only their names can get them rejected.
        makeApplication(QStringLiteral("/Applications/Upper.APP"));
        makeApplication(QStringLiteral("/Applications/.app"));
        // The list is an empty file, so a bundle of this kind must be recognised without reading
        // an identifier from it.
        makeFile(QStringLiteral("/Library/Extensions/Some.KEXT/Contents/Info.plist"));
        makeFile(QStringLiteral("/Library/PreferencePanes/Pane.prefPane/Contents/Info.plist"));
        ASSERT_TRUE(QFile::link(QStringLiteral("/Applications/Outer.app"), QStringLiteral("/Applications/Link.app")));
    }
};

} // namespace

TEST_F(ApplicationDirectoryUtilsTest, AnApplicationIsAnAppFolderWithContentsInfoPlist)
{
    const std::vector<std::pair<const char*, bool>> cases {
        { "/Applications/Outer.app", true },
        { "/Applications/Outer.app/", true },
        { "/Applications/Outer.app/Contents/Helpers/Inner.app", true },
        { "/Applications/Empty.app", false }, // no Info.plist
        { "/Applications/File.app", false }, // a file
        { "/Applications/Upper.APP", false }, // the extension is case sensitive
        { "/Applications/.app", false }, // a hidden name, no extension
        { "/Applications/Link.app", false }, // a symbolic link is no folder
        { "/Applications/Missing.app", false },
        { "/Applications", false },
        { "", false },
    };
    for (const auto& [path, isApplication] : cases) {
        const QString text = QString::fromUtf8(path);
        EXPECT_EQ(ApplicationDirectoryUtils::isApplicationAtPath(text), isApplication) << path;
        // An empty path gives an empty URL, which is checked once after the loop.
        if (!text.isEmpty()) {
            EXPECT_EQ(ApplicationDirectoryUtils::isApplicationAtURL(QUrl::fromLocalFile(text)), isApplication) << path;
        }
    }
    EXPECT_FALSE(ApplicationDirectoryUtils::isApplicationAtURL(QUrl()));
    // The path part ends in .app, but the URL names no local file.
    EXPECT_FALSE(ApplicationDirectoryUtils::isApplicationAtURL(QUrl(QStringLiteral("https://example.com/Outer.app"))));
}

TEST_F(ApplicationDirectoryUtilsTest, EnclosingBundleIsTheOutermostAboveTheParentFolder)
{
    struct Case {
        const char* path;
        const char* app; // parentAppPathForPath
        const char* bundle; // parentBundlePathForPath
    };
    // The search starts above the direct parent and the outermost match wins. For
    // Outer.app/Contents/MacOS/tool the folder MacOS is passed over, and Contents and then
    // Outer.app are looked at. For the inner tool both Inner.app and Outer.app qualify, and
    // Outer.app is given. Some.KEXT shows that bundle extensions match in any case, unlike .app in
    // the test above, and Empty.app that a bundle needs its Info.plist too.
    const std::vector<Case> cases {
        { "/Applications/Outer.app/Contents/MacOS/tool", "/Applications/Outer.app", "/Applications/Outer.app" },
        { "/Applications/Outer.app/Contents", nullptr, nullptr }, // the direct parent is never tested
        { "/Applications/Outer.app/file", nullptr, nullptr },
        { "/Applications/Outer.app", nullptr, nullptr },
        { "/Applications/Outer.app/Contents/Helpers/Inner.app/Contents/MacOS/inner", "/Applications/Outer.app",
            "/Applications/Outer.app" },
        { "/Applications/Suite/Single.app/Contents/MacOS/single", "/Applications/Suite/Single.app",
            "/Applications/Suite/Single.app" },
        { "/Applications/Empty.app/Contents/MacOS/x", nullptr, nullptr },
        { "/Library/Extensions/Some.KEXT/Contents/Info.plist", nullptr, "/Library/Extensions/Some.KEXT" },
        { "/Library/PreferencePanes/Pane.prefPane/Contents/Info.plist", nullptr,
            "/Library/PreferencePanes/Pane.prefPane" },
        { "/Applications/Link.app/Contents/MacOS/tool", nullptr, nullptr },
        { "/Applications/x", nullptr, nullptr },
        { "/Applications", nullptr, nullptr },
        { "", nullptr, nullptr },
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        const QString app = ApplicationDirectoryUtils::parentAppPathForPath(path);
        const QString bundle = ApplicationDirectoryUtils::parentBundlePathForPath(path);
        if (c.app) {
            EXPECT_EQ(app, QString::fromUtf8(c.app)) << c.path;
        } else {
            // Tested with isNull because a null and an empty QString compare equal; "nothing
            // found" has to be the null string.
            EXPECT_TRUE(app.isNull()) << c.path << " gave " << app.toStdString();
        }
        if (c.bundle) {
            EXPECT_EQ(bundle, QString::fromUtf8(c.bundle)) << c.path;
        } else {
            EXPECT_TRUE(bundle.isNull()) << c.path << " gave " << bundle.toStdString();
        }
    }
}

} // namespace ApplicationDirectoryUtilsTestFile
