/*
 * Drives the related-files view's reveal actions and checks what reaches the user and the file
 * manager. A test sets the answer the next alert will get, asks the view to reveal a path or an
 * item, and lets the main queue run so that the alert can be asked and answered. It then compares
 * the logged alerts with the addresses that the fixture's opener recorded as opened or revealed.
 * The logs grow through a test, so the expected sizes are running totals.
 */
#include <gtest/gtest.h>

#include "Views/RelatedFiles/RelatedFilesFixture.h"

#include "Core/HiddensManager.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/Widgets/Button.h"
#include "Views/Details/AppDependenceCellView.h"
#include "Views/Details/RevealInFinderHiddensAlertWC.h"
#include "Views/Dialogs/AppGroupHelpWC.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>

namespace RevealTestFile {

using RelatedFilesFixture::RelatedFilesTest;

namespace {

// Copies the few parts of an alert that the tests compare, because the answerer sees the alert
// only by reference during its call.
struct AskedAlert {
    QString message;
    QStringList buttons;
    bool suppressionBox = false;
};

// Adds an answerer that logs alerts and turns both reveal alerts on, so each test starts with a
// view that still explains itself.
class RevealTest : public RelatedFilesTest {
protected:
    void SetUp() override
    {
        // The base goes first: it puts the recording opener in place and builds the screen and the
        // scanned Mac.
        RelatedFilesTest::SetUp();
        Platform::ModalRunner::setAlertAnswererForTesting([this](const Platform::Alert& alert) {
            AskedAlert asked { alert.messageText, {}, alert.showsSuppressionButton };
            for (const auto& button : alert.buttons())
                asked.buttons << button.title;
            // Logged before the reply, so an alert counts whichever button answers it.
            alerts << asked;
            // Read from the member when the alert is asked, so a test can change the answer
            // between two reveals.
            return answer;
        });
        // The tests turn these off, directly or through the suppression box, so both are set on
        // again before each test.
        NSUserDefaultsSettings::setShowRevealInFinderAliasAlert(true);
        NSUserDefaultsSettings::setShowRevealInFinderHiddensAlert(true);
    }

    // Runs until the alert's answer has come back.
    void settleAlert() { settle(); }

    // Makes missing parent folders too, and returns the path so that a test can create and name
    // the folder at once.
    QString makeFolder(const QString& path)
    {
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    // Opening for writing creates an empty file, and the QFile closes it on return. The parent
    // folder must exist, as QFile makes none.
    QString makeFile(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    static QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }

    QList<AskedAlert> alerts;
    std::optional<Platform::ModalRunner::AlertAnswer> answer;
};

} // namespace

TEST_F(RevealTest, AHiddenFolderIsOpenedOnlyAfterOkAndAtOnceOnceTheAlertIsOff)
{
    const QString hidden = makeFolder(RemovalFixture::fromHome(".tallyho"));
    answer = Platform::ModalRunner::AlertAnswer::clicking(QStringLiteral("Cancel"));
    view->doRevealInFinderPath(hidden);
    settleAlert();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].message,
        QStringLiteral("Folder ”.tallyho” is hidden and can be shown via Finder’s Go to Folder… feature"));
    EXPECT_EQ(alerts[0].buttons, (QStringList { QStringLiteral("OK"), QStringLiteral("Cancel") }));
    // Cancel must stop both routes, opening the folder as well as revealing it.
    EXPECT_TRUE(opener->opened.isEmpty());
    EXPECT_TRUE(opener->revealed.isEmpty());
    // The view has its alert controller once it has asked. A folder's alert can be suppressed,
    // unlike a file's in the next test.
    ASSERT_NE(view->revealInFinderHiddensAlertWC(), nullptr);
    EXPECT_TRUE(view->revealInFinderHiddensAlertWC()->showSuppressionButton());

    answer = Platform::ModalRunner::AlertAnswer::clicking(QStringLiteral("OK"));
    view->doRevealInFinderPath(hidden);
    settleAlert();
    EXPECT_EQ(alerts.size(), 2);
    // A hidden folder is opened itself, not revealed in its parent. The cancelled try added
    // nothing, so there is one entry.
    EXPECT_EQ(opener->opened, QList<QUrl> { url(hidden) });
    EXPECT_FALSE(view->isRevealInFinderHiddensScriptExecuting());

