#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

// The member names of a removed item's record in the report.
class RemoveDataJSON {
public:
    static inline const QString bundleIdKey = QStringLiteral("bundleId");
    static inline const QString nameKey = QStringLiteral("name");
    static inline const QString versionKey = QStringLiteral("version");
    static inline const QString typeKey = QStringLiteral("type");
};

// One anonymous record of a removed item for the removed-items statistics.
// A null text means the value is absent.
class RemovedItemDataCollected {
public:
    enum DeletedBundleType : int32_t {
        DeletedBundleTypeApplication = 0,
        DeletedBundleTypeSandboxedApplication = 1,
        DeletedBundleTypeLaunchAgent = 2,
        DeletedBundleTypeLoginItem = 3,
        DeletedBundleTypeScreenSaver = 4,
        DeletedBundleTypePreferencePane = 5,
        DeletedBundleTypeInternetPlugin = 6,
        DeletedBundleTypeWidget = 7,
        DeletedBundleTypeSafariExtension = 8,
        DeletedBundleTypeFirefoxExtension = 9,
        DeletedBundleTypeChromeExtension = 10,
        DeletedBundleTypeOperaExtension = 11,
        DeletedBundleTypeUnknown = 12,
    };

    static std::shared_ptr<RemovedItemDataCollected> CreateWithName(
        const QString& name, const QString& version, const QString& bundleId, int32_t type, const QString& sourceKey);
    // The object's identity as an unsigned decimal number: the same object
    // gives the same key for the life of the process.
    static QString GenerateSourceKeyUsingObject(const void* object);

    // The kind of a bundle among an application's related files: a
    // preference pane or a screen saver by its exact extension ("prefPane",
    // "saver"), otherwise an application, sandboxed or not.
    static int32_t typeOfRelatedFileBundle(const QString& path, bool isSandboxed);

    const QString& sourceKey() const { return m_sourceKey; }
    const QString& bundleId() const { return m_bundleId; }
    const QString& name() const { return m_name; }
    const QString& version() const { return m_version; }
    int32_t type() const { return m_type; }

    // "bundleId", "name", "version" for the values present, and "type" with
    // the kind's code text when it has one.
    QJsonObject toJSON() const;
    // "a", "as", "la", … "unknown" for 0 to 12; none for any other value.
    static std::optional<QString> stringRepresentationOfDeletedBundleType(int32_t type);

private:
    QString m_sourceKey;
    QString m_bundleId;
    QString m_name;
    QString m_version;
    int32_t m_type = DeletedBundleTypeUnknown;
};
