#pragma once

#include "Model/KnowledgeBase/CustomRemovalScript.h"
#include "Model/KnowledgeBase/KBXMLScriptsContainer.h"

#include <QList>
#include <QString>

#include <memory>

// The pre- or post-removal scripts of one domain, in document order.
class KnowledgeRecordRemovalScripts {
public:
    using Scripts = QList<std::shared_ptr<CustomRemovalScript>>;

    static std::shared_ptr<KnowledgeRecordRemovalScripts> initWithScriptsContainer(
        const KBXMLScriptsContainer& container);
    explicit KnowledgeRecordRemovalScripts(Scripts scripts)
        : m_scripts(std::move(scripts))
    {
    }
    KnowledgeRecordRemovalScripts() = delete;

    const Scripts& scripts() const { return m_scripts; }

    // Without a version (null), the first script without a pattern. With a
    // version, the first script whose pattern is found in it, otherwise the
    // last script without a pattern. None when nothing fits.
    std::shared_ptr<CustomRemovalScript> scriptForVersion(const QString& version) const;

private:
    Scripts m_scripts;
};
