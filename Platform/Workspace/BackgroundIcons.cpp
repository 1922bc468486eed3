#include "Platform/Workspace/BackgroundIcons.h"

#include "Platform/Dispatch/DispatchQueue.h"

#include <QCache>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <utility>

namespace Platform {

namespace {

struct Waiter {
    QPointer<QObject> receiver;
    std::function<void()> whenRead;
};

// Touched on the main thread only.
QThreadPool* readers()
{
    // A pool of its own: Qt draws on its global pool and waits for it, so a
    // read that takes long must not hold a thread of that one. The
    // application owns it and waits for its reads as it ends.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setObjectName(QStringLiteral("BackgroundIcons"));
        pool->setMaxThreadCount(BackgroundIcons::Threads);
    }
    return pool;
}

QCache<QString, QImage>& kept()
{
    static QCache<QString, QImage> images(BackgroundIcons::BudgetKilobytes);
    return images;
}

QHash<QString, QList<Waiter>>& pending()
{
    static QHash<QString, QList<Waiter>> reads;
    return reads;
}

void tell(const QList<Waiter>& waiters)
{
    for (const Waiter& waiter : waiters) {
        if (waiter.receiver && waiter.whenRead)
            waiter.whenRead();
    }
}

// Counts the clears: a read started before one brings what the files held
// then, which is not kept (its waiters ask again).
quint64& generation()
{
    static quint64 count = 0;
    return count;
}

void keep(const QString& key, quint64 startedIn, const QImage& image)
{
    if (startedIn != generation()) {
        tell(pending().take(key));
        return;
    }
    // One image past the whole budget would never be kept and so be read
    // again at every ask: it is kept as none instead.
    const qsizetype kilobytes = std::max<qsizetype>(1, image.sizeInBytes() / 1024);
    if (kilobytes > BackgroundIcons::BudgetKilobytes)
        kept().insert(key, new QImage(), 1);
    else
        kept().insert(key, new QImage(image), kilobytes);
    tell(pending().take(key));
}

} // namespace

std::optional<QImage> BackgroundIcons::image(
    const QString& key, const Read& read, QObject* receiver, std::function<void()> whenRead)
{
    if (const QImage* image = kept().object(key))
        return *image;
    const auto running = pending().find(key);
    if (running != pending().end()) {
        running->append({ receiver, std::move(whenRead) });
        return std::nullopt;
    }
    pending().insert(key, { { receiver, std::move(whenRead) } });
    readers()->start([key, read, startedIn = generation()] {
        QImage image = read ? read() : QImage();
        DispatchQueue::main()->async([key, startedIn, image = std::move(image)] { keep(key, startedIn, image); });
    });
    return std::nullopt;
}

QThreadPool& BackgroundIcons::threads()
{
    return *readers();
}

void BackgroundIcons::clear()
{
    kept().clear();
    ++generation();
}

} // namespace Platform
