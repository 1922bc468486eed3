#include <gtest/gtest.h>

#include "Model/ExtensionGroupsDoubles.h"
#include "Model/SeparationFixture.h"

#include "NamedPipe.h"
#include "fixtures/SampleMac.h"

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDir>

namespace SafariAppExtensionsTestFile {

using ExtensionGroupsDoubles::Group;

namespace {

class BrowserExtensions : public Group {
public:
    void addSafariAppExtensionAtPath(const QString& extensionPath, const QString& ofAppAtPath) override
    {
        added.append({ extensionPath, ofAppAtPath });
    }
    QList<QStringList> added;
};

class SafariAppExtensionsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ExtManager::sharedManager()->prepareForFutureRefresh();
        ExtManager::sharedManager()->setExtGroups(nullptr);
    }
};

// Any application may carry a named pipe where an extension's Info.plist
// belongs: the scan looks past it at once, and finds the next extension.
TEST_F(SafariAppExtensionsTest, AnExtensionWhoseInfoPlistIsAPipeHoldsNoScan)
{
    const auto group = GenericExtGroup::create<BrowserExtensions>(ExtGroupTypeBrowserExtensions, QString());
    ExtManager::sharedManager()->setExtGroups(ExtGroups::initWithGroups({ group }));
    const QString app = QStringLiteral("/Applications/Reader.app");
    const QString plugIns = app + QStringLiteral("/Contents/PlugIns/");
    const QString pipe = plugIns + QStringLiteral("A Pipe.appex/Contents/Info.plist");
    ASSERT_TRUE(NamedPipe::make(pipe));
    const QString blocker = plugIns + QStringLiteral("Blocker.appex");
    ASSERT_TRUE(QDir().mkpath(blocker + QStringLiteral("/Contents")));
    ASSERT_TRUE(Platform::PropertyList::writeFile(blocker + QStringLiteral("/Contents/Info.plist"),
        QVariantMap { { QStringLiteral("NSExtension"),
            QVariantMap { { QStringLiteral("NSExtensionPointIdentifier"),
                QStringLiteral("com.apple.Safari.content-blocker") } } } },
        Platform::PropertyList::Format::Binary));

    EXPECT_TRUE(NamedPipe::readsWithoutWaiting(
        pipe, [&] { ExtManager::sharedManager()->findSafariExtensionsForAppPath(app); }));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !group->added.isEmpty(); }, 30));
    EXPECT_EQ(group->added, (QList<QStringList> { { blocker, app } }));
}

// Applications handed to the separator have their bundles read on several
// threads, their "Contents/PlugIns" listed with them: as each one is
// placed, its browser extensions (and nothing else there) reach the group,
// with the application, once; one placed alone finds its own too.
TEST_F(SafariAppExtensionsTest, PlacedApplicationsHandTheirBrowserExtensionsToTheGroup)
{
    const auto group = GenericExtGroup::create<BrowserExtensions>(ExtGroupTypeBrowserExtensions, QString());
    ExtManager::sharedManager()->setExtGroups(ExtGroups::initWithGroups({ group }));
    SampleMac mac;
    const auto extension = [&mac](const QString& app, const QString& name, const char* point) {
        const QString path = app + QStringLiteral("/Contents/PlugIns/") + name;
        mac.addPropertyList(path + QStringLiteral("/Contents/Info.plist"),
            QVariantMap { { "CFBundleIdentifier", "com.example." + name.section(QLatin1Char('.'), 0, 0) },
                { "NSExtension", QVariantMap { { "NSExtensionPointIdentifier", point } } } },
            false);
        return path;
    };
    const QString clip = mac.addApplication({ .name = "Clip Board", .bundleId = "com.example.clipboard" });
    const QString web = extension(clip, "Clipper.appex", "com.apple.Safari.web-extension");
    extension(clip, "Sharer.appex", "com.apple.share-services");
    mac.addFile(clip + QStringLiteral("/Contents/PlugIns/Readme.txt"), 10);
    const QString plain = mac.addApplication({ .name = "Plain Note", .bundleId = "com.example.plainnote" });
    const QString later = mac.addApplication({ .name = "Late Reader", .bundleId = "com.example.latereader" });
    const QString blocker = extension(later, "Blocker.appex", "com.apple.Safari.content-blocker");
    ASSERT_TRUE(mac.build());

    const auto delegate = std::make_shared<SeparationFixture::RecordingDelegate>();
    const auto separator = DependenciesTreeSeparator::init();
    separator->setDelegate(delegate);
    separator->onFoundAppsPaths({ clip, plain, clip });
    separator->addBundleWithPath(later);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return group->added.size() >= 2; }, 30));
    Platform::RunLoop::runUntil([] { return false; }, 0.2);
    EXPECT_EQ(group->added, (QList<QStringList> { { web, clip }, { blocker, later } }));
    std::lock_guard lock(delegate->m_lock);
    EXPECT_EQ(delegate->apps.size(), 3);
}

} // namespace

} // namespace SafariAppExtensionsTestFile
