/*
 * Tests the balloon that searches the computer for files with given extensions and lists them. A
 * plain test checks titles and predicates by themselves; the fixture's tests show the one shared
 * controller, wait for its query and read the table, or close it in different ways. The refresh
 * timer and the short delay after a loss of focus run on a test clock that moves only when
 * advanced, while gathering is waited for in real time.
 */
#include <gtest/gtest.h>

#include "RecordingOpener.h"
#include "Platform/Spotlight/MetadataPredicate.h"
#include "Platform/Spotlight/MetadataQuery.h"
#include "Platform/UI/Widgets/Button.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Details/SpinningProgressIndicator.h"
#include "Views/Dialogs/SpotlightCellView.h"
#include "Views/Dialogs/SpotlightWC.h"
#include "Views/Dialogs/SpotlightWindow.h"
#include "Views/Support/ClockScope.h"
#include "Views/Support/Screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QUrl>

namespace SpotlightWCTestFile {

namespace {

QString home(const QString& relative)
{
    return QDir::homePath() + QLatin1Char('/') + relative;
}

// Creates the folders on the way and an empty file; an existing file is emptied. Gives false when
// the file cannot be opened, which also covers folders that could not be made.
bool touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

class SpotlightWCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::URLOpener::setShared(opener);
        // The controller outlives each test. A balloon left open would change what the next
        // request does: it would search again where it stands instead of opening at the new point.
        balloon().hideItself();
    }
    void TearDown() override
    {
        balloon().hideItself();
        Platform::URLOpener::setShared(nullptr);
    }

    static SpotlightWC& balloon() { return *SpotlightWC::sharedController(); }
    // The spinner stops when gathering ends. The wait keeps handling events, without which the
    // query could not report, and gives false after 20 seconds.
    static bool waitForGathering()
    {
        return QTest::qWaitFor([] { return !balloon().progressIndicator()->isAnimating(); }, 20000);
    }
    // Reads the names off the cells, so it tells what the user sees and not only what the query
    // found. Sorting makes the result independent of the row order, and a row without the expected
    // cell shows up as "?".
    static QStringList shownNames()
    {
        QStringList names;
        Platform::TableView& table = *balloon().tableViewSpotlight();
        for (qsizetype row = 0; row < table.numberOfRows(); ++row) {
            auto* cell = qobject_cast<SpotlightCellView*>(table.viewAtColumn(0, row, true));
            names << (cell ? cell->textField()->text() : QStringLiteral("?"));
        }
        names.sort();
        return names;
    }

    ViewsTestSupport::ClockScope clock;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
};

} // namespace

