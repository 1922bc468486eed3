/*
 * Checks how a key becomes a text: which language's table answers, how damaged or UTF-16 tables
 * are read, and how plurals and placeholders are filled in. A fixture sets up a main bundle with
 * German, English and Base tables; the tests add tables to it and compare lookups through
 * LocalizedStrings or CatalogueText. The default locale and the main bundle are shared by the
 * process, so each test depends on both being set before its first lookup.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/LocalizedStrings.h"
#include "Platform/Foundation/StringFormatter.h"
#include "TextsTestUtil.h"
#include "Views/Texts/CatalogueText.h"
#include "Views/Texts/GeneralStringsLocalizable.h"

#include <QStringEncoder>

#include <atomic>
#include <thread>
#include <vector>

namespace LocalizedStringsTestFile {

using Platform::LocalizedStrings;
using TextsTestUtil::TestBundle;

namespace {

// The three tables overlap on purpose: "Hello" is in all of them with different values, "Count" in
// German and English, "OnlyEnglish" and "OnlyBase" in one each. The returned text therefore tells
// which table answered.
class LocalizedStringsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Set again before each test, because a test may change the locale and leave it changed,
        // as the one on regional languages does.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        // A failed ASSERT in SetUp() makes the framework skip the test body, so no test runs on
        // half of the tables.
        ASSERT_TRUE(m_bundle.addTable("en", "Sample",
            "\"Hello\" = \"Hello\";\n\"OnlyEnglish\" = \"English only\";\n"
            "\"Count\" = \"%d items\";"));
        ASSERT_TRUE(
            m_bundle.addTable("de", "Sample", "/* German */\n\"Hello\" = \"Hallo\";\n\"Count\" = \"%d Dinge\";"));
        ASSERT_TRUE(m_bundle.addTable("Base", "Sample", "\"Hello\" = \"Base hello\";\n\"OnlyBase\" = \"From Base\";"));
        m_bundle.makeMain();
    }

    // The marker "<default>" makes a miss visible, since no table holds that text. The result is
    // the raw entry: placeholders such as %d are not filled in.
    QString lookup(const QString& key, const QString& table = QStringLiteral("Sample"))
    {
        return LocalizedStrings::localizedStringForKey(key, QStringLiteral("<default>"), table);
    }

    // The framework creates a new fixture object for each test, so tables added in one test do not
    // show up in the next.
    TestBundle m_bundle;
};

TEST_F(LocalizedStringsTest, SearchesTheUsersLanguageThenEnglishThenBase)
{
    struct Case {
        const char* key;
        const char* table;
        QString expected;
    };
    // The first three cases walk down the search order and the fourth falls off its end. The table
    // name with "../" would point at the real German file if it were simply joined to a language
    // folder's path, yet it must find nothing.
    const Case cases[] = {
        { "Hello", "Sample", "Hallo" }, { "OnlyEnglish", "Sample", "English only" },
        { "OnlyBase", "Sample", "From Base" }, { "Absent", "Sample", "<default>" },
        { "Hello", "NoSuchTable", "<default>" }, { "Hello", "", "<default>" },
        { "Hello", "../de.lproj/Sample", "<default>" }, { "hello", "Sample", "<default>" }, // keys are exact
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookup(QString::fromLatin1(c.key), QString::fromLatin1(c.table)), c.expected)
            << c.key << " in " << c.table;
}

TEST_F(LocalizedStringsTest, RegionalLanguagesFallBackToTheirLanguage)
{
    // The two folder names differ in style, hyphen and underscore; both must be found for locales
    // written with an underscore.
    ASSERT_TRUE(m_bundle.addTable("de-AT", "Sample", "\"Hello\" = \"Servus\";"));
    ASSERT_TRUE(m_bundle.addTable("pt_BR", "Sample", "\"Hello\" = \"Ol\xC3\xA1\";"));
    struct Case {
        const char* locale;
        const char* key;
        QString expected;
    };
    // The search goes key by key, not table by table: for de_AT, "Hello" comes from de-AT while
    // "Count" comes from de. Swiss German has no table of its own and uses de; French and the C
    // locale end at English.
    const Case cases[] = {
        { "de_AT", "Hello", "Servus" },
        { "de_AT", "Count", "%d Dinge" }, // missing in de-AT, found in de
        { "de_CH", "Hello", "Hallo" },
        { "pt_BR", "Hello", QString::fromUtf8("Ol\xC3\xA1") },
        { "fr_FR", "Hello", "Hello" },
        { "C", "Hello", "Hello" },
    };
    for (const Case& c : cases) {
        // The locale changes between lookups in one process, so the language must be chosen from
        // the current default and not kept from the first lookup.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(lookup(QString::fromLatin1(c.key)), c.expected) << c.locale << ' ' << c.key;
    }
    QLocale::setDefault(QLocale(QStringLiteral("de_AT")));
    const QStringList order = LocalizedStrings::preferredLocalizations();
    // Needed before the comparison of positions: indexOf() gives -1 for a missing entry, and -1
    // would pass as coming before "de".
    ASSERT_TRUE(order.contains("de-AT") && order.contains("de"));
    EXPECT_LT(order.indexOf("de-AT"), order.indexOf("de"));
    EXPECT_EQ(order.mid(order.size() - 2), (QStringList { "en", "Base" }));
}

