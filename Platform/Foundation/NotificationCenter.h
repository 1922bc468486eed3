#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform {

// One posted event: a name and an optional payload. The program posts every
// notification without a sender object.
struct Notification {
    QString name;
    QVariantMap userInfo;
};

// The process-wide notification centre. Observers are held weakly (through
// a weak_ptr or a QObject pointer) and are told synchronously, on the
// poster's thread, before post() returns. An observer that has gone away is
// dropped at the next post.
class NotificationCenter {
public:
    using Block = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // The block is called while the observer lives. An empty name observes
    // every notification.
    void addObserver(const std::shared_ptr<void>& observer, const QString& name, Block block);
    void addObserver(QObject* observer, const QString& name, Block block);

    // Removes every registration of the observer, or only those for the name.
    void removeObserver(const void* observer, const QString& name = {});

    void post(const QString& name, const QVariantMap& userInfo = {});
    void post(const Notification& notification) { post(notification.name, notification.userInfo); }

    // Number of registrations whose observer still lives (for tests).
    int observerCount(const QString& name) const;

private:
    struct Registration {
        const void* key = nullptr;
        std::weak_ptr<void> weakObserver;
        QPointer<QObject> qobjectObserver;
        bool isQObject = false;
        QString name;
        std::shared_ptr<Block> block;
        // Cleared on removal, so that a pass in progress skips it too.
        std::shared_ptr<std::atomic<bool>> active = std::make_shared<std::atomic<bool>>(true);
        bool isAlive() const { return isQObject ? !qobjectObserver.isNull() : !weakObserver.expired(); }
    };

    mutable std::mutex m_mutex;
    std::vector<Registration> m_registrations;
};

} // namespace Platform
