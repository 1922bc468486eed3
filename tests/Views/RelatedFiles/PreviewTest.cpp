/*
 * Checks the preview of related files, opened with the space bar for the selected row and from the
 * context menu for the clicked one. A test shows an application, finds a row by its path and
 * triggers the preview, then looks at two shared objects: the panel for what is visible, and the
 * quick look controller for the path. Because both outlive a test, the panel is hidden afterwards,
 * and the test that expects no path empties the controller first.
 */
#include <gtest/gtest.h>

#include "Views/RelatedFiles/RelatedFilesFixture.h"

#include "Platform/UI/Widgets/PreviewPanel.h"
#include "Views/Dialogs/QuickLookController.h"
#include "Views/Support/DrawnText.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace PreviewTestFile {

using RelatedFilesFixture::RelatedFilesTest;

namespace {

class PreviewTest : public RelatedFilesTest {
protected:
    void TearDown() override
    {
        // A panel left open would make panelShown() true in a following test. Asking whether it
        // exists comes first, so that a test without a preview has nothing to hide.
        if (Platform::PreviewPanel::sharedPreviewPanelExists())
            Platform::PreviewPanel::sharedPreviewPanel()->orderOut();
        RelatedFilesTest::TearDown();
    }

    static bool panelShown()
    {
        return Platform::PreviewPanel::sharedPreviewPanelExists()
            && Platform::PreviewPanel::sharedPreviewPanel()->isVisible();
    }
    static std::optional<QString> previewedPath()
    {
        return QuickLookController::sharedQuickLookController()->currentFilePath();
    }

    // Opens the context menu of the row as a right click does and answers
    // the action with the title.
    QAction* contextMenuAction(qsizetype row, const QString& title)
    {
        // The row's rectangle is in the coordinates of the scrolled content, while the event needs
        // those of the viewport. A row centred at 500 with the view scrolled to 300 is clicked at
        // 200.
        const QPointF centre = outline().rectOfRow(row).center() - QPointF(0, outline().visibleRect().top());
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, centre.toPoint(), outline().viewport()->mapToGlobal(centre.toPoint()));
        QCoreApplication::sendEvent(outline().viewport(), &event);
        for (QAction* action : view->contextMenu()->actions()) {
            // Titles are compared as they are drawn, since "&" has a special meaning in the text
            // of an action. The menu stays open after this, so the caller closes it.
            if (ViewsTestSupport::drawnText(action->text()) == title)
                return action;
        }
        return nullptr;
    }

    const QString preferences = RemovalFixture::fromHome("Library/Preferences/com.tallyho.mac.plist");
};

} // namespace

TEST_F(PreviewTest, SpacePreviewsTheSelectedFileAndTheContextMenuTheClickedOne)
{
    show(tallyho);
    const qsizetype row = rowOfPath(preferences);
    ASSERT_GE(row, 0);
    outline().selectRow(row);
    // The key goes to the outline, which has to have the focus to handle it.
    focusOutline();
    QTest::keyClick(&outline(), Qt::Key_Space);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(previewedPath(), preferences);
    EXPECT_EQ(Platform::PreviewPanel::sharedPreviewPanel()->shownTitle(), QStringLiteral("com.tallyho.mac.plist"));
    // Hidden again, so that the panel found later must have been opened by the menu.
    Platform::PreviewPanel::sharedPreviewPanel()->orderOut();

    const qsizetype bundleRow = rowOfPath(RemovalFixture::kTallyhoBundle);
    ASSERT_GE(bundleRow, 0);
    // The selection is still on the preferences file, so a preview of the bundle shows that the
    // menu goes by the clicked row.
    QAction* quickLook = contextMenuAction(bundleRow, QStringLiteral("Quick Look"));
    ASSERT_NE(quickLook, nullptr);
    EXPECT_TRUE(quickLook->isEnabled());
    quickLook->trigger();
    view->contextMenu()->close();
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(previewedPath(), RemovalFixture::kTallyhoBundle);
    EXPECT_EQ(Platform::PreviewPanel::sharedPreviewPanel()->shownTitle(), QStringLiteral("Tallyho"));
}

// The menu names the bundle as it is called, "&" and all.
TEST_F(PreviewTest, TheContextMenuOfABundleWhoseNameHasAnAmpersandDrawsIt)
{
    show(bolt);
    const QString bundle = QStringLiteral("/Applications/Bolt & <Nut>.app");
    const qsizetype row = rowOfPath(bundle);
    ASSERT_GE(row, 0);
    ASSERT_NE(contextMenuAction(row, QStringLiteral("Launch \"Bolt & <Nut>\"")), nullptr);
    QStringList titles;
    for (const QAction* action : view->contextMenu()->actions()) {
        // Separators have no title and would put empty strings into the comparison.
        if (!action->isSeparator())
            titles << ViewsTestSupport::drawnText(action->text());
    }
    view->contextMenu()->close();
    EXPECT_EQ(titles,
        (QStringList { "Launch \"Bolt & <Nut>\"", "Reveal in Finder", "Get Info", "Quick Look",
            "Look Up \"Bolt & <Nut>\"", "Add \"Bolt & <Nut>\" to Skip List" }));
}

TEST_F(PreviewTest, SpaceOnAGroupPreviewsNothing)
{
    show(tallyho);
    // The controller is shared and may still hold the path of an earlier preview, which would be
    // mistaken for one made here.
    QuickLookController::sharedQuickLookController()->setFileItemsByPaths({});
    ASSERT_TRUE(itemAt(0).is<AppDependencyGroup>());
    outline().selectRow(0);
    focusOutline();
    QTest::keyClick(&outline(), Qt::Key_Space);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(previewedPath(), std::nullopt);
}

} // namespace PreviewTestFile
