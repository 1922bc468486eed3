/*
 * Checks the outline that lists an application's related files in groups: the order and kinds of
 * the rows, their heights and views, what stays open or closed, the headers' summaries and the
 * icons of document types. A test hands an application to show() and then reads the rows back
 * through outline(), itemAt() and rowOfPath(). Opening or closing an item shifts the rows after
 * it, so rows are found by path or item rather than by a fixed number, apart from the first two.
 * Views made ahead and icon files arrive later, so those tests run the event loop until they are
 * there.
 */
#include <gtest/gtest.h>

#include "Views/RelatedFiles/RelatedFilesFixture.h"

#include "Core/SimpleFileTreeItem.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/SupportedFileTypesGroup.h"
#include "Model/AppsList/AppItemSupportedFileType.h"
#include "Model/AppsList/SingleAppItem.h"
#include "Platform/UI/Widgets/Button.h"
#include "Views/Details/AppDependenceCellView.h"
#include "Views/Details/AppDependenceExtCellView.h"
#include "Views/Details/AppDependenceHeaderCellView.h"
#include "Views/Details/AppDependenceRowView.h"

#include <QDir>
#include <QLabel>

#include "HostileIcons.h"
#include "NamedPipe.h"

namespace AppDependenciesVCTestFile {

using Platform::OutlineItem;
using RelatedFilesFixture::RelatedFilesTest;

namespace {

// What a row of the outline is, as a short text: "group <type>", "file
// <name>", "entry <name>", "types", "type <description>".
QString describeRow(const Platform::OutlineView& outline, qsizetype row)
{
    // The first type that matches decides the text, and "?" is left for a row of an unlisted kind.
    // The tests compare the word before the space, so a change of wording here has to be carried
    // over to them.
    const OutlineItem item = outline.itemAtRow(row);
    if (const auto group = item.as<AppDependencyGroup>())
        return QStringLiteral("group %1").arg(group->getType());
    if (item.is<SupportedFileTypesGroup>())
        return QStringLiteral("types");
    if (const auto file = item.as<AppDependencyItem>())
        return QStringLiteral("file ") + file->getName();
    if (const auto entry = item.as<SimpleFileTreeItem>())
        return QStringLiteral("entry ") + entry->name();
    if (const auto type = item.as<AppItemSupportedFileType>())
        return QStringLiteral("type ") + type->getDescription();
    return QStringLiteral("?");
}

} // namespace

TEST_F(RelatedFilesTest, AnApplicationShowsItsGroupsInTypeOrderEachWithItsFiles)
{
    show(tallyho);
    const auto& rows = outline();
    ASSERT_GT(rows.numberOfRows(), 0);
    QStringList described;
    // Below the lowest type, so that a first group of type 0 passes the comparison.
    int previousType = -1;
    for (qsizetype row = 0; row < rows.numberOfRows(); ++row) {
        described << describeRow(rows, row);
        if (const auto group = itemAt(row).as<AppDependencyGroup>()) {
            // Strictly greater, so a type that came twice would fail as well as one out of order.
            EXPECT_GT(group->getType(), previousType) << described.join(", ").toStdString();
            previousType = group->getType();
            EXPECT_TRUE(rows.isItemExpanded(itemAt(row)));
            EXPECT_TRUE(rows.isGroupRow(row));
        }
        if (itemAt(row).is<AppDependencyItem>()) {
            // Folders start closed: no entry row follows a file row.
            EXPECT_FALSE(rows.isItemExpanded(itemAt(row)));
        }
    }
    // Every related file of the application has its row.
    EXPECT_EQ(described.filter(QStringLiteral("file ")).size(), RemovalFixture::relatedPaths(tallyho).size())
        << described.join(", ").toStdString();
    // The bundle shows as the file manager shows it, without its extension.
    EXPECT_TRUE(described.contains(QStringLiteral("file Tallyho")));
    ViewsTestSupport::saveScreenshot(*screen, QStringLiteral("related-files-application"));
}

// After a scan, while no application's files show, the pane makes the
// views of its rows ahead; the first application shown takes those.
TEST_F(RelatedFilesTest, TheFirstApplicationAfterAScanTakesTheViewsMadeAhead)
{
    // Counts the file and header cells under the viewport whether they are shown or hidden, so
    // both the stock made ahead and the cells in use are in the number.
    const auto cellsMade = [this] {
        return outline().viewport()->findChildren<AppDependenceCellView*>().size()
            + outline().viewport()->findChildren<AppDependenceHeaderCellView*>().size();
    };
    // Two waits, because "not making views" is also true before the work has begun. The first sees
    // that it has started, the second that it is done.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return cellsMade() > 0; }, 30.0));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !view->isMakingViewsAheadForTesting(); }, 30.0));
    const qsizetype ahead = cellsMade();
    for (const AppDependenceCellView* cell : outline().viewport()->findChildren<AppDependenceCellView*>())
        EXPECT_FALSE(cell->isVisible());

    show(tallyho);
    ASSERT_GT(outline().numberOfRows(), 0);
    // The stock has to be larger than what the application needs. With, say, 40 cells ahead and 25
    // rows, a total that stays at 40 shows that the rows were served from the stock and nothing
    // was added.
    EXPECT_LT(outline().numberOfRows(), ahead);
    EXPECT_EQ(cellsMade(), ahead);
    for (qsizetype row = 0; row < outline().numberOfRows(); ++row) {
        const QWidget* cell = outline().viewAtColumn(0, row);
        EXPECT_TRUE(cell && cell->isVisible()) << row;
    }
}

TEST_F(RelatedFilesTest, RowsHaveTheHeightsAndViewsOfTheirKind)
{
    show(tallyho);
    // What a row of one kind must look like. The prefix is the first word of describeRow's text,
    // and the classes are compared by the name in the meta-object, so renaming one of them has to
    // be followed here.
    struct Kind {
        QString prefix;
        double height;
        const char* rowClass;
        const char* cellClass;
    };
    const QList<Kind> kinds {
        { QStringLiteral("group"), 30, "AppDependenceHeaderRowView", "AppDependenceHeaderCellView" },
        { QStringLiteral("file"), 44, "AppDependenceRowView", "AppDependenceCellView" },
        { QStringLiteral("entry"), 20, "TreeItemRowView", "AppDependenceTreeItemCellView" },
    };
    // One folder open, so that entry rows exist.
    const qsizetype folder = rowOfPath(RemovalFixture::fromHome("Library/Application Support/Tallyho"));
    ASSERT_GE(folder, 0);
    outline().setItem(itemAt(folder), true);
    // Its entries' rows grow to their height with the opening.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !outline().isAnimatingExpansion(); }, 30.0));
    QSet<QString> seen;
    for (qsizetype row = 0; row < outline().numberOfRows(); ++row) {
        const QString described = describeRow(outline(), row);
        for (const Kind& kind : kinds) {
            // The space belongs to the comparison: it keeps a prefix from matching a longer word
            // that starts the same way.
            if (!described.startsWith(kind.prefix + QLatin1Char(' ')))
                continue;
            seen.insert(kind.prefix);
            EXPECT_EQ(outline().rectOfRow(row).height(), kind.height) << described.toStdString();
            Platform::TableRowView* rowView = outline().rowViewAtRow(row, true);
            QWidget* cell = outline().viewAtColumn(0, row, true);
            ASSERT_TRUE(rowView && cell) << described.toStdString();
            EXPECT_STREQ(rowView->metaObject()->className(), kind.rowClass) << described.toStdString();
            EXPECT_STREQ(cell->metaObject()->className(), kind.cellClass) << described.toStdString();
        }
    }
    // Guards against passing with nothing checked: a kind without a row would have been skipped in
    // silence above.
    EXPECT_EQ(seen.size(), kinds.size());
    // Row 0 is the header of the first group and row 1 its single file; the next header follows at
    // row 2. This is why row 1 also serves as the last row of a group below.
    EXPECT_EQ(Platform::OutlineView::viewIdentifier(outline().rowViewAtRow(0)), QStringLiteral("GroupRow"));
    EXPECT_EQ(Platform::OutlineView::viewIdentifier(outline().rowViewAtRow(1)), QStringLiteral("MainRow"));
    // The row after the open folder is its first entry.
    EXPECT_EQ(Platform::OutlineView::viewIdentifier(outline().viewAtColumn(0, folder + 1)),
        QStringLiteral("AppDependenceTreeItemCellIdentifier"));
    // The file row before the next group ends its group with the header's line.
    auto* lastOfGroup = qobject_cast<AppDependenceRowView*>(outline().rowViewAtRow(1));
    ASSERT_NE(lastOfGroup, nullptr);
    EXPECT_TRUE(lastOfGroup->rowBeforeGroupRow());
    ViewsTestSupport::saveScreenshot(*view, QStringLiteral("related-files-folder-open"));
}

TEST_F(RelatedFilesTest, ExpansionIsRememberedAcrossReloadsAndItems)
{
    show(tallyho);
    const QString support = RemovalFixture::fromHome("Library/Application Support/Tallyho");
    const QString caches = RemovalFixture::fromHome("Library/Caches/com.tallyho.mac");
    const qsizetype folder = rowOfPath(support);
    ASSERT_GE(folder, 0);
    // The folder's own expand button opens it.
    auto* cell = qobject_cast<AppDependenceCellView*>(outline().viewAtColumn(0, folder));
    ASSERT_NE(cell, nullptr);
    ASSERT_FALSE(cell->expandButton()->isHidden());
    cell->expandButton()->click();
    // The row is looked up by path again after the click, because opening may have moved it.
    EXPECT_TRUE(outline().isItemExpanded(itemAt(rowOfPath(support))));
    // The cell is fetched again as well, since the one that was clicked need not be the one that
    // shows the row now. State 1 is the open button, 0 the closed one.
    cell = qobject_cast<AppDependenceCellView*>(outline().viewAtColumn(0, folder));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->expandButton()->state(), 1);
    EXPECT_TRUE(describeRow(outline(), folder + 1).startsWith(QStringLiteral("entry doc")));

