#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QStringList>

// The desktop's notification service as a test peer on a private bus: it
// records what it is asked to show and can say that an action was chosen.
class FakeNotificationServer : public QDBusVirtualObject {
public:
    explicit FakeNotificationServer(const QString& busAddress);
    // Leaves the bus, which the next case of the process uses too.
    ~FakeNotificationServer() override;
    bool isRegistered() const { return m_registered; }
    void invokeAction(uint id, const QString& action);

    struct Shown {
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
    };
    QList<Shown> shown;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusConnection m_connection;
    bool m_registered = false;
};
