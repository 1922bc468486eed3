/*
 * Builds a removal script from its knowledge base entry and matches versions against its pattern
 * within a time limit.
 */
#include "Model/KnowledgeBase/CustomRemovalScript.h"

std::shared_ptr<CustomRemovalScript> CustomRemovalScript::initWithScript(const KBXMLScript& script)
{
    return std::make_shared<CustomRemovalScript>(
        script.scriptContent(), script.versionRegexp(), script.usesAdminPrivileges());
}

CustomRemovalScript::CustomRemovalScript(QString content, QString version, bool usesPrivileges)
    : m_content(std::move(content))
    , m_version(std::move(version))
    , m_usesPrivileges(usesPrivileges)
{
    // A null version means no pattern, while an empty one still counts as a pattern. The
    // expression is built once, here, and copies of the object share it.
    if (!m_version.isNull() && m_version.size() <= MaxPatternLength) {
        m_versionExpression = std::make_shared<const BoundedRegularExpression>(m_version);
    }
}

bool CustomRemovalScript::versionPatternMatches(const QString& version) const
{
    if (!m_versionExpression || version.size() > MaxVersionLength) {
        return false;
    }
    // Each call gets its own limit: 50 ms times 1'000'000 is 50'000'000 ns.
    const CpuTimeDeadline deadline = CpuTimeDeadline::fromNow(MatchTimeLimitMs * 1'000'000);
    return m_versionExpression->search(version, deadline) == BoundedRegularExpression::Outcome::Match;
}