    // A group the user closes stays closed.
    const qsizetype caches0 = rowOfPath(caches);
    // The item is kept, not its row number. It is used again after two changes of application, so
    // the outline must still know the group by it then.
    const OutlineItem cachesGroup = outline().parentForItem(itemAt(caches0));
    outline().setItem(cachesGroup, false);

    // Showing another application replaces the rows, so what was open and closed has to come from
    // memory when Tallyho returns.
    show(marlin);
    show(tallyho);
    EXPECT_TRUE(outline().isItemExpanded(itemAt(rowOfPath(support))));
    // -1 means that the path has no row, which is the case for files in a closed group.
    EXPECT_EQ(rowOfPath(caches), -1);
    EXPECT_FALSE(outline().isItemExpanded(cachesGroup));
    // Expanding everything respects what the user closed.
    outline().expandItem(OutlineItem(), true);
    EXPECT_EQ(rowOfPath(caches), -1);
    auto* header
        = qobject_cast<AppDependenceHeaderCellView*>(outline().viewAtColumn(0, outline().rowForItem(cachesGroup)));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->expandButton()->state(), 0);
}

TEST_F(RelatedFilesTest, TheHeaderCountsFilesAndFoldersExceptForTheExecutables)
{
    show(tallyho);
    QStringList summaries;
    for (qsizetype row = 0; row < outline().numberOfRows(); ++row) {
        const auto group = itemAt(row).as<AppDependencyGroup>();
        if (!group)
            continue;
        auto* header = qobject_cast<AppDependenceHeaderCellView*>(outline().viewAtColumn(0, row, true));
        ASSERT_NE(header, nullptr);
        // The type goes in front of the header's text, so a summary can be tied to its group, as
        // in "0: " for a header without a text.
        summaries << QStringLiteral("%1: %2").arg(group->getType()).arg(header->infoLabel()->text());
        EXPECT_EQ(header->nameLabel()->text(), group->localizedName());
    }
    EXPECT_TRUE(summaries.first().startsWith(QStringLiteral("0: "))) << summaries.join(" | ").toStdString();
    // The first group holds the executables, and its header leaves the counts out.
    EXPECT_EQ(summaries.first(), QStringLiteral("0: "));
    // The group's number is found at run time, from the folder's row to its parent group, then to
    // the group's name and back to a type. If that gave 3, the text looked for would be "3: 12
    // files and 1 folder".
    EXPECT_TRUE(summaries.contains(
        QStringLiteral("%1: 12 files and 1 folder")
            .arg(AppDependencyGroup::GetGroupTypeByName(
                outline()
                    .parentForItem(itemAt(rowOfPath(RemovalFixture::fromHome("Library/Application Support/Tallyho"))))
                    .as<AppDependencyGroup>()
                    ->getName()))))
        << summaries.join(" | ").toStdString();
}

