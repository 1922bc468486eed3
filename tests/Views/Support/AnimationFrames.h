#pragma once

#include <QTest>
#include <QVariantAnimation>

namespace ViewsTestSupport {

// Waits for the animations' shared timer to tick the given number of times:
// every running animation has been advanced by then as well, so that a
// value an animation would change can be looked at afterwards.
inline bool waitForAnimationFrames(int frames = 2)
{
    QVariantAnimation probe;
    probe.setStartValue(0.0);
    probe.setEndValue(1.0);
    probe.setDuration(600'000);
    int ticks = 0;
    QObject::connect(&probe, &QVariantAnimation::valueChanged, [&ticks] { ++ticks; });
    probe.start();
    // The start sets the first value at once, without a tick.
    const int started = ticks;
    return QTest::qWaitFor([&] { return ticks - started >= frames; }, 30000);
}

} // namespace ViewsTestSupport
