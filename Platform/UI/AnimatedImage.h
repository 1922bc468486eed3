#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace Platform {

// The frames of an animated image (a GIF) and how long each one shows, as
// the Mac's image source reads them: a frame's delay under 0.011 s is
// taken as 0.1 s (so a file that says 0 does not race). The frames play
// one after the other without end. Undecodable data gives no frames.
class AnimatedImage {
public:
    static constexpr double DefaultDelay = 0.1;
    static constexpr double ShortestDelay = 0.011;
    // A hostile file may claim any number of frames; no picture of ours
    // has more than a few hundred.
    static constexpr int MaximumFrameCount = 1000;

    AnimatedImage() = default;
    // With showOnlyFirstFrame every frame shows the first one, each for its
    // own delay (the picture rests on its first frame).
    static AnimatedImage fromData(const QByteArray& data, bool showOnlyFirstFrame = false);
    // The main bundle's resource "<name>.gif"; none gives no frames.
    static AnimatedImage named(const QString& name, bool showOnlyFirstFrame = false);

    bool isEmpty() const { return m_images.isEmpty(); }
    const QList<QImage>& images() const { return m_images; }
    const QList<double>& delays() const { return m_delays; }
    double duration() const { return m_duration; }
    // For each frame, the share of the duration by its end (the last 1).
    QList<double> keyTimes() const;
    // The frame that shows at that time from the start.
    int frameIndexAtTime(double seconds) const;

private:
    QList<QImage> m_images;
    QList<double> m_delays;
    double m_duration = 0;
};

} // namespace Platform
