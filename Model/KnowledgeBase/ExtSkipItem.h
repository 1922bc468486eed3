#pragma once

#include "Model/Extensions/ExtGroupType.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class ExtSkipItemGenerator;
class ExtSkipListGroup;

// One excluded extension: its stored entry ("groupId", "uniqueIdentifier",
// "displayName", "path", each a text, absent when it had no value) and,
// once a scan met it in this run, the live extension item it stands for.
class ExtSkipItem {
public:
    static inline const QString kGroupIdKey = QStringLiteral("groupId");
    static inline const QString kUniqueIdentifierKey = QStringLiteral("uniqueIdentifier");
    static inline const QString kDisplayNameKey = QStringLiteral("displayName");
    static inline const QString kPathKey = QStringLiteral("path");

    static std::shared_ptr<ExtSkipItem> init();
    // Takes the text members of the entry; other values are not texts of
    // the stored form and are left out.
    static std::shared_ptr<ExtSkipItem> initWithInfo(const std::optional<QVariantMap>& info);
    static std::shared_ptr<ExtSkipItem> initWithGenerator(const std::shared_ptr<ExtSkipItemGenerator>& generator);

    // The group identifier of the group's kind; null for none.
    static QString buildIdentifierForGroup(const std::shared_ptr<ExtSkipListGroup>& group);

    // The standard image of an extension kind, used for entries without a
    // live item; the extension subsystem registers it.
    using GroupIconProvider = std::function<QImage(ExtGroupType type)>;
    static void setGroupIconProvider(GroupIconProvider provider);

    const QMap<QString, QString>& info() const { return m_info; }
    // The entry in its stored form.
    QVariantMap infoDictionary() const;
    // Null for a null key or an absent member.
    QString propertyWithKey(const QString& key) const;
    // Nothing when either is null.
    void setProperty(const QString& value, const QString& key);

    QString groupIdentifier() const { return propertyWithKey(kGroupIdKey); }
    QString uniqueIdentifier() const { return propertyWithKey(kUniqueIdentifierKey); }
    QString displayName() const { return propertyWithKey(kDisplayNameKey); }
    QString path() const { return propertyWithKey(kPathKey); }

    QImage icon() const;

    const std::shared_ptr<ExtSkipItemGenerator>& skipItemGenerator() const { return m_skipItemGenerator; }
    void setSkipItemGenerator(const std::shared_ptr<ExtSkipItemGenerator>& generator)
    {
        m_skipItemGenerator = generator;
    }

private:
    QMap<QString, QString> m_info;
    std::shared_ptr<ExtSkipItemGenerator> m_skipItemGenerator;
};
