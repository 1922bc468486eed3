// The leftovers that are new since the user last opened the tab, as the main
// window shows them: the count on the category switch, the rows first and
// badged, and what opening the tab saves.

#include "Views/Review/ReviewFixture.h"

#include "Model/AppsList/AppsList.h"
#include "Model/Leftovers/ContentTracker.h"
#include "Model/Leftovers/ContentTrackerManager.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/PrivateFolder.h"
#include "Views/CategorySwitch/CategorySwitch.h"
#include "Views/CategorySwitch/CategorySwitchElement.h"
#include "Views/Main/AppsListDataDisplayController.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/AppicationCellView.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Main/ToolBarVC.h"

#include <QLabel>

namespace NewLeftoversTestFile {

using namespace ReviewFixture;

namespace {

class NewLeftoversTest : public ReviewTest {
protected:
    // Three more applications gone; the last run saw only the oldest
    // leftover.
    bool addToMac() override
    {
        SampleMac mac;
        for (const char* gone : { "com.quarry.gone", "com.tundra.gone", "com.willow.gone" }) {
            mac.addPreferences(
                QStringLiteral("~/Library/Preferences/%1.plist").arg(QLatin1String(gone)), { { "a", 1 } });
            mac.addFolder(QStringLiteral("~/Library/Caches/%1").arg(QLatin1String(gone)), 40000);
        }
        if (!mac.build())
            return false;
        const QString folder = ContentTrackerManager::generateTrackersFolderURL();
        return Platform::PrivateFolder::open(folder).replaceFile(QStringLiteral("remains.dat"),
            Platform::KeyedArchive::archivedDataWithRootObject(QVariantMap { { QStringLiteral("content"),
                QVariantList { QByteArray("bi:com.fernhill"), QByteArray("bi:com.long.gone") } } }));
    }
    CategorySwitchElement* remainsElement() const
    {
        auto* categories = dynamic_cast<CategorySwitch*>(screen().toolBarVC()->switchVC());
        return categories ? categories->elementOfType(CategorySwitchRemains) : nullptr;
    }
};

} // namespace

TEST_F(NewLeftoversTest, TheSwitchCountsThemAndTheListShowsThemFirstWithTheirBadges)
{
    const auto leftovers = AppsListManager::GetInstance()->getLeftovers();
    QStringList newest;
    leftovers->iterateAllItemsWithAction([&newest](const AppsList::Entry& item, bool&) {
        if (item->isNewest())
            newest << item->domainIdentifier()->uniqueIdentifier();
    });
    newest.sort();
    EXPECT_EQ(newest.join(QLatin1Char(' ')), "bi:com.quarry bi:com.tundra bi:com.willow");
    EXPECT_EQ(leftovers->countOfNewestItems(), 3);
    CategorySwitchElement* remains = remainsElement();
    ASSERT_TRUE(remains);
    EXPECT_TRUE(remains->badgeText()->isVisible());
    EXPECT_EQ(remains->badgeText()->text(), "3");
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("new-leftovers-counted"));

    delegate->getMainWindowCtrl()->showLeftovers();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return screen().appsListVC()->isLeftoversOnScreen(); }, 30.0));
    // The rows of the new ones carry the badge; the row selected on
    // arrival was seen, and lost it (on a later turn).
    const auto badged = [&] {
        QStringList identifiers;
        for (auto* cell : window().findChildren<AppicationCellView*>()) {
            if (cell->isVisible() && cell->appItem() && !cell->newestItemBadge()->isHidden())
                identifiers << cell->appItem()->domainIdentifier()->uniqueIdentifier();
        }
        identifiers.sort();
        return identifiers.join(QLatin1Char(' '));
    };
    const QString expected = QStringLiteral("bi:com.tundra bi:com.willow");
    Platform::RunLoop::runUntil([&] { return badged() == expected; }, 30.0);
    EXPECT_EQ(badged(), expected);
    EXPECT_EQ(screen().appsListVC()->getSelectedAppItem()->domainIdentifier()->uniqueIdentifier(), "bi:com.quarry");
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("new-leftovers-listed"));
    // Newest first (rows of section titles carry no item).
    EXPECT_EQ(leftovers->displaySortType(), SortType::NewestItemsFirst);
    AppsListDataDisplayController& rows = *screen().appsListVC()->dataDisplayController();
    std::vector<bool> newestInRowOrder;
    for (qsizetype row = 0; row < 20; ++row) {
        if (const auto item = rows.appItemAtRowIndex(row))
            newestInRowOrder.push_back(item->isNewest());
    }
    EXPECT_EQ(newestInRowOrder, (std::vector<bool> { false, true, true, false }));

    // Opening the tab saved what it shows as seen; the count follows the
    // rows still marked until they are looked at.
    ContentTracker::trackingQueue()->sync([] {});
    EXPECT_EQ(leftovers->countOfNewestItems(), 2);
    // The switch's badge follows the count on the main queue.
    Platform::RunLoop::runUntil([&] { return remains->badgeText()->text() == QStringLiteral("2"); }, 30.0);
    EXPECT_EQ(remains->badgeText()->text(), "2");
    QFile file(ContentTrackerManager::generateTrackersFolderURL() + QStringLiteral("/remains.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QVariantList content = Platform::KeyedArchive::unarchivedObjectFromData(file.readAll())
                                     .toMap()
                                     .value(QStringLiteral("content"))
                                     .toList();
    EXPECT_EQ(content.size(), leftovers->countOfApps());
}

} // namespace NewLeftoversTestFile
