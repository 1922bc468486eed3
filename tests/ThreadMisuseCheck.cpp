/*
 * Puts a Qt message handler in front of the earlier one and searches each message for fixed
 * phrases. A match becomes a GoogleTest failure while a test is running, and otherwise raises a
 * counter. The message then goes on to the earlier handler, or to stderr if there was none.
 */
#include "ThreadMisuseCheck.h"

#include <gtest/gtest.h>

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace ThreadMisuseCheck {

namespace {

// As Qt words them (QObject, QTimer, QBasicTimer, QSocketNotifier).
const char* const kMisuses[] = {
    "Timers cannot be stopped from another thread",
    "Timers cannot be started from another thread",
    "Timers can only be used with threads started with QThread",
    "trying to stop from a different thread",
    "Cannot create children for a parent that is in a different thread",
    "is not the object's thread",
    "cannot be enabled or disabled from another thread",
    "Can only be used with threads started with QThread",
};

bool isThreadMisuse(const char* message)
{
    for (const char* misuse : kMisuses) {
        if (std::strstr(message, misuse))
            return true;
    }
    return false;
}

QtMessageHandler g_previous = nullptr;
// Atomic because Qt calls the handler on whichever thread logs the message, so several threads may
// raise it at once.
std::atomic<int> g_outsideCases { 0 };

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray text = message.toLocal8Bit();
    if (isThreadMisuse(text.constData())) {
        if (testing::UnitTest::GetInstance()->current_test_info())
            ADD_FAILURE() << "Qt says: " << text.constData()
                          << " (an object was used from a thread other than its own)";
        else
            ++g_outsideCases;
    }
    if (g_previous)
        g_previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", text.constData());
}

} // namespace

void install()
{
    // Call this once: a second call would get handle itself back as the previous handler, and
    // forwarding would then recurse without end.
    g_previous = qInstallMessageHandler(&handle);
}

int countOutsideCases()
{
    return g_outsideCases.load();
}

} // namespace ThreadMisuseCheck
