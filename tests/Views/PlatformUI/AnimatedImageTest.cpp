/*
 * Builds tiny GIFs in memory and checks how they are decoded, timed and played. A frame is a
 * single pixel of a palette colour, so reading one pixel tells which frame came out. The decoding
 * tests look at frames and delays directly, while the view test plays them on a clock moved by
 * hand.
 */
#include <gtest/gtest.h>

#include "Platform/UI/AnimatedImage.h"
#include "Platform/UI/Widgets/AnimatedImageView.h"
#include "Views/Support/ClockScope.h"

#include <QBuffer>

namespace AnimatedImageTestFile {

namespace {

// gifOf writes this table in the same order, so a frame's colour number is also its index here. It
// must stay within 0 to 3, as codes 4 and 5 mean clear and end.
const QColor Palette[4] = { Qt::red, Qt::green, Qt::blue, Qt::white };

// Low byte first, as GIF stores its 16-bit numbers: 340 becomes 0x54, 0x01.
void appendShort(QByteArray& bytes, int value)
{
    bytes.append(char(value & 0xff));
    bytes.append(char((value >> 8) & 0xff));
}

// A GIF of 1 × 1 frames, frame i in the palette colour colours[i] and
// shown for delays[i] hundredths of a second.
QByteArray gifOf(const QList<int>& colours, const QList<int>& delays)
{
    QByteArray gif("GIF89a");
    appendShort(gif, 1);
    appendShort(gif, 1);
    gif.append(char(0x81)); // a global table of 4 colours
    gif.append(char(0));
    gif.append(char(0));
    for (const QColor& colour : Palette) {
        gif.append(char(colour.red()));
        gif.append(char(colour.green()));
        gif.append(char(colour.blue()));
    }
    for (qsizetype i = 0; i < colours.size(); ++i) {
        // The explicit length keeps the zero byte, where appending a plain C string would stop.
        gif.append("\x21\xF9\x04\x00", 4);
        appendShort(gif, delays[i]);
        gif.append("\x00\x00", 2);
        gif.append("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        // Codes of 3 bits: clear (4), the pixel, end (5).
        const int codes = 4 | (colours[i] << 3) | (5 << 6);
        gif.append("\x02\x02", 2);
        // For colour 2 the codes are 4 + 16 + 320 = 340: nine bits, which fit the two bytes.
        appendShort(gif, codes);
        gif.append(char(0));
    }
    gif.append(char(0x3B));
    return gif;
}

QColor colourOf(const QImage& image)
{
    return image.pixelColor(0, 0);
}

} // namespace

TEST(AnimatedImage, ReadsEveryFrameWithItsDelayAndLengthensTheTooShortOnes)
{
    const auto animation = Platform::AnimatedImage::fromData(gifOf({ 0, 1, 2, 3 }, { 0, 5, 1, 20 }));
    ASSERT_EQ(animation.images().size(), 4);
    const QList<double> delays { 0.1, 0.05, 0.1, 0.2 };
    ASSERT_EQ(animation.delays().size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(animation.delays()[i], delays[i]) << i;
        EXPECT_EQ(colourOf(animation.images()[i]), Palette[i]) << i;
    }
    EXPECT_DOUBLE_EQ(animation.duration(), 0.45);
    const QList<double> keyTimes = animation.keyTimes();
    ASSERT_EQ(keyTimes.size(), 4);
    // A key time is the end of its frame as a share of the whole, so frame 1 gives (0.1 + 0.05) /
    // 0.45.
    EXPECT_DOUBLE_EQ(keyTimes[0], 0.1 / 0.45);
    EXPECT_DOUBLE_EQ(keyTimes[1], 0.15 / 0.45);
    EXPECT_DOUBLE_EQ(keyTimes[3], 1.0);
    // A frame begins exactly at its bound, so 0.1 is already frame 1. Later times wrap: 1.02 is
    // two rounds of 0.45 plus 0.12, again frame 1.
    const struct {
        double time;
        int frame;
    } moments[] = { { 0, 0 }, { 0.099, 0 }, { 0.1, 1 }, { 0.16, 2 }, { 0.3, 3 }, { 0.46, 0 }, { 0.9 + 0.12, 1 } };
    for (const auto& moment : moments)
        EXPECT_EQ(animation.frameIndexAtTime(moment.time), moment.frame) << moment.time;

    const auto still = Platform::AnimatedImage::fromData(gifOf({ 0, 1, 2 }, { 10, 10, 10 }), true);
    ASSERT_EQ(still.images().size(), 3);
    for (const QImage& frame : still.images())
        EXPECT_EQ(colourOf(frame), Palette[0]) << "resting on the first frame";
    EXPECT_DOUBLE_EQ(still.duration(), 0.3);
}

TEST(AnimatedImage, BadDataGivesNoFramesAndAStillPictureOneFrame)
{
    // The header takes 13 bytes and the colour table 12, so the first 20 bytes end inside the
    // table, before any frame.
    for (const QByteArray& bad : { QByteArray(), QByteArray("GIF89a"), QByteArray("not an image at all"),
             gifOf({ 0, 1 }, { 10, 10 }).left(20) }) {
        const auto animation = Platform::AnimatedImage::fromData(bad);
        EXPECT_TRUE(animation.isEmpty());
        EXPECT_EQ(animation.duration(), 0);
        EXPECT_EQ(animation.frameIndexAtTime(1), -1);
    }
    // Cut inside the second frame: the first one stays.
    const QByteArray whole = gifOf({ 0, 1 }, { 10, 10 });
    // The 6 bytes cut off are the trailer, the block's end and the four bytes before it, so the
    // second frame has no pixel data.
    EXPECT_LE(Platform::AnimatedImage::fromData(whole.left(whole.size() - 6)).images().size(), 1);

    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    const auto still = Platform::AnimatedImage::fromData(png.data());
    ASSERT_EQ(still.images().size(), 1);
    EXPECT_DOUBLE_EQ(still.delays()[0], 0.1);
    EXPECT_TRUE(Platform::AnimatedImage::named("no_such_picture").isEmpty());
}

TEST(AnimatedImageView, ShowsEachFrameForItsDelayWithoutEnd)
{
    ViewsTestSupport::ClockScope scope;
    Platform::AnimatedImageView view;
    view.resize(20, 20);
    EXPECT_EQ(view.currentFrameIndex(), -1);
    view.setAnimatedImage(Platform::AnimatedImage::fromData(gifOf({ 0, 1, 2 }, { 10, 5, 20 })));
    QList<int> frames { view.currentFrameIndex() };
    // The elapsed times are 0.1, 0.15, 0.35 and 0.45 s. A round lasts 0.35 s, so the third step
    // wraps to frame 0.
    for (double step : { 0.1, 0.05, 0.2, 0.1 }) {
        scope.clock->advance(step);
        frames << view.currentFrameIndex();
    }
    EXPECT_EQ(frames, QList<int>({ 0, 1, 2, 0, 1 }));
    EXPECT_EQ(colourOf(view.grab().toImage().scaled(1, 1)), Palette[1]);

    view.removeAllAnimations();
    EXPECT_EQ(view.currentFrameIndex(), -1);
    EXPECT_EQ(scope.clock->activeTimerCount(), 0);
}

} // namespace AnimatedImageTestFile
