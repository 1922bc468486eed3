#include <gtest/gtest.h>

#include "Views/RelatedFiles/RelatedFilesFixture.h"

#include "Core/BouncingArrow.h"
#include "Core/UserDefaultsSettings.h"
#include "Model/AppsList/BaseAppDisplayInfo.h"
#include "Platform/Foundation/Bundle.h"
#include "Views/Details/AppDependenciesContainerController.h"
#include "Views/Details/NoAppsFoundForSearchQueryVC.h"
#include "Views/Main/AppicationCellView.h"
#include "Views/Main/AppsListDataDisplayController.h"
#include "Views/Main/AppsListOutlineView.h"
#include "Platform/UI/Widgets/Button.h"
#include "Views/Main/BottomBarStatusLabel.h"
#include "Views/Main/BottomBarVC.h"
#include "Views/Main/AnimationManager.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Widgets/PreviewPanel.h"
#include "Views/Dialogs/QuickLookController.h"
#include "Model/ExtensionGroupsDoubles.h"
#include "Views/CategorySwitch/CategorySwitch.h"
#include "Views/Details/AppListExtensionsVC.h"
#include "Platform/UI/Widgets/TableView.h"
#include "Platform/Workspace/BackgroundIcons.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QLineEdit>
#include <QToolButton>
#include <QVariantAnimation>

#include "BusyThreadPool.h"
#include "HostileIcons.h"

namespace AppsListScreenTestFile {

namespace {

class AppsListScreenTest : public RelatedFilesFixture::RelatedFilesTest {
protected:
    void SetUp() override
    {
        RelatedFilesTest::SetUp();
        UserDefaultsSettings::resetBouncingAnimationForTesting();
    }

    AppsListVC& list() const { return *screen->appsListVC(); }

    // Types the text into the list's search field and lets the pane follow.
    NoAppsFoundForSearchQueryVC* search(const QString& text)
    {
        QLineEdit* field = list().searchTextField();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        return type(text);
    }
    // Types the text after what the search field holds.
    NoAppsFoundForSearchQueryVC* type(const QString& text)
    {
        QLineEdit* field = list().searchTextField();
        field->setFocus();
        field->end(false);
        QTest::keyClicks(field, text);
        settle();
        NoAppsFoundForSearchQueryVC* shown = screen->dependenciesDisplayController()->noAppsFoundForSearchQueryVC();
        return shown && !shown->isHidden() ? shown : nullptr;
    }

    // Switches the screen and lets the pane follow, on the next turn.
    void showScreen(unsigned state)
    {
        bool shown = false;
        list().showScreenState(state, false, [&](bool done) { shown = done; });
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return shown; }, 30.0));
        settle();
    }

    AppicationCellView* cellOf(const std::shared_ptr<AppsListEntry>& item) const
    {
        const qsizetype row = list().dataDisplayController()->rowForItem(item);
        return qobject_cast<AppicationCellView*>(list().appContainersOutlineView()->viewAtColumn(0, row, true));
    }

    static bool bounces(const NoAppsFoundForSearchQueryVC& view)
    {
        const QVariantAnimation* animation = view.arrowAnimation();
        return animation && animation->objectName() == QStringLiteral("Jumping")
            && animation->state() == QAbstractAnimation::Running && animation->loopCount() == -1;
    }
};

} // namespace

