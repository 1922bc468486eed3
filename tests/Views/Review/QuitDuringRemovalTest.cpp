// Quitting while a removal runs: in the helper's review (a window of its
// own), in a try stopped at its close question that has not ended yet, from
// the main window or from the helper's window alone. The program ends only through
// the removing review's close question and once every try has ended, so
// that whatever a try moved to the Trash is in its removal log when the
// process goes.

#include "Views/Review/ReviewFixture.h"

#include "Removal/RemovalLogs.h"

#include "Core/LogManager.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Views/Dialogs/RemoveFromNotificationWC.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <QToolButton>

namespace QuitDuringRemovalTestFile {

using namespace ReviewFixture;
using RemovalFixture::fromHome;
using RemovalFixture::home;

namespace {

const QString kCloseQuestion = QStringLiteral("Are you sure you want to close the window?");
const QString kScanQuestion = QStringLiteral("Would you like to scan all applications on your disk?");

// The original paths of what the removal logs say went to the Trash.
QStringList loggedAsMovedToTrash()
{
    QStringList paths;
    for (const auto& move : RemovalLogs::movesToTrash())
        paths << move.first;
    return paths;
}

class QuitDuringRemovalTest;

struct QuitCase {
    const char* name;
    bool mainWindow;
    // The helper's window alone asks whether to scan when it closes,
    // unless the box was ticked once; the test answers No.
    bool scanQuestionSuppressed;
    QString closeAnswer;
    // Starts the removal of Tallyho, takes it to where Quit is chosen and
    // answers the button that quits.
    QToolButton* (*bringToQuit)(QuitDuringRemovalTest& test);
    // Every question asked, in order, by the end.
    QStringList questions;
    bool ends;
};

void PrintTo(const QuitCase& quitCase, std::ostream* out)
{
    *out << quitCase.name;
}

class QuitDuringRemovalTest : public ReviewTest, public ::testing::WithParamInterface<QuitCase> {
public:
    void SetUp() override
    {
        // The route through Finder asks before it retries what failed (the
        // mode is read once, before the first removal).
        Platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("Remove:RemoveMode"), qint64(0));
        NSUserDefaultsSettings::setDontShowAlertForRemoveFromNotification(GetParam().scanQuestionSuppressed);
        ReviewTest::SetUp();
        if (HasFatalFailure())
            return;
        delegate->setRemoveFromNotificationFactory([] { return RemoveFromNotificationWC::create(); });
        // Tallyho's preferences cannot leave their folder: the try fails
        // there and asks before the retry.
        ASSERT_TRUE(setPreferencesRemovable(false));
        Platform::ModalRunner::setAlertAnswererForTesting(
            [this](const Platform::Alert& alert) -> std::optional<Platform::ModalRunner::AlertAnswer> {
                asked << alert.messageText;
                if (alert.messageText == kCloseQuestion)
                    return Platform::ModalRunner::AlertAnswer::clicking(GetParam().closeAnswer);
                if (alert.messageText == kScanQuestion)
                    return Platform::ModalRunner::AlertAnswer::clicking(QStringLiteral("No"));
                return std::nullopt;
            });
    }
    bool opensMainWindow() const override { return GetParam().mainWindow; }

    // The ways to Quit.
    static QToolButton* mainWindowsRedWhileTheHelpersReviewRemoves(QuitDuringRemovalTest& test)
    {
        return test.startHelpersRemoval() ? test.mainQuitButton() : nullptr;
    }
    static QToolButton* mainWindowsRedWhileTheHelpersStoppedReviewEnds(QuitDuringRemovalTest& test)
    {
        auto controller = test.startHelpersRemoval();
        if (!controller)
            return nullptr;
        QToolButton* red = controller->quitButton();
        const std::weak_ptr<RemoveFromNotificationWC> released = controller;
        controller.reset();
        // Yes stops the try; the window stays until the try has ended.
        red->click();
        Platform::RunLoop::runFor(0.3);
        if (released.expired() || !test.retryQuestion.isPending()) {
            ADD_FAILURE() << "the helper's window went while its stopped try still ran";
            return nullptr;
        }
        return test.mainQuitButton();
    }
    static QToolButton* helpersRedWhileItsReviewRemoves(QuitDuringRemovalTest& test)
    {
        const auto controller = test.startHelpersRemoval();
        return controller ? controller->quitButton() : nullptr;
    }

protected:
    QToolButton* mainQuitButton() const { return delegate->getMainWindowCtrl()->quitButton(); }
    bool waitUntilHeld() const
    {
        const bool held = retryQuestion.waitUntilAsked();
        if (!held)
            ADD_FAILURE() << "the try never reached its question";
        return held;
    }
    // The helper's message about Tallyho reviewed in its window and its
    // removal started, up to the held question.
    std::shared_ptr<RemoveFromNotificationWC> startHelpersRemoval()
    {
        delegate->removePaths(
            { PathForRemove::initWithPath(RemovalFixture::kTallyhoBundle, 0, RemovalFixture::kTallyho) });
        std::shared_ptr<RemoveFromNotificationWC> controller;
        Platform::RunLoop::runUntil(
            [&] {
                controller = std::dynamic_pointer_cast<RemoveFromNotificationWC>(delegate->getFastRemoveCtrl());
                return controller && controller->removeDialogVC()
                    && controller->removeDialogVC()->firstButton()->isEnabled();
            },
            30.0);
        if (!controller || !controller->removeDialogVC()) {
            ADD_FAILURE() << "no review of the helper's request";
            return nullptr;
        }
        controller->removeDialogVC()->firstButton()->click();
        return waitUntilHeld() ? controller : nullptr;
    }

