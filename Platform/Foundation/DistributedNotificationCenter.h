#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Platform {

// Notifications between the user's programs: a name and an object text,
// carried as a signal on the user's D-Bus session bus (interface
// "com.oruvex.DistributedNotifications", member "Posted", arguments name
// and object). Every program of the session that observes the name sees
// it, the poster included. Without a session bus nothing is posted or
// seen, and the first use says so in the log. Main thread only; observers
// are called on the main thread and held weakly.
class DistributedNotificationCenter : public QObject {
    Q_OBJECT

public:
    using Block = std::function<void(const QString& name, const QString& object)>;

    static DistributedNotificationCenter& defaultCenter();

    bool isAvailable();

    // Observes notifications of that name whose object is `object` (any
    // object when it is null).
    void addObserver(const std::shared_ptr<void>& observer, const QString& name, const QString& object, Block block);
    void removeObserver(const void* observer, const QString& name, const QString& object);
    int observerCount(const QString& name) const;

    // Answers whether it was handed to the bus.
    bool postNotificationName(const QString& name, const QString& object);

    // The next use looks for the session bus again, as the first use of a
    // program just started does (a test names a bus of its own); what
    // listened on the bus before stops listening.
    void forgetConnectionForTesting();

    static QString busInterface() { return QStringLiteral("com.oruvex.DistributedNotifications"); }
    static QString busPath() { return QStringLiteral("/com/oruvex/DistributedNotifications"); }

private slots:
    void onPosted(const QString& name, const QString& object);

private:
    DistributedNotificationCenter() = default;
    bool connectIfNeeded();

    struct Registration {
        const void* key = nullptr;
        std::weak_ptr<void> observer;
        QString name;
        QString object;
        std::shared_ptr<Block> block;
    };
    std::vector<Registration> m_registrations;
    bool m_triedToConnect = false;
    bool m_connected = false;
};

} // namespace Platform