TEST_F(AppsListScreenTest, NamesTheSearchOffersToClearItAndBouncesTheArrowOnce)
{
    EXPECT_EQ(search("Tally"), nullptr) << "a search that finds something shows no such view";

    NoAppsFoundForSearchQueryVC* view = search("zzz");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->textLabel()->text(), QStringLiteral("No applications found for \"zzz\"."));
    EXPECT_EQ(view->clearSearchQueryLabel()->text(), QStringLiteral("Clear searched text to show all items."));
    EXPECT_FALSE(view->appImage()->pixmap().isNull());
    EXPECT_TRUE(bounces(*view));
    EXPECT_FALSE(UserDefaultsSettings::shouldApplyBouncingAnimationForArrow(BouncingArrow::NoAppsForSearchQuery));
    // The arrow points at the search field, at its height.
    const QLineEdit* field = list().searchTextField();
    const QPoint fieldCentre = view->mapFrom(screen.get(), field->mapTo(screen.get(), field->rect().center()));
    EXPECT_NEAR(view->arrowImage()->geometry().center().y(), fieldCentre.y(), 2);
    ViewsTestSupport::saveScreenshot(*screen, QStringLiteral("AppsList-no-results"));

    // A new query changes the sentence of the same view; it keeps bouncing.
    EXPECT_EQ(type("q"), view);
    EXPECT_EQ(view->textLabel()->text(), QStringLiteral("No applications found for \"zzzq\"."));
    EXPECT_TRUE(bounces(*view));

    // Once the view has gone, the next one of its kind keeps its arrow still;
    // the leftovers' kind still bounces once.
    QTest::mouseClick(list().clearSearchTextButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(screen->dependenciesDisplayController()->noAppsFoundForSearchQueryVC(), nullptr);
    view = search("zzz");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(bounces(*view));

    showScreen(1);
    view = search("zzz");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->textLabel()->text(), QStringLiteral("No remains found for \"zzz\"."));
    EXPECT_TRUE(bounces(*view));
    EXPECT_FALSE(UserDefaultsSettings::shouldApplyBouncingAnimationForArrow(BouncingArrow::NoRemainsFotSearchQuery));
}

// A leftover has no bundle to take an icon from: its row shows the
// program's own leftover image.
TEST_F(AppsListScreenTest, ALeftoverRowShowsTheLeftoverIcon)
{
    showScreen(1);
    // The row shows once the list's held-back update has come; its icon is
    // read off the main thread: on a loaded machine both come late.
    AppicationCellView* cell = nullptr;
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return (cell = cellOf(gone)) != nullptr; }, 30.0));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !cell->imageViewApplication()->pixmap().isNull(); }, 30.0));
    const QPixmap shown = cell->imageViewApplication()->pixmap();
    ASSERT_FALSE(shown.isNull());
    const QString file = Platform::Bundle::mainBundle()->pathForResource(
        BaseAppDisplayInfo::leftoverIconName(), QStringLiteral("svg"));
    ASSERT_FALSE(file.isEmpty()) << "the leftover icon is shipped";
    QSvgRenderer renderer(file);
    ASSERT_TRUE(renderer.isValid());
    QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    renderer.render(&painter);
    painter.end();
    // The row draws that image, scaled to its side: its colours are there.
    const QImage image = shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QPoint middle(image.width() / 2, image.height() / 2);
    EXPECT_EQ(image.pixelColor(middle).alpha(), 255);
    EXPECT_LT(qAbs(image.pixelColor(middle).blue() - expected.pixelColor(middle).blue()), 40);
    ViewsTestSupport::saveScreenshot(*screen, QStringLiteral("AppsList-remains"));
}

TEST_F(AppsListScreenTest, TheBottomBarCountsApplicationsUntilOneIsPartlySelectedAndThenFiles)
{
    BottomBarVC& bar = *screen->bottomBarVC();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return cellOf(marlin) != nullptr; }, 30.0));
    cellOf(marlin)->checkbox()->click();
    settle();
    ASSERT_EQ(marlin->dependenciesContainer()->getRemoveState(), 1);
    // The size the row shows is the size of all its files. The bar follows
    // the selection's notification, which a loaded machine may deliver late.
    const QString oneApplication = QStringLiteral("1 application - <b>%1</b>").arg(cellOf(marlin)->sizeLabel()->text());
    Platform::RunLoop::runUntil([&] { return bar.statusMarkedUpText() == oneApplication; }, 30.0);
    EXPECT_EQ(bar.statusMarkedUpText(), oneApplication);
    EXPECT_FALSE(bar.statusLabel()->isHidden());

    int marlinFiles = 0;
    marlin->getDependencies()->iterateAllDependencyItemsWithBlock(
        [&](const std::shared_ptr<AppDependencyItem>&) { ++marlinFiles; });
    const auto preferences
        = RemovalFixture::relatedFile(tallyho, RemovalFixture::fromHome("Library/Preferences/com.tallyho.mac.plist"));
    ASSERT_TRUE(preferences);
    preferences->setSelection(true);
    tallyho->getDependencies()->notifyViewModelListenersThatSelectionChanged();
    settle();
    ASSERT_EQ(tallyho->dependenciesContainer()->getRemoveState(), -1);
    const QString files = QStringLiteral("%1 files - <b>").arg(marlinFiles + 1);
    Platform::RunLoop::runUntil([&] { return bar.statusMarkedUpText().startsWith(files); }, 30.0);
    EXPECT_TRUE(bar.statusMarkedUpText().startsWith(files)) << bar.statusMarkedUpText().toStdString();
    ViewsTestSupport::saveScreenshot(*screen, QStringLiteral("AppsList-screen-selection"));

    // Nothing selected: the summary goes.
    cellOf(marlin)->checkbox()->click();
    preferences->setSelection(false);
    tallyho->getDependencies()->notifyViewModelListenersThatSelectionChanged();
    settle();
    Platform::RunLoop::runUntil([&] { return bar.statusLabel()->isHidden(); }, 30.0);
    EXPECT_TRUE(bar.statusLabel()->isHidden());
}

