#include "Model/KnowledgeBase/CustomRemovalScript.h"

#include <QElapsedTimer>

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
    if (!m_version.isNull() && m_version.size() <= MaxPatternLength) {
        m_versionExpression.setPattern(m_version);
        m_versionExpression.optimize();
    }
}

bool CustomRemovalScript::versionPatternMatches(const QString& version) const
{
    if (m_version.isNull() || m_version.size() > MaxPatternLength || !m_versionExpression.isValid()) {
        return false;
    }
    if (version.size() > MaxVersionLength) {
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    // The expression library stops runaway backtracking itself and reports
    // no match; the timer catches a search that was merely slow.
    const bool found = m_versionExpression.match(version).hasMatch();
    return found && timer.elapsed() <= MatchTimeLimitMs;
}
