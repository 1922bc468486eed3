// The parts of the review screen one by one: its list, header, slide and
// the hint at a file that could not be removed.

#include "Views/Review/ReviewFixture.h"

#include "Model/RelatedFilesTestDoubles.h"

#include "Core/NSErrorExtra.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/Removal/CustomPurposeViewData.h"
#include "Model/Removal/RemoveDisplayAppDependencyItem.h"
#include "Model/Removal/RemoveDisplayItem.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Model/Removal/SelectedFilesGroupsByRemoveStatus.h"
#include "Platform/UI/Widgets/OutlineView.h"
#include "Platform/Workspace/BackgroundIcons.h"
#include "Platform/Workspace/WorkspaceIcons.h"
#include "Views/CategorySwitch/CategorySwitchInterface.h"
#include "Views/Controls/WhiteTitleButton.h"
#include "Views/Details/AttributedTextField.h"
#include "Views/Details/SelectedFilesCellView.h"
#include "Views/Details/SelectedFilesDataDisplayController.h"
#include "Views/Details/SelectedFilesDialogPurposeViewController.h"
#include "Views/Details/SelectedFilesRowView.h"
#include "Views/Details/SelectedFilesVCPresenterFromApp.h"
#include "Views/Details/SelectedFilesVCRowData.h"
#include "Views/Details/SpinningProgressIndicator.h"
#include "Views/Details/TreeItemCellView.h"
#include "Views/Details/UnremovedFileHintWC.h"
#include "Views/Main/SplitViewWithDivider.h"
#include "Views/Main/ToolBarVC.h"

#include <QDir>
#include <QFontInfo>
#include <QTextDocument>

#include "BusyThreadPool.h"
#include "HostileIcons.h"