TEST(SpotlightWCQuery, OneConditionPerExtensionMatchedLiterallyInAnyCase)
{
    // One list of extensions with the title it gives, names that have to match and names that must
    // not.
    struct Case {
        QStringList types;
        QString title;
        QStringList matching;
        QStringList other;
    };
    // The dot belongs to the ending: ".txt" fits "B.TXT" but neither "atxt" nor the bare "txt",
    // and "a.txt.bak" ends in something else.
    const QList<Case> cases {
        { { "txt" }, "Found \".txt\" files", { "a.txt", "B.TXT", "x.y.Txt" }, { "atxt", "a.txt.bak", "txt" } },
        { { "pages", "key", "numbers" }, "Found \".pages, key, numbers\" files", { "a.key", "b.NUMBERS", "c.pages" },
            { "c.keynote", "key" } },
        // Query syntax in an extension stays part of the name searched for.
        { { "a' || kMDItemFSName LIKE '*" }, "Found \".a' || kMDItemFSName LIKE '*\" files",
            { "x.a' || kMDItemFSName LIKE '*" }, { "anything.txt", "x.a" } },
        { { "*" }, "Found \".*\" files", { "x.*" }, { "x.txt" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(SpotlightWC::titleForTypes(c.types), c.title);
        const Platform::MetadataPredicate predicate = SpotlightWC::predicateForTypes(c.types);
        ASSERT_TRUE(predicate.isValid()) << predicate.errorDescription().toStdString();
        // One ending test for each extension: three for pages, key and numbers, and still one
        // where the extension itself contains query syntax.
        EXPECT_EQ(predicate.predicateFormat().count(QStringLiteral("ENDSWITH[c]")), c.types.size());
        // Only the file name gets a value and other attributes get a null string, so a match has
        // to come from the name.
        const auto matches = [&predicate](const QString& name) {
            return predicate.evaluate([&name](const QString& attribute) {
                return attribute == Platform::MetadataAttributes::FSName ? name : QString();
            });
        };
        for (const QString& name : c.matching)
            EXPECT_TRUE(matches(name)) << name.toStdString();
        for (const QString& name : c.other)
            EXPECT_FALSE(matches(name)) << name.toStdString();
    }
}

TEST_F(SpotlightWCTest, ListsTheFilesOfTheTypesWithARevealButtonWhileThePointerIsOverARow)
{
    // The first two should be listed, one of them in capitals. The third has a longer extension,
    // and the fourth has the right one but is a hidden file.
    ASSERT_TRUE(touch(home("Documents/Quarterly report.brq")));
    ASSERT_TRUE(touch(home("Desktop/OLD NOTES.BRQ")));
    ASSERT_TRUE(touch(home("Documents/report.brqx")));
    ASSERT_TRUE(touch(home("Documents/.hidden.brq")));

    // For the point (600, 500) the balloon's right edge is at 600 + 35 = 635 and its lower edge at
    // 500 - 35 = 465, whatever its size.
    balloon().showControllerAtPosition(QPoint(600, 500), { QStringLiteral("brq") });
    SpotlightWindow& window = *balloon().window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(balloon().isShownBalloon());
    // Above the point, reaching to its left.
    EXPECT_EQ(window.geometry(),
        QRect(600 - SpotlightWC::Width + 35, 500 - 35 - SpotlightWC::Height, SpotlightWC::Width, SpotlightWC::Height));
    EXPECT_EQ(balloon().titleLabel()->text(), QStringLiteral("Found \".brq\" files"));
    EXPECT_TRUE(balloon().progressIndicator()->isAnimating());
    EXPECT_TRUE(balloon().isRefreshing());
    // The single timer is the refresh that runs while the query gathers.
    EXPECT_EQ(clock.clock->activeTimerCount(), 1);
    // An empty table says nothing yet while gathering runs, so the label has to wait.
    // isVisibleTo() asks about the label's own state within the window.
    EXPECT_FALSE(balloon().labelNoResults()->isVisibleTo(&window));
    EXPECT_EQ(balloon().metadataQuery()->searchScopes(), QStringList { Platform::MetadataQuery::LocalComputerScope });

    ASSERT_TRUE(waitForGathering());
    EXPECT_FALSE(balloon().isRefreshing()) << "the refresh ends with gathering";
    // The query does not go on watching for new files once the first gathering is over.
    EXPECT_TRUE(balloon().metadataQuery()->isStopped());
    EXPECT_FALSE(balloon().labelNoResults()->isVisibleTo(&window));
    EXPECT_EQ(shownNames(), (QStringList { "OLD NOTES.BRQ", "Quarterly report.brq" }));

    auto* cell = qobject_cast<SpotlightCellView*>(balloon().tableViewSpotlight()->viewAtColumn(0, 0, true));
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->openButton()->isVisibleTo(cell));
    EXPECT_FALSE(cell->imageView()->pixmap().isNull());
    // Calling the handlers directly spares the test a real pointer; they are given no event.
    cell->mouseEntered(nullptr);
    EXPECT_TRUE(cell->openButton()->isVisibleTo(cell));
    EXPECT_EQ(cell->openButton()->toolTip(), QStringLiteral("Reveal in Finder"));
    ViewsTestSupport::saveScreenshot(window, QStringLiteral("document-search-results"));
    cell->openButton()->click();
    ASSERT_EQ(opener->revealed.size(), 1);
    EXPECT_EQ(opener->revealed.first().toLocalFile(), cell->path());
    EXPECT_TRUE(cell->path().endsWith(cell->textField()->text()));
    cell->mouseExited(nullptr);
    EXPECT_FALSE(cell->openButton()->isVisibleTo(cell));

    // A cell without a path keeps its button hidden.
    SpotlightCellView empty;
    empty.mouseEntered(nullptr);
    EXPECT_FALSE(empty.openButton()->isVisibleTo(&empty));
    // Even when the press gets through, an empty cell reveals nothing: the count stays at the one
    // from the click above.
    empty.openButtonPressed();
    EXPECT_EQ(opener->revealed.size(), 1);
}

TEST_F(SpotlightWCTest, ASearchThatFindsNothingSaysSoWhenGatheringEnds)
{
    balloon().showControllerAtPosition(QPoint(400, 400), { QStringLiteral("nosuchextension") });
    ASSERT_TRUE(waitForGathering());
    // The label appears only now that gathering has ended with no rows.
    EXPECT_TRUE(balloon().labelNoResults()->isVisibleTo(balloon().window()));
    EXPECT_EQ(balloon().tableViewSpotlight()->numberOfRows(), 0);
    ViewsTestSupport::saveScreenshot(*balloon().window(), QStringLiteral("document-search-nothing"));
}

TEST_F(SpotlightWCTest, AClickElsewhereClosesItAtOnceAndStopsTheSearch)
{
    balloon().showControllerAtPosition(QPoint(500, 500), { QStringLiteral("txt") });
    // Makes sure the search is still running, so that the stopped query below is the work of
    // closing and not of a search that had finished.
    ASSERT_TRUE(balloon().metadataQuery()->isGathering());
    // Sent straight to the balloon, the event is handled before sendEvent() returns, so the checks
    // need no waiting and no second window.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(balloon().window(), &deactivate);
    EXPECT_FALSE(balloon().window()->isVisible());
    EXPECT_TRUE(balloon().metadataQuery()->isStopped());
    EXPECT_FALSE(balloon().isRefreshing());
    EXPECT_EQ(clock.clock->activeTimerCount(), 1) << "only the flag's delay is left";

    // The click on the question button that took the focus away asks again
    // at once: the balloon stays closed, only the search starts anew.
    balloon().showControllerAtPosition(QPoint(500, 500), { QStringLiteral("md") });
    EXPECT_FALSE(balloon().window()->isVisible());
    EXPECT_EQ(balloon().searchTypes(), QStringList { QStringLiteral("md") });
    EXPECT_TRUE(balloon().isRefreshing());
    // No open balloon is there whose closing would end this search, so the test ends it itself.
    balloon().stopSearching();

    // The delay runs out, the flag falls, and the next request opens the balloon again.
    clock.clock->advance(0.1);
    EXPECT_FALSE(balloon().isShownBalloon());
    balloon().showControllerAtPosition(QPoint(500, 500), { QStringLiteral("txt") });
    EXPECT_TRUE(balloon().window()->isVisible());
}

TEST_F(SpotlightWCTest, ASecondRequestWhileShownSearchesAgainWithoutMovingAndTheCloseButtonEndsIt)
{
    balloon().showControllerAtPosition(QPoint(500, 500), { QStringLiteral("txt") });
    const QRect shown = balloon().window()->geometry();
    const quint64 first = balloon().metadataQuery()->identifier();
    balloon().showControllerAtPosition(QPoint(800, 300), { QStringLiteral("md"), QStringLiteral("rtf") });
    // By the placing rule the second point would put the right edge at 835 and the lower one at
    // 265; the balloon keeps 535 and 465.
    EXPECT_EQ(balloon().window()->geometry(), shown);
    EXPECT_EQ(balloon().titleLabel()->text(), QStringLiteral("Found \".md, rtf\" files"));
    EXPECT_NE(balloon().metadataQuery()->identifier(), first);
    EXPECT_EQ(clock.clock->activeTimerCount(), 1) << "the first search's refresh was replaced";

    balloon().closeButton()->click();
    EXPECT_FALSE(balloon().window()->isVisible());
    // The close button clears the flag at once, unlike a loss of focus, which leaves it set for
    // another tenth of a second.
    EXPECT_FALSE(balloon().isShownBalloon());
    EXPECT_TRUE(balloon().metadataQuery()->isStopped());
    EXPECT_FALSE(balloon().isRefreshing());
}

} // namespace SpotlightWCTestFile
