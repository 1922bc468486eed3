#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/KnowledgeBase/KBXMLScriptsContainer.h"

#include <QDomElement>

#include <memory>

// Reader of the removal scripts of one domain ("scripts"). Not made without
// a domain from "vId" or without a "preremoval" or "postremoval" child.
class KBXMLBundleScripts {
public:
    static std::shared_ptr<KBXMLBundleScripts> initWithElement(const QDomElement& element);
    KBXMLBundleScripts(std::shared_ptr<DomainIdentifier> domainIdentifier,
        std::shared_ptr<KBXMLScriptsContainer> preremovalScripts,
        std::shared_ptr<KBXMLScriptsContainer> postremovalScripts);

    const std::shared_ptr<DomainIdentifier>& domainIdentifier() const { return m_domainIdentifier; }
    // The first container of each kind; none when the element has none.
    const std::shared_ptr<KBXMLScriptsContainer>& preremovalScripts() const { return m_preremovalScripts; }
    const std::shared_ptr<KBXMLScriptsContainer>& postremovalScripts() const { return m_postremovalScripts; }

private:
    std::shared_ptr<DomainIdentifier> m_domainIdentifier;
    std::shared_ptr<KBXMLScriptsContainer> m_preremovalScripts;
    std::shared_ptr<KBXMLScriptsContainer> m_postremovalScripts;
};