namespace ReviewPartsTestFile {

using namespace ReviewFixture;
using RemovalFixture::fromHome;

namespace {

// Drives the review screen's parts through a scanned main window and checks what their widgets
// show, down to pixels, positions and drawn text. Most tests open a review with openReviewOf and
// then read its outline view row by row through the helpers below; the reveal button, header and
// hint tests use the widget by itself. The row helpers dereference review(), so a review must be
// open before they are called. Row numbers count the rows as currently expanded, so expanding,
// collapsing or regrouping changes which item a number means. Tests about the slide turn real
// animation time back on, because the fixture sets its factor to 0.
class ReviewPartsTest : public ReviewTest {
protected:
    Platform::OutlineView& outline() const { return *review()->outlineView(); }
    SelectedFilesDataDisplayController& list() const { return *review()->displayController(); }
    std::shared_ptr<SelectedFilesVCRowData> rowData(qsizetype row) const
    {
        return outline().itemAtRow(row).as<SelectedFilesVCRowData>();
    }
    SelectedFilesCellView* cell(qsizetype row) const
    {
        // The cast answers null when the row's view is of another class, so a test that walks
        // mixed rows has to check the result before using it.
        return qobject_cast<SelectedFilesCellView*>(outline().viewAtColumn(0, row, true));
    }
    bool isGroupRow(qsizetype row) const { return outline().itemAtRow(row).is<SelectedFilesGroupName>(); }
    bool beforeGroupFlag(qsizetype row) const
    {
        auto* view = qobject_cast<SelectedFilesRowView*>(outline().rowViewAtRow(row, true));
        // A row without a row view of this class reads as not marked, so a false answer says more
        // when a neighbouring row is seen to be marked at the same time.
        return view && view->rowBeforeGroupRow();
    }
};

// The darkest grey level the widget draws on white (255: nothing drawn).
int darkestGrey(QWidget& widget)
{
    // Drawn at twice the size with a matching pixel ratio: a 60 by 20 widget gives a 120 by 40
    // image. Thin strokes of letters then cover whole pixels, and the darkest one comes close to
    // the text's real colour instead of an antialiased edge.
    QImage image(widget.size() * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    // DrawWindowBackground is left out on purpose: the white fill stays behind the text, so the
    // grey level depends on the text's colour and opacity and not on the window's background.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    }
    return darkest;
}

// The size and the flag are separate because the header tells three situations apart: no size yet,
// a sum that is still growing, and a final size.
std::shared_ptr<CustomPurposeViewData> purpose(const QString& text, std::optional<uint64_t> size, bool calculated)
{
    auto data = std::make_shared<CustomPurposeViewData>();
    data->setPurposeText(text);
    data->setSelectedSize(size);
    data->setIsSizeCalculated(calculated);
    return data;
}

} // namespace

TEST_F(ReviewPartsTest, OneApplicationIsOneExpandedRowWithItsRelatedItemsUnder)
{
    ASSERT_TRUE(openReviewOf(tallyho));
    // datasOfRows() holds the top rows only, while numberOfRows() further down also counts the
    // children of expanded rows. With 4 related items the first is 1 and the second 5.
    ASSERT_EQ(list().datasOfRows().size(), 1u) << "one kind only: no group row";
    const auto app = rowData(0);
    ASSERT_TRUE(app);
    EXPECT_TRUE(app->isAppWithItems);
    EXPECT_TRUE(outline().isItemExpanded(outline().itemAtRow(0)));
    EXPECT_EQ(outline().numberOfRows(), 1 + qsizetype(app->removeList.size()));
    EXPECT_EQ(outline().rectOfRow(0).height(), SelectedFilesCellView::AppHeight);
    EXPECT_EQ(outline().rectOfRow(1).height(), 20);
    SelectedFilesCellView* appCell = cell(0);
    ASSERT_TRUE(appCell);
    EXPECT_EQ(appCell->kind(), SelectedFilesCellView::Kind::App);
    EXPECT_EQ(appCell->textField()->text(), "Tallyho");
    EXPECT_GT(app->countOfItems, 1);
    // Only the beginning is compared, and without the plural ending: for a count of 5 the prefix
    // "└ 5 item" also matches "└ 5 items" and whatever follows it.
    EXPECT_TRUE(appCell->appItemsDescription()->text().startsWith(QStringLiteral("└ %1 item").arg(app->countOfItems)))
        << appCell->appItemsDescription()->text().toStdString();
    EXPECT_EQ(appCell->textField()->x(), 90) << "an application uninstalled whole";
    // QRect::bottom() is the last row of pixels inside the rectangle, hence the extra 1. A label
    // whose bottom() is 27 in a cell 60 high leaves 60 - 27 - 1 = 32 pixels below it.
    EXPECT_EQ(appCell->height() - appCell->textField()->geometry().bottom() - 1, 32);
}

TEST_F(ReviewPartsTest, TheGroupingsByStatusHeadTheirGroupsAndMarkTheRowsBeforeThem)
{
    // Selected before openReviewOf adds Marlin to the selection, so that one review covers both
    // applications.
    tallyho->dependenciesContainer()->setSelection(true);
    ASSERT_TRUE(openReviewOf(marlin));
    const auto job = review()->removerDisplayInfo();
    // Exactly two are needed: the last item is about to be marked as removed, and the other one
    // has to remain for the first group.
    ASSERT_EQ(job->items().size(), 2u);
    // The second application counts as removed: it goes below.
    const auto removedRow = job->items().back();
    // An application's row takes its status from its sub-items, so each of them is marked. Only
    // the model changes here; the files stay on disk.
    for (const auto& sub : removedRow->subItems())
        sub->setIsMarkedAsRemoved(true);
    SelectedFilesGroupsByRemoveStatus status;
    status.setNotRemovedItemsGroupName("Not Removed Items");
    status.setRemovedItemsGroupName("Successfully Removed Items");
    list().displayGroups(status);
    // Both applications are collapsed in this display: heading, remaining application, heading,
    // removed application, as rows 0 to 3. The row numbers used below rest on this layout.
    ASSERT_EQ(outline().numberOfRows(), 4);
    EXPECT_TRUE(isGroupRow(0));
    EXPECT_TRUE(isGroupRow(2));
    EXPECT_EQ(outline().rectOfRow(0).height(), 30);
    // Row 1 stands directly above the heading in row 2. Row 3 is the last row and has no heading
    // after it.
    EXPECT_TRUE(beforeGroupFlag(1));
    EXPECT_FALSE(beforeGroupFlag(3));

    // Expanding the row above the group moves the mark to its last child.
    const qsizetype children = qsizetype(rowData(1)->removeList.size());
    // With 3 children these take rows 2 to 4 and push the second heading to row 5, so the mark
    // belongs on row 1 + 3 = 4 and has to leave row 1.
    outline().expandItem(outline().itemAtRow(1));
    EXPECT_FALSE(beforeGroupFlag(1));
    EXPECT_TRUE(beforeGroupFlag(1 + children));
    outline().collapseItem(outline().itemAtRow(1));
    EXPECT_TRUE(beforeGroupFlag(1));

    // The removed row is faded and marked, and offers no reveal.
    SelectedFilesCellView* removed = cell(3);
    // Row 3 is the removed application again only because row 1 was collapsed above; while it was
    // expanded, the number meant another row.
    ASSERT_TRUE(removed);
    // isVisible() also depends on the widgets around the button, so a button that is not itself
    // hidden is enough here.
    EXPECT_TRUE(removed->statusButton()->isVisible() || !removed->statusButton()->isHidden());
    EXPECT_FALSE(removed->statusButton()->image().isNull());
    EXPECT_NEAR(removed->textField()->palette().color(QPalette::WindowText).alphaF(), 0.5, 0.01);
    // At half opacity on white a grey level g is drawn at about (g + 255) / 2, so even black text
    // gets no darker than about 127. A level below 120, as asked of the other row, therefore
    // cannot come from faded text.
    EXPECT_GT(darkestGrey(*removed->textField()), 140) << "drawn faded";
    EXPECT_LT(darkestGrey(*cell(1)->textField()), 120) << "a row not removed is drawn in full";
    // A cell without a path has nothing to reveal; the reveal button's own test shows that a plain
    // file row with an empty path keeps the button hidden.
    EXPECT_TRUE(removed->path().isEmpty());

    // A grouping without removed rows shows no empty group.
    for (const auto& sub : removedRow->subItems())
        sub->setIsMarkedAsRemoved(false);
    // The groups are worked out anew from the marks at each call, so the same status object serves
    // twice. One heading and two applications make 3 rows; an empty second group would add a
    // fourth.
    list().displayGroups(status);
    EXPECT_EQ(outline().numberOfRows(), 3);
    EXPECT_FALSE(outline().isGroupRow(2));
}

TEST_F(ReviewPartsTest, TheRevealButtonShowsUnderThePointerOnlyWhereItCanReveal)
{
    SelectedFilesCellView cell(SelectedFilesCellView::Kind::Single);
    cell.resize(600, 38);
    cell.show();
    // The pointer is put in the middle of the 600 by 38 cell, so the cases below differ only in
    // path, kind and removal state.
    QCursor::setPos(cell.mapToGlobal(QPoint(300, 19)));
    const struct {
        const char* what;
        QString path;
        int32_t depType;
        bool removing;
        bool shows;
    } cases[] = {
        { "a file", "/Applications/Marlin.app", SelectedFilesVCRowData::File, false, true },
        { "a file while removing", "/Applications/Marlin.app", SelectedFilesVCRowData::File, true, false },
        { "a Dock icon", "/Applications/Marlin.app", SelectedFilesVCRowData::DockIcon, false, false },
        { "a login item without a path", "", SelectedFilesVCRowData::LoginItem, false, true },
        { "a row without a path", "", SelectedFilesVCRowData::File, false, false },
    };
    for (const auto& c : cases) {
        cell.setPath(c.path);
        cell.setDepType(c.depType);
        cell.setIsRemovingProcessing(c.removing);
        // Called after the three setters, so that the button is judged by the values of this case.
        // It has to hide the button as well as show it: the second case follows one that left it
        // visible.
        cell.tryToShowOpenButton();
        EXPECT_EQ(cell.openButton()->isVisible(), c.shows) << c.what;
    }
    QCursor::setPos(cell.mapToGlobal(QPoint(900, 200)));
    cell.tryToShowOpenButton();
    EXPECT_FALSE(cell.openButton()->isVisible()) << "the pointer left";
}

TEST_F(ReviewPartsTest, TheHeaderShowsItsDataOnceLoadedAndTheSpinnerFollowsTheSize)
{
    SelectedFilesDialogPurposeViewController header;
    header.resize(700, 44);
    header.setDisplayInfo(purpose("<b>Tallyho</b> Uninstalling", 2048, false));
    // Data may arrive before the header has its labels. It is kept until awakeFromNib, and setting
    // it must not load the view by itself.
    EXPECT_FALSE(header.isViewLoaded());
    header.awakeFromNib();
    header.show();
    EXPECT_EQ(header.purposeTitle()->stringValue(), "Tallyho Uninstalling");
    // 2048 bytes are shown although the calculation goes on: a partial sum and the spinner stand
    // side by side.
    EXPECT_EQ(header.selectedSizeLabel()->text(), "2 KB");
    EXPECT_TRUE(header.selectedSizeProgressCalculation()->isVisible());
    EXPECT_TRUE(header.selectedSizeProgressCalculation()->isAnimating());
    const auto& title = header.purposeTitle()->attributedStringValue();
    // QFontInfo tells the size of the font really used, where the QFont would only repeat what was
    // requested.
    EXPECT_EQ(QFontInfo(*title.attributesAt(0).font).pixelSize(), 16);
    EXPECT_TRUE(title.attributesAt(0).font->bold());
    // "Tallyho" takes positions 0 to 6 and the space position 7, so 8 is the first letter of
    // "Uninstalling", which lies outside the bold markup.
    EXPECT_FALSE(title.attributesAt(8).font->bold());
    EXPECT_EQ(title.attributesAt(8).paragraphStyle->lineBreakMode, Platform::LineBreakMode::TruncatingMiddle);
    ViewsTestSupport::saveScreenshot(header, QStringLiteral("review-header-calculating"));

    header.setDisplayInfo(purpose("<b>Tallyho</b> Uninstalling", std::nullopt, false));
    // Without a size the label must be emptied; otherwise the "2 KB" of the data before would stay
    // on screen.
    EXPECT_TRUE(header.selectedSizeLabel()->text().isEmpty());
    EXPECT_TRUE(header.selectedSizeProgressCalculation()->isVisible());
    header.setDisplayInfo(purpose("<b>Tallyho</b> Uninstalling", 4096, true));
    // The spinner stops because of the calculated flag, not because a size is there: the first
    // data had a size too and kept it turning.
    EXPECT_FALSE(header.selectedSizeProgressCalculation()->isVisible());
    EXPECT_FALSE(header.selectedSizeProgressCalculation()->isAnimating());
}

TEST_F(ReviewPartsTest, AnApplicationNameIsShownLiterallyInTheHeader)
{
    const auto bolt = RemovalFixture::application(RemovalFixture::kBoltNut);
    ASSERT_TRUE(bolt);
    ASSERT_TRUE(openReviewOf(bolt));
    // The header's text is markup, so the name has to be escaped on its way in. Unescaped, "<Nut>"
    // would be taken for a tag and vanish from the title.
    EXPECT_EQ(review()->purposeTitleViewController()->purposeTitle()->stringValue(), "Bolt & <Nut> Uninstalling");
    ViewsTestSupport::saveScreenshot(*review(), QStringLiteral("review-begin-escaped-name"));
}

TEST_F(ReviewPartsTest, TheReviewSlidesDownOverTheListAndUpAgain)
{
    Platform::AnimationDuration::setFactor(1);
    QWidget* categorySwitch = screen().toolBarVC()->switchVC()->view();
    ASSERT_TRUE(categorySwitch->isVisible());
    // The steps of openReviewOf are done by hand, because it returns only once the review is in
    // place, and this test needs the moments before and during the slide.
    tallyho->dependenciesContainer()->setSelection(true);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return screen().bottomBarVC()->removeButton()->isEnabled(); }, 30.0));
    screen().bottomBarVC()->removeButton()->click();
    ASSERT_TRUE(review());
    const int height = review()->height();
    EXPECT_EQ(review()->pos(), QPoint(0, -height)) << "waiting above the visible area";
    auto presenter = screen().removeDialogVCPresenter();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return presenter->isAnimating(); }, 30.0));
    EXPECT_FALSE(categorySwitch->isVisible());
    EXPECT_TRUE(screen().splitView()->isVisible()) << "under the review until the slide ends";
    bool refused = true;
    presenter->showAnimated(true, [&](bool shown) { refused = !shown; });
    EXPECT_TRUE(refused) << "one slide at a time";
    // Starts as true, so the expectation below holds only if the refusal is reported within the
    // call itself, without a turn of the run loop.
    bool closeAnswered = true;
    review()->hideAnimationWithCompletion([&](bool closed) { closeAnswered = closed; });
    EXPECT_FALSE(closeAnswered) << "no close while sliding";
    // The review moves from -height up to 0, so a larger y later on shows that the two refused
    // calls neither stopped the slide nor turned it round.
    const int midway = review()->y();
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return review()->y() > midway; }, 30.0));
    // The list under the review is hidden only at the end of the slide, so its visibility may be
    // checked only after the presenter is ready again.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return presenter->isReadyToWork(); }, 30.0));
    EXPECT_EQ(review()->pos(), QPoint(0, 0));
    EXPECT_FALSE(screen().splitView()->isVisible());

    bool closed = false;
    review()->hideAnimationWithCompletion([&](bool done) { closed = done; });
    EXPECT_TRUE(screen().splitView()->isVisible()) << "shown at once, under the review";
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return closed; }, 30.0));
    EXPECT_FALSE(review());
    EXPECT_TRUE(categorySwitch->isVisible());
}

