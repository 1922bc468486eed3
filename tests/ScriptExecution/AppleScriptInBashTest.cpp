/*
 * Checks the Base64 text helper and the builder that wraps AppleScript lines in a bash heredoc for
 * osascript. Most tests compare text only; the last one passes a built script to TaskRunner and
 * follows an AppleScript error back into the task's result.
 */
#include <gtest/gtest.h>

#include "Model/ScriptExecution/ASText.h"
#include "Model/ScriptExecution/AppleScriptInBash.h"
#include "Model/ScriptExecution/CustomBashScript.h"
#include "ScriptExecution/TaskRunner.h"

namespace AppleScriptInBashTestFile {

TEST(ASText, EncodesAndDecodesUtf8Base64)
{
    // An empty QString equals a null one, so the empty text passes the round trip although a
    // failed decode gives the same value.
    for (const QString& text : { QStringLiteral(""), QStringLiteral("osascript << 'EOF'"),
             QStringLiteral("Ünïcødé ✓ 名前 \U0001F600"), QStringLiteral("line\nbreaks\r\n") })
        EXPECT_EQ(ASText::decode(ASText::encode(text)), text);
    EXPECT_EQ(ASText::encode(QStringLiteral("EOF")), QStringLiteral("RU9G"));
    // In turn: characters outside the alphabet, a group of three without its padding, padding in
    // front, and the single byte 0xFF.
    for (const char* bad : { "not base64!", "RU9", "=RU9G", "/w==" }) // the last is not UTF-8
        EXPECT_EQ(ASText::decode(QString::fromLatin1(bad)), QString()) << bad;
    // The valid group RU9G in front doesn't save the text: one foreign character spoils all of it.
    EXPECT_EQ(ASText::decode(QStringLiteral("RU9GÜ")), QString());
}

TEST(ASText, AStaleConstantAnswersItsReference)
{
    const QString reference = QStringLiteral("try");
    // RU9G decodes to "EOF", which is not "try", so the reference is returned in place of the
    // decoded text.
    EXPECT_EQ(ASText::decode(QStringLiteral("RU9G"), &reference), reference);
    EXPECT_EQ(ASText::decode(ASText::encode(reference), &reference), reference);
}

TEST(AppleScriptInBash, BuildsTheFixedLines)
{
    EXPECT_EQ(AppleScriptInBash::makeScript([](AppleScriptInBash&) {}), QStringLiteral("osascript << 'EOF'\nEOF\n"));
    const QString text = AppleScriptInBash::makeScript([](AppleScriptInBash& script) {
        // Each block writes its closing line after its inner function has run, so the nesting of
        // the lambdas becomes the nesting of the script.
        script.tryCatch([&] { script.tellFinder([&] { script.appendLine(QStringLiteral("BODY")); }); });
        script.tellSystemEvents([&] { script.activate(); });
        script.tellSystemPreferences({});
    });
    EXPECT_EQ(text,
        QStringLiteral("osascript << 'EOF'\ntry\ntell application \"Finder\"\nBODY\nend tell\n"
                       "on error errorMessage number errorNumber\n"
                       "   log ((system attribute \"BRISKO_RECORD_MARK\") & \"TQERROR;1;\" & errorNumber & \"\n\" & "
                       "errorMessage & \"\n\" & (system attribute \"BRISKO_RECORD_MARK\") & \"TQERROREND\")\n"
                       "end try\n"
                       "tell application \"System Events\"\nactivate\nend tell\n"
                       "tell application \"System Preferences\"\nend tell\nEOF\n"));
    QString own = QStringLiteral("echo before\n");
    // Started on a text of the caller's, the builder only appends: no osascript line and no EOF
    // are added.
    AppleScriptInBash onOwnText(own);
    onOwnText.appendLine(QStringLiteral("x"));
    EXPECT_EQ(onOwnText.str(), QStringLiteral("echo before\nx\n"));
}

TEST(AppleScriptInBash, AnErrorInATryBlockIsExactlyOneRecordOfTheTask)
{
    const QString text = AppleScriptInBash::makeScript([](AppleScriptInBash& script) {
        script.tryCatch([&] {
            script.tellFinder([&] {
                script.appendLine(QStringLiteral("set posixFile to \"/Users/Shared/none\" as POSIX file"));
                script.appendLine(QStringLiteral("set fItem to item posixFile"));
            });
        });
    });
    const auto runner = TaskRunner::run(std::make_shared<CustomBashScript>(text, false));
    // The try block catches the error, so it reaches the result through the logged record: one
    // record gives one error, with AppleScript's number and message.
    ASSERT_EQ(runner->results.size(), 1u);
    const auto& errors = runner->result().errors;
    ASSERT_TRUE(errors);
    ASSERT_EQ(errors->size(), 1);
    EXPECT_EQ(errors->first().code(), -1728);
    EXPECT_EQ(errors->first().localizedDescription(), QStringLiteral("Can’t get item \"/Users/Shared/none\"."));
    // The script did run, so the task counts as performed in spite of the error.
    EXPECT_TRUE(runner->result().taskPerformed);
}

} // namespace AppleScriptInBashTestFile
