#pragma once

#include <QDir>
#include <QImage>
#include <QSemaphore>
#include <QString>
#include <QThreadPool>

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
        for (int i = 0; i < m_threads; ++i) {
            pool.start([this] {
                m_started.release();
                m_release.acquire();
            });
        }
        m_started.acquire(m_threads);
    }
    ~BusyThreadPool() { release(); }
    BusyThreadPool(const BusyThreadPool&) = delete;
    BusyThreadPool& operator=(const BusyThreadPool&) = delete;

    void release()
    {
        if (m_released)
            return;
        m_released = true;
        m_release.release(m_threads);
    }

private:
    const int m_threads;
    bool m_released = false;
    QSemaphore m_started;
    QSemaphore m_release;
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
