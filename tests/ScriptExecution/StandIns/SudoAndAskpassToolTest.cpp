#include <gtest/gtest.h>

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Security/AdministratorPassword.h"
#include "ScriptExecution/AdministratorPrompt.h"
#include "ScriptExecution/ScriptTestUtil.h"

#include <QImage>
#include <QProcessEnvironment>

#include <sys/stat.h>
#include <unistd.h>

using Platform::AdministratorPassword;
using ScriptTestUtil::run;

namespace {

ScriptTestUtil::Run sudo(const QStringList& arguments)
{
    return run(QStringLiteral("sudo"), arguments);
}

} // namespace

TEST(SudoTool, TheRightPasswordRunsTheCommandAsRootOfANestedNamespace)
{
    ASSERT_THE_PROMPT_IS_ASKED();
    const auto result = sudo({ QStringLiteral("-A"), QStringLiteral("-p"),
        QStringLiteral("Brisko wants to make changes."), QStringLiteral("--"), QStringLiteral("/bin/bash"),
        QStringLiteral("-c"), QStringLiteral("id -u; echo $SUDO_UID") });
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QByteArray("0\n") + QByteArray::number(getuid()) + "\n");
    EXPECT_EQ(AdministratorPrompt::requests(), QStringList { "Brisko wants to make changes." });
}

TEST(SudoTool, CancelAndAWrongPasswordRunNothing)
{
    ASSERT_THE_PROMPT_IS_ASKED();
    const QString marker = QStringLiteral("/private/tmp/sudo-ran");
    for (const auto answer : { &AdministratorPrompt::cancel, &AdministratorPrompt::answerWithWrongPassword }) {
        answer();
        const auto result = sudo({ QStringLiteral("touch"), marker });
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(result.err.isEmpty());
        EXPECT_FALSE(ScriptTestUtil::exists(marker));
    }
    EXPECT_EQ(AdministratorPrompt::requests().size(), 2);
    EXPECT_EQ(sudo({ QStringLiteral("-x"), QStringLiteral("true") }).status, 1);
    EXPECT_EQ(sudo({}).status, 1);
}

TEST(SudoTool, AsRootItAsksNothing)
{
    AdministratorPrompt::cancel();
    const auto result = run(QStringLiteral("unshare"),
        { QStringLiteral("--map-root-user"), QStringLiteral("sudo"), QStringLiteral("id"), QStringLiteral("-u") });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "0\n");
    EXPECT_TRUE(AdministratorPrompt::requests().isEmpty());
}

TEST(AdministratorPassword, KeptAsASaltedHashOnly)
{
    const QString user = AdministratorPrompt::userName();
    EXPECT_TRUE(AdministratorPassword::verify(user, AdministratorPrompt::kPassword));
    EXPECT_FALSE(AdministratorPassword::verify(user, QStringLiteral("wrong")));
    EXPECT_FALSE(AdministratorPassword::verify(user, QString()));
    EXPECT_FALSE(AdministratorPassword::verify(QStringLiteral("nobody-else"), AdministratorPrompt::kPassword));
    EXPECT_FALSE(AdministratorPassword::verify(QStringLiteral("../x"), AdministratorPrompt::kPassword));

    const QString path = AdministratorPassword::recordPath(user);
    EXPECT_FALSE(ScriptTestUtil::readFile(path).contains(AdministratorPrompt::kPassword.toUtf8()));
    struct stat st { };
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // A record that was tampered with lets nothing through.
    QVariantMap record = Platform::PropertyList::readFile(path)->toMap();
    QVariantMap shadow = record.value("ShadowHashData").toMap();
    QVariantMap scheme = shadow.value("SALTED-SHA512-PBKDF2").toMap();
    scheme.insert("iterations", 1);
    shadow.insert("SALTED-SHA512-PBKDF2", scheme);
    record.insert("ShadowHashData", shadow);
    ASSERT_TRUE(Platform::PropertyList::writeFile(path, record, Platform::PropertyList::Format::Binary));
    EXPECT_FALSE(AdministratorPassword::verify(user, AdministratorPrompt::kPassword));
    ScriptTestUtil::writeFile(path, "garbage");
    EXPECT_FALSE(AdministratorPassword::verify(user, AdministratorPrompt::kPassword));
}

TEST(AskpassTool, AnswersFromTheEnvironmentAndLogsEveryRequest)
{
    AdministratorPrompt::acceptWithPassword();
    auto result = run(QStringLiteral("askpass"), { QStringLiteral("First") });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, (AdministratorPrompt::kPassword + "\n").toUtf8());
    AdministratorPrompt::cancel();
    result = run(QStringLiteral("askpass"), { QStringLiteral("Second") });
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_EQ(AdministratorPrompt::requests(), (QStringList { "First", "Second" }));
}

TEST(AskpassTool, ThePromptWindow)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("BRISKO_ASKPASS_ANSWER"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString screenshot = QStringLiteral("/private/tmp/askpass-prompt.png");
    const auto result = run(QStringLiteral("askpass"),
        { QStringLiteral("Brisko wants to make changes."), QStringLiteral("--screenshot"), screenshot }, {},
        environment);
    EXPECT_EQ(result.status, 1) << result.err.toStdString();
    const QImage image(screenshot);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 360);
    EXPECT_GT(image.height(), 100);
}
