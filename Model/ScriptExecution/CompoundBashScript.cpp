#include "Model/ScriptExecution/CompoundBashScript.h"

#include <future>

std::shared_ptr<CompoundBashScript> CompoundBashScript::makeCompoundBashScript()
{
    return std::make_shared<CompoundBashScript>();
}

void CompoundBashScript::append(const std::shared_ptr<BashScript>& script)
{
    m_scripts.append(script);
    m_requireAdminPrivileges = m_requireAdminPrivileges || script->requireAdminPrivileges();
}

void CompoundBashScript::removeAllScripts()
{
    m_scripts.clear();
    m_requireAdminPrivileges = false;
}

QString CompoundBashScript::buildScript()
{
    QString text;
    int counter = 1;
    for (const std::shared_ptr<BashScript>& part : m_scripts) {
        auto built = std::make_shared<std::promise<QString>>();
        std::future<QString> partText = built->get_future();
        buildScriptInBackgroundIfAllowed(part, [built](const QString& partScript) { built->set_value(partScript); });
        // Each part in a subshell of its own: a part that ends its shell
        // (exit, exec) or changes it (cd, set, traps, variables) leaves the
        // parts after it as they would be alone. ":" keeps a part of no
        // command valid.
        text += QStringLiteral("# script %1 \n(\n:\n").arg(counter) + partText.get() + QStringLiteral("\n)\n");
        ++counter;
    }
    return text;
}

std::optional<Platform::Error> CompoundBashScript::scriptRefusal() const
{
    for (const std::shared_ptr<BashScript>& part : m_scripts) {
        if (auto refusal = part->scriptRefusal())
            return refusal;
    }
    return std::nullopt;
}
