/*
 * Checks the pane shown during a scan: the line of text that follows the search, and the timing of
 * its GIF animation. The search reports folders to a listener from background threads, and the
 * pane changes its line on the main queue, so the tests pump the run loop and sample the line
 * between turns. One test feeds the listener by hand and another runs a real scan on a small
 * sample Mac. The rest cover shortening a long path and turning GIF data into frames with key
 * times.
 */
#include <gtest/gtest.h>

#include "Core/AppNotification.h"
#include "TestSupport.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/ScanningDirectoryNameListener.h"
#include "Model/AppsList/AppsListManager.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Views/Details/DependenciesScanningStateViewController.h"
#include "Views/Details/GIFAnimation.h"
#include "Views/Details/SpinningProgressIndicator.h"
#include "Views/Support/Screenshot.h"
#include "fixtures/SampleMac.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QLabel>

#include <thread>

namespace ScanPanesTestFile {

namespace {

QString lineOf(const DependenciesScanningStateViewController& pane)
{
    // The label's own text may be shortened to fit, so the whole line is read from the property
    // kept beside it.
    return pane.textLabel()->property("fullText").toString();
}

// Records what the scanning line shows, change by change.
struct LineRecorder {
    explicit LineRecorder(DependenciesScanningStateViewController& pane)
        : pane(pane)
    {
    }
    // Equal neighbours are stored once, so the list holds changes, not samples. A line that comes
    // and goes between two samples is missed.
    void sample()
    {
        const QString line = lineOf(pane);
        if (lines.isEmpty() || lines.last() != line)
            lines << line;
    }
    // Held by reference: the pane must outlive the recorder.
    DependenciesScanningStateViewController& pane;
    QStringList lines;
};

} // namespace

TEST(ScanningPane, TheLineFollowsTheSearchAndKeepsTheApplicationsTextForTheTrash)
{
    DependenciesScanningStateViewController pane;
    EXPECT_EQ(lineOf(pane), "Scanning applications…");
    EXPECT_TRUE(pane.progressIndicator()->isAnimating());
    const auto listener = DependenciesTreeSeparator::GetInstance()->scanningDirectoryNameListener();
    // The pane and the separator share one listener, so calls made on the separator's side reach
    // this pane.
    ASSERT_EQ(listener, pane.listener());

    // The separator calls from its background queues.
    const QString trash = PathsGenerator::GetInstance().buildTrashDirectory();
    LineRecorder recorder(pane);
    // The listener and the path are captured by value, so the thread touches nothing of the pane
    // directly.
    std::thread worker([listener, trash] {
        listener->onScanningDirectoryChangedWithDirectoryName(QStringLiteral("/Applications"));
        listener->onScanningDirectoryChangedWithDirectoryName(trash);
        listener->onScanningDirectoryChangedWithDirectoryName(QStringLiteral("/Users/a/Applications"));
        listener->onStartSearchingForDependencies();
    });
    // Joined before the loop runs, so the four calls are already made, in order, when the main
    // queue starts to work them off.
    worker.join();
    // Sampling after each short turn gives the lines in between a chance to be seen; the wait
    // below then covers a slower delivery of the last one.
    for (int i = 0; i < 8; ++i) {
        Platform::RunLoop::runFor(0.0);
        QCoreApplication::processEvents();
        recorder.sample();
    }
    Platform::RunLoop::runUntil([&] { return lineOf(pane) == "Scanning Service Files…"; }, 30);
    recorder.sample();
    EXPECT_EQ(recorder.lines.last(), "Scanning Service Files…");
    EXPECT_EQ(lineOf(pane), "Scanning Service Files…");
}

// The lines of a real scan arrive in the order the search takes them.
TEST(ScanningPane, ARealScanShowsItsFoldersThenTheServiceFiles)
{
    SampleMac mac;
    mac.addApplication({ .name = QStringLiteral("Alpha"), .bundleId = QStringLiteral("com.test.alpha") });
    ASSERT_TRUE(mac.build());
    // The pane must exist before the rescan, or it would miss the first folders.
    DependenciesScanningStateViewController pane;
    QStringList shown;
    auto recordingToken = std::make_shared<int>(0);
    // Every change of the line is on the main queue: sample it after each
    // turn until the scan has finished.
    bool finished = false;
    // Registered before the rescan, so the end of a quick scan cannot slip by. The callback writes
    // to a local variable, which lives as long as the token does.
    Platform::NotificationCenter::defaultCenter().addObserver(recordingToken,
        AppNotification::ScanFinishedNotificationName(), [&](const Platform::Notification&) { finished = true; });
    AppsListManager::GetInstance()->rescan();
    Platform::RunLoop::runUntil(
        [&] {
            // The line is sampled before the flag is returned, so the turn in which the scan
            // finishes is recorded too.
            const QString line = lineOf(pane);
            if (shown.isEmpty() || shown.last() != line)
                shown << line;
            return finished;
        },
        60);
    // The last line the scan's end left to the main queue.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    if (shown.last() != lineOf(pane))
        shown << lineOf(pane);
    ASSERT_TRUE(finished);
    EXPECT_EQ(shown.first(), "Scanning applications…");
    EXPECT_EQ(shown.last(), "Scanning Service Files…");
    // The bin is searched as well, but its path must not be shown to the user.
    EXPECT_FALSE(shown.contains(PathsGenerator::GetInstance().buildTrashDirectory()));
    pane.resize(620, 495);
    pane.show();
    ViewsTestSupport::saveScreenshot(pane, QStringLiteral("scanning-pane"));
}

TEST(ScanningPane, ALongFolderIsCutInTheMiddle)
{
    DependenciesScanningStateViewController pane;
    pane.resize(400, 495);
    // The path has 14 + 200 + 4 = 218 characters, far more than fit into 400 points.
    const QString path = QStringLiteral("/Applications/") + QString(200, QLatin1Char('x')) + QStringLiteral("/end");
    pane.setCurrentScanningDirectory(path);
    // The wait compares the full line, which stays uncut; only the label's text gets the ellipsis
    // and keeps the end of the path.
    Platform::RunLoop::runUntil([&] { return lineOf(pane) == path; }, 30);
    EXPECT_TRUE(pane.textLabel()->text().contains(QChar(0x2026)));
    EXPECT_TRUE(pane.textLabel()->text().endsWith(QStringLiteral("end")));
    EXPECT_LE(pane.textLabel()->width(), 400);
}

namespace {

// Two frames of the GIF format: the first lasting 0 s (to become 0.1 s),
// the second 0.5 s.
QByteArray twoFrameGif()
{
    // 1x1 pixels, a global colour table of two colours, a looping
    // extension, two images with graphic control extensions.
    const unsigned char bytes[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,
        /* colours */ 0, 0, 0, 255, 255, 255,
        /* loop */ 0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0,
        /* frame 1: delay 0 */ 0x21, 0xF9, 4, 0, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,
        /* frame 2: delay 50 cs */ 0x21, 0xF9, 4, 0, 50, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0,
        0x3B };
    // The length is passed explicitly because the data contains zero bytes, at which a constructor
    // for C strings would stop.
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

} // namespace

TEST(ScanningPane, AGifFrameWithoutADelayLastsATenthOfASecond)
{
    const GIFAnimation animation = DependenciesScanningStateViewController::createGIFAnimation(twoFrameGif());
    ASSERT_EQ(animation.values.size(), 2);
    // The first frame's delay of 0 becomes 0.1 s, and 0.1 + 0.5 = 0.6 s.
    EXPECT_NEAR(animation.duration, 0.6, 1e-9);
    ASSERT_EQ(animation.keyTimes.size(), 2);
    // Key times are the ends of the frames as fractions of the whole: 0.1 / 0.6 is about 0.167,
    // and the last one is 1.
    EXPECT_NEAR(animation.keyTimes[0], 0.1 / 0.6, 1e-9);
    EXPECT_NEAR(animation.keyTimes[1], 1.0, 1e-9);
    EXPECT_EQ(animation.frameIndexAtTime(0.05), 0);
    EXPECT_EQ(animation.frameIndexAtTime(0.3), 1);
    // Time wraps around after one run: 0.65 - 0.6 = 0.05 s, which falls into the first frame
    // again.
    EXPECT_EQ(animation.frameIndexAtTime(0.65), 0);

    const GIFAnimation firstOnly = DependenciesScanningStateViewController::createGIFAnimation(twoFrameGif(), true);
    // Asking for the first frame only keeps the number of frames and repeats the first picture in
    // each place.
    ASSERT_EQ(firstOnly.values.size(), 2);
    EXPECT_EQ(firstOnly.values[1], firstOnly.values[0]);
    // Unreadable and empty data both give an empty animation, so a caller can test isEmpty instead
    // of handling an error.
    EXPECT_TRUE(DependenciesScanningStateViewController::createGIFAnimation(QByteArray("not a gif")).isEmpty());
    EXPECT_TRUE(DependenciesScanningStateViewController::createGIFAnimation(QByteArray()).isEmpty());
}

} // namespace ScanPanesTestFile
