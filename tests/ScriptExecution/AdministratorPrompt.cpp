#include "ScriptExecution/AdministratorPrompt.h"

#include "Platform/Security/AdministratorPassword.h"
#include "ScriptExecution/ScriptTestUtil.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace AdministratorPrompt {

namespace {

void answer(const QString& text)
{
    qputenv("BRISKO_ASKPASS_ANSWER", text.toUtf8());
}

class Environment : public testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(Platform::AdministratorPassword::set(userName(), kPassword));
        qputenv("BRISKO_ASKPASS_LOG", kLogPath.toUtf8());
        QFile::remove(kLogPath);
        acceptWithPassword();
    }
};

[[maybe_unused]] const auto* const g_environment = testing::AddGlobalTestEnvironment(new Environment);

} // namespace

void acceptWithPassword()
{
    answer(QStringLiteral("password:") + kPassword);
}

void answerWithWrongPassword()
{
    answer(QStringLiteral("password:not the password"));
}

void cancel()
{
    answer(QStringLiteral("cancel"));
}

QStringList requests()
{
    return QString::fromUtf8(ScriptTestUtil::readFile(kLogPath)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool isAsked()
{
    return geteuid() != 0;
}

QString userName()
{
    const passwd* entry = getpwuid(getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

} // namespace AdministratorPrompt
