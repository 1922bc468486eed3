/*
 * Compares the formatters' texts with fixed tables and checks the range and length of what
 * SecureRandom returns. The formatters are given no locale and follow QLocale's process-wide
 * default, so the fixture sets US English before a test and the C locale after it. A test that
 * needs another language changes the default in its body and leaves the restoring to the fixture.
 * The SecureRandom tests do not depend on the locale and use no fixture.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/ByteCountFormatter.h"
#include "Platform/Foundation/DateComponentsFormatter.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/SecureRandom.h"

#include <QDateTime>
#include <QLocale>

#include <cstdint>
#include <set>

namespace FormatterTestsFile {

using Platform::ByteCountFormatter;
using Platform::DateFormatter;
using Platform::SecureRandom;

namespace {

// The two aliases below give this one fixture a suite name for each formatter.
class EnglishLocale : public testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Runs after a failed assertion too, so a locale set inside a test does not leak into the next
    // one.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

using ByteCountFormatterTest = EnglishLocale;
using DateFormatterTest = EnglishLocale;

} // namespace

TEST_F(ByteCountFormatterTest, FormatsLikeTheFileBrowser)
{
    struct Case {
        uint64_t bytes;
        const char* text;
    };
    // KB is shown without decimals, MB with up to one, GB and above with up to two, and trailing
    // zeros are dropped. The unit is chosen after rounding: 999499 is 999 KB, but 999500 would
    // round to 1000 KB and becomes 1 MB; likewise 999.995 TB becomes 1 PB. Halves round up, as
    // 1500 to 2 KB and 1.25 to 1.3 MB.
    const std::vector<Case> cases {
        { 0, "Zero KB" },
        { 1, "1 byte" },
        { 532, "532 bytes" },
        { 999, "999 bytes" },
        { 1000, "1 KB" },
        { 1499, "1 KB" },
        { 1500, "2 KB" },
        { 999499, "999 KB" },
        { 999500, "1 MB" },
        { 1000000, "1 MB" },
        { 1250000, "1.3 MB" },
        { 12300000, "12.3 MB" },
        { 999949999, "999.9 MB" },
        { 999950000, "1 GB" },
        { 1000000000, "1 GB" },
        { 1050000000, "1.05 GB" },
        { 2500000000000ULL, "2.5 TB" },
        { 999995000000000ULL, "1 PB" },
        { UINT64_MAX, "18.45 EB" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ByteCountFormatter::stringFromByteCount(c.bytes).toStdString(), c.text) << c.bytes;
}

TEST_F(ByteCountFormatterTest, UsesTheLocalesDecimalSeparator)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ByteCountFormatter::stringFromByteCount(12300000), QStringLiteral("12,3 MB"));
    // A whole number shows no separator, whatever the locale.
    EXPECT_EQ(ByteCountFormatter::stringFromByteCount(1000000000), QStringLiteral("1 GB"));
}

TEST_F(DateFormatterTest, MediumDateInUsEnglish)
{
    const QDateTime date(QDate(2026, 12, 16), QTime(12, 0));
    EXPECT_EQ(DateFormatter::localizedString(date, DateFormatter::Style::Medium, DateFormatter::Style::None),
        QStringLiteral("Dec 16, 2026"));
    EXPECT_EQ(DateFormatter::mediumDatePattern(), QStringLiteral("MMM d, yyyy"));
    // An invalid date gives no text at all, even with a time style asked for.
    EXPECT_TRUE(DateFormatter::localizedString(QDateTime(), DateFormatter::Style::Medium, DateFormatter::Style::Short)
                    .isEmpty());
}

TEST_F(DateFormatterTest, MediumDateInOtherLocalesHasNoWeekday)
{
    struct Case {
        QLocale locale;
        const char* expected;
    };
    const std::vector<Case> cases {
        { QLocale(QLocale::German, QLocale::Germany), "16. Dez. 2026" },
        { QLocale(QLocale::English, QLocale::UnitedKingdom), "16 Dec 2026" },
    };
    const QDateTime date(QDate(2026, 12, 16), QTime(12, 0));
    for (const Case& c : cases) {
        // Set for each row in turn, since the formatter reads the default when it is called.
        QLocale::setDefault(c.locale);
        const QString text
            = DateFormatter::localizedString(date, DateFormatter::Style::Medium, DateFormatter::Style::None);
        EXPECT_EQ(text.toStdString(), c.expected) << c.locale.name().toStdString();
    }
}

TEST(SecureRandom, UniformStaysBelowItsBoundAndCoversIt)
{
    for (uint32_t bound : { 2u, 3u, 7u }) {
        std::set<uint32_t> seen;
        // With bound 7, the chance that 2000 draws miss some value is far below 1 in 10^100, so
        // demanding every value does not make the test flaky.
        for (int i = 0; i < 2000; ++i) {
            const uint32_t value = SecureRandom::uniform(bound);
            ASSERT_LT(value, bound);
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), bound) << bound;
    }
    // This bound is just above 2^31, so nearly half of all 32-bit numbers lie outside it, and it
    // would be negative as a signed int.
    for (int i = 0; i < 1000; ++i)
        ASSERT_LT(SecureRandom::uniform(0x80000001u), 0x80000001u);
    // No number is below zero, so a bound of 0 is answered with 0 instead of a division by zero.
    EXPECT_EQ(SecureRandom::uniform(0), 0u);
    EXPECT_EQ(SecureRandom::uniform(1), 0u);
}

TEST(SecureRandom, BytesHaveTheAskedLength)
{
    for (int count : { 0, 1, 16, 4096 })
        EXPECT_EQ(SecureRandom::bytes(count).size(), count);
    EXPECT_TRUE(SecureRandom::bytes(-3).isEmpty());
    // Two honest draws of 32 bytes agree with a chance of 1 in 2^256.
    EXPECT_NE(SecureRandom::bytes(32), SecureRandom::bytes(32));
}

// The binary style counts in 1024s under the same names (the large-and-old
// sizes of the preferences read 1 MB ... 500 MB and 1 GB).
TEST_F(ByteCountFormatterTest, TheBinaryStyleCountsInPowersOf1024)
{
    using Style = ByteCountFormatter::CountStyle;
    // The step to the next unit is at 1024, so 1000 stays in bytes, written without a group
    // separator. 1000000 / 1024 is 976.56 and rounds to 977 KB; 1610612736 is 1.5 times 2^30.
    const std::pair<uint64_t, const char*> cases[] = {
        { 1000, "1000 bytes" },
        { 1024, "1 KB" },
        { 1'048'576, "1 MB" },
        { 1'000'000, "977 KB" },
        { 524'288'000, "500 MB" },
        { 1'073'741'824, "1 GB" },
        { 1'610'612'736, "1.5 GB" },
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(ByteCountFormatter::stringFromByteCount(bytes, Style::Binary).toStdString(), text) << bytes;
    // Without a style the count is decimal. 1048576 reads 1 MB in both styles; it is 1000000 that
    // tells them apart, as 977 KB or 1 MB.
    EXPECT_EQ(ByteCountFormatter::stringFromByteCount(1'048'576).toStdString(), "1 MB");
    EXPECT_EQ(ByteCountFormatter::stringFromByteCount(1'000'000).toStdString(), "1 MB");
}

TEST_F(DateFormatterTest, DateComponentsShowTheLargestUnitsInTheShortOrBriefStyle)
{
    Platform::DateComponentsFormatter formatter;
    // The limit cuts the smaller units off and does not round: 3 years, 6 months and 4 days read
    // "3 yrs".
    formatter.maximumUnitCount = 1;
    EXPECT_EQ(formatter.stringFromDateComponents({ 0, 0, 0, 1 }), "1 day");
    EXPECT_EQ(formatter.stringFromDateComponents({ 0, 0, 2, 0 }), "2 wks");
    EXPECT_EQ(formatter.stringFromDateComponents({ 3, 6, 0, 4 }), "3 yrs");
    // All units at zero give a null string, not "0 days".
    EXPECT_TRUE(formatter.stringFromDateComponents({}).isNull());
    formatter.unitsStyle = Platform::DateComponentsFormatter::UnitsStyle::Brief;
    EXPECT_EQ(formatter.stringFromDateComponents({ 0, 1, 0, 0 }), "1mth");
    EXPECT_EQ(formatter.stringFromDateComponents({ 0, 3, 0, 0 }), "3mths");
    // Zero lifts the limit. The values are years, months, weeks and days, and a unit at zero is
    // left out, here the months.
    formatter.maximumUnitCount = 0;
    EXPECT_EQ(formatter.stringFromDateComponents({ 1, 0, 1, 2 }), "1yr 1wk 2days");
}

} // namespace FormatterTestsFile
