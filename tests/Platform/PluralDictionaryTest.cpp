/*
 * Checks that a table of plural entries turns a key and a list of arguments into the right
 * sentence. Entries are built as variant maps, written out as property list data and read back
 * with fromData, so the tests go through the parser too. resolvedFormat then picks a form for a
 * variable by its count, and StringFormatter fills the resulting format with the same arguments.
 * Further tests cover entries without a usable format, data that is no dictionary, and forms that
 * multiply each other.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/PluralDictionary.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/StringFormatter.h"

namespace PluralDictionaryTestFile {

using Platform::PluralDictionary;
using Platform::PropertyList;

namespace {

// The forms and the two describing keys share one map, so a rule is the given forms plus these
// keys. A form that is left out, such as "zero" in "FilesIn", tests the fallback to "other".
QVariantMap pluralRule(const QVariantMap& forms)
{
    QVariantMap rule = forms;
    rule.insert("NSStringFormatSpecTypeKey", "NSStringPluralRuleType");
    rule.insert("NSStringFormatValueTypeKey", "d");
    return rule;
}

// Positions tie a variable to its argument whatever the order in the text: in "Reordered" the
// count is argument 1 although it is shown last. The last entries have forms that name a variable
// themselves, to test how deep the expansion goes.
PluralDictionary sampleDictionary()
{
    const QVariantMap entries {
        { "Files",
            QVariantMap { { "NSStringLocalizedFormatKey", "%#@files@" },
                { "files", pluralRule({ { "zero", "No files" }, { "one", "One file" }, { "other", "%d files" } }) } } },
        { "FilesIn",
            QVariantMap { { "NSStringLocalizedFormatKey", "%#@files@ in %@" },
                { "files", pluralRule({ { "one", "%d file" }, { "other", "%d files" } }) } } },
        { "Reordered",
            QVariantMap { { "NSStringLocalizedFormatKey", "%2$@: %1$#@apps@" },
                { "apps", pluralRule({ { "one", "one app" }, { "other", "%d apps" } }) } } },
        { "OnlyOther",
            QVariantMap {
                { "NSStringLocalizedFormatKey", "%#@n@" }, { "n", pluralRule({ { "other", "%d things" } }) } } },
        { "WrongRuleType",
            QVariantMap { { "NSStringLocalizedFormatKey", "[%#@n@]" },
                { "n", QVariantMap { { "NSStringFormatSpecTypeKey", "Other" }, { "other", "x" } } } } },
        { "MissingRule", QVariantMap { { "NSStringLocalizedFormatKey", "[%#@n@] %@" } } },
        { "NoFormat", QVariantMap { { "n", pluralRule({ { "other", "x" } }) } } },
        { "NotADictionary", "plain" },
        { "OneChoosesTheOther",
            QVariantMap { { "NSStringLocalizedFormatKey", "%1$@ %2$#@rest@" },
                { "rest", pluralRule({ { "one", "has gone." }, { "other", "and %3$#@others@ have gone." } }) },
                { "others", pluralRule({ { "one", "%d other app" }, { "other", "%d other apps" } }) } } },
        { "NestedVariable",
            QVariantMap {
                { "NSStringLocalizedFormatKey", "%#@n@" }, { "n", pluralRule({ { "other", "%#@n@ %d" } }) } } },
    };
    return PluralDictionary::fromData(PropertyList::toData(entries, PropertyList::Format::Xml));
}

TEST(PluralDictionaryTest, ChoosesTheFormByTheCount)
{
    const PluralDictionary dictionary = sampleDictionary();
    struct Case {
        const char* key;
        QVariantList arguments;
        QString expected;
    };
    // For "OneChoosesTheOther" with { "Mail", 0, 3 }, argument 2 is 0, so "rest" takes its "other"
    // form, which names "others" at position 3. Argument 3 is 3, so that gives "%d other apps",
    // and its %d shows 3, not the 0 of the outer variable. With 1 as argument 2 the "one" form
    // names no further variable, and argument 3 has no effect.
    const Case cases[] = {
        { "Files", { 0 }, "No files" },
        { "Files", { 1 }, "One file" },
        { "Files", { 2 }, "2 files" },
        { "Files", { -1 }, "-1 files" },
        { "Files", { qint64(5000000000LL) }, "5000000000 files" },
        { "Files", { "1" }, "One file" },
        { "Files", {}, " files" }, // no count: the "other" form, with nothing to show
        { "Files", { "many" }, "many files" },
        { "FilesIn", { 0, "Caches" }, "0 files in Caches" }, // no "zero" form
        { "FilesIn", { 1, "Caches" }, "1 file in Caches" },
        { "FilesIn", { 3, "Caches" }, "3 files in Caches" },
        { "Reordered", { 1, "Mail" }, "Mail: one app" },
        { "Reordered", { 4, "Mail" }, "Mail: 4 apps" },
        { "OnlyOther", { 1 }, "1 things" },
        { "WrongRuleType", { 1 }, "[]" },
        { "MissingRule", { 1, "a" }, "[] a" },
        // A form may name another variable, which is expanded once; deeper
        // levels stay as written, so a variable naming itself ends there.
        { "NestedVariable", { 2 }, "%#@n@ 2 2" },
        { "OneChoosesTheOther", { "Mail", 1, 0 }, "Mail has gone." },
        { "OneChoosesTheOther", { "Mail", 0, 1 }, "Mail and 1 other app have gone." },
        { "OneChoosesTheOther", { "Mail", 0, 3 }, "Mail and 3 other apps have gone." },
        { "OneChoosesTheOther", { "Mail", 1, -1 }, "Mail has gone." },
    };
    for (const Case& c : cases) {
        // Both steps need the same argument list: here it supplies the counts that choose the
        // forms, and in the formatter it supplies the values shown.
        const QString format = dictionary.resolvedFormat(QString::fromLatin1(c.key), c.arguments);
        EXPECT_EQ(Platform::StringFormatter::format(format, c.arguments), c.expected)
            << c.key << " -> " << format.toStdString();
    }
}

// Forms that name each other many times over cannot blow the text up: what
// is put in stays bounded, whatever the entry says.
TEST(PluralDictionaryTest, ExpansionStaysBounded)
{
    // Expanded in full, this would be 2000 times 2000 times 500, that is 2,000,000,000 characters.
    // Both variables have just an "other" form, so the count of 1 passed below still leads into
    // the long texts.
    const QVariantMap entries {
        { "Wide",
            QVariantMap { { "NSStringLocalizedFormatKey", QString("%#@a@").repeated(2000) },
                { "a", pluralRule({ { "other", QString("%#@b@").repeated(2000) } }) },
                { "b", pluralRule({ { "other", QString(500, QLatin1Char('x')) } }) } } },
    };
    const auto dictionary = PluralDictionary::fromData(PropertyList::toData(entries, PropertyList::Format::Xml));
    const QString format = dictionary.resolvedFormat("Wide", { 1 });
    // Without this, a result that gave up and returned nothing would pass the size check too.
    EXPECT_FALSE(format.isEmpty());
    // The format as written is already 10,000 characters long (2000 times the five of %#@a@), so
    // the bound leaves room for it and for some expansion.
    EXPECT_LT(format.size(), 200 * 1000);
}

TEST(PluralDictionaryTest, EntriesWithoutAFormatAreAbsent)
{
    const PluralDictionary dictionary = sampleDictionary();
    // Three ways to have no format: a dictionary that lacks the format key, an entry that is a
    // plain string, and a key that is not in the table.
    for (const char* key : { "NoFormat", "NotADictionary", "Unknown" }) {
        EXPECT_FALSE(dictionary.contains(QString::fromLatin1(key))) << key;
        // A null string tells a caller that there is no entry; isEmpty would also accept an entry
        // whose text is empty.
        EXPECT_TRUE(dictionary.resolvedFormat(QString::fromLatin1(key), { 1 }).isNull()) << key;
    }
    // Shows that the table was read at all: an empty one would pass the checks above.
    EXPECT_TRUE(dictionary.contains("Files"));
}

TEST(PluralDictionaryTest, DataThatIsNoDictionaryGivesAnEmptyTable)
{
    // In turn: no bytes, text in the quoted key and value form, a valid binary property list whose
    // root is an array, and XML that breaks off inside the dictionary.
    for (const QByteArray& data : { QByteArray(), QByteArray("\"a\" = \"b\";"),
             PropertyList::toData(QVariantList { "a" }, PropertyList::Format::Binary),
             QByteArray("<?xml version=\"1.0\"?><plist><dict><key>a</key>") }) {
        EXPECT_TRUE(PluralDictionary::fromData(data).isEmpty()) << data.constData();
    }
    // A file that cannot be read gives the same empty table as unusable data, so callers need no
    // separate check for it.
    EXPECT_TRUE(PluralDictionary::readFile("/tmp/absent.stringsdict").isEmpty());
}

} // namespace

} // namespace PluralDictionaryTestFile
