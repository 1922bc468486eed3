#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

// The members of an entry's stored JSON object.
struct SkipListItemKeys {
    static inline const QString path = QStringLiteral("path");
    static inline const QString isDirectory = QStringLiteral("isDirectory");
};

// One entry of the user's skip list: an application bundle (or another
// single item) or a plain folder excluded with all its content. Immutable.
class SkipListItem {
public:
    // The path is kept exactly as given: no normalisation, no trailing-slash
    // handling.
    static std::shared_ptr<SkipListItem> initWithPath(const QString& path, bool isDirectory);

    // The entry of a stored object; none unless "path" is a string and
    // "isDirectory" a boolean.
    static std::shared_ptr<SkipListItem> initWithJSONObject(const QJsonObject& object);

    const QString& path() const { return m_path; }
    bool isDirectory() const { return m_isDirectory; }

    QJsonObject toJSONObject() const;

    SkipListItem(QString path, bool isDirectory)
        : m_path(std::move(path))
        , m_isDirectory(isDirectory)
    {
    }

private:
    const QString m_path;
    const bool m_isDirectory;
};
