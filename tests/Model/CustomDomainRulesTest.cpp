// The rule language that gives bundles without a bundle identifier their
// identity: rules evaluated on real Info.plist files written in the sandbox.
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DomainCustomIdentifier.h"
#include "Model/KnowledgeBase/CDValidator.h"
#include "Model/KnowledgeBase/DataDecompressor.h"
#include "Model/KnowledgeBase/KBXMLCustomDomains.h"
#include "Model/KnowledgeBase/KBXMLDocument.h"
#include "Model/KnowledgeBase/KnowledgeRecordCustomDomainDefinition.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

#include <memory>
#include <vector>

// The name a test's parameter shows in the list of tests.
namespace Platform {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// that encloses the type of the parameter; moved into the test's own namespace it would no longer
// be picked up. The text also ends up in the names of the instantiated tests through
// PrintToString, so it may hold only characters allowed there: letters, digits and underscores.
static void PrintTo(PropertyList::Format format, std::ostream* out)
{
    *out << (format == PropertyList::Format::Xml ? "Xml" : "Binary");
}
} // namespace Platform

namespace CustomDomainRulesTestFile {

namespace {

using Platform::PropertyList;

// Writes /Applications/<name>.app with the Info dictionary and answers the
// dictionary as the program reads it back from disk.
QVariantMap writeBundle(
    const QString& name, const QVariantMap& info, PropertyList::Format format = PropertyList::Format::Xml)
{
    // The name becomes part of the path, so two calls with the same name write to the same bundle
    // and the later Info.plist replaces the earlier one.
    const QString path = QStringLiteral("/Applications/%1.app").arg(name);
    // Creating the deepest folder also creates Contents, which has to exist before Info.plist can
    // be written into it.
    EXPECT_TRUE(QDir().mkpath(path + QStringLiteral("/Contents/MacOS")));
    EXPECT_TRUE(PropertyList::writeFile(path + QStringLiteral("/Contents/Info.plist"), info, format));
    // Reading back through Bundle rather than returning `info` means the rules see values with the
    // types that the property list reader produces, not the ones the test put in.
    const auto bundle = Platform::Bundle::bundleWithPath(path);
    EXPECT_NE(bundle, nullptr) << path.toStdString();
    // EXPECT_NE records a failure but does not stop the function, so a null bundle still gets here
    // and must not be dereferenced. The caller then works on an empty dictionary.
    return bundle ? bundle->infoDictionary() : QVariantMap {};
}

// Parses a rule written as JSON text. Text that is not a JSON array fails the running test with
// the text in the message, and the caller goes on with an empty array, a rule that itself answers
// false.
QJsonArray rule(const char* json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns one.
    EXPECT_TRUE(error.error == QJsonParseError::NoError && document.isArray()) << json;
    return document.array();
}

// The subject shared by most tests here, with a key for each kind of value the rules have to tell
// apart: text, boolean, integer, real, date, data, and arrays that are empty, uniform or mixed.
// The expectations in the tables depend on the exact contents: two of the three Tags start with
// "p", and CFBundleName is ten characters long. Changing a value means checking the cases that use
// it.
QVariantMap richInfo()
{
    // The three entries of CFBundleDocumentTypes differ on purpose: a dictionary without a type
    // name, one with it, and a plain text. A counted rule on CFBundleTypeName raises an error on
    // the first and last and must still find its one match in the middle.
    return {
        { QStringLiteral("CFBundleName"), QStringLiteral("Sketchbook") },
        { QStringLiteral("CFBundleExecutable"), QStringLiteral("Sketchbook") },
        { QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4.2") },
        { QStringLiteral("LSUIElement"), true },
        { QStringLiteral("Hidden"), false },
        { QStringLiteral("Count"), qint64(7) },
        { QStringLiteral("Ratio"), 2.5 },
        { QStringLiteral("Empty"), QVariantList {} },
        { QStringLiteral("Tags"),
            QVariantList { QStringLiteral("paint"), QStringLiteral("pixel"), QStringLiteral("draw") } },
        { QStringLiteral("Pair"), QVariantList { QStringLiteral("a"), qint64(1) } },
        { QStringLiteral("CFBundleDocumentTypes"),
            QVariantList {
                QVariantMap { { QStringLiteral("CFBundleTypeExtensions"), QVariantList { QStringLiteral("skb") } } },
                QVariantMap { { QStringLiteral("CFBundleTypeName"), QStringLiteral("Sketch") } },
                QStringLiteral("not a dictionary"),
            } },
        { QStringLiteral("Built"), QDateTime(QDate(2020, 5, 1), QTime(12, 0), Qt::UTC) },
        { QStringLiteral("Blob"), QByteArray("\x01\x02", 2) },
    };
}

// One row of the table: `rule` is JSON text for rule(), `expected` is the answer on the dictionary
// of richInfo(), and `name` only labels a failure.
struct RuleCase {
    const char* name;
    const char* rule;
    bool expected;
};

// Many cases wrap a rule in "!": an error passes through "!", so a rule
// that raised one stays false when negated, while a plain false turns true.
const std::vector<RuleCase> ruleCases = {
    // Action words.
    { "lone and", R"(["and"])", false },
    { "lone or", R"(["or"])", false },
    { "capitalised word", R"(["And", ["contains", "CFBundleName"]])", false },
    { "number as word", R"([0, ["contains", "CFBundleName"]])", false },
    { "empty rule", R"([])", false },
    { "unknown negated stays false", R"(["!", ["And", ["contains", "CFBundleName"]]])", false },

    // Dictionary.
    { "contains present key", R"(["contains", "CFBundleName"])", true },
    { "contains missing key", R"(["contains", "Nope"])", false },
    { "excludes present key", R"(["excludes", "CFBundleName"])", false },
    { "excludes missing key", R"(["excludes", "Nope"])", true },
    { "compare missing key is an error", R"(["!", ["compare", "Nope", ["=", "x"]]])", false },
    { "compare without rule", R"(["!", ["compare", "CFBundleName"]])", false },
    { "key not a text", R"(["!", ["contains", 3]])", false },
    { "text action on dictionary", R"(["!", ["hasPrefix", "CFBundleName"]])", false },

    // Text.
    { "equal exact", R"(["compare", "CFBundleName", ["=", "Sketchbook"]])", true },
    { "equal is case-sensitive", R"(["compare", "CFBundleName", ["=", "sketchbook"]])", false },
    { "contains ignores case", R"(["compare", "CFBundleName", ["contains", "BOOK"]])", true },
    { "contains from start position", R"(["compare", "CFBundleName", ["contains", "sketch", 1]])", false },
    { "contains after start position", R"(["compare", "CFBundleName", ["contains", "book", 6]])", true },
    { "contains at text length", R"(["compare", "CFBundleName", ["contains", "", 10]])", false },
    { "contains past text length", R"(["compare", "CFBundleName", ["contains", "k", 99]])", false },
    { "contains negative start", R"(["compare", "CFBundleName", ["contains", "sketch", -4]])", true },
    { "contains non-number start", R"(["compare", "CFBundleName", ["contains", "sketch", "x"]])", true },
    { "hasPrefix", R"(["compare", "CFBundleName", ["hasPrefix", "Sket"]])", true },
    { "hasPrefix other case", R"(["compare", "CFBundleName", ["hasPrefix", "sket"]])", false },
    { "hasSuffix", R"(["compare", "CFBundleName", ["hasSuffix", "book"]])", true },
    { "hasSuffix other case", R"(["compare", "CFBundleName", ["hasSuffix", "Book"]])", false },
    { "regexp unanchored", R"(["compare", "CFBundleShortVersionString", ["regexp", "4\\.2"]])", true },
    { "regexp anchored", R"(["compare", "CFBundleShortVersionString", ["regexp", "^4"]])", false },
    { "invalid regexp matches nothing", R"(["!", ["compare", "CFBundleName", ["regexp", "(unclosed"]]])", true },
    { "less on text is an error", R"(["!", ["compare", "CFBundleName", ["<", 3]]])", false },
    { "text operand missing", R"(["!", ["compare", "CFBundleName", ["="]]])", false },

    // Numbers and booleans.
    { "boolean true equals 1", R"(["compare", "LSUIElement", ["=", 1]])", true },
    { "boolean true equals JSON true", R"(["compare", "LSUIElement", ["=", true]])", true },
    { "boolean false equals 0", R"(["compare", "Hidden", ["=", 0]])", true },
    { "integer equal", R"(["compare", "Count", ["=", 7]])", true },
    { "integer less", R"(["compare", "Count", ["<", 8]])", true },
    { "integer not less", R"(["compare", "Count", ["<", 7]])", false },
    { "integer greater", R"(["compare", "Count", [">", 6.5]])", true },
    { "real equal", R"(["compare", "Ratio", ["=", 2.5]])", true },
    { "real not greater", R"(["compare", "Ratio", [">", 2.5]])", false },
    { "number against text operand", R"(["!", ["compare", "Count", ["=", "7"]]])", false },
    { "text action on number", R"(["!", ["compare", "Count", ["hasPrefix", "7"]]])", false },

    // Dates and data have no words.
    { "date subject", R"(["!", ["compare", "Built", ["=", 1]]])", false },
    { "data subject", R"(["!", ["compare", "Blob", ["=", "x"]]])", false },
    { "and/or still work on a date", R"(["compare", "Built", ["!", ["!", ["or", ["=", 1], ["contains", "x"]]]]])",
        false },

    // Arrays, element by element.
    { "elements all hold", R"(["compare", "Tags", ["=", [["=", "paint"], ["hasPrefix", "pix"], ["contains", "RA"]]]])",
        true },
    { "one element fails", R"(["compare", "Tags", ["=", [["=", "paint"], ["=", "x"], ["contains", "RA"]]]])", false },
    { "fewer rules than elements", R"(["compare", "Pair", ["=", [["=", "a"]]]])", false },
    { "mixed element types", R"(["compare", "Pair", ["=", [["=", "a"], ["=", 1]]]])", true },
    { "empty rules accept empty array", R"(["compare", "Empty", ["=", []]])", true },
    { "element error passes on", R"(["!", ["compare", "Pair", ["=", [["=", "a"], ["hasPrefix", "1"]]]]])", false },
    { "array of non-rules", R"(["!", ["compare", "Tags", ["=", ["paint", "pixel", "draw"]]]])", false },

    // Arrays, counted and all.
    { "counted one match", R"(["compare", "Tags", ["=", 1, ["hasPrefix", "p"]]])", true },
    { "counted two matches", R"(["compare", "Tags", ["=", 2, ["hasPrefix", "p"]]])", true },
    { "counted too many", R"(["compare", "Tags", ["=", 3, ["hasPrefix", "p"]]])", false },
    { "counted zero", R"(["compare", "Tags", ["=", 0, ["hasPrefix", "p"]]])", false },
    { "counted -1 with two of three", R"(["compare", "Tags", ["=", -1, ["hasPrefix", "p"]]])", true },
    { "counted -1 with one of three", R"(["compare", "Tags", ["=", -1, ["hasPrefix", "d"]]])", false },
    { "counted beyond all", R"(["compare", "Tags", ["=", -3, ["hasPrefix", "p"]]])", false },
    { "counted on empty array", R"(["!", ["compare", "Empty", ["=", 0, ["=", "x"]]]])", true },
    { "counted skips erroring elements",
        R"(["compare", "CFBundleDocumentTypes", ["=", 1, ["compare", "CFBundleTypeName", ["=", "Sketch"]]]])", true },
    { "counted without rule", R"(["!", ["compare", "Tags", ["=", 1]]])", false },
    { "all hold", R"(["compare", "Tags", ["=", "all", ["regexp", "^[a-z]+$"]]])", true },
    { "all but one hold", R"(["compare", "Tags", ["=", "all", ["hasPrefix", "p"]]])", false },
    { "all on empty array", R"(["!", ["compare", "Empty", ["=", "all", ["=", "x"]]]])", true },
    { "other text than all", R"(["!", ["compare", "Tags", ["=", "any", ["contains", "a"]]]])", false },
    { "other action on array", R"(["!", ["compare", "Tags", ["contains", "paint"]]])", false },

    // and / or.
    { "and of trues", R"(["and", ["contains", "Count"], ["contains", "Ratio"]])", true },
    { "and with a false", R"(["and", ["contains", "Count"], ["contains", "Nope"]])", false },
    { "and skips an erroring operand", R"(["and", ["compare", "Nope", ["=", 1]], ["contains", "Count"]])", true },
    { "and of errors only", R"(["!", ["and", ["compare", "Nope", ["=", 1]], ["compare", "Count", ["<", "x"]]]])",
        false },
    { "and operand not a rule", R"(["!", ["and", ["contains", "Count"], 5]])", false },
    { "or of falses", R"(["or", ["contains", "Nope"], ["contains", "Nix"]])", false },
    { "or with a true", R"(["or", ["contains", "Nope"], ["contains", "Count"]])", true },
    { "or skips an erroring operand",
        R"(["or", ["compare", "Nope", ["=", 1]], ["contains", "Nope"], ["contains", "Count"]])", true },
    // Evaluation stops only from the second obtained result on, so a
    // malformed operand after a first true still spoils "or".
    { "or first true then non-rule", R"(["!", ["or", ["contains", "Count"], 5]])", false },
    { "or second true stops before non-rule", R"(["or", ["contains", "Nope"], ["contains", "Count"], 5])", true },
    { "and second false stops before non-rule", R"(["!", ["and", ["contains", "Count"], ["contains", "Nope"], 5]])",
        true },
    { "not ignores extra operands", R"(["!", ["contains", "Nope"], 5, "x"])", true },
    { "not without rule", R"(["!", ["!"]])", false },
    { "not of a text", R"(["!", ["!", "contains"]])", false },
};

// The parameter is the file format, so the whole table runs once on an XML and once on a binary
// Info.plist and has to give the same answers on both.
class CustomDomainRulesTableTest : public ::testing::TestWithParam<PropertyList::Format> { };

// Two groups in the table are easy to misread. A start position counts from 0: in "Sketchbook" the
// text "book" begins at 6 and is found from there, while position 10, the length, fails even for
// an empty text. A positive count is a minimum: with two of three Tags matching, 1 and 2 hold and
// 3 does not. A negative count is taken from the size, so -1 on three elements asks for 3 - 1 = 2
// matches.
TEST_P(CustomDomainRulesTableTest, RulesOnARealInfoPlist)
{
    const QVariantMap info = writeBundle(QStringLiteral("Sketchbook"), richInfo(), GetParam());
    // Stops early if the number did not survive the trip through the file, since the table's
    // numeric cases would then fail for a reason unrelated to the rules.
    ASSERT_EQ(info.value(QStringLiteral("Count")), QVariant(qint64(7)));
    // The cases share one dictionary and use EXPECT, so one wrong answer does not hide the others;
    // the message gives the label and the rule text.
    for (const RuleCase& c : ruleCases) {
        EXPECT_EQ(CDValidator::testPlist(info, rule(c.rule)), c.expected) << c.name << ": " << c.rule;
    }
}

// The last argument builds the suffix of each test name. PrintToString goes through PrintTo above
// and gives "Xml" and "Binary"; without it the instances would be called 0 and 1.
INSTANTIATE_TEST_SUITE_P(BothFormats, CustomDomainRulesTableTest,
    ::testing::Values(PropertyList::Format::Xml, PropertyList::Format::Binary),
    [](const ::testing::TestParamInfo<PropertyList::Format>& info) { return ::testing::PrintToString(info.param); });

// Shows how "and" treats a key that is missing. Comparing a missing key is an error, and "and"
// leaves erroring operands out, so a bundle without document types is judged by its executable
// alone and matches. If both keys are missing, no operand gives a result and the answer is false.
TEST(CustomDomainRulesTest, WorkedExampleWithAndWithoutItsKeys)
{
    const QJsonArray test = rule(R"(["and",
        ["compare", "CFBundleExecutable", ["=", "Tool"]],
        ["compare", "CFBundleDocumentTypes", ["=", 1, ["contains", "CFBundleTypeName"]]]])");
    // Only the second type has a name, so the count of 1 is just reached. The case that keeps just
    // the first type has the key but no match, which is a plain false and not an error, so there
    // "and" fails.
    const QVariantList types {
        QVariantMap { { QStringLiteral("CFBundleTypeRole"), QStringLiteral("Viewer") } },
        QVariantMap { { QStringLiteral("CFBundleTypeName"), QStringLiteral("Text") } },
    };
    struct Case {
        const char* name;
        QVariantMap info;
        bool expected;
    } cases[] = {
        { "both keys", { { "CFBundleExecutable", "Tool" }, { "CFBundleDocumentTypes", types } }, true },
        { "no document types", { { "CFBundleExecutable", "Tool" } }, true },
        { "other executable", { { "CFBundleExecutable", "Other" }, { "CFBundleDocumentTypes", types } }, false },
        { "no type has a name",
            { { "CFBundleExecutable", "Tool" }, { "CFBundleDocumentTypes", QVariantList { types.first() } } }, false },
        { "neither key", { { "CFBundleName", "Tool" } }, false },
    };
    // Gives each case a bundle path of its own, Tool0, Tool1 and so on, so that no case can read
    // the Info.plist of another.
    int n = 0;
    for (const Case& c : cases) {
        const QVariantMap info = writeBundle(QStringLiteral("Tool%1").arg(n++), c.info);
        EXPECT_EQ(CDValidator::testPlist(info, test), c.expected) << c.name;
    }
}

// A rule may be applied directly to a text, a number or an array, without a dictionary and
// "compare" around it. A null value has no type that the words apply to: the rule raises an error,
// which "!" does not turn into true, and an "or" made up of such errors has no result and is
// false.
TEST(CustomDomainRulesTest, SubjectsOtherThanDictionaries)
{
    struct Case {
        QVariant subject;
        const char* rule;
        bool expected;
    } cases[] = {
        { QStringLiteral("Tool"), R"(["=", "Tool"])", true },
        { qint64(3), R"([">", 2])", true },
        { QVariantList { qint64(1), qint64(2) }, R"(["=", "all", [">", 0]])", true },
        { QVariant(), R"(["!", ["=", 1]])", false },
        { QVariant(), R"(["or", ["=", 1], ["=", "x"]])", false },
    };
    // The subjects are passed as they are, without being written to disk, because a property list
    // file cannot hold the null value tested here.
    for (const Case& c : cases) {
        EXPECT_EQ(CDValidator::testPlist(c.subject, rule(c.rule)), c.expected) << c.rule;
    }
}

// --- definitions -----------------------------------------------------------

TEST(CustomDomainRulesTest, DefinitionsAreMadeOnlyFromCustomIdentifiersAndJSONArrays)
{
    // Both identifiers are made from the same text, so only their kind can explain why one is
    // accepted and the other refused.
    const auto custom = DomainCustomIdentifier::initWithAppId(QStringLiteral("com.example.tool"));
    const auto bundle = DomainBundleIdentifier::initWithBundleId(QStringLiteral("com.example.tool"));
    // `made` tells whether a definition comes back at all. The JSON is checked for being one
    // complete array, not for being a sensible rule: "[]" is accepted here although evaluating an
    // empty rule answers false. White space around the array is allowed, other text after it is
    // not.
    struct Case {
        const char* name;
        std::shared_ptr<DomainIdentifier> identifier;
        QString json;
        bool made;
    } cases[] = {
        { "custom with array", custom, QStringLiteral(R"(["contains", "CFBundleName"])"), true },
        { "custom with empty array", custom, QStringLiteral("[]"), true },
        { "padded with white space", custom, QStringLiteral("\n   [\"excludes\", \"X\"]\n  "), true },
        { "bundle identifier", bundle, QStringLiteral(R"(["contains", "CFBundleName"])"), false },
        { "no identifier", nullptr, QStringLiteral(R"(["contains", "CFBundleName"])"), false },
        { "object", custom, QStringLiteral(R"({"and": []})"), false },
        { "broken JSON", custom, QStringLiteral(R"(["and", ["contains", "A"])"), false },
        { "trailing garbage", custom, QStringLiteral(R"(["contains", "A"] x)"), false },
        { "empty text", custom, QString(), false },
        { "a bare string", custom, QStringLiteral(R"("and")"), false },
    };
    for (const Case& c : cases) {
        const auto definition = KnowledgeRecordCustomDomainDefinition::initWithDomainIdentifier(c.identifier, c.json);
        // A refusal shows as a null pointer, so code that builds definitions has to check for null
        // before use. The checks below run only for those that were made.
        EXPECT_EQ(definition != nullptr, c.made) << c.name;
        if (definition) {
            // A custom identifier carries the prefix "c:" in its unique form. The shipped
            // definitions are compared in that same form further down.
            EXPECT_EQ(definition->domainIdentifier()->uniqueIdentifier(), QStringLiteral("c:com.example.tool"));
            // The stored test must equal the array parsed independently from the same text, which
            // also shows that the padding in the white space case leaves no trace.
            EXPECT_EQ(definition->test(), QJsonDocument::fromJson(c.json.toUtf8()).array()) << c.name;
        }
    }
}

// Loads the custom domain definitions that come with the application: the resource is read whole,
// decompressed, parsed as a knowledge base document, and each entry of its custom domains section
// is turned into a definition in document order. If a step before the iteration fails, the result
// is empty and no failure is reported here, so the caller has to check the size.
std::vector<std::shared_ptr<KnowledgeRecordCustomDomainDefinition>> shippedDefinitions()
{
    std::vector<std::shared_ptr<KnowledgeRecordCustomDomainDefinition>> result;
    QFile file(TestSupport::mainAppBundlePath() + QStringLiteral("/Contents/Resources/auth.cer"));
    if (!file.open(QIODevice::ReadOnly)) {
        return result;
    }
    const std::optional<QByteArray> plain = DataDecompressor::decompressData(file.readAll());
    const auto document = plain ? KBXMLDocument::initWithData(*plain) : nullptr;
    const auto section = document ? document->customDomains() : nullptr;
    if (section) {
        section->iterateOverCustomDomains([&](const std::shared_ptr<KBXMLCustomDomainDefinition>& reader) {
            // The result is stored even when it is null. Dropping it would lose the information
            // that an entry exists but does not build, which the caller tests for separately.
            result.push_back(
                KnowledgeRecordCustomDomainDefinition::initWithDomainIdentifier(reader->domainId(), reader->rawJSON()));
        });
    }
    return result;
}

// Runs the real rules against small made-up bundles. For each one the definitions are tried in
// order and the first that matches supplies the identity. The near misses matter as much as the
// hits: they show that a rule does not claim a later version or a related product.
TEST(CustomDomainRulesTest, ShippedDefinitionsRecogniseTheirBundles)
{
    const auto definitions = shippedDefinitions();
    // Has to be an ASSERT: with an empty list the loops below would find no identity, and the
    // cases that expect none would pass without testing anything.
    ASSERT_EQ(definitions.size(), 3u);
    for (const auto& definition : definitions) {
        // The loop over the cases dereferences each definition, so a null one must end the test
        // here.
        ASSERT_NE(definition, nullptr) << "a shipped definition does not build";
    }

    // The first entry is also used alone, as a list that has document types but no HTML type.
    // Reordering the entries would change what that case tests.
    const QVariantList htmlTypes {
        QVariantMap { { QStringLiteral("CFBundleTypeName"), QStringLiteral("PDF Document") } },
        QVariantMap { { QStringLiteral("CFBundleTypeName"), QStringLiteral("HTML Document") } },
    };
    // Several versions are picked to catch a comparison of leading digits: 12.0 starts with the
    // same digit as the accepted 1.9 but must not match. LSUIElement appears both as true and as
    // the integer 1, because property lists use either form and the rules treat them alike.
    struct Case {
        const char* name;
        QVariantMap info;
        const char* identity; // "" for none
    } cases[] = {
        { "sketchbook 1", { { "CFBundleExecutable", "Sketchbook" }, { "CFBundleShortVersionString", "1.9" } },
            "c:com.pixelforge.sketchbook.classic" },
        { "sketchbook 2", { { "CFBundleExecutable", "Sketchbook" }, { "CFBundleShortVersionString", "2.0.1" } },
            "c:com.pixelforge.sketchbook.classic" },
        { "sketchbook 3", { { "CFBundleExecutable", "Sketchbook" }, { "CFBundleShortVersionString", "3.0" } }, "" },
        { "sketchbook 12", { { "CFBundleExecutable", "Sketchbook" }, { "CFBundleShortVersionString", "12.0" } }, "" },
        { "stellar with HTML type", { { "CFBundleExecutable", "Stellar" }, { "CFBundleDocumentTypes", htmlTypes } },
            "c:org.stellar.browser.portable" },
        { "stellar portable without types", { { "CFBundleExecutable", "Stellar Portable" } },
            "c:org.stellar.browser.portable" },
        { "stellar without HTML type",
            { { "CFBundleExecutable", "Stellar" }, { "CFBundleDocumentTypes", QVariantList { htmlTypes.first() } } },
            "" },
        { "stellar beta", { { "CFBundleExecutable", "Stellar Beta" } }, "" },
        { "clipkeeper 3 by name",
            { { "CFBundleName", "ClipKeeper" }, { "LSUIElement", true }, { "CFBundleVersion", "3.2" } },
            "c:com.tinyloop.clipkeeper.menubar" },
        { "clipkeeper by executable",
            { { "CFBundleName", "Clips" }, { "CFBundleExecutable", "ClipKeeperLite" }, { "LSUIElement", qint64(1) },
                { "CFBundleVersion", "2" } },
            "c:com.tinyloop.clipkeeper.menubar" },
        { "clipkeeper with Dock icon",
            { { "CFBundleName", "ClipKeeper" }, { "LSUIElement", false }, { "CFBundleVersion", "3.2" } }, "" },
        { "clipkeeper 4", { { "CFBundleName", "ClipKeeper" }, { "LSUIElement", true }, { "CFBundleVersion", "4.0" } },
            "" },
        { "clipkeeper 10", { { "CFBundleName", "ClipKeeper" }, { "LSUIElement", true }, { "CFBundleVersion", "10" } },
            "" },
        { "unrelated", { { "CFBundleName", "Other" }, { "CFBundleExecutable", "Other" } }, "" },
    };
    // A separate bundle per case, App0, App1 and so on, keeps the dictionaries apart.
    int n = 0;
    for (const Case& c : cases) {
        const QVariantMap info = writeBundle(QStringLiteral("App%1").arg(n++), c.info);
        // Declared inside the loop so that it starts out unset for each case; a match from the
        // previous bundle must not carry over to one that no rule recognises.
        QString identity;
        for (const auto& definition : definitions) {
            if (CDValidator::testPlist(info, definition->test())) {
                identity = definition->domainIdentifier()->uniqueIdentifier();
                // The first match decides. If two definitions ever accepted the same bundle, their
                // order in the document would determine its identity.
                break;
            }
        }
        EXPECT_EQ(identity, QString::fromUtf8(c.identity)) << c.name;
    }
}

// --- malformed rules and limits ------------------------------------------

TEST(CustomDomainRulesTest, MalformedRulesAnswerFalse)
{
    const QVariantMap info = writeBundle(QStringLiteral("Sketchbook"), richInfo());
    // The entries are valid JSON, since rule() reports anything else as a failure, but they are
    // broken as rules or do not fit a dictionary, such as "=" applied to the top level. Apart from
    // "!" on an empty rule they are not negated, so this test does not tell an error from a plain
    // false; the "!" cases in the table do that.
    const char* rules[] = {
        R"([[]])",
        R"([null])",
        R"([{}])",
        R"(["compare"])",
        R"(["compare", null, ["=", 1]])",
        R"(["compare", "Tags", null])",
        R"(["compare", "Tags", ["=", null, ["=", "x"]]])",
        R"(["compare", "Tags", ["=", {}, ["=", "x"]]])",
        R"(["compare", "Tags", ["=", 1, {}]])",
        R"(["compare", "Count", ["<"]])",
        R"(["compare", "CFBundleName", ["regexp"]])",
        R"(["compare", "CFBundleName", ["regexp", 5]])",
        R"(["and", [], []])",
        R"(["or", [[]], [[[]]]])",
        R"(["!", []])",
        R"(["=", 1])",
        R"(["regexp", "."])",
        R"(["contains", "CFBundleName", "extra", {}, null])",
    };
    for (const char* r : rules) {
        const QJsonArray parsed = rule(r);
        // "contains" with extra operands is well-formed and true; everything
        // else must be false, and nothing may crash.
        const bool expected = QByteArray(r).startsWith("[\"contains\"");
        // The expectation comes from the beginning of the text, so a new entry starting with
        // "contains" would be expected to answer true, however malformed it is.
        EXPECT_EQ(CDValidator::testPlist(info, parsed), expected) << r;
    }
}

// Wraps the rule in `count` levels of "!".
QJsonArray negated(QJsonArray inner, int count)
{
    // Each round puts the rule so far inside a new "!". An even count therefore keeps the answer
    // of the inner rule and an odd count reverses it, provided no error or limit gets in the way.
    // A count of 0 returns the rule unchanged.
    for (int i = 0; i < count; ++i) {
        inner = QJsonArray { QStringLiteral("!"), inner };
    }
    return inner;
}

// Checks that running past the nesting limit ends the whole test with false. This has to differ
// from an ordinary false, because otherwise one more "!" around a rule that is too deep would make
// it match.
TEST(CustomDomainRulesTest, NestingLimitEndsTheTestAsNoMatch)
{
    const QVariantMap info = writeBundle(QStringLiteral("Sketchbook"), richInfo());
    const QJsonArray name = rule(R"(["compare", "CFBundleName", ["=", "Sketchbook"]])");
    // The formulas below pick a count of the wanted parity whether the limit is odd or even. With
    // a limit of 64, for example, limit - 1 - (limit - 1) % 2 gives 63 - 1 = 62 negations, the
    // compare rule sits at depth 62 and its "=" at 63, still within the limit.
    const int limit = CDValidationLimits::DefaultMaxNestingDepth;
    // The "=" rule sits one level below the compare rule.
    EXPECT_TRUE(CDValidator::testPlist(info, negated(name, limit - 1 - (limit - 1) % 2)));
    // One negation less is an odd count that still fits, so the answer is an ordinary, reversed
    // false.
    EXPECT_FALSE(CDValidator::testPlist(info, negated(name, limit - 1 - (limit - 1) % 2 - 1)));
    // Beyond the limit neither parity matches: an overrun is not turned
    // into a match by "!".
    EXPECT_FALSE(CDValidator::testPlist(info, negated(name, limit + (limit % 2))));
    // With a limit of 64 the two counts are 64 and 65, which puts the "=" rule at depths 65 and
    // 66. Had the nesting been allowed, the even count would have answered true.
    EXPECT_FALSE(CDValidator::testPlist(info, negated(name, limit + 1 - (limit % 2))));
    // A hostile depth answers false without exhausting the stack.
    EXPECT_FALSE(CDValidator::testPlist(info, negated(name, 20000)));
    // Both parities are needed here too, as one of them would be false even if the whole nesting
    // were evaluated.
    EXPECT_FALSE(CDValidator::testPlist(info, negated(name, 20001)));

    // The exact boundary, with a limit of our own; "and"/"or" do not skip it.
    struct Case {
        // The outermost rule is at depth 0, and each rule inside another is one deeper. In
        // ["compare", "Tags", ["=", 1, ["=", "paint"]]] the compare is at 0, the counted "=" at 1
        // and the inner "=" at 2, so a limit of 2 is enough and 1 is not. In the "or" case with
        // limit 1 the overrun comes first, and the true operand after it no longer helps.
        int maxDepth;
        const char* rule;
        bool expected;
    } cases[] = {
        { 1, R"(["compare", "CFBundleName", ["=", "Sketchbook"]])", true },
        { 0, R"(["compare", "CFBundleName", ["=", "Sketchbook"]])", false },
        { 0, R"(["!", ["compare", "CFBundleName", ["=", "x"]]])", false },
        { 1, R"(["or", ["compare", "CFBundleName", ["=", "x"]], ["contains", "Count"]])", false },
        { 2, R"(["or", ["compare", "CFBundleName", ["=", "x"]], ["contains", "Count"]])", true },
        { 2, R"(["compare", "Tags", ["=", 1, ["=", "paint"]]])", true },
        { 1, R"(["compare", "Tags", ["=", 1, ["=", "paint"]]])", false },
        // The counted form does not count an overrun as a mere miss.
        { 3, R"(["!", ["compare", "Tags", ["=", 1, ["=", "nothing"]]]])", true },
        { 2, R"(["!", ["compare", "Tags", ["=", 1, ["=", "nothing"]]]])", false },
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so only the nesting depth differs from the defaults.
        CDValidationLimits limits;
        limits.maxNestingDepth = c.maxDepth;
        EXPECT_EQ(CDValidator::testPlist(info, rule(c.rule), limits), c.expected) << c.maxDepth << " " << c.rule;
    }
}

// A search that runs out of time must end the whole test with false, in the same way as too deep
// nesting. Most of the rules place the search where a simple miss would lead to true, so an
// overrun treated as a miss would be noticed.
TEST(CustomDomainRulesTest, SlowRegularExpressionEndsTheTestAsNoMatch)
{
    QVariantMap info = richInfo();
    // The text holds no "b", so the search cannot succeed early and has to deal with all two
    // million characters.
    info.insert(QStringLiteral("Long"), QString(2'000'000, QLatin1Char('a')));
    info = writeBundle(QStringLiteral("Sketchbook"), info);

    const char* rules[] = {
        R"(["compare", "Long", ["regexp", "b"]])",
        R"(["!", ["compare", "Long", ["regexp", "b"]]])",
        R"(["or", ["compare", "Long", ["regexp", "b"]], ["contains", "Count"]])",
        R"(["compare", "Long", ["=", 1, ["regexp", "b"]]])",
        R"(["!", ["and", ["compare", "Long", ["regexp", "b"]], ["contains", "Count"]]])",
    };
    // Entry i belongs to rules[i], so both arrays must be changed together. The values are what
    // the rules answer when the search may finish: the search itself is false, "!" makes it true,
    // "or" is rescued by the Count key, and "and" is false and then negated to true. The fourth
    // rule uses a counted form on a text and is false with or without a limit.
    const bool expectedWithoutLimit[] = { false, true, true, false, true };

    // Under the default limit, a linear scan of two million characters is
    // nowhere near 50 ms... except on a very loaded machine; only the
    // outcome under a tiny limit is asserted strictly.
    CDValidationLimits tiny;
    tiny.timeLimitNs = 1;
    for (size_t i = 0; i < std::size(rules); ++i) {
        EXPECT_FALSE(CDValidator::testPlist(info, rule(rules[i]), tiny)) << rules[i];
    }
    CDValidationLimits generous;
    // 60 seconds in nanoseconds, long enough for the scan to finish, so that these answers come
    // from the rules and not from the clock.
    generous.timeLimitNs = 60'000'000'000;
    for (size_t i = 0; i < std::size(rules); ++i) {
        EXPECT_EQ(CDValidator::testPlist(info, rule(rules[i]), generous), expectedWithoutLimit[i]) << rules[i];
    }
}

// Guards against a pattern with nested repetition. The correct answer is false as well, so the
// result alone cannot show whether the search was cut short; the measured time is the real check.
TEST(CustomDomainRulesTest, RunawayBacktrackingAnswersPromptly)
{
    QVariantMap info = richInfo();
    // The closing "!" keeps "$" from matching after the run of letters. A backtracking engine may
    // then try the ways to divide 40 letters among the repetitions of (a+)+, and there are 2^39 of
    // them for the full run alone.
    info.insert(QStringLiteral("Version"), QString(40, QLatin1Char('a')) + QLatin1Char('!'));
    info = writeBundle(QStringLiteral("Sketchbook"), info);
    // Started only after the bundle has been written, so that file access does not count.
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(CDValidator::testPlist(info, rule(R"(["compare", "Version", ["regexp", "^(a+)+$"]])")));
    EXPECT_LT(timer.elapsed(), 20'000); // loose: the engine gives up long before
}

// The deadline covers the whole test, not each search: two hundred
// alternatives that each backtrack without end took seconds per bundle
// when every search had its own limit, checked after it returned.
TEST(CustomDomainRulesTest, OneDeadlineCoversTheWholeTest)
{
    QVariantMap info = richInfo();
    info.insert(QStringLiteral("Version"), QString(30, QLatin1Char('a')) + QLatin1Char('!'));
    info = writeBundle(QStringLiteral("Sketchbook"), info);
    // The rule is built in code because it needs two hundred equal operands; the action word has
    // to be the first element of the array.
    QJsonArray alternatives { QStringLiteral("or") };
    for (int i = 0; i < 200; ++i) {
        // Without "^" the search may start again at each later letter when the first start fails,
        // which adds to the work of every single alternative.
        alternatives.append(QJsonArray { QStringLiteral("compare"), QStringLiteral("Version"),
            QJsonArray { QStringLiteral("regexp"), QStringLiteral("(a+)+$") } });
    }
    // This last alternative is true on its own. If searches that ran out of time counted as
    // misses, "or" would reach it and answer true, so the false expected below shows that the
    // deadline ended the whole test.
    alternatives.append(rule(R"(["compare", "CFBundleName", ["=", "Sketchbook"]])"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(CDValidator::testPlist(info, alternatives));
    // A separate 50 ms for every search would add up to 200 x 50 = 10,000 ms and exceed this
    // bound.
    EXPECT_LT(timer.elapsed(), 5'000); // loose: about the 50 ms of the limit
}

TEST(CustomDomainRulesTest, OversizedPatternMatchesNothing)
{
    const QVariantMap info = writeBundle(QStringLiteral("Sketchbook"), richInfo());
    // Would match, but is longer than any pattern we accept.
    const QString pattern = QStringLiteral("Sketch|") + QString(CDValidationLimits::MaxPatternLength, QLatin1Char('x'));
    // The pattern has 7 characters in "Sketch|" plus the maximum length, so it is 7 over the
    // limit. Its first alternative occurs in the name, which means that only the length can make
    // this rule fail.
    const QJsonArray oversized { QStringLiteral("compare"), QStringLiteral("CFBundleName"),
        QJsonArray { QStringLiteral("regexp"), pattern } };
    // The counterpart with the short pattern proves that key and text do match, so the refusal of
    // the long one is not caused by the data.
    const QJsonArray fitting { QStringLiteral("compare"), QStringLiteral("CFBundleName"),
        QJsonArray { QStringLiteral("regexp"), QStringLiteral("Sketch") } };
    EXPECT_TRUE(CDValidator::testPlist(info, fitting));
    EXPECT_FALSE(CDValidator::testPlist(info, oversized));
}

} // namespace

} // namespace CustomDomainRulesTestFile