// Pressing Remove makes the job's rows; the list and header show on a later
// turn of the main loop, and the slide starts only once they do, so the
// review never slides in empty.
TEST_F(ReviewPartsTest, TheListShowsOnALaterTurnAndBeforeTheSlide)
{
    Platform::AnimationDuration::setFactor(1);
    tallyho->dependenciesContainer()->setSelection(true);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return screen().bottomBarVC()->removeButton()->isEnabled(); }, 30.0));
    screen().bottomBarVC()->removeButton()->click();
    ASSERT_TRUE(review());
    EXPECT_EQ(review()->removerDisplayInfo()->items().size(), 1u) << "the job's rows are made at once";
    // Read straight after the click, with no turn of the run loop between. Anything that runs the
    // loop before this line could let the rows appear and defeat the check.
    EXPECT_EQ(review()->outlineView()->numberOfRows(), 0) << "the list shows on a later turn";
    EXPECT_FALSE(review()->isVisible());
    // -1 stands for "not seen yet". The condition below runs again and again, and this keeps the
    // row count and title of the first moment the review is seen visible; values read later could
    // not tell whether it slid in empty.
    qsizetype rowsWhenShown = -1;
    QString titleWhenShown;
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] {
            if (review()->isVisible() && rowsWhenShown < 0) {
                rowsWhenShown = review()->outlineView()->numberOfRows();
                titleWhenShown = review()->purposeTitleViewController()->purposeTitle()->stringValue();
            }
            return review()->pos() == QPoint(0, 0);
        },
        30.0));
    EXPECT_GT(rowsWhenShown, 0);
    EXPECT_EQ(titleWhenShown, "Tallyho Uninstalling");
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return review()->firstButton()->isEnabled(); }, 30.0))
        << "the check of the rows follows";
}

