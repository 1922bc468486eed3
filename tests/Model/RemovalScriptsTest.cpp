/*
 * Checks which removal script is picked for an application's version, how records are built from a
 * knowledge base document, and that pattern matching is bounded. With a version, the first script
 * whose pattern matches wins, and failing that the last script without a pattern. Without a
 * version, the first script without a pattern is taken. The case table goes through recordOf,
 * which builds the record from C strings, and chosen, which turns the answer into text.
 */
#include "Model/KnowledgeBase/KnowledgeRecordRemovalScripts.h"

#include "Model/KnowledgeBase/KBXMLDocument.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QString>

#include <vector>

namespace RemovalScriptsTestFile {

namespace {

struct ScriptEntry {
    const char* content;
    const char* version; // nullptr: any version
};

KnowledgeRecordRemovalScripts recordOf(const std::vector<ScriptEntry>& entries)
{
    KnowledgeRecordRemovalScripts::Scripts scripts;
    for (const auto& entry : entries) {
        // A null pointer becomes a null QString and "" an empty one that is not null. The
        // difference matters: null means no pattern at all, while "" is a pattern.
        scripts.append(std::make_shared<CustomRemovalScript>(
            QString::fromUtf8(entry.content), entry.version ? QString::fromUtf8(entry.version) : QString(), false));
    }
    return KnowledgeRecordRemovalScripts(scripts);
}

std::string chosen(const KnowledgeRecordRemovalScripts& record, const char* version)
{
    // Keeps the same difference for the version asked about: null means unknown, "" a known but
    // empty version.
    auto script = record.scriptForVersion(version ? QString::fromUtf8(version) : QString());
    return script ? script->content().toStdString() : std::string("none");
}

TEST(RemovalScriptsTest, ChoosesTheScriptForAVersion)
{
    // The first three rows share one record. "1.2" matches "^1\\." and gives S2; "2.0" matches
    // nothing and falls to the last script without a pattern, S3; a null version gives the first
    // such script, S1.
    const struct {
        std::vector<ScriptEntry> scripts;
        const char* version;
        const char* expected;
    } cases[] = {
        { { { "S1", nullptr }, { "S2", "^1\\." }, { "S3", nullptr } }, "1.2", "S2" },
        { { { "S1", nullptr }, { "S2", "^1\\." }, { "S3", nullptr } }, "2.0", "S3" },
        { { { "S1", nullptr }, { "S2", "^1\\." }, { "S3", nullptr } }, nullptr, "S1" },
        { { { "S1", "^1" }, { "S2", "^2" } }, nullptr, "none" },
        { { { "S1", "^1" }, { "S2", "^2" } }, "3.0", "none" },
        { { { "S1", "2" } }, "1.2", "S1" }, // not anchored
        { { { "S1", "^1" }, { "S2", "1" } }, "1.5", "S1" }, // the earlier match
        { { { "S1", nullptr }, { "S2", "^1" } }, "1.0", "S2" }, // a match beats an earlier fallback
        { { { "S1", "b" } }, "1.0B", "none" }, // case-sensitive
        { { { "S1", "([" }, { "S2", nullptr } }, "([", "S2" }, // invalid pattern matches nothing
        { { { "S1", "^$" } }, "", "S1" }, // an empty version is still a version
        { { { "S1", "" }, { "S2", nullptr } }, nullptr, "S2" }, // an empty pattern is a pattern
        { {}, "1.0", "none" },
        { {}, nullptr, "none" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chosen(recordOf(c.scripts), c.version), c.expected)
            << "version " << (c.version ? c.version : "none") << " expected " << c.expected;
    }
}

TEST(RemovalScriptsTest, RecordsAreBuiltFromTheDocumentInOrder)
{
    auto document = KBXMLDocument::initWithData(
        QByteArray("<base><customScripts><scripts vId='bi:com.a'><preremoval>"
                   "<script>launchctl unload x &amp;&amp; true</script>"
                   "<note>not a script</note>"
                   "<script version='^2' useAdminPrivileges='true'><![CDATA[rm -rf \"/Library/A\" && true]]></script>"
                   "</preremoval></scripts></customScripts></base>"));
    ASSERT_NE(document, nullptr);
    std::shared_ptr<KnowledgeRecordRemovalScripts> record;
    // The assertion below needs the callback to have run before this call returns. The document
    // holds one bundle, so the record is set once.
    document->customScripts()->iterateBundleScripts([&](const auto& bundle) {
        record = KnowledgeRecordRemovalScripts::initWithScriptsContainer(*bundle->preremovalScripts());
    });
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->scripts().size(), 2);
    const auto& first = record->scripts().at(0);
    EXPECT_EQ(first->content(), "launchctl unload x && true");
    // A missing attribute must come out null, not empty, or this script could no longer serve as
    // the fallback for "1.1" below.
    EXPECT_TRUE(first->version().isNull());
    EXPECT_FALSE(first->usesPrivileges());
    const auto& second = record->scripts().at(1);
    EXPECT_EQ(second->content(), "rm -rf \"/Library/A\" && true");
    EXPECT_EQ(second->version(), "^2");
    EXPECT_TRUE(second->usesPrivileges());
    EXPECT_EQ(record->scriptForVersion("2.1"), second);
    EXPECT_EQ(record->scriptForVersion("1.1"), first);
}

// Patterns come from a downloaded file: oversized input and runaway
// backtracking must end as "no match", not hang the removal.
TEST(RemovalScriptsTest, BoundedMatchingCountsOverrunsAsNoMatch)
{
    // One character over the limit and made of the very digit that the pattern "1" looks for, so
    // only the length can cause the refusal.
    const QString longVersion = QString(CustomRemovalScript::MaxVersionLength + 1, u'1');
    const QString longPattern = QString(CustomRemovalScript::MaxPatternLength + 1, u'1');
    CustomRemovalScript anyOne(QStringLiteral("s"), QStringLiteral("1"), false);
    EXPECT_TRUE(anyOne.versionPatternMatches(QStringLiteral("1.0")));
    EXPECT_FALSE(anyOne.versionPatternMatches(longVersion));
    CustomRemovalScript tooLong(QStringLiteral("s"), longPattern, false);
    EXPECT_FALSE(tooLong.versionPatternMatches(longPattern.left(CustomRemovalScript::MaxVersionLength)));

    // A run of a's splits into ones and twos in fast-growing numbers of ways, five for "aaaa"
    // already, and the final b makes each one fail. The input is exactly MaxVersionLength long, so
    // the length limit does not stop it first.
    CustomRemovalScript runaway(QStringLiteral("s"), QStringLiteral("^(a|aa)+$"), false);
    const QString hostile = QString(CustomRemovalScript::MaxVersionLength - 1, u'a') + u'b';
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(runaway.versionPatternMatches(hostile));
    EXPECT_LT(timer.elapsed(), 20000); // loose: it must end, not be fast
    // The same script still matches ordinary input after an overrun.
    EXPECT_TRUE(runaway.versionPatternMatches(QStringLiteral("aaaa")));

    auto record = KnowledgeRecordRemovalScripts({ std::make_shared<CustomRemovalScript>(runaway),
        std::make_shared<CustomRemovalScript>(QStringLiteral("fallback"), QString(), false) });
    // An overrun counts as no match, so the choice moves on to the script without a pattern.
    EXPECT_EQ(record.scriptForVersion(hostile)->content(), "fallback");
}

} // namespace

} // namespace RemovalScriptsTestFile
