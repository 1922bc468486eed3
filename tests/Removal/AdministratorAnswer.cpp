/*
 * Stores a fixed administrator password for the user running the process, then puts the same
 * password in the environment as the prompt's answer, which stays unset on failure.
 */
#include "AdministratorAnswer.h"

#include "Platform/Security/AdministratorPassword.h"

#include <QString>

#include <pwd.h>
#include <unistd.h>

namespace RemovalTest {

bool acceptAdministratorPrompts()
{
    static const QString password = QStringLiteral("removal administrator");
    const passwd* entry = ::getpwuid(::getuid());
    if (!entry || !Platform::AdministratorPassword::set(QString::fromLocal8Bit(entry->pw_name), password))
        return false;
    qputenv("BRISKO_ASKPASS_ANSWER", QStringLiteral("password:%1").arg(password).toUtf8());
    return true;
}

} // namespace RemovalTest
