#pragma once

#include <QHash>
#include <QPointer>
#include <QString>

#include <optional>

class QLabel;

namespace Platform {
class Popover;
}

// A short message in a popover next to a control: a text, or, for a known
// key (a related-file group's name or one of two fixed keys), the
// description that belongs to it.
class PopoverWithMessage {
public:
    static constexpr int ContentWidth = 404;
    static constexpr int ContentHeight = 75;

    // The popover with the message, 404 x 75 whatever the text; the caller
    // owns it.
    static Platform::Popover* CreateWithMessage(const QString& messageOrKey);

    static QString loginItemIsPartOfApplicationMessageKey();
    static QString extensionIsPartOfApplicationMessageKey();
    // The description of a key, or none when it is no key.
    static std::optional<QString> descriptionForKey(const QString& key);

    // Shows the text, or the description of a key (possibly empty); a null
    // message leaves the field as it was.
    void setMessage(const QString& messageOrKey);

    Platform::Popover* popover() const { return m_popover; }
    QLabel* messageField() const { return m_messageField; }
    // The width at which the message wraps.
    int messageWidth() const { return m_messageWidth; }

private:
    static const QHash<QString, QString>& descriptions();
    void load();

    QPointer<Platform::Popover> m_popover;
    QPointer<QLabel> m_messageField;
    int m_messageWidth = 372;
};
