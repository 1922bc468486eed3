/*
 * Steers the askpass prompt for the script tests through environment variables, which the programs
 * a test starts inherit. A global test environment sets the user's password, empties the request
 * log and makes the right password the default answer; the free functions later replace that
 * answer. HeldPrompt writes an askpass script of its own and talks with it through two files in
 * one fixed folder: the script creates "shown", the test creates "answer". Two HeldPrompt objects
 * alive at once would disturb each other.
 */
#include "ScriptExecution/AdministratorPrompt.h"

#include "Platform/Security/AdministratorPassword.h"
#include "ScriptExecution/ScriptTestUtil.h"

#include "Platform/Dispatch/RunLoop.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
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

// GoogleTest takes ownership and calls SetUp() when the tests run, after the global strings have
// been constructed.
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

void answerInTurn(const QStringList& answers)
{
    // The line break separates the tries, so no single answer may contain one.
    answer(answers.join(QLatin1Char('\n')));
}

namespace {

const QString kHeldFolder = QStringLiteral("/private/tmp/held-prompt");

} // namespace

HeldPrompt::HeldPrompt()
{
    // A "shown" or "answer" left by an earlier prompt would end the wait at once or answer the new
    // prompt unasked.
    QDir(kHeldFolder).removeRecursively();
    const QString askpass = kHeldFolder + QStringLiteral("/askpass");
    const bool written = QDir().mkpath(kHeldFolder)
        && ScriptTestUtil::writeFile(askpass,
            QStringLiteral("#!/bin/bash\n"
                           "touch %1/shown\n"
                           "while [[ ! -e %1/answer ]]; do sleep 0.05; done\n"
                           "[[ -s %1/answer ]] || exit 1\n"
                           "cat %1/answer\n")
                .arg(kHeldFolder)
                .toUtf8())
        && QFile::setPermissions(askpass, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(written);
    qputenv("SUDO_ASKPASS", askpass.toUtf8());
}

HeldPrompt::~HeldPrompt()
{
    // A prompt still waiting gives up.
    cancel();
    qunsetenv("SUDO_ASKPASS");
}

bool HeldPrompt::waitUntilShown(double seconds) const
{
    return Platform::RunLoop::runUntil(
        [] { return QFileInfo::exists(kHeldFolder + QStringLiteral("/shown")); }, seconds);
}

namespace {

// Whole or not at all: the prompt looks for the answer while it waits. An
// answer given stays.
void giveAnswer(const QByteArray& text)
{
    const QString answer = kHeldFolder + QStringLiteral("/answer");
    const QString part = answer + QStringLiteral(".part");
    // The first answer wins: the cancel() in the destructor changes nothing after
    // acceptWithPassword().
    if (QFileInfo::exists(answer) || !ScriptTestUtil::writeFile(part, text))
        return;
    // Both names lie in one folder, so the rename is a single step and the waiting script can't
    // read half a password.
    EXPECT_EQ(::rename(QFile::encodeName(part).constData(), QFile::encodeName(answer).constData()), 0);
}

} // namespace

void HeldPrompt::acceptWithPassword()
{
    giveAnswer((kPassword + QLatin1Char('\n')).toUtf8());
}

void HeldPrompt::cancel()
{
    // An empty answer is Cancel.
    giveAnswer({});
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
