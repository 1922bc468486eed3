#include <gtest/gtest.h>

#include "Model/ExtensionGroupsDoubles.h"
#include "Model/SeparationFixture.h"

#include "NamedPipe.h"
#include "fixtures/SampleMac.h"

#include "Core/DiskAccessRestoreManager.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/Extensions/ExtScanner.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/PropertyList.h"

#include <atomic>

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

// A scanner that completes when it is told to.
class HeldScanner : public ExtScanner {
public:
    void startScanWithDelegate(const std::shared_ptr<ExtScannerDelegate>&, std::function<void()> completion) override
    {
        held = std::move(completion);
    }
    std::function<void()> held;
};

// The browsers' group whose refresh lasts until its scanner is let go; it
// records whether each extension came after the whole refresh had ended.
class HeldBrowserExtensions : public BrowserExtensions {
public:
    std::shared_ptr<ExtScanner> buildScanner() override { return scanner; }
    void addSafariAppExtensionAtPath(const QString& extensionPath, const QString& ofAppAtPath) override
    {
        cameAfterRefresh.append(refreshEnded());
        BrowserExtensions::addSafariAppExtensionAtPath(extensionPath, ofAppAtPath);
    }
    static bool refreshEnded()
    {
        return AppReport::shared().buildStatusHistory().contains(QStringLiteral("End refresh extensions..."));
    }
    const std::shared_ptr<HeldScanner> scanner = std::make_shared<HeldScanner>();
    QList<bool> cameAfterRefresh;
};

// An application holding one browser app extension.
QString applicationWithBrowserExtension(const QString& app)
{
    const QString extension = app + QStringLiteral("/Contents/PlugIns/Clipper.appex");
    if (!QDir().mkpath(extension + QStringLiteral("/Contents"))
        || !Platform::PropertyList::writeFile(extension + QStringLiteral("/Contents/Info.plist"),
            QVariantMap { { QStringLiteral("CFBundleDisplayName"), QStringLiteral("Clipper") },
                { QStringLiteral("NSExtension"),
                    QVariantMap { { QStringLiteral("NSExtensionPointIdentifier"),
                        QStringLiteral("com.apple.Safari.web-extension") } } } },
            Platform::PropertyList::Format::Binary))
        return {};
    return extension;
}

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

// The applications search runs beside the groups' refresh, whose turn
// empties the browsers' group: what it hands the group, and what it reads
// of the groups, waits for the whole refresh's end, in the order asked
// for; with no refresh running it goes at once.
TEST_F(SafariAppExtensionsTest, WhatWaitsForTheRefreshComesOnceItHasEnded)
{
    DiskAccessRestoreManager::GetInstance().updateIsUserFolderAccessibleCachedValue();
    const auto group = GenericExtGroup::create<HeldBrowserExtensions>(ExtGroupTypeBrowserExtensions, QString());
    const auto manager = ExtManager::sharedManager();
    manager->setExtGroups(ExtGroups::initWithGroups({ group }));
    const QString app = QStringLiteral("/Applications/Page Clipper.app");
    const QString extension = applicationWithBrowserExtension(app);
    ASSERT_FALSE(extension.isEmpty());
    AppReport::shared().clearStatusHistory();

    bool refreshed = false;
    manager->refreshGroupsWithCompletion([&refreshed] { refreshed = true; });
    ASSERT_TRUE(group->scanner->held) << "the group's turn started its scan";
    const auto queue = Platform::DispatchQueue::createSerial(QStringLiteral("com.example.reader"));
    std::atomic<int> readersAfterRefresh = 0;
    std::atomic<int> readersDuring = 0;
    const auto reader = [&] {
        manager->afterRefresh(queue, [&] {
            (HeldBrowserExtensions::refreshEnded() ? readersAfterRefresh : readersDuring) += 1;
        });
    };
    reader();
    manager->findSafariExtensionsForAppPath(app);
    // What the main queue had before this block came before it.
    bool turned = false;
    Platform::DispatchQueue::main()->async([&turned] { turned = true; });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return turned; }, 30));
    queue->sync([] {});
    EXPECT_TRUE(group->added.isEmpty());
    EXPECT_EQ(readersAfterRefresh + readersDuring, 0);

    group->scanner->held();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return refreshed && !group->added.isEmpty(); }, 30));
    queue->sync([] {});
    EXPECT_EQ(group->added, (QList<QStringList> { { extension, app } }));
    EXPECT_EQ(group->cameAfterRefresh, QList<bool> { true });
    EXPECT_EQ(readersAfterRefresh, 1);

    // No refresh runs now: a reader goes at once, on its queue.
    reader();
    queue->sync([] {});
    EXPECT_EQ(readersAfterRefresh, 2);
    EXPECT_EQ(readersDuring, 0);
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
