#pragma once

// A small Mac for removals, scanned by the real applications-list manager:
// an application with a Dock tile, a login item and folders of known
// contents, a second application, a suite of two applications in a folder
// of their own, and a leftover.

#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppsList/AppsGroupItem.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Removal/DockChanger.h"
#include "Model/ScanDriving.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ServiceManagement/SessionLoginItemList.h"
#include "fixtures/SampleMac.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace RemovalFixture {

using SeparationFixture::home;
using SeparationFixture::tilde;

inline QString fromHome(const QString& path)
{
    return home() + QLatin1Char('/') + path;
}

inline const QString kTallyho = QStringLiteral("com.tallyho.mac");
inline const QString kMarlin = QStringLiteral("com.marlin.editor");
// The leftover takes the first two parts of the identifiers it found.
inline const QString kGone = QStringLiteral("com.fernhill");
inline const QString kBoltNut = QStringLiteral("com.boltnut.app");
inline const QString kTallyhoBundle = QStringLiteral("/Applications/Tallyho.app");
inline const QString kSuite = QStringLiteral("/Applications/Pier Suite");
// Files inside the folders the scan gives Tallyho.
constexpr int kSupportFiles = 12;
constexpr int kCacheFiles = 30;

inline QVariantMap dockTile(const QString& path, const QString& bundleId)
{
    const QVariantMap fileData { { "_CFURLString", QUrl::fromLocalFile(path).toString() }, { "_CFURLStringType", 15 } };
    return QVariantMap { { "tile-data", QVariantMap { { "file-data", fileData }, { "bundle-identifier", bundleId } } },
        { "tile-type", "file-tile" } };
}

inline bool buildMac()
{
    SampleMac mac;
    mac.addApplication({ .name = "Tallyho", .bundleId = kTallyho, .version = "2.4" });
    for (int index = 0; index < kSupportFiles; ++index)
        mac.addFile(QStringLiteral("~/Library/Application Support/Tallyho/doc%1.txt").arg(index), 1000);
    for (int index = 0; index < kCacheFiles; ++index)
        mac.addFile(QStringLiteral("~/Library/Caches/com.tallyho.mac/blob%1").arg(index), 2000);
    mac.addPreferences("~/Library/Preferences/com.tallyho.mac.plist", { { "a", 1 } });

    mac.addApplication({ .name = "Marlin", .bundleId = kMarlin });
    mac.addPreferences("~/Library/Preferences/com.marlin.editor.plist", { { "a", 1 } });
    mac.addFolder("~/Library/Caches/com.marlin.editor", 3000);

    mac.addApplication({ .name = "Pier Draw", .bundleId = "com.pier.draw", .folder = kSuite });
    mac.addApplication({ .name = "Pier Paint", .bundleId = "com.pier.paint", .folder = kSuite });
    mac.addFile(kSuite + QStringLiteral("/Licence.rtf"), 100);
    mac.addPreferences("~/Library/Preferences/com.pier.draw.plist", { { "a", 1 } });

    // A name that must be escaped in marked-up text.
    mac.addApplication({ .name = "Bolt & <Nut>", .bundleId = kBoltNut });
    mac.addPreferences("~/Library/Preferences/com.boltnut.app.plist", { { "a", 1 } });

    // What an application long gone left behind.
    mac.addPreferences("~/Library/Preferences/com.fernhill.gone.plist", { { "a", 1 } });
    mac.addFolder("~/Library/Caches/com.fernhill.gone", 500);
    if (!mac.build())
        return false;

    if (!Platform::UserDefaults::setPersistentDomain(
            QVariantMap { { "persistent-apps", QVariantList { dockTile(kTallyhoBundle, kTallyho) } } },
            DockChanger::dockDomainName()))
        return false;
    return Platform::SessionLoginItemList::appendItem(
               Platform::SessionLoginItemEntry { QUrl::fromLocalFile(kTallyhoBundle), QStringLiteral("Tallyho") })
        == 0;
}

using ScanDriving::flushMainQueue;
using ScanDriving::text;

// One full scan, its sizes calculated.
inline bool scan()
{
    ScanDriving::ScanNotifications notifications;
    AppsListManager::GetInstance()->rescan();
    return ScanDriving::waitForScans(notifications, 1);
}

inline bool buildAndScan()
{
    return buildMac() && scan();
}

inline std::shared_ptr<AppsListEntry> application(const QString& bundleId)
{
    return AppsListManager::GetInstance()->getList()->getAppWithIdentifier(
        DomainBundleIdentifier::initWithBundleId(bundleId));
}

inline std::shared_ptr<AppsListEntry> leftover(const QString& bundleId)
{
    return AppsListManager::GetInstance()->getLeftovers()->getAppWithIdentifier(
        DomainBundleIdentifier::initWithBundleId(bundleId));
}

inline std::shared_ptr<AppsGroupItem> suite()
{
    for (const auto& entry : AppsListManager::GetInstance()->getList()->getAppsWithSort(SortType::Unsorted)) {
        if (const auto group = std::dynamic_pointer_cast<AppsGroupItem>(entry))
            return group;
    }
    return nullptr;
}

// The related file of the item at the path; none when it has none.
inline std::shared_ptr<AppDependencyItem> relatedFile(const std::shared_ptr<AppsContainer>& item, const QString& path)
{
    std::shared_ptr<AppDependencyItem> found;
    if (const auto list = item ? item->getDependencies() : nullptr) {
        list->iterateAllDependencyItemsWithBlock([&](const std::shared_ptr<AppDependencyItem>& file) {
            if (file->getPath() == path)
                found = file;
        });
    }
    return found;
}

inline QStringList pathsOf(const std::vector<std::shared_ptr<AppDependencyItem>>& files)
{
    QStringList paths;
    for (const auto& file : files)
        paths << tilde(file->getPath());
    return paths;
}

// Every related file of the item, in the order its list gives them.
inline QStringList relatedPaths(const std::shared_ptr<AppsContainer>& item)
{
    std::vector<std::shared_ptr<AppDependencyItem>> files;
    item->getDependencies()->iterateAllDependencyItemsWithBlock(
        [&](const std::shared_ptr<AppDependencyItem>& file) { files.push_back(file); });
    return pathsOf(files);
}

// The scanned Mac with its applications at hand; the extension groups a
// test installs are taken away after it.
class ScannedMacTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(buildAndScan());
        tallyho = application(kTallyho);
        marlin = application(kMarlin);
        bolt = application(kBoltNut);
        gone = leftover(kGone);
        pier = suite();
        ASSERT_TRUE(tallyho && marlin && bolt && gone && pier);
    }
    void TearDown() override { ExtManager::sharedManager()->setExtGroups(nullptr); }

    std::shared_ptr<AppsListEntry> tallyho;
    std::shared_ptr<AppsListEntry> marlin;
    std::shared_ptr<AppsListEntry> bolt;
    std::shared_ptr<AppsListEntry> gone;
    std::shared_ptr<AppsGroupItem> pier;
};

} // namespace RemovalFixture