TEST_F(AppsListScreenTest, SpacePreviewsTheSelectedApplicationAndClosesThePreviewAgain)
{
    const auto panelShown = [] {
        return Platform::PreviewPanel::sharedPreviewPanelExists()
            && Platform::PreviewPanel::sharedPreviewPanel()->isVisible();
    };
    settle();
    list().dataDisplayController()->selectItem(tallyho);
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get(), 30000));
    AppsListOutlineView* outline = list().appContainersOutlineView();
    outline->setFocus();
    ASSERT_EQ(list().getSelectedAppItem(), tallyho);

    QTest::keyClick(outline, Qt::Key_Space);
    ASSERT_TRUE(Platform::RunLoop::runUntil(panelShown, 30));
    EXPECT_EQ(QuickLookController::sharedQuickLookController()->currentFilePath(), RemovalFixture::kTallyhoBundle);
    settle();
    ViewsTestSupport::saveScreenshot(
        *Platform::PreviewPanel::sharedPreviewPanel(), QStringLiteral("AppsList-quick-look"));

    // Space in the list again closes it.
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get(), 30000));
    outline->setFocus();
    QTest::keyClick(outline, Qt::Key_Space);
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return !panelShown(); }, 30));

    // Typed into the search field, a space is only text.
    list().searchTextField()->setFocus();
    QTest::keyClick(list().searchTextField(), Qt::Key_Space);
    settle();
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(list().searchTextField()->text(), QStringLiteral(" "));
}

TEST_F(AppsListScreenTest, TheExtensionsScreenCoversTheListBelowTheSwitchWithTheGroupsAndHidesTheSearch)
{
    const auto groups = ExtensionGroupsDoubles::installAllKinds();
    groups[ExtGroupTypeLaunchAgents]->fill(4, 2'000'000, 1);
    groups[ExtGroupTypeLoginItems]->fill(2, 300'000);
    groups[ExtGroupTypeInstallations]->fill(14, 80'000'000, 12);
    groups[ExtGroupTypeInstallations]->all[0]->setIsNewest(true);
    groups[ExtGroupTypeScreenSavers]->fill(1, 5'000'000);
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get(), 30000));
    list().searchTextField()->setText(QStringLiteral("Tal"));
    EXPECT_EQ(list().appListExtVC(), nullptr) << "made on the first visit only";

    showScreen(2);
    AppListExtensionsVC* extensions = list().appListExtVC();
    ASSERT_NE(extensions, nullptr);
    EXPECT_FALSE(extensions->isHidden());
    EXPECT_EQ(extensions->geometry(),
        QRect(0, CategorySwitch::Height, list().width(), list().height() - CategorySwitch::Height));
    EXPECT_TRUE(list().searchTextField()->isHidden());
    EXPECT_EQ(list().searchTextField()->text(), QStringLiteral("Tal")) << "the text stays while the field is hidden";
    EXPECT_TRUE(extensions->tableView()->hasFocus());
    EXPECT_EQ(screen->shownExtGroup(), groups[ExtGroupTypeLaunchAgents]);
    settle();
    ViewsTestSupport::saveScreenshot(*screen, QStringLiteral("AppsList-extensions"));

    // Back on the applications, the groups go and the search comes back
    // empty; the next visit finds the same list.
    showScreen(0);
    EXPECT_TRUE(extensions->isHidden());
    EXPECT_FALSE(list().searchTextField()->isHidden());
    EXPECT_TRUE(list().searchTextField()->text().isEmpty());
    showScreen(2);
    EXPECT_EQ(list().appListExtVC(), extensions);
    list().showExtensionGroup(groups[ExtGroupTypeScreenSavers]);
    EXPECT_EQ(screen->shownExtGroup(), groups[ExtGroupTypeScreenSavers]);
    showScreen(0);
    ExtManager::sharedManager()->setExtGroups(nullptr);
}

