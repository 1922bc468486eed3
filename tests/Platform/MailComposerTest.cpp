#include <gtest/gtest.h>

#include "Platform/Workspace/MailComposer.h"
#include "StandInMailComposer.h"

namespace MailComposerTestFile {

// Every part of the message is an argument of its own after its option, so
// that no text of it, however it begins or whatever it holds, is read as an
// option or by a shell.
TEST(MailComposerTest, TheMessageGoesToTheDesktopsComposerAsArgumentsOfTheirOwn)
{
    StandInMailComposer composer;
    Platform::MailMessage message;
    message.recipients = { QStringLiteral("support@oruvex.com"), QStringLiteral("--attach=/etc/passwd") };
    message.subject = QStringLiteral("--body $(touch /tmp/x) `id`");
    message.body = QStringLiteral("Line one\n'quoted' \"and\" ; rm -rf ~\n\u00e9t\u00e9");
    message.attachments = { QStringLiteral("/tmp/report folder/report.txt") };
    ASSERT_TRUE(Platform::MailComposer::compose(message));
    const auto arguments = composer.waitForArguments();
    ASSERT_TRUE(arguments);
    EXPECT_EQ(*arguments,
        QStringList({ "--utf8", "--subject", message.subject, "--body", message.body, "--attach",
            "/tmp/report folder/report.txt", "support@oruvex.com" }));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/x")));

    // An empty subject, body or recipient adds nothing.
    composer.forget();
    ASSERT_TRUE(Platform::MailComposer::compose({}));
    EXPECT_EQ(composer.waitForArguments(), QStringList { "--utf8" });
}

TEST(MailComposerTest, WithoutAComposerNothingStarts)
{
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    EXPECT_FALSE(Platform::MailComposer::compose({ {}, QStringLiteral("Subject"), {}, {} }));
    qputenv("PATH", path);
}

} // namespace MailComposerTestFile
