/*
 * Checks that the defaults program and the UserDefaults class share one store: what the tool
 * writes or imports is read back through the class. It also checks the text the tool prints and
 * that bad calls end with status 1 and a message. Arguments reach the tool straight from QProcess
 * with no shell between, so quotes in them are part of the value.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "ScriptExecution/ScriptTestUtil.h"

namespace DefaultsToolTestFile {

using Platform::UserDefaults;
using ScriptTestUtil::run;

namespace {

ScriptTestUtil::Run defaults(const QStringList& arguments)
{
    return run(QStringLiteral("defaults"), arguments);
}

} // namespace

TEST(DefaultsTool, WritesWhatTheUserDefaultsRead)
{
    // Without a type option the value is stored as a string; the calls below name their type.
    EXPECT_EQ(defaults({ "write", "com.example.app", "Name", "a \"b\"" }).status, 0);
    EXPECT_EQ(defaults({ "write", "com.example.app", "Count", "-int", "42" }).status, 0);
    EXPECT_EQ(defaults({ "write", "com.example.app", "On", "-bool", "YES" }).status, 0);
    EXPECT_EQ(defaults({ "write", "com.example.app", "Ratio", "-float", "0.5" }).status, 0);
    EXPECT_EQ(defaults({ "write", "com.example.app", "List", "-array", "x", "y" }).status, 0);
    const QVariantMap domain = UserDefaults::persistentDomainForName("com.example.app");
    EXPECT_EQ(domain.value("Name"), QVariant("a \"b\""));
    EXPECT_EQ(domain.value("Count").toLongLong(), 42);
    EXPECT_EQ(domain.value("On"), QVariant(true));
    // 0.5 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(domain.value("Ratio").toDouble(), 0.5);
    EXPECT_EQ(domain.value("List").toStringList(), (QStringList { "x", "y" }));

    auto read = defaults({ "read", "com.example.app", "Name" });
    EXPECT_EQ(read.status, 0);
    EXPECT_EQ(read.out, "a \"b\"\n");
    read = defaults({ "read", "com.example.app" });
    EXPECT_EQ(read.status, 0);
    // A whole domain is printed in the old property list style, with quoted keys and a semicolon
    // after each entry, while a single string above comes out bare.
    EXPECT_TRUE(read.out.contains("\"Count\" = 42;")) << read.out.toStdString();
    // An absent key and an absent domain both give status 1, so a script can test for either.
    EXPECT_EQ(defaults({ "read", "com.example.app", "Missing" }).status, 1);
    EXPECT_EQ(defaults({ "read", "com.example.none" }).status, 1);
}

TEST(DefaultsTool, ImportsADomainFromAPropertyList)
{
    // The key "old" is stored first so that the import can be seen to replace the domain and not
    // merge into it.
    ASSERT_TRUE(UserDefaults::setPersistentDomain({ { "old", 1 } }, "com.apple.dock"));
    QDir().mkpath(QStringLiteral("/Users/Shared"));
    // The space in the name checks that the path is taken as one argument.
    const QString path = QStringLiteral("/Users/Shared/dock export.plist");
    ASSERT_TRUE(Platform::PropertyList::writeFile(path,
        QVariantMap { { "persistent-apps", QVariantList { QVariantMap { { "tile-type", "file-tile" } } } } },
        Platform::PropertyList::Format::Binary));
    const auto result = defaults({ "import", "com.apple.dock", path });
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    const QVariantMap dock = UserDefaults::persistentDomainForName("com.apple.dock");
    EXPECT_FALSE(dock.contains("old"));
    EXPECT_EQ(dock.value("persistent-apps").toList().size(), 1);
}

TEST(DefaultsTool, FailsLoudlyOnWhatItDoesNotKnow)
{
    ScriptTestUtil::writeFile(QStringLiteral("/Users/Shared/garbage.plist"), "garbage");
    // The calls cover an unsupported command, an unsupported type, a number that cannot be parsed,
    // a domain name that would lead out of the folder, two unreadable files and no arguments at
    // all.
    const QList<QStringList> calls = {
        { "delete", "com.example.app" },
        { "write", "com.example.app", "K", "-date", "now" },
        { "write", "com.example.app", "K", "-int", "many" },
        { "write", "../escape", "K", "v" },
        { "import", "com.apple.dock", "/Users/Shared/garbage.plist" },
        { "import", "com.apple.dock", "/Users/Shared/missing.plist" },
        {},
    };
    for (const QStringList& arguments : calls) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const auto result = defaults(arguments);
        // The status must be 1 exactly, because run() returns -1 when the program did not start,
        // which would also count as a failure.
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(result.err.isEmpty());
    }
    // None of the refused writes may leave a key behind. This holds only if the domain was empty
    // when the test began.
    EXPECT_TRUE(UserDefaults::persistentDomainForName("com.example.app").isEmpty());
}

} // namespace DefaultsToolTestFile
