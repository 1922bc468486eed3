#include "Platform/Dispatch/RunLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

namespace Platform {

bool RunLoop::runUntil(const std::function<bool()>& condition, double timeoutSeconds)
{
    QDeadlineTimer deadline(qint64(timeoutSeconds * 1000));
    for (;;) {
        if (condition())
            return true;
        // The work waiting runs once more after the time is up: a thread
        // that got the processor back only then still gets its turn.
        const bool last = deadline.hasExpired();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (last)
            return condition();
        QThread::usleep(500);
    }
}

void RunLoop::runFor(double seconds)
{
    runUntil([] { return false; }, seconds);
}

} // namespace Platform