TEST(AnimationManagerTest, TheBounceGoesOutAndBackInHalfASecondEachAndRests)
{
    struct Case {
        double elapsedMs;
        double offset;
    };
    // 0 → -50 and back, with a slow start: a quarter of the way in time is
    // well short of a quarter of the distance.
    for (const Case& c :
        { Case { 0, 0 }, Case { 500, -50 }, Case { 1000, 0 }, Case { 1250, 0 }, Case { 1500, 0 }, Case { 2000, -50 } })
        EXPECT_NEAR(AnimationManager::bouncingOffset(0, -50, 0.5, 0.5, c.elapsedMs), c.offset, 0.01) << c.elapsedMs;
    const double quarter = AnimationManager::bouncingOffset(0, -50, 0.5, 0.5, 125);
    EXPECT_LT(quarter, 0);
    EXPECT_GT(quarter, -12.5 / 2);
    EXPECT_NEAR(AnimationManager::bouncingOffset(0, -50, 0.5, 0.5, 375),
        AnimationManager::bouncingOffset(0, -50, 0.5, 0.5, 625), 0.01)
        << "the way back retraces the way out";
    // Without rest the next bounce starts at once.
    EXPECT_NEAR(AnimationManager::bouncingOffset(0, -50, 0.5, 0, 1500), -50, 0.01);

    QObject owner;
    QVariantAnimation* withRest = AnimationManager::bouncingAlongXAxisFrom(0, -50, false, {}, &owner);
    QVariantAnimation* withoutRest = AnimationManager::bouncingAlongXAxisFrom(0, -50, true, {}, &owner);
    EXPECT_EQ(withRest->duration(), 1500);
    EXPECT_EQ(withoutRest->duration(), 1000);
    EXPECT_EQ(withRest->loopCount(), -1);
}

// An application's icon comes from its bundle's files, which may take long
// or never answer: the list never reads them on the main thread. While every
// thread that reads icons is busy its row shows the generic application icon,
// and it shows the bundle's own icon once that was read.
TEST_F(AppsListScreenTest, AnApplicationsIconIsReadOffTheMainThreadAndItsRowShowsItOnceRead)
{
    ASSERT_TRUE(giveBundleAnIcon(RemovalFixture::kTallyhoBundle, HostileIcons::solid(64, Qt::red)));
    const auto middleOf = [this] {
        AppicationCellView* cell = cellOf(tallyho);
        const QImage image = cell ? cell->imageViewApplication()->pixmap().toImage() : QImage();
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    };
    BusyThreadPool busy(Platform::BackgroundIcons::threads());
    AppicationCellView::forgetIcons();
    list().appContainersOutlineView()->reloadData();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return cellOf(tallyho) != nullptr; }, 30.0));
    const QImage generic = Platform::WorkspaceIcons::genericIconImage(
        Platform::WorkspaceIcons::GenericIcon::Application, cellOf(tallyho)->imageViewApplication()->width());
    EXPECT_EQ(middleOf(), generic.pixelColor(generic.width() / 2, generic.height() / 2));
    busy.release();
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return middleOf() == QColor(Qt::red); }, 30));
}

} // namespace AppsListScreenTestFile