    // "Do not show this message again".
    NSUserDefaultsSettings::setShowRevealInFinderHiddensAlert(false);
    // Nothing is settled after this call: with the alert off, the folder must be opened before the
    // call returns.
    view->doRevealInFinderPath(hidden);
    EXPECT_EQ(alerts.size(), 2);
    EXPECT_EQ(opener->opened, (QList<QUrl> { url(hidden), url(hidden) }));
}

TEST_F(RevealTest, AHiddenFileCannotBeShownUnlessTheFileManagerShowsHiddenFiles)
{
    const QString hidden = makeFile(RemovalFixture::fromHome("Library/.tallyho-state"));
    answer = Platform::ModalRunner::AlertAnswer::clickingButtonAt(0);
    // Even with the folder alert off, a file always explains itself.
    NSUserDefaultsSettings::setShowRevealInFinderHiddensAlert(false);
    view->doRevealInFinderPath(hidden);
    settleAlert();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].message, QStringLiteral("File ”.tallyho-state” is hidden and can’t be shown in Finder"));
    EXPECT_EQ(alerts[0].buttons, QStringList { QStringLiteral("OK") });
    EXPECT_FALSE(view->revealInFinderHiddensAlertWC()->showSuppressionButton());
    EXPECT_TRUE(opener->opened.isEmpty());
    EXPECT_TRUE(opener->revealed.isEmpty());

    // Writes the file manager's own preference. It must count for the very next reveal, with no
    // other call to refresh it.
    ASSERT_TRUE(Platform::PropertyList::writeFile(HiddensManager::sharedManager().getFinderPlistPath(),
        QVariantMap { { "AppleShowAllFiles", true } }, Platform::PropertyList::Format::Binary));
    view->doRevealInFinderPath(hidden);
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(opener->revealed, QList<QUrl> { url(hidden) });
}

TEST_F(RevealTest, AnAliasToAFolderExplainsItselfUntilTheUserSaysGotIt)
{
    const QString target = makeFolder(RemovalFixture::fromHome("Documents/Projects"));
    const QString alias = RemovalFixture::fromHome("Desktop/Projects alias");
    // QFile::link does not create the folder the link goes into.
    ASSERT_TRUE(QDir().mkpath(RemovalFixture::fromHome("Desktop")));
    ASSERT_TRUE(QFile::link(target, alias));
    // The false leaves the suppression box unticked, so the second reveal must ask again.
    answer = Platform::ModalRunner::AlertAnswer::clicking(QStringLiteral("Got it"), false);
    view->doRevealInFinderPath(alias);
    settleAlert();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].message, QStringLiteral("Show in Finder for alias"));
    EXPECT_EQ(alerts[0].buttons, QStringList { QStringLiteral("Got it") });
    EXPECT_TRUE(alerts[0].suppressionBox);
    // The alias itself is revealed, not the folder it points to.
    EXPECT_EQ(opener->revealed, QList<QUrl> { url(alias) });

    // The true ticks the box; the setting checked below must then be off.
    answer = Platform::ModalRunner::AlertAnswer::clicking(QStringLiteral("Got it"), true);
    view->doRevealInFinderPath(alias);
    settleAlert();
    EXPECT_EQ(alerts.size(), 2);
    EXPECT_FALSE(NSUserDefaultsSettings::showRevealInFinderAliasAlert());
    view->doRevealInFinderPath(alias);
    EXPECT_EQ(alerts.size(), 2);
    // Three reveals but two alerts: the last one came without a question and within the call.
    EXPECT_EQ(opener->revealed.size(), 3);

    // An alias whose target is gone shows nothing at all.
    ASSERT_TRUE(QDir(target).removeRecursively());
    view->doRevealInFinderPath(alias);
    settleAlert();
    // The link is still on disk but leads nowhere, so both totals stay where they were, at 3 and
    // 2.
    EXPECT_EQ(opener->revealed.size(), 3);
    EXPECT_EQ(alerts.size(), 2);
}

