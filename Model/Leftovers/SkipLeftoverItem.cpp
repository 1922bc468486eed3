/*
 * Converts a skipped leftover to its stored JSON text and back. Both directions go through utf8Of,
 * so a text that cannot be encoded gives no result instead of an altered one. Items are made
 * through initWithName, which itself checks nothing.
 */
#include "Model/Leftovers/SkipLeftoverItem.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const QString kNameKey = QStringLiteral("name");
const QString kIdentifierKey = QStringLiteral("id");

std::optional<QByteArray> utf8Of(const QString& text)
{
    // The encoder is used for its error flag: QString::toUtf8 would put a substitute for a lone
    // surrogate and report nothing.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

} // namespace

SkipLeftoverItem::SkipLeftoverItem(PassKey, QString name, QString identifier)
    : m_name(std::move(name))
    , m_identifier(std::move(identifier))
{
}

std::shared_ptr<SkipLeftoverItem> SkipLeftoverItem::initWithName(const QString& name, const QString& identifier)
{
    return std::make_shared<SkipLeftoverItem>(PassKey {}, name, identifier);
}

std::shared_ptr<SkipLeftoverItem> SkipLeftoverItem::initFromJSONString(const QString& text)
{
    // A text that is not whole UTF-16 (a lone surrogate) is no stored text.
    const std::optional<QByteArray> bytes = utf8Of(text);
    if (!bytes)
        return nullptr;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    if (!document.isObject())
        return nullptr;
    const QJsonObject object = document.object();
    // One member of another type spoils the whole text: {"name":"A","id":"b","x":1} is refused,
    // while "x":"1" would pass.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return nullptr;
    }
    // The keys are checked because a missing value would read as an empty text below, just like a
    // stored empty one.
    if (!object.contains(kNameKey) || !object.contains(kIdentifierKey))
        return nullptr;
    return initWithName(object.value(kNameKey).toString(), object.value(kIdentifierKey).toString());
}

std::optional<QString> SkipLeftoverItem::toJSONString() const
{
    // Checked beforehand, as toJson has no way to report a text it cannot encode.
    if (!utf8Of(m_name) || !utf8Of(m_identifier))
        return std::nullopt;
    const QJsonObject object { { kNameKey, m_name }, { kIdentifierKey, m_identifier } };
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}
