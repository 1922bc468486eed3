/*
 * Turns a container's scripts into removal scripts, keeping their order, and picks one for a given
 * version. The order decides between several patterns that match.
 */
#include "Model/KnowledgeBase/KnowledgeRecordRemovalScripts.h"

std::shared_ptr<KnowledgeRecordRemovalScripts> KnowledgeRecordRemovalScripts::initWithScriptsContainer(
    const KBXMLScriptsContainer& container)
{
    Scripts scripts;
    container.iterateScripts([&](const std::shared_ptr<KBXMLScript>& script) {
        scripts.append(CustomRemovalScript::initWithScript(*script));
    });
    return std::make_shared<KnowledgeRecordRemovalScripts>(std::move(scripts));
}

std::shared_ptr<CustomRemovalScript> KnowledgeRecordRemovalScripts::scriptForVersion(const QString& version) const
{
    std::shared_ptr<CustomRemovalScript> fallback;
    for (const auto& script : m_scripts) {
        if (script->version().isNull()) {
            if (version.isNull()) {
                return script;
            }
            // The loop goes on, because a script further down may have a matching pattern and
            // takes precedence over this one.
            fallback = script;
        } else if (!version.isNull() && script->versionPatternMatches(version)) {
            return script;
        }
    }
    return fallback;
}