TEST_F(ReviewPartsTest, TheHintExplainsByKindShowsNamesLiterallyAndLeadsToTheRightHelp)
{
    UnremovedFileHintWC* hint = UnremovedFileHintWC::sharedController();
    const QString folder = fromHome("Library/Caches/com.marlin.editor");
    // The wording depends on what is on disk. This folder is created so that it is reported as a
    // folder, while "Gone Folder" is never made and so is called a file despite its name.
    QDir().mkpath(fromHome("Library/Odd <&> Folder"));
    const struct {
        QString path;
        QString title;
        QString message;
    } cases[] = {
        { "/Applications/Marlin.app", "File can't be removed", "Marlin.app application cannot be removed." },
        { folder, "Folder can't be removed", "com.marlin.editor folder cannot be removed." },
        { fromHome("Library/Preferences/com.marlin.editor.plist"), "File can't be removed",
            "com.marlin.editor.plist file cannot be removed." },
        { fromHome("Library/Gone Folder"), "File can't be removed", "Gone Folder file cannot be removed." },
        { fromHome("Library/Odd <&> Folder"), "Folder can't be removed", "Odd <&> Folder folder cannot be removed." },
    };
    const QPoint point(400, 500);
    for (const auto& c : cases) {
        // The same shared hint serves the whole table, so each call must replace the title, text
        // and path of the case before.
        hint->showControllerAtPosition(point, c.path);
        EXPECT_EQ(hint->titleLabel()->text(), c.title) << c.path.toStdString();
        QTextDocument shown;
        // The label holds markup. Parsing it as the label would and comparing plain text shows
        // that a name such as "Odd <&> Folder" reaches the reader unchanged.
        shown.setHtml(hint->subtitleLabel()->text());
        EXPECT_TRUE(shown.toPlainText().startsWith(c.message)) << shown.toPlainText().toStdString();
        EXPECT_FALSE(hint->presentedError());
    }
    // The balloon's arrow stands 25 points above the point, 9 to its right.
    EXPECT_EQ(hint->x(), int(std::floor(point.x() - hint->width() / 2.0)) + 9);
    // bottom() is the last pixel row inside the window, so 1 is added to get its edge: for the
    // point at y 500 the edge is at 475 and bottom() is 474.
    EXPECT_EQ(hint->geometry().bottom() + 1, point.y() - 25);
    ViewsTestSupport::saveScreenshot(*hint, QStringLiteral("review-unremoved-hint-folder"));

    hint->howToButton()->click();
    // The fixture's recording opener takes the request, so no browser starts and the link can be
    // read back.
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(opener->opened.last().path(), "/how-to/remove-apps-protected-by-sip");
    hint->showInFinderButton()->click();
    // The path is that of the last case shown. Comparing the whole list also proves that nothing
    // else was revealed.
    EXPECT_EQ(opener->revealed, QList<QUrl> { QUrl::fromLocalFile(fromHome("Library/Odd <&> Folder")) });

    // Wrong permissions of the sudoers file: its own text and its own guide.
    const Platform::Error sudoers = NSErrorExtra::sudoersFileHasWrongPermissions();
    // With an error given, the title still follows the kind of the path, but the text is the
    // error's description alone, which is why it is compared whole below.
    hint->showControllerAtPosition(point, sudoers, folder);
    EXPECT_EQ(hint->titleLabel()->text(), "Folder can't be removed");
    QTextDocument shown;
    shown.setHtml(hint->subtitleLabel()->text());
    EXPECT_EQ(shown.toPlainText(), sudoers.localizedDescription());
    hint->howToButton()->click();
    ASSERT_EQ(opener->opened.size(), 2);
    EXPECT_EQ(opener->opened.last().fragment(), "sudo");
    // The hint is shared and outlives this test, so it is closed here and does not stay on screen
    // for the next one.
    hint->close();
}