TEST_F(RevealTest, ALoginItemShowsWhereItIsRemovedAndADockIconShowsNothing)
{
    show(tallyho);
    std::shared_ptr<AppDependencyItem> loginItem;
    std::shared_ptr<AppDependencyItem> dockIcon;
    for (qsizetype row = 0; row < outline().numberOfRows(); ++row) {
        // Rows that are not files give null here and are passed over.
        const auto file = itemAt(row).as<AppDependencyItem>();
        if (file && file->getType() == AppDependencyItem::TypeLoginItem)
            loginItem = file;
        if (file && file->getType() == AppDependencyItem::TypeDocIcon)
            dockIcon = file;
    }
    ASSERT_TRUE(loginItem && dockIcon);

    // The Dock icon goes first, before the login item brings up the shared balloon, so the check
    // below can show that the icon brings up none.
    view->revealInFinderForSelectedItem(Platform::OutlineItem::of(dockIcon));
    settle();
    EXPECT_TRUE(opener->revealed.isEmpty());
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_FALSE(AppGroupHelpWC::sharedController()->isShownBalloon());

    QCursor::setPos(500, 400);
    view->revealInFinderForSelectedItem(Platform::OutlineItem::of(loginItem));
    AppGroupHelpWC* balloon = AppGroupHelpWC::sharedController();
    EXPECT_TRUE(balloon->isShownBalloon());
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->messageLabel()->text(),
        QStringLiteral("To remove Login Item go to System Preferences → Users & Groups → Login Items"));
    // Above the point 10 below the pointer, its right edge 35 right of it.
    EXPECT_EQ(balloon->geometry().right() + 1, QCursor::pos().x() + 35);
    // QRect's right() and bottom() lie one short of the edge, hence the + 1. With the pointer at
    // 500, 400 the right edge is 535 and the bottom edge 400 + 10 - 35 = 375.
    EXPECT_EQ(balloon->geometry().bottom() + 1, QCursor::pos().y() + 10 - 35);
    EXPECT_TRUE(opener->revealed.isEmpty());
    ViewsTestSupport::saveScreenshot(*balloon, QStringLiteral("related-files-login-item-balloon"));
    // The balloon belongs to a shared controller and would otherwise stay up after this test.
    balloon->hideItself();
}

TEST_F(RevealTest, TheRevealButtonOfAFileRestsForASecondAfterAPress)
{
    show(tallyho);
    const QString preferences = RemovalFixture::fromHome("Library/Preferences/com.tallyho.mac.plist");
    auto* cell = qobject_cast<AppDependenceCellView*>(outline().viewAtColumn(0, rowOfPath(preferences), true));
    ASSERT_NE(cell, nullptr);
    Platform::Button* button = cell->openButton();
    button->show();
    QElapsedTimer sincePress;
    // Started before the press, so the measured time cannot come out shorter than the pause
    // because of the test itself.
    sincePress.start();
    button->click();
    EXPECT_EQ(opener->revealed, QList<QUrl> { url(preferences) });
    EXPECT_FALSE(button->isEnabled());
    // This press falls within the pause and must add no second reveal.
    button->click();
    EXPECT_EQ(opener->revealed.size(), 1);
    // It comes back once its rest is over, never before (a busy machine
    // only makes that later); a timer is exact to the millisecond.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return button->isEnabled(); }, 30));
    EXPECT_GE(sincePress.elapsed(), AppDependenciesVC::RevealButtonPause - 5);
    // The cell of the row now: the list may have filled itself again
    // meanwhile and let its selection go.
    show(tallyho);
    // The cell is fetched anew because the earlier one may no longer be the row's cell; the old
    // button is not used from here on.
    cell = qobject_cast<AppDependenceCellView*>(outline().viewAtColumn(0, rowOfPath(preferences), true));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->openButton()->isEnabled());
    cell->openButton()->click();
    EXPECT_EQ(opener->revealed.size(), 2);
}

} // namespace RevealTestFile