    // The program's own event loop, as it runs after the launch: Quit on
    // its first turn, the held question refused a moment later if the loop
    // still runs. Answers whether the program ended the loop itself; the
    // test ends it once a further try asks again, or at the latest after
    // 20 s.
    bool programEndsAfterClicking(QToolButton* quit)
    {
        constexpr int kEndedByTheTest = 77;
        QElapsedTimer clock;
        clock.start();
        bool refused = false;
        QTimer turns;
        QObject::connect(&turns, &QTimer::timeout, [&] {
            if (!refused && clock.elapsed() >= 200) {
                refused = true;
                retryQuestion.refuse();
            }
            if ((refused && retryQuestion.isPending()) || clock.elapsed() > 20000)
                QCoreApplication::exit(kEndedByTheTest);
        });
        turns.start(10);
        QTimer::singleShot(0, quit, [quit] { quit->click(); });
        const int code = QApplication::exec();
        turns.stop();
        triedWhenEnded = retryQuestion.isPending() || !refused;
        return code != kEndedByTheTest;
    }

    HeldRetryQuestion retryQuestion;
    QStringList asked;
    bool triedWhenEnded = false;
};

} // namespace

TEST_P(QuitDuringRemovalTest, TheProgramEndsThroughTheRemovingReviewAndOnceEveryTryHasEnded)
{
    const QuitCase& quitCase = GetParam();
    QToolButton* quit = quitCase.bringToQuit(*this);
    ASSERT_TRUE(quit);
    ASSERT_TRUE(QFileInfo::exists(home() + QStringLiteral("/.Trash/Tallyho.app"))) << "the try removed files";
    const bool ended = programEndsAfterClicking(quit);
    EXPECT_EQ(asked.join(" / ").toStdString(), quitCase.questions.join(" / ").toStdString());
    if (!quitCase.ends) {
        EXPECT_FALSE(ended) << "No keeps the program";
        EXPECT_EQ(retryQuestion.timesAsked(), 2) << "and the removal goes on in a further try";
        retryQuestion.refuse();
        return;
    }
    ASSERT_TRUE(ended) << "the program ends once the try has";
    EXPECT_FALSE(triedWhenEnded) << "the program ended while a try still ran";
    // What the application object's end waits for.
    LogManager::shared().waitForSavedLogs();
    const QStringList logged = loggedAsMovedToTrash();
    EXPECT_TRUE(logged.contains(RemovalFixture::kTallyhoBundle)) << logged.join(", ").toStdString();
    EXPECT_TRUE(logged.contains(fromHome("Library/Application Support/Tallyho"))) << logged.join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Quits, QuitDuringRemovalTest,
    ::testing::Values(
        QuitCase { "MainWindowWhileTheHelpersReviewRemoves", true, false, "Yes",
            &QuitDuringRemovalTest::mainWindowsRedWhileTheHelpersReviewRemoves, { kCloseQuestion }, true },
        QuitCase { "MainWindowWhileTheHelpersReviewRemovesAndNo", true, false, "No",
            &QuitDuringRemovalTest::mainWindowsRedWhileTheHelpersReviewRemoves, { kCloseQuestion }, false },
        QuitCase { "MainWindowWhileTheHelpersStoppedReviewEnds", true, false, "Yes",
            &QuitDuringRemovalTest::mainWindowsRedWhileTheHelpersStoppedReviewEnds, { kCloseQuestion }, true },
        QuitCase { "HelpersWindowAloneWithoutTheScanQuestion", false, true, "Yes",
            &QuitDuringRemovalTest::helpersRedWhileItsReviewRemoves, { kCloseQuestion }, true },
        QuitCase { "HelpersWindowAloneAndNoToTheScanQuestion", false, false, "Yes",
            &QuitDuringRemovalTest::helpersRedWhileItsReviewRemoves, { kCloseQuestion, kScanQuestion }, true }),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

} // namespace QuitDuringRemovalTestFile