TEST_F(ReviewPartsTest, AFileAnotherApplicationUsesTooIsMarkedShared)
{
    const QString preferences = fromHome(QStringLiteral("Library/Preferences/com.tallyho.mac.plist"));
    const auto shared = RemovalFixture::relatedFile(tallyho, preferences);
    std::shared_ptr<AppDependencyGroup> group;
    tallyho->getDependencies()->findGroup(group, shared);
    // Both are checked before the group's name is used: findGroup hands the group back through its
    // argument, which was empty until then.
    ASSERT_TRUE(shared && group);
    // The very same item object goes into Marlin's list, not a second one with an equal path; the
    // comparison with "shared" in the loop below is by pointer.
    ASSERT_TRUE(marlin->getDependencies()->addDependencyItem(shared, group->getName()));
    ASSERT_TRUE(openReviewOf(tallyho));
    // Under its application the file says so after its name; on a row of
    // its own it carries the mark. It stands under both applications.
    for (const auto& top : list().datasOfRows())
        outline().expandItem(top);
    int marked = 0;
    for (qsizetype row = 0; row < outline().numberOfRows(); ++row) {
        outline().scrollRowToVisible(row);
        QWidget* view = outline().viewAtColumn(0, row, true);
        const Platform::OutlineItem item = outline().itemAtRow(row);
        // A file under its application and a row of its own are different types with different
        // cells, so each is checked in its own way. A row of neither type is passed over.
        if (const auto file = item.as<AppDependencyItem>()) {
            auto* cell = qobject_cast<TreeItemCellView*>(view);
            ASSERT_TRUE(cell);
            const bool shows = cell->textField()->text().endsWith("(Shared)");
            EXPECT_EQ(shows, file == shared) << cell->textField()->text().toStdString();
            marked += shows;
        } else if (const auto data = item.as<SelectedFilesVCRowData>()) {
            auto* cell = qobject_cast<SelectedFilesCellView*>(view);
            ASSERT_TRUE(cell);
            EXPECT_EQ(!cell->sharedMark()->isHidden(), data->path == preferences) << data->displayName.toStdString();
            marked += !cell->sharedMark()->isHidden();
        }
    }
    // The checks in the loop would also pass if the file were missing from the list; the count
    // proves that it was really met, twice.
    EXPECT_EQ(marked, 2);
    ViewsTestSupport::saveScreenshot(*review(), QStringLiteral("review-shared-file"));
}

