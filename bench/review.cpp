// The review before removal of one application with 10,000 related files,
// offscreen in the main window: the longest main-thread frame (a watchdog
// ticking every 5 ms) from pressing Remove until the review stands in
// place with its list, then while its removal runs, and how often the
// progress changed per second. Each longest frame comes with the main
// thread's processor time in it, and the longest processor time of any
// frame (the work, which the machine's load does not stretch). Prints the
// figures and last "review/50ms ratio: <n>" (the longest frame over 50 ms).
// With the argument "open" it ends once the review stands, so that the
// stall report (BRISKO_STALL_STACKS) holds the opening alone.
// BRISKO_REVIEW_SCREENSHOT=<file.png> saves the window once while the
// removal runs (its frame then counts the grab too).
#include "MainLoopWatchdog.h"
#include "Preamble.h"
#include "StallSampler.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListManager.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/Widgets/OutlineView.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Details/SelectedFilesVC.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/BottomBarVC.h"
#include "Views/Main/WindowController.h"
#include "tests/fixtures/SampleMac.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <time.h>

namespace {

constexpr int RelatedFiles = 10000;
const QString kBundleId = QStringLiteral("com.bigfoot.app");

bool layOutMac()
{
    SampleMac mac;
    mac.addApplication({ .name = "Bigfoot", .bundleId = kBundleId });
    for (int index = 0; index < RelatedFiles; ++index)
        mac.addFile(QStringLiteral("~/Library/Caches/com.bigfoot.app.part%1").arg(index), 64);
    return mac.build();
}

// The main loop's watchdog, with the stall sampler of BRISKO_STALL_STACKS=<ms>
// (the main thread's stack while a turn of its loop is that late).
class Watchdog : public MainLoopWatchdog {
public:
    Watchdog()
        : MainLoopWatchdog([this](qint64) {
            if (m_sampler)
                m_sampler->tick();
        })
    {
        if (const int threshold = StallSampler::thresholdFromEnvironment(); threshold > 0)
            m_sampler = std::make_unique<StallSampler>(threshold);
    }
    void reportStalls()
    {
        if (m_sampler)
            m_sampler->report(stderr);
    }

private:
    std::unique_ptr<StallSampler> m_sampler;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (const int status = Bench::preamble("review", Bench::InSandbox))
        return status;
    if (!layOutMac()) {
        std::fprintf(stderr, "review: the Mac could not be laid out\n");
        return 66;
    }
    NSUserDefaultsSettings::setRemoveFilesPermanently(true);
    NSUserDefaultsSettings::setShowSuccessfulRemoveWindow(true);
    AppDelegate delegate;
    delegate.createWindowController();
    ApplicationsVC* screen = delegate.getMainWindowCtrl()->getApplicationsVC();
    const auto manager = AppsListManager::GetInstance();
    Platform::RunLoop::runFor(0.5);
    if (!manager->isScanning())
        manager->rescan();
    if (!Platform::RunLoop::runUntil([&] { return !manager->isScanning(); }, 600.0)) {
        std::fprintf(stderr, "review: the scan did not end\n");
        return 70;
    }
    Platform::RunLoop::runFor(2.0);
    const auto app = manager->getList()->getAppWithIdentifier(DomainBundleIdentifier::initWithBundleId(kBundleId));
    if (!app) {
        std::fprintf(stderr, "review: the application was not found\n");
        return 70;
    }
    app->dependenciesContainer()->setSelection(true);
    QPushButton* remove = screen->bottomBarVC()->removeButton();
    if (!Platform::RunLoop::runUntil([&] { return remove->isEnabled(); }, 30.0)) {
        std::fprintf(stderr, "review: nothing was selected\n");
        return 70;
    }

    Watchdog watchdog;
    Platform::RunLoop::runFor(0.2);
    watchdog.reset();
    QElapsedTimer opening;
    opening.start();
    remove->click();
    const bool shown = Platform::RunLoop::runUntil(
        [&] { return screen->selectedFilesVC() && screen->selectedFilesVC()->pos() == QPoint(0, 0); }, 60.0);
    SelectedFilesVC* review = screen->selectedFilesVC();
    if (!shown || !review) {
        std::fprintf(stderr, "review: the review did not open\n");
        return 70;
    }
    const qint64 openFrame = watchdog.longest();
    const bool openingOnly = argc > 1 && QByteArray(argv[1]) == "open";
    std::printf("review of %lld rows open in %lld ms; longest frame %lld ms (processor %.1f ms), "
                "longest processor time of a frame %.1f ms\n",
        static_cast<long long>(review->outlineView()->numberOfRows()), static_cast<long long>(opening.elapsed()),
        static_cast<long long>(openFrame), watchdog.processorOfLongest(), watchdog.longestProcessor());
    if (openingOnly) {
        std::fflush(stdout);
        watchdog.reportStalls();
        std::printf("review/50ms ratio: %.3f\n", openFrame / 50.0);
        return 0;
    }
    if (!Platform::RunLoop::runUntil([&] { return review->firstButton()->isEnabled(); }, 120.0)) {
        std::fprintf(stderr, "review: the removal never became possible\n");
        return 70;
    }

    watchdog.reset();
    QElapsedTimer removing;
    removing.start();
    int progressChanges = 0;
    QString lastProgress;
    const QString screenshot = qEnvironmentVariable("BRISKO_REVIEW_SCREENSHOT");
    bool shot = screenshot.isEmpty();
    review->firstButton()->click();
    const bool finished = Platform::RunLoop::runUntil(
        [&] {
            if (!shot && review->state() == SelectedFilesVC::State::Removing && removing.elapsed() >= 100) {
                shot = true;
                screen->window()->grab().save(screenshot);
            }
            if (review->labelCleanedSize()->text() != lastProgress) {
                lastProgress = review->labelCleanedSize()->text();
                ++progressChanges;
            }
            return review->state() == SelectedFilesVC::State::Finished
                || review->state() == SelectedFilesVC::State::FinishedWithErrors;
        },
        600.0);
    const double seconds = removing.elapsed() / 1000.0;
    const qint64 removeFrame = watchdog.longest();
    std::printf("removal %s in %.1f s; progress changed %d times (%.2f a second); longest frame %lld ms "
                "(processor %.1f ms), longest processor time of a frame %.1f ms\n",
        finished ? "ended" : "did not end", seconds, progressChanges, progressChanges / std::max(seconds, 1.0),
        static_cast<long long>(removeFrame), watchdog.processorOfLongest(), watchdog.longestProcessor());
    const qint64 longest = std::max(openFrame, removeFrame);
    std::fflush(stdout);
    watchdog.reportStalls();
    std::printf("review/50ms ratio: %.3f\n", longest / 50.0);
    return finished ? 0 : 1;
}
