#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

#include <functional>

class QObject;

// A picture animation read from an animated GIF: the frames, each frame's
// end as a share of the whole (the key times), and the total duration.
// Played endlessly, in discrete steps.
struct GIFAnimation {
    QList<QImage> values;
    QList<double> keyTimes;
    double duration = 0;

    bool isEmpty() const { return values.isEmpty(); }
    // The frame shown at a time (seconds) since the animation began.
    int frameIndexAtTime(double seconds) const;

    // A frame's delay below this lasts kDefaultDelay.
    static constexpr double kShortestDelay = 0.011;
    static constexpr double kDefaultDelay = 0.1;
    // The frames of the data with their delays; with `firstFrameOnly` every
    // step shows the first frame. Undecodable data gives no frames.
    static GIFAnimation fromData(const QByteArray& data, bool firstFrameOnly);
    // The same, decoded on a background queue (every frame of a large
    // animation takes tens of milliseconds): `done` gets the animation on
    // the main queue, unless the receiver is gone by then.
    static void decodeInBackground(QByteArray data, bool firstFrameOnly, QObject* receiver,
        std::function<void(GIFAnimation)> done);
};