TEST_F(LocalizedStringsTest, AMalformedTranslationKeepsWhatItReadAndFallsBackForTheRest)
{
    // The value of "Second" has no closing quote. "First" was read before the damage and stays
    // German, while "Second" falls back to the English table.
    ASSERT_TRUE(m_bundle.addTable("de", "Broken", "\"First\" = \"Erstes\";\n\"Second\" = \"Zweites\nno end"));
    ASSERT_TRUE(m_bundle.addTable("en", "Broken", "\"First\" = \"First\";\n\"Second\" = \"Second\";"));
    // The length is given because the data begins with a zero byte; without it the array would be
    // taken as an empty C string. No other language has this table, so the lookup ends at the
    // default.
    ASSERT_TRUE(m_bundle.addTable("de", "Garbage", QByteArray("\x00\xFF\xFE{{{\x01", 7)));
    EXPECT_EQ(lookup("First", "Broken"), "Erstes");
    EXPECT_EQ(lookup("Second", "Broken"), "Second");
    EXPECT_EQ(lookup("Hello", "Garbage"), "<default>");
}

TEST_F(LocalizedStringsTest, ReadsUtf16Tables)
{
    // The emoji lies outside the 16-bit range and takes two UTF-16 units, so a reader that handles
    // units one by one without pairing them would be caught.
    const QString text = QString::fromUtf8("\"Hello\" = \"Gr\xC3\xBC\xC3\x9F Gott \xE2\x80\x94 \xF0\x9F\x98\x80\";");
    // The byte order mark at the start tells a reader which of the two byte orders follows.
    QStringEncoder littleEndian(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QStringEncoder bigEndian(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    ASSERT_TRUE(m_bundle.addTable("de", "Wide", littleEndian.encode(text)));
    ASSERT_TRUE(m_bundle.addTable("de", "WideBig", bigEndian.encode(text)));
    const QString expected = QString::fromUtf8("Gr\xC3\xBC\xC3\x9F Gott \xE2\x80\x94 \xF0\x9F\x98\x80");
    EXPECT_EQ(lookup("Hello", "Wide"), expected);
    EXPECT_EQ(lookup("Hello", "WideBig"), expected);
}

TEST_F(LocalizedStringsTest, EachBundleHasItsOwnTables)
{
    TestBundle other(QStringLiteral("/Applications/Other.app"));
    ASSERT_TRUE(other.addTable("de", "Sample", "\"Hello\" = \"Anderes Hallo\";"));
    // This overload reads the given bundle without making it the main one; the next lookup still
    // answers from the fixture's bundle.
    EXPECT_EQ(LocalizedStrings::localizedStringForKey(other.bundle(), "Hello", "x", "Sample"), "Anderes Hallo");
    EXPECT_EQ(lookup("Hello"), "Hallo");
    other.makeMain();
    EXPECT_EQ(lookup("Hello"), "Anderes Hallo");
    // The fixture's bundle has this key in English, but a lookup does not go on to a bundle that
    // is no longer the main one.
    EXPECT_EQ(lookup("OnlyEnglish"), "<default>");
}

TEST_F(LocalizedStringsTest, PluralDictionaryGivesTheFormatOfItsLanguage)
{
    // The format "%#@files@" names the variable "files", whose dictionary holds one wording per
    // plural form. In German 1 takes "one" and 2500 takes "other", where %d becomes "2.500" with
    // the German group separator.
    const QVariantMap files { { "NSStringFormatSpecTypeKey", "NSStringPluralRuleType" }, { "one", "eine Datei" },
        { "other", "%d Dateien" } };
    ASSERT_TRUE(m_bundle.addPlurals("de", "Sample",
        { { "Count", QVariantMap { { "NSStringLocalizedFormatKey", "%#@files@" }, { "files", files } } } }));
    // Covers only a key that German lacks, so the count of 1 picks "one file" although the user's
    // language is German.
    const QVariantMap englishFiles { { "NSStringFormatSpecTypeKey", "NSStringPluralRuleType" }, { "one", "one file" },
        { "other", "%d files" } };
    ASSERT_TRUE(m_bundle.addPlurals("en", "Sample",
        { { "OnlyEnglish",
            QVariantMap { { "NSStringLocalizedFormatKey", "%#@files@" }, { "files", englishFiles } } } }));

    struct Case {
        const char* key;
        QVariantList arguments;
        QString expected;
    };
    const Case cases[] = {
        { "Count", { 1 }, "eine Datei" },
        { "Count", { 2500 }, "2.500 Dateien" }, // formatted with the user's locale
        // German has a plain entry: the English plural dictionary stays unused.
        { "Hello", { 1 }, "Hallo" },
        { "OnlyEnglish", { 1 }, "one file" },
        { "Absent", { 3 }, "3 fallback" },
    };
    // When no language has the key, the English format passed in is filled in the same way:
    // "Absent" with 3 gives "3 fallback".
    for (const Case& c : cases)
        EXPECT_EQ(CatalogueText::localizedFormat("Sample", QString::fromLatin1(c.key), "%d fallback", c.arguments),
            c.expected)
            << c.key;
    // Plain formatting reads only the strings table and ignores the locale.
    EXPECT_EQ(CatalogueText::plainFormat("Sample", "Count", "%d fallback", { 2500 }), "2500 Dinge");
}

TEST_F(LocalizedStringsTest, ATranslationWithFewerOrOtherPlaceholdersStaysSafe)
{
    // The entries ask for fewer, more and unsupported placeholders than the caller has arguments
    // for.
    ASSERT_TRUE(m_bundle.addTable("de", "Formats",
        "\"Fewer\" = \"Nur %@\";\n\"More\" = \"%@ %@ %3$@ %d\";\n\"Bad\" = \"%s %n %x %99999d %@\";\n\"NoCount\" = "
        "\"Suche l\xC3\xA4uft\";"));
    struct Case {
        const char* key;
        QVariantList arguments;
        QString expected;
    };
    // Spare arguments are dropped. Missing ones become empty, even for %d, so "More" leaves "a"
    // and three spaces. Unsupported or oversized placeholders are copied as text and use up no
    // argument, so in "Bad" the "a" still reaches %@.
    const Case cases[] = {
        { "Fewer", { "a", "b" }, "Nur a" },
        { "More", { "a" }, "a   " },
        { "Bad", { "a" }, "%s %n %x %99999d a" },
        { "NoCount", { 3 }, QString::fromUtf8("Suche l\xC3\xA4uft") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            CatalogueText::localizedFormat("Formats", QString::fromLatin1(c.key), "English", c.arguments), c.expected)
            << c.key;
}

TEST_F(LocalizedStringsTest, BuiltKeysTellAMissingEntry)
{
    ASSERT_TRUE(m_bundle.addTable("de", "Built", "\"Marked\" = \"???\";\n\"Present\" = \"Da\";\n\"Empty\" = \"\";"));
    EXPECT_EQ(CatalogueText::entryForBuiltKey("Built", "Present"), "Da");
    EXPECT_TRUE(CatalogueText::entryForBuiltKey("Built", "Marked").isNull());
    EXPECT_TRUE(CatalogueText::entryForBuiltKey("Built", "Absent").isNull());
    // A null string means missing and an empty one means present without text, so a caller must
    // test isNull() and not isEmpty() to tell them apart.
    const QString empty = CatalogueText::entryForBuiltKey("Built", "Empty");
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(LocalizedStringsTest, LookupsFromManyThreadsAgree)
{
    // Twenty tables that no lookup has touched yet, so the threads meet on first reads as well as
    // on repeated ones.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(
            m_bundle.addTable("de", QStringLiteral("T%1").arg(i), QStringLiteral("\"K\" = \"V%1\";").arg(i).toUtf8()));
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // Threads only count mismatches, and the result is checked once at the end. Together they
        // make 8 × 50 × 20 = 8000 lookups.
        threads.emplace_back([&wrong] {
            for (int round = 0; round < 50; ++round) {
                for (int i = 0; i < 20; ++i) {
                    if (LocalizedStrings::localizedStringForKey("K", "x", QStringLiteral("T%1").arg(i))
                        != QStringLiteral("V%1").arg(i))
                        ++wrong;
                }
            }
        });
    }
    // Joining comes before the count is read and before the vector goes away: destroying a thread
    // that was not joined would end the program.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(GeneralStringsLocalizableTest, TranslatedOrEnglish)
{
    // This test does not use the fixture, so it sets the locale and the main bundle itself.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    TestBundle bundle;
    bundle.makeMain();
    EXPECT_EQ(GeneralStringsLocalizable::revealInFinderButtonToolTip(), "Reveal in Finder");
    TestBundle translated(QStringLiteral("/Applications/Translated.app"));
    ASSERT_TRUE(translated.addTable(
        "de", "GeneralStringsLocalizable", "\"RevealInFinderButton_ToolTip\" = \"Im Finder zeigen\";"));
    translated.makeMain();
    EXPECT_EQ(GeneralStringsLocalizable::revealInFinderButtonToolTip(), "Im Finder zeigen");
}

} // namespace

} // namespace LocalizedStringsTestFile
