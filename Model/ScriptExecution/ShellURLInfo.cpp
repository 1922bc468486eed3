/*
 * Takes a snapshot of a path's existence and immutable flags on construction, from which script
 * builders write their commands. Later changes on disk are not noticed, so an object should be
 * made shortly before its script.
 */
#include "Model/ScriptExecution/ShellURLInfo.h"

#include "Core/NSFileManagerUtils.h"
#include "Model/ScriptExecution/ShellPath.h"
#include "Platform/Foundation/FileManager.h"

ShellURLInfo::ShellURLInfo(QString path)
    : m_path(std::move(path))
    , m_isExist(NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(m_path))
{
    const Platform::ResourceValues values = Platform::FileManager::defaultManager().resourceValues(m_path);
    // Without readable flags the pair stays unset, and both flag tests then answer false.
    if (values.exists && values.flags)
        m_resourceValues = std::make_pair(values.isUserImmutable(), values.isSystemImmutable());
}

bool ShellURLInfo::isUserImmutable() const
{
    return m_resourceValues && m_resourceValues->first.value_or(false);
}

bool ShellURLInfo::isSystemImmutable() const
{
    return m_resourceValues && m_resourceValues->second.value_or(false);
}

bool ShellURLInfo::isLocked() const
{
    return isUserImmutable() || isSystemImmutable();
}

const QString& ShellURLInfo::shellPath() const
{
    // The escaped form is cached in a mutable member, so the returned reference lives as long as
    // this object.
    if (!m_shellPath)
        m_shellPath = ShellPath(m_path).value();
    return *m_shellPath;
}

QString ShellURLInfo::flagLines(const QString& target, bool set) const
{
    QString lines;
    // Both markers are filled by one arg call, so a "%1" inside the target is not replaced in
    // turn.
    if (isSystemImmutable())
        lines += QStringLiteral("        chflags -h -- %1 %2 || failed=1\n").arg(set ? "schg" : "noschg", target);
    if (isUserImmutable())
        lines += QStringLiteral("        chflags -h -- %1 %2 || failed=1\n").arg(set ? "uchg" : "nouchg", target);
    return lines;
}
