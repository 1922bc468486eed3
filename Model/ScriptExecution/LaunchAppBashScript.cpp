/*
 * Writes one "open" line for each argument, in list order, with the list's kind choosing the
 * option. Building the text and checking the arguments are separate steps: buildScript() does not
 * consult scriptRefusal(), so a caller has to ask for the refusal itself.
 */
#include "Model/ScriptExecution/LaunchAppBashScript.h"

#include "Model/ScriptExecution/ShellPath.h"

std::shared_ptr<LaunchAppBashScript> LaunchAppBashScript::initWithPaths(const QStringList& paths)
{
    return std::make_shared<LaunchAppBashScript>(paths, ArgumentsType::Paths);
}

std::shared_ptr<LaunchAppBashScript> LaunchAppBashScript::initWithNames(const QStringList& names)
{
    return std::make_shared<LaunchAppBashScript>(names, ArgumentsType::Names);
}

LaunchAppBashScript::LaunchAppBashScript(QStringList arguments, ArgumentsType type)
    : m_arguments(std::move(arguments))
    , m_argumentTypes(type)
{
}

// An empty list gives an empty text; two paths give two lines, each ended by a line feed.
QString LaunchAppBashScript::buildScript()
{
    QString text;
    for (const QString& argument : m_arguments) {
        // A name is the argument of -a; a path comes after "--".
        text += QStringLiteral("open ")
            + (m_argumentTypes == ArgumentsType::Names ? QStringLiteral("-a ") : QStringLiteral("-- "))
            + ShellPath(argument).quoted() + QLatin1Char('\n');
    }
    return text;
}

// Paths and names are held to different checks. The first argument refused decides for the whole
// script, and an empty list is not refused.
std::optional<Platform::Error> LaunchAppBashScript::scriptRefusal() const
{
    for (const QString& argument : m_arguments) {
        auto refusal = m_argumentTypes == ArgumentsType::Paths ? ShellPath::refusalForPath(argument)
                                                               : ShellPath::refusalForWord(argument);
        if (refusal)
            return refusal;
    }
    return std::nullopt;
}
