#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>
#include <memory>

// One path of a watcher message: the file or folder, the kind of related
// file it is (an APP_DEPENDENCY_GROUP_TYPE, 0 to 17), the application's
// bundle identifier in lower case, and its size when the helper knew it.
class PathForRemove {
    struct PassKey { };

public:
    // None when the path or the bundle identifier is missing.
    static std::shared_ptr<PathForRemove> initWithPath(const QString& path, int32_t type, const QString& bundleId);
    // None unless the object is a dictionary with a "type" (number or text,
    // 0 to 17), a text "path" and "bundleId", and a "size" that is absent, a
    // number or a text.
    static std::shared_ptr<PathForRemove> initFromDictionary(const QVariant& object);

    PathForRemove(PassKey, QString path, int32_t type, QString bundleId);

    // "type" and "size" as decimal texts, "size" only when known.
    QVariantMap toDictionary() const;

    uint64_t getSize() const { return m_nSize; }
    void setSize(uint64_t size);
    bool isSizeCalculated() const { return m_bIsSizeCalculated; }

    // Whether the user removed the path since the message was written:
    // nothing is there any more, or, when removals go to the Trash, it lies
    // inside the Trash.
    bool checkIsRemovedByUser() const;

    const QString& path() const { return m_path; }
    int32_t type() const { return m_type; }
    const QString& bundleId() const { return m_bundleId; }

private:
    uint64_t m_nSize = 0;
    bool m_bIsSizeCalculated = false;
    QString m_path;
    int32_t m_type = 0;
    QString m_bundleId;
};