TEST_F(ReviewPartsTest, ARowFirstDrawnAfterItsFileWentShowsTheIconOfWhatTheScanFound)
{
    using Kind = Platform::WorkspaceIcons::GenericIcon;
    const QString folder = fromHome("Library/Caches/com.iconic.editor");
    const QString bundle = "/Applications/Iconic Gone.app";
    const QString file = fromHome("Library/Preferences/com.iconic.editor.plist");
    const QString package = fromHome("Library/Services/Iconify.workflow");
    ASSERT_TRUE(QDir().mkpath(folder + "/Cache.db-parts"));
    ASSERT_TRUE(QDir().mkpath(package + "/Contents"));
    ASSERT_TRUE(QDir().mkpath(bundle + "/Contents/MacOS"));
    // The expected icon is not simply folder or file: an application bundle and a workflow package
    // are directories on disk, yet they count as an application and a document.
    const struct {
        QString path;
        Kind icon;
    } cases[] = { { folder, Kind::Folder }, { bundle, Kind::Application }, { file, Kind::Document },
        { package, Kind::Document } };
    std::vector<std::shared_ptr<RemoveDisplayAppDependencyItem>> rows;
    for (const auto& c : cases) {
        // The three directories were made above, so this writes only the preferences file.
        if (!QFileInfo::exists(c.path))
            RelatedFilesTest::writeFile(c.path);
        // The rows are made while the files still exist, which is when their kind can be learnt.
        // The icon is first asked for after the removal, so it has to come from what was noted
        // here.
        rows.push_back(RemoveDisplayAppDependencyItem::initWithAppDependencyItem(RelatedFilesTest::itemAt(c.path)));
    }
    // Removed before the collapsed application's rows were ever drawn.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir(bundle).removeRecursively());
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir(package).removeRecursively());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_NE(rows[i], nullptr);
        // Equal cache keys mean the same shared icon, which is stricter than two icons that merely
        // look alike.
        EXPECT_EQ(rows[i]->getCachedIcon().cacheKey(), Platform::WorkspaceIcons::genericIcon(cases[i].icon).cacheKey())
            << cases[i].path.toStdString();
    }
}

