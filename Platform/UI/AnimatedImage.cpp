/*
 * Decodes an animated image into parallel lists of frames and delays plus the sum of the delays,
 * and answers timing questions from these. A named resource goes through the same decoding as raw
 * data. Stored delays are at least ShortestDelay, so the duration is positive whenever there is a
 * frame.
 */
#include "Platform/UI/AnimatedImage.h"

#include "Platform/Foundation/Bundle.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cmath>

namespace Platform {

namespace {

// 10 ms is 0.01 s, under the limit, and becomes 0.1 s; 20 ms stays 0.02 s.
double frameDelay(int milliseconds)
{
    if (milliseconds < 0)
        return AnimatedImage::DefaultDelay;
    const double seconds = milliseconds / 1000.0;
    return seconds < AnimatedImage::ShortestDelay ? AnimatedImage::DefaultDelay : seconds;
}

} // namespace

AnimatedImage AnimatedImage::fromData(const QByteArray& data, bool showOnlyFirstFrame)
{
    AnimatedImage animation;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    QImage first;
    while (animation.m_images.size() < MaximumFrameCount) {
        // The delay of the frame about to be read.
        const QImage frame = reader.read();
        // A frame that fails to decode ends the loop; those read before it are kept.
        if (frame.isNull())
            break;
        const double delay = frameDelay(reader.nextImageDelay());
        if (first.isNull())
            first = frame;
        animation.m_images.append(showOnlyFirstFrame ? first : frame);
        animation.m_delays.append(delay);
        animation.m_duration += delay;
        if (!reader.supportsAnimation() || !reader.canRead())
            break;
    }
    return animation;
}

AnimatedImage AnimatedImage::named(const QString& name, bool showOnlyFirstFrame)
{
    const QString path = Bundle::mainBundle()->pathForResource(name, QStringLiteral("gif"));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return fromData(file.readAll(), showOnlyFirstFrame);
}

QList<double> AnimatedImage::keyTimes() const
{
    QList<double> times;
    double sum = 0;
    for (double delay : m_delays) {
        sum += delay;
        // Delays of 0.1 and 0.3 give 0.25 and 1.
        times.append(sum / m_duration);
    }
    return times;
}

int AnimatedImage::frameIndexAtTime(double seconds) const
{
    if (m_images.isEmpty() || m_duration <= 0)
        return -1;
    // With delays 0.1 and 0.3, time 0.6 wraps to 0.2, passes the first frame and lands on index 1.
    double within = std::fmod(std::max(0.0, seconds), m_duration);
    for (qsizetype i = 0; i < m_delays.size(); ++i) {
        if (within < m_delays[i])
            return int(i);
        within -= m_delays[i];
    }
    // Reached only when rounding in the subtractions leaves a remainder.
    return int(m_delays.size() - 1);
}

} // namespace Platform
