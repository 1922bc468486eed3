/*
 * Checks the Quick Look controller together with the preview panel it feeds. The controller holds
 * a list of paths; while the panel is open it acts as data source and delegate, and on closing it
 * lets go of the panel. Titles, text, pictures and facts are read back from the panel, and key
 * presses are followed as notifications. Panel and controller are shared by the process, so each
 * test starts and ends with the panel closed and the list empty.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/Widgets/PreviewPanel.h"
#include "Views/Dialogs/FileQLItem.h"
#include "Views/Dialogs/QuickLookController.h"
#include "Views/Support/Screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

namespace QuickLookTestFile {

namespace {

QString home(const QString& relative)
{
    return QDir::homePath() + QLatin1Char('/') + relative;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // True only if every byte was accepted, so a short write counts as a failure.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The panel closed and the shared controller holding no items, as at start.
void closePanel()
{
    // Asks first whether a panel exists, so that the cleanup does not call one up where none was
    // opened.
    if (Platform::PreviewPanel::sharedPreviewPanelExists())
        Platform::PreviewPanel::sharedPreviewPanel()->orderOut();
    QuickLookController::sharedQuickLookController()->setFileItemsByPaths({});
}

class QuickLookTest : public ::testing::Test {
protected:
    void SetUp() override { closePanel(); }
    void TearDown() override { closePanel(); }

    QuickLookController& controller() { return *QuickLookController::sharedQuickLookController(); }
    Platform::PreviewPanel& panel() { return *Platform::PreviewPanel::sharedPreviewPanel(); }
};

} // namespace

TEST_F(QuickLookTest, ShowingTogglesThePanelWhichTheControllerFeedsWhileItIsOpen)
{
    const QString notes = home("Documents/notes.txt");
    ASSERT_TRUE(writeFile(notes, "First line\nSecond line\n"));
    controller().setFileItemsByPaths({ notes });
    EXPECT_EQ(controller().previewPanel(), nullptr) << "no panel is controlled before it opens";

    // The same call opens and closes: the first opens the panel, the second below closes it and
    // the third opens it again.
    QuickLookController::showPreviewPanel();
    ASSERT_TRUE(Platform::PreviewPanel::sharedPreviewPanelExists());
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(controller().previewPanel(), &panel());
    EXPECT_EQ(panel().dataSource(), &controller());
    EXPECT_EQ(panel().delegate(), &controller());
    EXPECT_EQ(panel().shownTitle(), QStringLiteral("notes.txt"));
    EXPECT_EQ(panel().shownContent().kind, Platform::PreviewContent::Kind::Text);
    EXPECT_EQ(panel().shownContent().text, QStringLiteral("First line\nSecond line\n"));
    ViewsTestSupport::saveScreenshot(panel(), QStringLiteral("quick-look-text"));

    // New items show at once in the open panel.
    const QString app = QStringLiteral("/Applications/Previewed.app");
    // An empty Contents folder is enough for the directory to be shown as an application, titled
    // without its ending.
    ASSERT_TRUE(QDir().mkpath(app + QStringLiteral("/Contents")));
    // The first path of the new list becomes the current item, so the panel moves from the notes
    // to the application without being reopened.
    controller().setFileItemsByPaths({ app, notes });
    EXPECT_EQ(panel().shownTitle(), QStringLiteral("Previewed"));
    EXPECT_EQ(panel().shownContent().facts, QStringLiteral("Application"));
    EXPECT_EQ(controller().currentFilePath(), app);

    QuickLookController::showPreviewPanel();
    EXPECT_FALSE(panel().isVisible());
    // Closing undoes the whole connection: the controller forgets the panel, and the panel has
    // neither data source nor delegate.
    EXPECT_EQ(controller().previewPanel(), nullptr);
    EXPECT_EQ(panel().dataSource(), nullptr);
    EXPECT_EQ(panel().delegate(), nullptr);
    QuickLookController::showPreviewPanel();
    EXPECT_TRUE(panel().isVisible()) << "a third request opens it again";
}

TEST_F(QuickLookTest, ItemsAreServedOnlyToTheControlledPanelAndWithinTheList)
{
    // Neither file is created here: items are made from paths, and a file need not exist to be
    // listed.
    controller().setFileItemsByPaths({ home("a.txt"), home("b.txt") });
    EXPECT_EQ(controller().itemCount(), 2);
    EXPECT_EQ(controller().currentFilePath(), home("a.txt"));
    QuickLookController::showPreviewPanel();
    struct Case {
        qsizetype index;
        QString path;
    };
    // With two items the valid indexes are 0 and 1. Index 2 is just past the end and -1 lies
    // before the start; both must give no item, which the check turns into an empty path.
    for (const Case& c : QList<Case> { { 0, home("a.txt") }, { 1, home("b.txt") }, { 2, {} }, { -1, {} } }) {
        const auto item = std::dynamic_pointer_cast<FileQLItem>(controller().previewItemAtIndex(panel(), c.index));
        EXPECT_EQ(item ? item->filePath() : QString(), c.path) << c.index;
    }
    EXPECT_EQ(controller().numberOfPreviewItemsInPreviewPanel(panel()), 2);
    // A second panel that the controller does not control gets a count of 0 and no item, although
    // the list still holds two.
    Platform::PreviewPanel other;
    EXPECT_EQ(controller().numberOfPreviewItemsInPreviewPanel(other), 0);
    EXPECT_EQ(controller().previewItemAtIndex(other, 0), nullptr);

    controller().setFileItemByPath(home("c.txt"));
    EXPECT_EQ(controller().itemCount(), 1);
    controller().setFileItemsByPaths({});
    // An empty list gives no path at all, which differs from a path that is empty.
    EXPECT_EQ(controller().currentFilePath(), std::nullopt);
}

TEST_F(QuickLookTest, TheTitleIsTheNameTheFileManagerShows)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("/Applications/Shown.app/Contents")));
    ASSERT_TRUE(writeFile(home("Downloads/Not a bundle.app"), "plain file"));
    struct Case {
        QString path;
        QString title;
    };
    // The ending is dropped for the bundle directory, with or without a trailing slash, but kept
    // for a plain file with the same ending. The root has no last component to show, so its title
    // is the slash itself.
    const QList<Case> cases {
        { QStringLiteral("/Applications/Shown.app"), QStringLiteral("Shown") },
        { QStringLiteral("/Applications/Shown.app/"), QStringLiteral("Shown") },
        { home("Downloads/Not a bundle.app"), QStringLiteral("Not a bundle.app") },
        { home("Library/Preferences/com.example.plist"), QStringLiteral("com.example.plist") },
        { QStringLiteral("/"), QStringLiteral("/") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileQLItem::initWithFilePath(c.path)->previewItemTitle(), c.title) << c.path.toStdString();
    // The space in the name checks that the address is built as a local file address and not from
    // raw text.
    EXPECT_EQ(FileQLItem::initWithFilePath(home("x y.txt"))->previewItemURL(), QUrl::fromLocalFile(home("x y.txt")));
}

TEST_F(QuickLookTest, KeysPressedInThePanelAreToldToTheProgramAndNotActedOn)
{
    controller().setFileItemsByPaths({ home("gone.txt") });
    QuickLookController::showPreviewPanel();
    // A file that is not there shows its icon.
    EXPECT_EQ(panel().shownContent().facts, QStringLiteral("No preview"));
    EXPECT_FALSE(panel().shownContent().image.isNull());

    QList<Platform::Notification> posted;
    // Only identifies the observer; its value is never read.
    auto observer = std::make_shared<int>(0);
    Platform::NotificationCenter::defaultCenter().addObserver(observer, QuickLookController::KeyPressedNotification,
        [&](const Platform::Notification& notification) { posted << notification; });

    // keyClick sends a press and a release, but only the press may be told, so one notification is
    // expected.
    QTest::keyClick(&panel(), Qt::Key_Space);
    ASSERT_EQ(posted.size(), 1) << "the key up is left to the panel";
    // The event is a map nested inside the notification's own map, so it takes two lookups to
    // reach the key code.
    const QVariantMap event = posted.first().userInfo.value(QuickLookController::EventKey).toMap();
    EXPECT_EQ(event.value(QuickLookController::EventKeyCodeKey).toUInt(), Platform::KeyCodes::Space);
    EXPECT_EQ(event.value(QuickLookController::EventCharactersKey).toString(), QStringLiteral(" "));
    EXPECT_EQ(posted.first().userInfo.value(QuickLookController::TypeKey).toUInt(), 0u);
    EXPECT_TRUE(panel().isVisible()) << "the panel does not act on a handled key";

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), panel().mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    // A mouse press is not handled by the controller. It posts nothing either, since the count of
    // two below is made up of the space and Escape keys alone.
    EXPECT_FALSE(controller().handleEvent(panel(), press));
    QTest::keyClick(&panel(), Qt::Key_Escape);
    EXPECT_EQ(posted.size(), 2);

    // Without a controller the panel's own keys close it.
    Platform::PreviewPanel plain;
    plain.show();
    QTest::keyClick(&plain, Qt::Key_Escape);
    EXPECT_FALSE(plain.isVisible());
    EXPECT_EQ(posted.size(), 2);
}

TEST_F(QuickLookTest, APictureIsShownScaledIntoThePanel)
{
    QImage picture(1600, 900, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    const QString path = home("Pictures/wide.png");
    // QImage::save does not create missing folders.
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(picture.save(path));
    controller().setFileItemsByPaths({ path });
    QuickLookController::showPreviewPanel();
    EXPECT_EQ(panel().shownContent().kind, Platform::PreviewContent::Kind::Image);
    // The picture is fitted to a width of 1024, a factor of 1024 / 1600 = 0.64. The height follows
    // as 900 * 0.64 = 576, so the proportions are kept.
    EXPECT_EQ(panel().shownContent().image.size(), QSize(1024, 576));
    ViewsTestSupport::saveScreenshot(panel(), QStringLiteral("quick-look-picture"));
}

} // namespace QuickLookTestFile
