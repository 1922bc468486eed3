#include <gtest/gtest.h>

#include "Model/ExtensionGroupsDoubles.h"

#include "NamedPipe.h"

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDir>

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
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !group->added.isEmpty(); }, 5));
    EXPECT_EQ(group->added, (QList<QStringList> { { blocker, app } }));
}

} // namespace
