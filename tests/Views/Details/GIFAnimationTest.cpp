#include <gtest/gtest.h>

#include "TestSupport.h"
#include "Views/Details/GIFAnimation.h"

#include <QBuffer>
#include <QImage>
#include <QObject>
#include <QThreadPool>

#include <memory>
#include <vector>

namespace GIFAnimationTestFile {

namespace {

// Any picture: the decode's answer, not its frames, is what is checked.
QByteArray pictureData()
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    return png.data();
}

} // namespace

// The receivers are deleted on the main thread while the pool decodes for
// them and hands the answers over: a gone receiver gets nothing and nothing
// is posted to it, a living one its answer.
TEST(GIFAnimation, TheBackgroundDecodeAnswersOnlyTheReceiversStillThere)
{
    const QByteArray data = pictureData();
    constexpr int count = 2000;
    std::vector<std::unique_ptr<QObject>> receivers;
    int answeredGone = 0;
    for (int i = 0; i < count; ++i) {
        receivers.push_back(std::make_unique<QObject>());
        GIFAnimation::decodeInBackground(
            data, false, receivers.back().get(), [&answeredGone](const GIFAnimation&) { ++answeredGone; });
    }
    // Deleted while the pool's threads check them and answer.
    receivers.clear();

    QObject living;
    bool answered = false;
    GIFAnimation::decodeInBackground(data, true, &living, [&answered](const GIFAnimation&) { answered = true; });
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(60000));
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(answeredGone, 0);
    EXPECT_TRUE(answered);
}

} // namespace GIFAnimationTestFile
