#pragma once

#include <QDir>
#include <QImage>
#include <QSemaphore>
#include <QString>
#include <QThreadPool>

#include <memory>

#include "Platform/Foundation/PropertyList.h"

// Every thread of a pool kept busy while it exists (or until released):
// work handed to the pool waits, so that what a screen shows meanwhile is
// what it shows without that work, and what it shows after release() is
// what the work brought.
class BusyThreadPool {
public:
    explicit BusyThreadPool(QThreadPool& pool)
        : m_threads(pool.maxThreadCount())
    {
        // The tasks hold the semaphores themselves: a task woken by the
        // release may return from its wait after this object is gone.
        for (int i = 0; i < m_threads; ++i) {
            pool.start([gate = m_gate] {
                gate->started.release();
                gate->release.acquire();
            });
        }
        m_gate->started.acquire(m_threads);
    }
    ~BusyThreadPool() { release(); }
    BusyThreadPool(const BusyThreadPool&) = delete;
    BusyThreadPool& operator=(const BusyThreadPool&) = delete;

    void release()
    {
        if (m_released)
            return;
        m_released = true;
        m_gate->release.release(m_threads);
    }

private:
    struct Gate {
        QSemaphore started;
        QSemaphore release;
    };
    const int m_threads;
    bool m_released = false;
    const std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
};

// Gives the bundle an icon of its own, of one colour, named in its Info.plist.
inline bool giveBundleAnIcon(const QString& bundle, const QImage& icon)
{
    const QString contents = bundle + QStringLiteral("/Contents");
    std::optional<QVariant> info = Platform::PropertyList::readFile(contents + QStringLiteral("/Info.plist"));
    if (!info || !QDir().mkpath(contents + QStringLiteral("/Resources"))
        || !icon.save(contents + QStringLiteral("/Resources/Own.png"), "PNG"))
        return false;
    QVariantMap map = info->toMap();
    map.insert(QStringLiteral("CFBundleIconFile"), QStringLiteral("Own.png"));
    return Platform::PropertyList::writeFile(
        contents + QStringLiteral("/Info.plist"), map, Platform::PropertyList::Format::Xml);
}
