#include "AppItemsTestDoubles.h"

#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/AppsGroupInfo.h"
#include "Model/AppDependenciesSearch/SeparatedBundleItem.h"

#include <gtest/gtest.h>

namespace AppsGroupInfoTestFile {

using namespace AppItemsTest;
using RelatedFilesTest::writeFile;

TEST(AppsGroupInfo, FolderEntriesTakenAsTheGroupsOwnFiles)
{
    const QString folder = "/Applications/Kit";
    AppsGroupInfo info(folder, "Kit");
    info.addSkipBundlePath(folder + "/Skipped.app");
    RelatedFilesTest::itemAt(folder + "/Claimed.txt");
    struct Case {
        QString name;
        bool create;
        bool taken;
    };
    const std::vector<Case> cases = {
        { "Resources", true, true },
        { ".hidden", true, true },
        { ".DS_Store", true, false },
        { "Icon\r", true, false },
        { "Skipped.app", true, false },
        { "Claimed.txt", true, false },
        { "Vanished", false, false },
    };
    for (const auto& c : cases) {
        const QString path = folder + "/" + c.name;
        if (c.create && !QFileInfo::exists(path))
            writeFile(path + (c.name == "Resources" ? "/inner/file" : ""));
        const auto before = info.filesFromFolderCombining().size();
        info.addFolderEntryAtPath(path);
        const auto& files = info.filesFromFolderCombining();
        ASSERT_EQ(files.size(), before + (c.taken ? 1 : 0)) << c.name.toStdString();
        if (c.taken) {
            EXPECT_EQ(files.back()->getPath(), path);
            EXPECT_EQ(files.back()->getDepFileItem()->getGroupType(), APP_DEPENDENCY_GROUP_TYPE_APPLICATION_SUPPORT);
        }
    }
    // Asked again, an entry already taken is not taken twice.
    info.addFolderEntryAtPath(folder + "/Resources");
    EXPECT_EQ(info.filesFromFolderCombining().size(), 2u);
}

// The folder is read on the separation's queue while the lists make the
// members' related files on the main queue: a member's bundle is never one
// of the group's own files, also before its related file exists.
TEST(AppsGroupInfo, AMembersBundleIsNoFolderEntryBeforeAnyListHoldsIt)
{
    const QString folder = "/Applications/Suite";
    AppsGroupInfo info(folder, "Suite");
    const QString draw = folder + "/Draw.app";
    const QString paint = folder + "/Paint.app";
    for (const QString& path : { draw, paint })
        writeBundle(path, { { "CFBundleIdentifier", "com.suite." + QFileInfo(path).completeBaseName() } });
    writeFile(folder + "/Licence.rtf");
    info.addSeparatedBundle(SeparatedBundleItem::initWithBundle(bundleAt(draw), bundleDomain("com.suite.draw")));
    info.addSeparatedBundle(SeparatedBundleItem::initWithBundle(bundleAt(paint), bundleDomain("com.suite.paint")));
    for (const char* name : { "Draw.app", "Licence.rtf", "Paint.app" })
        info.addFolderEntryAtPath(folder + "/" + name);
    QStringList taken;
    for (const auto& file : info.filesFromFolderCombining())
        taken << file->getPath();
    EXPECT_EQ(taken, QStringList { folder + "/Licence.rtf" });
}

TEST(AppsGroupInfo, BundlesOnTheSkipListOrOfTheSystemAreNoMembers)
{
    AppsGroupInfo info("/Applications/Mixed", "Mixed");
    const QString plain = "/Applications/Mixed/Plain.app";
    const QString skipped = "/Applications/Mixed/Skipped.app";
    const QString system = "/System/Applications/Mixed.app";
    for (const QString& path : { plain, skipped, system })
        writeBundle(path, { { "CFBundleIdentifier", "com.mixed." + QFileInfo(path).completeBaseName() } });
    const auto plainItem = SeparatedBundleItem::initWithBundle(bundleAt(plain), bundleDomain("com.mixed.plain"));
    auto skippedBundle = bundleAt(skipped);
    skippedBundle->setIsInSkipList(true);
    info.addSeparatedBundle(plainItem);
    info.addSeparatedBundle(plainItem);
    info.addSeparatedBundle(SeparatedBundleItem::initWithBundle(skippedBundle, bundleDomain("com.mixed.skipped")));
    info.addSeparatedBundle(SeparatedBundleItem::initWithBundle(bundleAt(system), bundleDomain("com.mixed.mixed")));
    ASSERT_EQ(info.separatedBundles().size(), 1u);
    EXPECT_EQ(info.separatedBundles().front(), plainItem);
    EXPECT_EQ(info.skipBundles(), QSet<QString>({ skipped }));
    EXPECT_EQ(info.systemBundles(), QSet<QString>({ system }));

    const auto extra = RelatedFilesTest::foundFile(plain, 0);
    info.addExtraDependency(extra);
    info.addExtraDependency(extra);
    EXPECT_EQ(info.extraDependencies().size(), 1u);
}

} // namespace AppsGroupInfoTestFile
