/*
 * Pins down StringFormatter through tables of format strings, arguments and expected texts. Plain
 * formatting runs through one parameterized body fed by several suites, so a new case there is one
 * more row. Locale-aware formatting and the numbering of placeholders have their own tests, mostly
 * loops over local tables. One test sets Qt's default locale for the whole process and leaves it
 * at en_US, so a later test that depends on the default must set it itself.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/StringFormatter.h"

#include <QLocale>

#include <limits>

namespace StringFormatterTestFile {

using Platform::StringFormatter;

namespace {

// The C++ type of an argument matters, because it becomes the type held by the QVariant: 42
// arrives as int, qint64(-5) as a 64-bit value, "Mail" as text.
struct FormatCase {
    const char* format;
    QVariantList arguments;
    QString expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FormatCase. Without it a failure would show the struct's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << '"' << c.format << '"';
}

class PlainFormatTest : public testing::TestWithParam<FormatCase> { };

TEST_P(PlainFormatTest, RendersAsExpected)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(StringFormatter::format(QString::fromUtf8(c.format), c.arguments), c.expected);
}

// The argument's own type sets the range, not the specifier: %d given the smallest qint64 prints
// all of -9223372036854775808. Arguments left over, such as the 12 for "no placeholder", are
// ignored.
INSTANTIATE_TEST_SUITE_P(Specifiers, PlainFormatTest,
    testing::Values(FormatCase { "Remove %@?", { "Mail" }, "Remove Mail?" },
        FormatCase { "%d files", { 42 }, "42 files" }, FormatCase { "%ld", { qint64(-5) }, "-5" },
        FormatCase { "%lu", { std::numeric_limits<quint64>::max() }, "18446744073709551615" },
        FormatCase { "%llu bytes", { quint64(5000000000ULL) }, "5000000000 bytes" }, FormatCase { "%zd", { 7 }, "7" },
        FormatCase { "%i", { 8 }, "8" },
        FormatCase { "%d", { std::numeric_limits<qint64>::min() }, "-9223372036854775808" },
        FormatCase { "%d", { 1234567 }, "1234567" }, FormatCase { "100%% of %d", { 3 }, "100% of 3" },
        FormatCase { "%@ and %@", { "a", "b" }, "a and b" }, FormatCase { "no placeholder", { 12 }, "no placeholder" },
        FormatCase { "\xC3\xA9%@\xE2\x80\x94", { "x" }, QString::fromUtf8("\xC3\xA9x\xE2\x80\x94") }));

// A numbered placeholder does not advance the running count. In "%1$@ %@" the plain %@ is still
// the first unnumbered one and takes argument 1, so a and b give "a a".
INSTANTIATE_TEST_SUITE_P(Positions, PlainFormatTest,
    testing::Values(FormatCase { "%2$@ %1$@", { "a", "b" }, "b a" },
        FormatCase { "%1$@, %3$@, %2$@", { "a", "b", "c" }, "a, c, b" }, FormatCase { "%1$d-%1$d", { 5 }, "5-5" },
        FormatCase { "%2$d of %1$lu", { quint64(9), 3 }, "3 of 9" }, FormatCase { "%1$@ %@", { "a", "b" }, "a a" }));

// Width counts the sign, precision counts digits: %05d turns -42 into the five characters -0042,
// and %.3d turns 7 into 007. Precision 0 with the value 0 prints no digit, as in C.
INSTANTIATE_TEST_SUITE_P(FlagsAndWidths, PlainFormatTest,
    testing::Values(FormatCase { "[%5d]", { 42 }, "[   42]" }, FormatCase { "[%-5d]", { 42 }, "[42   ]" },
        FormatCase { "[%05d]", { -42 }, "[-0042]" }, FormatCase { "[%+d]", { 3 }, "[+3]" },
        FormatCase { "[% d]", { 3 }, "[ 3]" }, FormatCase { "[%.3d]", { 7 }, "[007]" },
        FormatCase { "[%.0d]", { 0 }, "[]" }, FormatCase { "[%6@]", { "ab" }, "[    ab]" },
        FormatCase { "[%-4@]", { "ab" }, "[ab  ]" }));

// Translations come from outside: whatever they hold, the formatter shows
// text and never reads what was not passed.
INSTANTIATE_TEST_SUITE_P(BadFormats, PlainFormatTest,
    testing::Values(FormatCase { "%@ and %@", { "a" }, "a and " }, FormatCase { "%3$@", { "a", "b" }, "" },
        FormatCase { "%@%d%lu", {}, "" }, FormatCase { "%d items", { "many" }, "many items" },
        FormatCase { "%lu", { "12" }, "12" }, FormatCase { "%d", { 2.5 }, "2.5" }, FormatCase { "%@", { 12 }, "12" },
        FormatCase { "%@", { true }, "1" }, FormatCase { "%d", { true }, "1" }, FormatCase { "%u", { -1 }, "-1" },
        FormatCase { "%lu", { qint64(-7) }, "-7" }, FormatCase { "%@", { QVariant() }, "" },
        FormatCase { "%@", { "%d %@ %n %1$@ %%" }, "%d %@ %n %1$@ %%" }, FormatCase { "%k", { "a" }, "%k" },
        FormatCase { "%s and %@", { "a" }, "%s and a" }, FormatCase { "%n%@", { "a" }, "%na" },
        FormatCase { "%ls%@", { "a" }, "%lsa" }, FormatCase { "%l@", { "a" }, "%l@" },
        FormatCase { "%x", { 255 }, "%x" }, FormatCase { "%*d", { 5, 6 }, "%*d" }, FormatCase { "50%", { "a" }, "50%" },
        FormatCase { "%", {}, "%" }, FormatCase { "%l", { 1 }, "%l" }, FormatCase { "%5", { 1 }, "%5" },
        FormatCase { "%1$", { 1 }, "%1$" }, FormatCase { "%0$@", { "a" }, "%0$@" },
        FormatCase { "%1001$@", { "a" }, "%1001$@" },
        FormatCase { "%99999999999999999999$@", { "a" }, "%99999999999999999999$@" },
        FormatCase { "[%99999d]", { 1 }, "[%99999d]" }, FormatCase { "[%.99999d]", { 1 }, "[%.99999d]" },
        FormatCase { "%#@files@", { 1 }, "%#@files@" }, FormatCase { "%#@", { 1 }, "%#@" }));

TEST(LocalizedFormatTest, NumbersFollowTheLocaleOnlyWhenAsked)
{
    struct Case {
        const char* locale;
        const char* format;
        QVariantList arguments;
        QString localized;
        QString plain;
    };
    // A precision switches grouping off: 1234 with %.5d stays 01234 in en_US, not 01,234.
    const Case cases[] = {
        { "en_US", "%d files", { 1234567 }, "1,234,567 files", "1234567 files" },
        { "de_DE", "%d Dateien", { 1234567 }, "1.234.567 Dateien", "1234567 Dateien" },
        { "de_DE", "%ld", { qint64(-1234) }, "-1.234", "-1234" },
        { "en_US", "%llu", { quint64(5000000000ULL) }, "5,000,000,000", "5000000000" },
        { "en_US", "%.5d", { 1234 }, "01234", "01234" },
        // Texts are never touched by the locale, whatever they hold.
        { "de_DE", "%@", { "1234.5" }, "1234.5", "1234.5" },
        { "de_DE", "%2$@: %1$d", { 1000, "Caches" }, "Caches: 1.000", "Caches: 1000" },
    };
    for (const Case& c : cases) {
        const QLocale locale { QString::fromLatin1(c.locale) };
        EXPECT_EQ(StringFormatter::localizedFormat(QString::fromLatin1(c.format), c.arguments, locale), c.localized)
            << c.locale << ' ' << c.format;
        EXPECT_EQ(StringFormatter::format(QString::fromLatin1(c.format), c.arguments), c.plain) << c.format;
    }
}

TEST(LocalizedFormatTest, DefaultsToTheUsersLocale)
{
    // The default is looked up at each call: after the second setDefault the same 1000 gives 1,000
    // and no longer 1.000, which a locale cached by the first call would not do.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(StringFormatter::localizedFormat(QStringLiteral("%d"), { 1000 }), "1.000");
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(StringFormatter::localizedFormat(QStringLiteral("%d"), { 1000 }), "1,000");
}

TEST(NumberedFormatTest, GivesEverySpecifierItsPosition)
{
    struct Case {
        const char* format;
        // Zero numbers the specifiers by a running count. A position such as 3 is given to each
        // specifier that has none yet.
        int fixed;
        QString expected;
    };
    // Positions already written stay and leave the count alone: in the second row the first plain
    // %@ becomes %1$@ although %2$@ stands before it. %% takes no position.
    const Case cases[] = {
        { "%@ and %d", 0, "%1$@ and %2$d" },
        { "%2$@ then %@ then %@", 0, "%2$@ then %1$@ then %2$@" },
        { "%-5lu%%", 0, "%1$-5lu%%" },
        { "%d file %@", 3, "%3$d file %3$@" },
        { "%1$d stays", 3, "%1$d stays" },
        { "%k %", 0, "%k %" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringFormatter::numberedFormat(QString::fromLatin1(c.format), {}, c.fixed), c.expected) << c.format;

    // Plural variables count as arguments and are replaced by the answer.
    QStringList seen;
    // Traced: %@ takes 1, files takes 2, dirs brings its own 2 without moving the count, so the
    // last %@ takes 3. The callback's answer replaces the whole variable, closing @ included.
    const QString result = StringFormatter::numberedFormat(
        QStringLiteral("%@: %#@files@ in %2$#@dirs@ %@"), [&seen](const QString& name, int position) {
            seen << QStringLiteral("%1@%2").arg(name).arg(position);
            return QStringLiteral("<%1>").arg(name);
        });
    EXPECT_EQ(result, "%1$@: <files> in <dirs> %3$@");
    EXPECT_EQ(seen, (QStringList { "files@2", "dirs@2" }));
}

} // namespace

} // namespace StringFormatterTestFile
