#pragma once

#include "Model/KnowledgeBase/BoundedRegularExpression.h"
#include "Model/KnowledgeBase/KBXMLScript.h"

#include <QString>

#include <memory>

// One removal script of the knowledge base: its text, the pattern of the
// application versions it is meant for (none: any version) and whether it
// needs administrator rights. Immutable; safe to read from any thread.
class CustomRemovalScript {
public:
    // Version patterns come from a downloaded file, so a match is bounded:
    // longer patterns or versions never match, and a search stops and
    // counts as no match at the time limit.
    static constexpr qsizetype MaxPatternLength = 512;
    static constexpr qsizetype MaxVersionLength = 256;
    static constexpr qint64 MatchTimeLimitMs = 50;

    static std::shared_ptr<CustomRemovalScript> initWithScript(const KBXMLScript& script);
    CustomRemovalScript(QString content, QString version, bool usesPrivileges);
    CustomRemovalScript() = delete;

    const QString& content() const { return m_content; }
    // Null when the script fits any version.
    const QString& version() const { return m_version; }
    bool usesPrivileges() const { return m_usesPrivileges; }

    // Whether the pattern is found anywhere in the version (case-sensitive,
    // not anchored unless the pattern anchors). False without a pattern, for
    // an invalid pattern, and when a limit is exceeded.
    bool versionPatternMatches(const QString& version) const;

private:
    QString m_content;
    QString m_version;
    bool m_usesPrivileges = false;
    // None without a pattern or for one that is too long.
    std::shared_ptr<const BoundedRegularExpression> m_versionExpression;
};
