#include "Model/Leftovers/SkipLeftoversManager.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// One stored text: an object whose members are all strings, "name" and
// "id" among them.
std::optional<std::pair<QString, QString>> readItem(const QString& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
    }
    if (!object.contains(QStringLiteral("name")) || !object.contains(QStringLiteral("id")))
        return std::nullopt;
    return std::make_pair(
        object.value(QStringLiteral("id")).toString(), object.value(QStringLiteral("name")).toString());
}

} // namespace

std::shared_ptr<SkipLeftoversManager> SkipLeftoversManager::shared()
{
    static const std::shared_ptr<SkipLeftoversManager> manager
        = initWithData(NSUserDefaultsSettings::skipLeftoversData(), [](const QVariantList& data) {
              NSUserDefaultsSettings::setSkipLeftoversData(data);
              Platform::UserDefaults::standardUserDefaults().synchronize();
          });
    return manager;
}

std::shared_ptr<SkipLeftoversManager> SkipLeftoversManager::initWithData(
    const std::optional<QVariantList>& data, SaveOperation saveOperation)
{
    auto manager = std::make_shared<SkipLeftoversManager>(PassKey {}, std::move(saveOperation));
    for (const QVariant& element : data.value_or(QVariantList {})) {
        if (element.typeId() != QMetaType::QString)
            continue;
        if (const auto item = readItem(element.toString()))
            manager->m_items.insert(item->first, item->second);
    }
    return manager;
}

SkipLeftoversManager::SkipLeftoversManager(PassKey, SaveOperation saveOperation)
    : m_saveOperation(std::move(saveOperation))
{
}

QStringList SkipLeftoversManager::buildListOfSkipUniqueIdentifiers() const
{
    std::lock_guard lock(m_lock);
    return m_items.keys();
}

void SkipLeftoversManager::addDomainIdentifier(const QString& identifier, const QString& name)
{
    if (identifier.isEmpty())
        return;
    std::lock_guard lock(m_lock);
    m_items.insert(identifier, name);
}

void SkipLeftoversManager::synchronize() const
{
    QVariantList data;
    {
        std::lock_guard lock(m_lock);
        for (auto it = m_items.begin(); it != m_items.end(); ++it) {
            const QJsonObject object { { QStringLiteral("name"), it.value() }, { QStringLiteral("id"), it.key() } };
            data << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
        }
    }
    if (m_saveOperation)
        m_saveOperation(data);
}
