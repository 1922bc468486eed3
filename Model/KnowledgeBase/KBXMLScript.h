#pragma once

#include <QDomElement>
#include <QString>

#include <memory>

// Reader of one removal script ("script"); always made for a "script"
// element, whatever its content.
class KBXMLScript {
public:
    static std::shared_ptr<KBXMLScript> initWithElement(const QDomElement& element);
    KBXMLScript(QString scriptContent, QString versionRegexp, bool usesAdminPrivileges);

    // The text with every "&amp;" turned into "&", once; other references
    // stay as written.
    const QString& scriptContent() const { return m_scriptContent; }
    // The "version" pattern; null when absent.
    const QString& versionRegexp() const { return m_versionRegexp; }
    // "useAdminPrivileges" is exactly "true".
    bool usesAdminPrivileges() const { return m_usesAdminPrivileges; }

private:
    QString m_scriptContent;
    QString m_versionRegexp;
    bool m_usesAdminPrivileges = false;
};