// The review shows the bundle's own icon, on the application's row and on
// its bundle's row, read off the main thread: while every thread that reads
// icons is busy the review opens with the generic application icon, and
// both rows show the bundle's icon once it was read.
TEST_F(ReviewPartsTest, AnApplicationsRowsShowItsIconOnceItWasReadOffTheMainThread)
{
    ASSERT_TRUE(giveBundleAnIcon(RemovalFixture::kTallyhoBundle, HostileIcons::solid(96, Qt::red)));
    // A missing label or picture gives an invalid colour, which equals neither red nor a generic
    // icon's pixel, so the wait at the end goes on instead of failing on a null.
    const auto middleOf = [](const QLabel* label) {
        const QImage image = label ? label->pixmap().toImage() : QImage();
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    };
    // The row is searched for at each call and the label is not kept, so a view replaced while the
    // icons arrive does no harm.
    const auto bundleRow = [this]() -> const QLabel* {
        for (qsizetype row = 0; row < outline().numberOfRows(); ++row) {
            const auto file = outline().itemAtRow(row).as<AppDependencyItem>();
            if (file && file->getPath() == RemovalFixture::kTallyhoBundle) {
                const auto* shown = qobject_cast<TreeItemCellView*>(outline().viewAtColumn(0, row, true));
                return shown ? shown->imageView() : nullptr;
            }
        }
        return nullptr;
    };
    const auto appRow = [this]() -> const QLabel* { return cell(0) ? cell(0)->imageViewIcon() : nullptr; };
    Platform::BackgroundIcons::clear();
    // Every icon-reading thread is taken before the review opens and held until release(), so the
    // check of the generic icon does not race with the reading.
    BusyThreadPool busy(Platform::BackgroundIcons::threads());
    ASSERT_TRUE(openReviewOf(tallyho));
    ASSERT_TRUE(rowData(0) && rowData(0)->isAppWithItems);
    ASSERT_NE(bundleRow(), nullptr);
    for (const QLabel* label : { appRow(), bundleRow() }) {
        // The generic icon is made at the width of the label's own picture, so that the middle
        // pixels compared belong to images of the same size on either row.
        const QImage generic = Platform::WorkspaceIcons::genericIconImage(
            Platform::WorkspaceIcons::GenericIcon::Application, label->pixmap().width());
        EXPECT_EQ(middleOf(label), generic.pixelColor(generic.width() / 2, generic.height() / 2));
    }
    busy.release();
    // Both rows are looked at in one condition, since their icons need not change in the same turn
    // of the loop.
    EXPECT_TRUE(Platform::RunLoop::runUntil(
        [&] { return middleOf(appRow()) == QColor(Qt::red) && middleOf(bundleRow()) == QColor(Qt::red); }, 30));
    ViewsTestSupport::saveScreenshot(*review(), QStringLiteral("review-application-icon"));
}

} // namespace ReviewPartsTestFile
