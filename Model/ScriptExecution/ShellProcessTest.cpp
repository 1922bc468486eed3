/*
 * Supplies bash text that strips /proc's stat line through its last ") ", so the state becomes $3
 * and the start time ${22} after "set".
 */
#include "Model/ScriptExecution/ShellProcessTest.h"

QString ShellProcessTest::functionText()
{
    return QStringLiteral("function brisko_isStillRunning () {\n"
                          "    local stat=\n"
                          "    read -r -d '' stat < \"/proc/$1/stat\"\n"
                          "    [[ -n \"$stat\" ]] || return 1\n"
                          "    set -- \"$1\" \"$2\" ${stat##*) }\n"
                          "    [[ \"${22}\" == \"$2\" && \"$3\" != Z ]]\n"
                          "}\n");
}
