#pragma once

// The main window of the program on the small removal Mac, scanned, with
// the review before removal opened from it the way a person opens it.

#include "Removal/AdministratorAnswer.h"
#include "Removal/RemovalFixture.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Model/Removal/RemoveDisplayInfoRemovePossibilityChecker.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileFlags.h"
#include "Platform/UI/AnimationDuration.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Details/SelectedFilesVC.h"
#include "Views/Dialogs/RemoveFromNotificationWC.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/BottomBarVC.h"
#include "Views/Main/WindowController.h"
#include "Views/RelatedFiles/RelatedFilesFixture.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include <QFile>

#include <cerrno>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <utility>

namespace ReviewFixture {

// The window of the helper's request, once its review may remove; none
// when it does not come to that.
inline std::shared_ptr<RemoveFromNotificationWC> helpersReviewReady(AppDelegate& delegate, double seconds = 30.0)
{
    std::shared_ptr<RemoveFromNotificationWC> controller;
    const bool ready = Platform::RunLoop::runUntil(
        [&] {
            controller = std::dynamic_pointer_cast<RemoveFromNotificationWC>(delegate.getFastRemoveCtrl());
            return controller && controller->removeDialogVC()
                && controller->removeDialogVC()->firstButton()->isEnabled();
        },
        seconds);
    return ready ? controller : nullptr;
}

class ReviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::AnimationDuration::setFactor(0);
        Platform::URLOpener::setShared(opener);
        RemoveDisplayInfoRemovePossibilityChecker::setCheckInterval(0.05);
        NSUserDefaultsSettings::setLogRemovedFiles(true);
        NSUserDefaultsSettings::setRemoveFilesPermanently(false);
        NSUserDefaultsSettings::setShowSuccessfulRemoveWindow(true);
        ASSERT_TRUE(RemovalTest::acceptAdministratorPrompts());
        ASSERT_TRUE(RemovalFixture::buildMac());
        ASSERT_TRUE(addToMac());
        delegate = std::make_unique<AppDelegate>();
        ScanDriving::ScanNotifications notifications;
        if (opensMainWindow()) {
            delegate->createWindowController();
            ASSERT_TRUE(delegate->getMainWindowCtrl());
        }
        ASSERT_TRUE(ScanDriving::waitForFirstScan(notifications));
        tallyho = RemovalFixture::application(RemovalFixture::kTallyho);
        marlin = RemovalFixture::application(RemovalFixture::kMarlin);
        ASSERT_TRUE(tallyho && marlin);
    }
    void TearDown() override
    {
        delegate.reset();
        Platform::URLOpener::setShared(nullptr);
        Platform::AnimationDuration::setFactor(1);
    }

    // More of the Mac, before the first scan.
    virtual bool addToMac() { return true; }
    // Without it the program runs as one started for a message of the
    // helper's alone would after its scan.
    virtual bool opensMainWindow() const { return true; }

    ApplicationsVC& screen() const { return *delegate->getMainWindowCtrl()->getApplicationsVC(); }
    SelectedFilesVC* review() const { return screen().selectedFilesVC(); }
    QWidget& window() const { return *delegate->getMainWindowCtrl()->window(); }

    // Selects the application whole and presses Remove in the bottom bar;
    // answers once the review stands in place.
    bool openReviewOf(const std::shared_ptr<AppsListEntry>& item)
    {
        item->dependenciesContainer()->setSelection(true);
        QPushButton* remove = screen().bottomBarVC()->removeButton();
        // The summary follows the selection a moment later.
        if (!Platform::RunLoop::runUntil([&] { return remove->isEnabled(); }, 30.0)) {
            ADD_FAILURE() << "Remove is not enabled";
            return false;
        }
        remove->click();
        const bool shown = Platform::RunLoop::runUntil(
            [&] { return review() && review()->isVisible() && review()->pos() == QPoint(0, 0); }, 30.0);
        if (!shown)
            ADD_FAILURE() << "no review: " << (review() ? "not in place" : "none");
        return shown;
    }
    bool waitForRemoveEnabled() const
    {
        return Platform::RunLoop::runUntil([&] { return review() && review()->firstButton()->isEnabled(); }, 30.0);
    }
    bool waitForState(SelectedFilesVC::State state, double seconds = 60.0) const
    {
        return Platform::RunLoop::runUntil([&] { return review() && review()->state() == state; }, seconds);
    }
    QString underTitle() const { return review() ? review()->underTitleLabel()->text() : QString(); }
    QString firstTitle() const { return review() ? review()->firstButton()->title() : QString(); }

    ViewsTestSupport::RunnerScope runner;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    std::unique_ptr<AppDelegate> delegate;
    std::shared_ptr<AppsListEntry> tallyho;
    std::shared_ptr<AppsListEntry> marlin;
};

// The question a try asks after its items, before the Finder route retries
// what failed: held until the test answers, so that the try stands with its
// files removed and its log still open.
class HeldRetryQuestion {
public:
    HeldRetryQuestion()
    {
        UnifiedRemover::setFinderAlertPresenter([this](const QPointer<QObject>&, bool, std::function<void(bool)> done) {
            ++m_times;
            m_answer = std::move(done);
        });
    }
    ~HeldRetryQuestion() { UnifiedRemover::setFinderAlertPresenter(nullptr); }
    HeldRetryQuestion(const HeldRetryQuestion&) = delete;
    HeldRetryQuestion& operator=(const HeldRetryQuestion&) = delete;

    bool isPending() const { return bool(m_answer); }
    int timesAsked() const { return m_times; }
    bool waitUntilAsked(double seconds = 60.0) const
    {
        return Platform::RunLoop::runUntil([&] { return isPending(); }, seconds);
    }
    // Allowed or not, the try goes on to its end.
    void answer(bool allowed)
    {
        if (auto pending = std::exchange(m_answer, {}))
            pending(allowed);
    }
    void refuse() { answer(false); }

private:
    std::function<void(bool)> m_answer;
    int m_times = 0;
};

// The system's lock ("schg") on an entry, set or cleared as root would.
inline bool setSystemLock(const QString& path, bool locked)
{
    const QByteArray name = QFile::encodeName(path);
    if (!locked)
        return removexattr(name.constData(), Platform::FileFlags::AttributeName) == 0 || errno == ENODATA;
    const QByteArray value = Platform::FileFlags::encode(Platform::FileFlags::SystemImmutable);
    return setxattr(name.constData(), Platform::FileFlags::AttributeName, value.constData(), size_t(value.size()), 0)
        == 0;
}

// The user's preferences folder locked by the system, or not: a
// preferences file cannot leave it while it is locked, so its removal fails
// and, a file lacking only the right to delete, is offered to the retry (a
// folder that failed would be, to the Trash, never: its link count is 2 or
// more, as on the Mac). The program's own settings are written all the same.
inline bool setPreferencesRemovable(bool removable)
{
    return setSystemLock(RemovalFixture::fromHome(QStringLiteral("Library/Preferences")), !removable);
}

} // namespace ReviewFixture
