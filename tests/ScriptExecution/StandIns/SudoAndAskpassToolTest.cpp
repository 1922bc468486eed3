#include <gtest/gtest.h>

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Security/AdministratorPassword.h"
#include "ScriptExecution/AdministratorPrompt.h"
#include "ScriptExecution/ScriptTestUtil.h"

#include <QImage>
#include <QProcessEnvironment>

#include <sys/stat.h>
#include <unistd.h>

namespace SudoAndAskpassToolTestFile {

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

TEST(SudoTool, CancelAndThreeWrongPasswordsRunNothing)
{
    ASSERT_THE_PROMPT_IS_ASKED();
    const QString marker = QStringLiteral("/private/tmp/sudo-ran");
    AdministratorPrompt::cancel();
    auto result = sudo({ QStringLiteral("touch"), marker });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "sudo: no password was provided\n");
    EXPECT_EQ(AdministratorPrompt::requests().size(), 1);
    // The prompt asks three times, then gives up.
    AdministratorPrompt::answerWithWrongPassword();
    result = sudo({ QStringLiteral("touch"), marker });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "sudo: 3 incorrect password attempts\n");
    EXPECT_EQ(AdministratorPrompt::requests().size(), 4);
    EXPECT_FALSE(ScriptTestUtil::exists(marker));
    EXPECT_EQ(sudo({ QStringLiteral("-x"), QStringLiteral("true") }).status, 1);
    EXPECT_EQ(sudo({}).status, 1);
}

TEST(SudoTool, AMistypedPasswordMayBeTypedAgain)
{
    ASSERT_THE_PROMPT_IS_ASKED();
    const QString right = QStringLiteral("password:") + AdministratorPrompt::kPassword;
    const QString wrong = QStringLiteral("password:correct hose");
    struct Case {
        QStringList answers;
        int status;
        int prompts;
    };
    const Case cases[] = {
        { { right }, 0, 1 },
        { { wrong, right }, 0, 2 },
        { { wrong, wrong, right }, 0, 3 },
        { { wrong, wrong, wrong, right }, 1, 3 },
        { { wrong, QStringLiteral("cancel") }, 1, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.join(QStringLiteral(", ")).toStdString());
        QFile::remove(AdministratorPrompt::kLogPath);
        AdministratorPrompt::answerInTurn(c.answers);
        const auto result = sudo({ QStringLiteral("true") });
        EXPECT_EQ(result.status, c.status) << result.err.toStdString();
        EXPECT_EQ(AdministratorPrompt::requests().size(), c.prompts);
    }
}

TEST(SudoTool, AnotherAskpassIsAskedThreeTimes)
{
    // A prompt program of another kind answers once a run; sudo checks and
    // asks it again, as the real one does.
    ASSERT_THE_PROMPT_IS_ASKED();
    const QString folder = QStringLiteral("/private/tmp/other-askpass");
    const QString askpass = folder + QStringLiteral("/askpass");
    ASSERT_TRUE(ScriptTestUtil::writeFile(
        askpass, QStringLiteral("#!/bin/bash\necho asked >> %1/asked\necho wrong\n").arg(folder).toUtf8()));
    ASSERT_TRUE(QFile::setPermissions(askpass, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SUDO_ASKPASS"), askpass);
    const auto result = run(QStringLiteral("sudo"), { QStringLiteral("true") }, {}, environment);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Sorry, try again.\nSorry, try again.\nsudo: 3 incorrect password attempts\n");
    EXPECT_EQ(ScriptTestUtil::readFile(folder + QStringLiteral("/asked")), "asked\nasked\nasked\n");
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
    // The program's alert: its width, and the default button's blue at the
    // right of the bottom row, none at its left.
    EXPECT_EQ(image.width(), 420);
    EXPECT_GT(image.height(), 140);
    const auto blueBetween = [&](int from, int to) {
        for (int y = image.height() - 45; y < image.height(); ++y) {
            for (int x = from; x < to; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.blue() > 180 && c.red() < 110)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(blueBetween(image.width() - 90, image.width()));
    EXPECT_FALSE(blueBetween(0, image.width() - 180));
}

} // namespace SudoAndAskpassToolTestFile
