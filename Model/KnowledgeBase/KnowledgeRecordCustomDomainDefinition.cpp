/*
 * Builds a custom-domain definition from an identifier and its rule text, giving null instead of
 * an object when either is unusable.
 */
#include "Model/KnowledgeBase/KnowledgeRecordCustomDomainDefinition.h"

#include <QJsonDocument>
#include <QJsonParseError>

std::shared_ptr<KnowledgeRecordCustomDomainDefinition> KnowledgeRecordCustomDomainDefinition::initWithDomainIdentifier(
    const std::shared_ptr<DomainIdentifier>& domainIdentifier, const QString& rawJSON)
{
    auto custom = std::dynamic_pointer_cast<DomainCustomIdentifier>(domainIdentifier);
    if (!custom) {
        return nullptr;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(rawJSON.toUtf8(), &error);
    // Text that parses but has an object at its root, such as {}, is refused too.
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        return nullptr;
    }
    return std::make_shared<KnowledgeRecordCustomDomainDefinition>(std::move(custom), document.array());
}
