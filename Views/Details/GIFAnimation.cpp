#include "Views/Details/GIFAnimation.h"

#include "Platform/Dispatch/DispatchQueue.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>
#include <QThreadPool>

#include <cmath>

int GIFAnimation::frameIndexAtTime(double seconds) const
{
    if (values.isEmpty())
        return -1;
    if (duration <= 0 || keyTimes.isEmpty())
        return 0;
    const double share = std::fmod(std::max(0.0, seconds), duration) / duration;
    for (int i = 0; i < keyTimes.size() && i < values.size(); ++i) {
        if (share < keyTimes.at(i))
            return i;
    }
    return int(values.size()) - 1;
}

GIFAnimation GIFAnimation::fromData(const QByteArray& data, bool firstFrameOnly)
{
    GIFAnimation animation;
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return animation;
    QImageReader reader(&buffer, "gif");
    if (!reader.canRead())
        return animation;
    const int count = reader.imageCount();
    QList<double> delays;
    QImage first;
    for (int i = 0; i < count; ++i) {
        const QImage frame = reader.read();
        if (frame.isNull()) {
            // Without its properties a frame counts the default delay and
            // adds no key time.
            animation.duration += kDefaultDelay;
            continue;
        }
        double delay = reader.nextImageDelay() / 1000.0;
        if (delay < kShortestDelay)
            delay = kDefaultDelay;
        delays.append(delay);
        if (i == 0)
            first = frame;
        animation.values.append(firstFrameOnly ? first : frame);
        animation.duration += delay;
    }
    double sum = 0;
    for (double delay : delays) {
        sum += delay;
        animation.keyTimes.append(animation.duration > 0 ? sum / animation.duration : 1.0);
    }
    return animation;
}

void GIFAnimation::decodeInBackground(
    QByteArray data, bool firstFrameOnly, QObject* receiver, std::function<void(GIFAnimation)> done)
{
    // On Qt's own pool, which the application waits for as it ends. The
    // receiver lives on the main thread and may go while the frames are
    // decoded: only the main queue looks at it, since a check here could
    // pass just before its deletion and the answer be posted to a deleted
    // object (a crash, or a pool thread stuck on a freed lock).
    QThreadPool::globalInstance()->start(
        [data = std::move(data), firstFrameOnly, receiver = QPointer<QObject>(receiver), done = std::move(done)] {
            GIFAnimation animation = fromData(data, firstFrameOnly);
            Platform::dispatchAsyncMain([receiver, animation = std::move(animation), done] {
                if (receiver)
                    done(animation);
            });
        });
}