// A document type's icon file comes from the bundle and is read off the
// main thread: its row shows the workspace's icon of the extension at
// once and the file's image once it is read, and a pipe in place of the
// file holds nothing up.
TEST_F(RelatedFilesTest, ADocumentTypesRowShowsItsIconFileOnceItIsRead)
{
    const QString resources = RemovalFixture::kTallyhoBundle + QStringLiteral("/Contents/Resources/");
    QDir().mkpath(resources);
    // Plain red, so that one pixel from the middle is enough to tell the file's image from the
    // workspace's icon.
    ASSERT_TRUE(HostileIcons::solid(64, Qt::red).save(resources + QStringLiteral("Tally.png"), "PNG"));
    const QString pipe = resources + QStringLiteral("Waiting.icns");
    // Opening a pipe for reading normally blocks until something opens it for writing, so a read
    // on the main thread would stop the whole outline.
    ASSERT_TRUE(NamedPipe::make(pipe));
    const auto app = std::dynamic_pointer_cast<SingleAppItem>(tallyho);
    ASSERT_NE(app, nullptr);
    // Set before show(), so that the rows are built with these two types.
    app->setSupportedFileTypesGroup(SupportedFileTypesGroup::initWithFileTypes(
        { AppItemSupportedFileType::initWithExtensions({ "tally" }, resources + QStringLiteral("Tally.png"), "Tally"),
            AppItemSupportedFileType::initWithExtensions({ "wait" }, pipe, "Waiting") }));
    // Created before the rows, so that an attempt to read the pipe while they are being made falls
    // within the watch.
    const NamedPipe::Watch watch(pipe, std::chrono::seconds(2));
    show(tallyho);
    // Searches the rows again on every call, so the test does not hold on to a cell that has been
    // replaced. Null means that no row has that description or that its cell is of another class.
    const auto cellOfType = [this](const QString& name) -> AppDependenceExtCellView* {
        for (qsizetype row = 0; row < outline().numberOfRows(); ++row) {
            const auto type = itemAt(row).as<AppItemSupportedFileType>();
            if (type && type->getDescription() == name)
                return qobject_cast<AppDependenceExtCellView*>(outline().viewAtColumn(0, row, true));
        }
        return nullptr;
    };
    const auto middleOf = [](const AppDependenceExtCellView* cell) {
        const QImage image = cell->imageView()->pixmap().toImage();
        // A cell without an image gives an invalid colour, which is not equal to red, so the wait
        // below goes on instead of reading a pixel that does not exist.
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    };
    ASSERT_NE(cellOfType("Tally"), nullptr);
    // The image comes from another thread, so the row is polled while the run loop delivers it.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return middleOf(cellOfType("Tally")) == QColor(Qt::red); }, 30));
    // The pipe gives no image: its row keeps the icon of its extension.
    const AppDependenceExtCellView* waiting = cellOfType("Waiting");
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->imageView()->pixmap().isNull());
    EXPECT_NE(middleOf(waiting), QColor(Qt::red));
    // Asked after the red image has arrived, when both rows have been built and shown.
    EXPECT_FALSE(watch.releasedAReader());
    // The document types are the last rows, and the picture is taken of what is in view.
    outline().scrollRowToVisible(outline().numberOfRows() - 1);
    settle();
    ViewsTestSupport::saveScreenshot(*view, QStringLiteral("related-files-document-types"));
}

} // namespace AppDependenciesVCTestFile
