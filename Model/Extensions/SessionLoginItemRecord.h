#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

#include <memory>

// One entry of the user's session login items as the program keeps it: its
// resolved location (empty when it does not resolve), its display name
// (null when it has none) and its icon.
class SessionLoginItemRecord {
public:
    static std::shared_ptr<SessionLoginItemRecord> initWithURL(QUrl url, QString displayName, QImage icon = {});

    SessionLoginItemRecord(QUrl url, QString displayName, QImage icon);

    const QUrl& url() const { return m_url; }
    const QString& displayName() const { return m_displayName; }
    const QImage& icon() const { return m_icon; }

    // Same location (or both none) and same display name (or both none);
    // the icon does not count.
    bool isEqualToRecord(const std::shared_ptr<SessionLoginItemRecord>& other) const;

private:
    QUrl m_url;
    QString m_displayName;
    QImage m_icon;
};
