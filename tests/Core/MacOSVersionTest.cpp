/*
 * Checks dotted version comparison, the range question asked of a running version, the answers for
 * single releases, and the reading of the running version from the system property list. Tests
 * that hand a text to the constructor need no file. The last two write to a fixed path below
 * /System/Library/CoreServices, so they need a root where that path is writable. The shared object
 * reads the file once per process, so its test has to write the file before the first GetInstance
 * call.
 */
#include <gtest/gtest.h>

#include "Core/MacOSVersion.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDir>
#include <QFile>

namespace MacOSVersionTestFile {

namespace {

const QString kSystemVersionPath = QStringLiteral("/System/Library/CoreServices/SystemVersion.plist");

// The ASSERT macros return from this void function only: a failed write is recorded, but the
// calling test runs on with whatever file was there before.
void writeSystemVersion(const QVariantMap& content)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("/System/Library/CoreServices")));
    ASSERT_TRUE(Platform::PropertyList::writeFile(kSystemVersionPath, content, Platform::PropertyList::Format::Xml));
}

} // namespace

TEST(MacOSVersionTest, ComparesNumericallyPartByPart)
{
    // Parts count as numbers, so 10.10 beats 10.9 although it sorts lower as text, and 10.010
    // equals 10.10. When one text runs out of parts first it is the lower one: 10.14 is below
    // 10.14.6, and the empty text is below 10.
    const std::vector<std::tuple<const char*, const char*, int>> cases {
        { "10.10", "10.9", 1 },
        { "10.9", "10.10", -1 },
        { "10.14", "10.14.6", -1 },
        { "10.14.6", "10.14", 1 },
        { "10.14", "10.14", 0 },
        { "11", "10.15.7", 1 },
        { "10.010", "10.10", 0 },
        { "10.2", "10.10", -1 },
        { "10.14.10", "10.14.9", 1 },
        { "", "10", -1 },
        { "", "", 0 },
    };
    for (const auto& [a, b, order] : cases) {
        const int answer = MacOSVersion::compareNumerically(QString::fromUtf8(a), QString::fromUtf8(b));
        // Reduces the answer to its sign: 5 gives 1 - 0 = 1 and -3 gives 0 - 1 = -1, so the size
        // of the result is free.
        EXPECT_EQ((answer > 0) - (answer < 0), order) << a << " vs " << b;
    }
}

TEST(MacOSVersionTest, AnswersVersionQuestionsAgainstTheRunningVersion)
{
    struct Case {
        const char* version;
        bool orLower;
        bool orHigher;
        bool answer;
    };
    const MacOSVersion running(QStringLiteral("10.14.6"));
    // With both flags false only an exact match counts, so 10.14 is refused for a running 10.14.6.
    // With both true even 11.0 is accepted, and an empty version is accepted with neither flag
    // set.
    const std::vector<Case> cases {
        { "10.14", false, true, true },
        { "10.15", false, true, false },
        { "10.9", false, true, true },
        { "10.14.6", false, true, true },
        { "10.14", false, false, false },
        { "10.14.6", false, false, true },
        { "10.15", true, false, true },
        { "10.14.6", true, false, true },
        { "10.13", true, false, false },
        { "10.14", true, false, false },
        { "10.13", true, true, true },
        { "11.0", true, true, true },
        { "", false, false, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(running.isMacOSHasVersion(QString::fromUtf8(c.version), c.orLower, c.orHigher), c.answer)
            << c.version << " lower " << c.orLower << " higher " << c.orHigher;
}

TEST(MacOSVersionTest, CachedAnswersFollowTheRunningVersion)
{
    struct Case {
        const char* running;
        bool is10_10, is10_11, is10_12, is10_14;
    };
    const std::vector<Case> cases {
        { "10.9.5", false, false, false, false },
        { "10.10", true, false, false, false },
        { "10.11.6", true, true, false, false },
        { "10.13.6", true, true, true, false },
        { "10.14", true, true, true, true },
        { "12.6", true, true, true, true },
    };
    for (const Case& c : cases) {
        const MacOSVersion version { QString::fromUtf8(c.running) };
        EXPECT_EQ(version.is_10_10_orHigher(), c.is10_10) << c.running;
        EXPECT_EQ(version.is_10_11_orHigher(), c.is10_11) << c.running;
        EXPECT_EQ(version.is_10_12_orHigher(), c.is10_12) << c.running;
        EXPECT_EQ(version.is_10_14_orHigher(), c.is10_14) << c.running;
    }
}

TEST(MacOSVersionTest, SharedObjectReadsTheSystemVersionFile)
{
    writeSystemVersion({ { QStringLiteral("ProductName"), QStringLiteral("Mac OS X") },
        { QStringLiteral("ProductVersion"), QStringLiteral("10.13.6") } });
    const MacOSVersion& version = MacOSVersion::GetInstance();
    // Holds only if this was the first use of the shared object in the process; an earlier one
    // would have kept another reading.
    EXPECT_EQ(version.runningVersion(), QStringLiteral("10.13.6"));
    EXPECT_TRUE(version.is_10_12_orHigher());
    EXPECT_FALSE(version.is_10_14_orHigher());

    // Read once: a later change of the file is not seen.
    writeSystemVersion({ { QStringLiteral("ProductVersion"), QStringLiteral("10.15") } });
    EXPECT_EQ(MacOSVersion::GetInstance().runningVersion(), QStringLiteral("10.13.6"));
}

TEST(MacOSVersionTest, AnUnreadableVersionAnswersTrueToEverything)
{
    const std::vector<std::pair<const char*, QVariant>> cases {
        { "missing file", QVariant() },
        { "no ProductVersion", QVariantMap { { QStringLiteral("ProductName"), QStringLiteral("Mac OS X") } } },
        { "not a text", QVariantMap { { QStringLiteral("ProductVersion"), 10 } } },
        { "not a dictionary", QVariantList { QStringLiteral("10.14") } },
    };
    for (const auto& [what, content] : cases) {
        QFile::remove(kSystemVersionPath);
        // The missing-file row carries an invalid QVariant, so the file removed above stays away.
        if (content.isValid()) {
            QDir().mkpath(QStringLiteral("/System/Library/CoreServices"));
            ASSERT_TRUE(
                Platform::PropertyList::writeFile(kSystemVersionPath, content, Platform::PropertyList::Format::Xml));
        }
        // Reads the file directly, because the shared object would keep answering with its first
        // reading.
        const MacOSVersion version(MacOSVersion::readRunningVersion());
        EXPECT_TRUE(version.runningVersion().isNull()) << what;
        EXPECT_TRUE(version.is_10_14_orHigher()) << what;
        // With both flags false 99.0 would need an exact match, so true can come only from the
        // version being unknown.
        EXPECT_TRUE(version.isMacOSHasVersion(QStringLiteral("99.0"), false, false)) << what;
    }
}

} // namespace MacOSVersionTestFile
