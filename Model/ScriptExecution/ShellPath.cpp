/*
 * Escapes text for bash and for AppleScript, and refuses text that could not name its file
 * reliably once placed in a script. The shell form is computed on construction, the AppleScript
 * form from the raw path on each call, so the two escapings never stack. The refusal checks are
 * static and separate: constructing a ShellPath does not run them.
 */
#include "Model/ScriptExecution/ShellPath.h"

#include <QStringList>

#include <cerrno>

namespace {

std::optional<Platform::Error> refusal(const QString& text)
{
    return Platform::Error::posix(EINVAL, text);
}

// Text that came from bytes that were not UTF-8 no longer names its file.
bool isExactText(const QString& text)
{
    if (text.contains(QChar(QChar::ReplacementCharacter)) || text.contains(QChar(0)))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid pair is skipped as a unit; a surrogate that reaches the next branch has no
        // partner, so the text is not exact.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

} // namespace

ShellPath::ShellPath(const QString& path)
    : m_path(path)
{
    m_value.reserve(path.size());
    for (const QChar c : path) {
        // For example, a$b becomes a\$b, and a backslash already in the name is doubled rather
        // than taken as an escape.
        if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('$') || c == QLatin1Char('`'))
            m_value += QLatin1Char('\\');
        m_value += c;
    }
}

QString ShellPath::quoted() const
{
    return QLatin1Char('"') + m_value + QLatin1Char('"');
}

QString ShellPath::appleScriptValue() const
{
    QString text;
    text.reserve(m_path.size());
    for (const QChar c : m_path) {
        switch (c.unicode()) {
        case '\\':
            text += QLatin1String("\\\\");
            break;
        case '"':
            text += QLatin1String("\\\"");
            break;
        case '\n':
            text += QLatin1String("\\n");
            break;
        case '\r':
            text += QLatin1String("\\r");
            break;
        case '\t':
            text += QLatin1String("\\t");
            break;
        default:
            text += c;
        }
    }
    return text;
}

std::optional<Platform::Error> ShellPath::refusalForWord(const QString& word)
{
    return isExactText(word) ? std::nullopt : refusal(word);
}

std::optional<Platform::Error> ShellPath::refusalForPath(const QString& path)
{
    // The size test lets "/" itself through, although it ends with a slash.
    if (!path.startsWith(QLatin1Char('/')) || (path.size() > 1 && path.endsWith(QLatin1Char('/'))))
        return refusal(path);
    // Whole components are compared, so "/a/../b" is refused but "/a..b" is accepted.
    if (path.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return refusal(path);
    return refusalForWord(path);
}

std::optional<Platform::Error> ShellPath::refusalForPaths(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (auto error = refusalForPath(path))
            return error;
    }
    return std::nullopt;
}
