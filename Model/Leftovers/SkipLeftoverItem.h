#pragma once

#include <QString>

#include <memory>
#include <optional>

// One leftover on the user's skip list: the name it had when the user
// excluded it (only shown) and the unique identifier of its domain (the key,
// for example "bi:" and a lower-cased bundle identifier). Stored as a compact
// JSON text {"name": …, "id": …}.
class SkipLeftoverItem {
    struct PassKey { };

public:
    static std::shared_ptr<SkipLeftoverItem> initWithName(const QString& name, const QString& identifier);
    // The item of one stored text: a JSON object whose members are all
    // strings, "name" and "id" among them (others are ignored, empty texts
    // are taken); none for anything else.
    static std::shared_ptr<SkipLeftoverItem> initFromJSONString(const QString& text);
    SkipLeftoverItem(PassKey, QString name, QString identifier);

    // The stored text; none when it cannot be made.
    std::optional<QString> toJSONString() const;

    const QString& name() const { return m_name; }
    const QString& identifier() const { return m_identifier; }

private:
    const QString m_name;
    const QString m_identifier;
};
