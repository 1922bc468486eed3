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
    if (m_scripts.isEmpty())
        return QString();
    // Every part must succeed: each failed one is reported by its number,
    // and the whole ends with the status of the first that failed.
    QString text
        = QStringLiteral("function brisko_part_ended () {\n"
                         "    local status=$1 part=$2\n"
                         "    [[ $status -eq 0 ]] && return 0\n"
                         "    [[ -n $brisko_failed_status ]] || brisko_failed_status=$status\n"
                         "    if declare -F brisko_report_error >/dev/null; then\n"
                         "        brisko_report_error \"$status\" \"Part $part of %1 ended with status $status.\"\n"
                         "    fi\n"
                         "}\n")
              .arg(m_scripts.size());
    int counter = 1;
    for (const std::shared_ptr<BashScript>& part : m_scripts) {
        auto built = std::make_shared<std::promise<QString>>();
        std::future<QString> partText = built->get_future();
        buildScriptInBackgroundIfAllowed(part, [built](const QString& partScript) { built->set_value(partScript); });
        // Each part in a subshell of its own: a part that ends its shell
        // (exit, exec) or changes it (cd, set, traps, variables) leaves the
        // parts after it as they would be alone. ":" keeps a part of no
        // command valid.
        text += QStringLiteral("# script %1 \n(\n:\n").arg(counter) + partText.get()
            + QStringLiteral("\n)\nbrisko_part_ended $? %1\n").arg(counter);
        ++counter;
    }
    return text + QStringLiteral("exit \"${brisko_failed_status:-0}\"\n");
}

std::optional<Platform::Error> CompoundBashScript::scriptRefusal() const
{
    for (const std::shared_ptr<BashScript>& part : m_scripts) {
        if (auto refusal = part->scriptRefusal())
            return refusal;
    }
    return std::nullopt;
}
