#pragma once

#include "FreshStart.h"

#include <QByteArray>
#include <QProcess>
#include <QtGlobal>

// A D-Bus session bus of the test process's own, started inside the sandbox
// and made the process's session bus (DBUS_SESSION_BUS_ADDRESS) before
// anything connects to one. Qt keeps its connection to the session bus for
// the whole run, so every case of a process shares the one bus started
// first; it ends with the process. A case that offers a service on it
// disconnects its peer when it ends.
class PrivateSessionBus {
public:
    // Names the bus in the environment, where the program looks for one.
    PrivateSessionBus()
    {
        if (isRunning())
            qputenv("DBUS_SESSION_BUS_ADDRESS", daemonAddress());
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool isRunning() const { return !daemonAddress().isEmpty(); }
    QString address() const { return QString::fromUtf8(daemonAddress()); }

private:
    static const QByteArray& daemonAddress()
    {
        static const QByteArray address = [] {
            // Left running: the sandbox ends it with the process.
            auto* daemon = new QProcess;
            daemon->start(QStringLiteral("dbus-daemon"),
                { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
            if (!daemon->waitForStarted(10000))
                return QByteArray();
            FreshStart::keepRunning(int(daemon->processId()));
            while (!daemon->canReadLine() && daemon->waitForReadyRead(30000)) { }
            return daemon->readLine().trimmed();
        }();
        return address;
    }
};
