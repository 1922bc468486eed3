/*
 * Pins down how the knowledge base XML readers turn a document into rules, filters, domains,
 * groups, scripts and skip lists. Small XML fragments are wrapped in a base root, parsed, and
 * walked through the readers' iterate callbacks, with the results collected and compared against
 * tables of expected values. The helpers at the top return a single reader or word, so a table row
 * needs to supply little more than the attribute or element under test. Two things recur: a
 * missing value is told apart from an empty one, and entities stay as written except where a
 * script's text is decoded. The last test also changes the process-wide SystemSkipList, so it
 * touches state outside its own document.
 */
#include "Model/KnowledgeBase/KBXMLDocument.h"

#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/DomainChildIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"
#include "Model/KnowledgeBase/KBXMLCommon.h"
#include "Model/KnowledgeBase/SystemSkipList.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <climits>
#include <optional>
#include <vector>

namespace KnowledgeBaseDocumentTestFile {

namespace {

// Callers pass only the children of the root. The result is null when the fragment makes the
// document unacceptable, so callers check it before asking for a section.
std::shared_ptr<KBXMLDocument> parse(const QString& sections)
{
    return KBXMLDocument::initWithData(QStringLiteral("<base>%1</base>").arg(sections).toUtf8());
}

// QString compares a null and an empty string as equal, so a plain comparison would not notice a
// missing attribute turning into an empty one. Mapping null to a visible marker keeps the two
// apart, and std::string also prints readably when an expectation fails.
std::string text(const QString& value)
{
    return value.isNull() ? std::string("<null>") : value.toStdString();
}

// The first word of the first separator table: the simplest element whose
// text reaches a reader unchanged.
QString firstWord(const QString& wordElement)
{
    auto document
        = parse(QStringLiteral("<separators><d v='a'><s type='originalName'>%1</s></d></separators>").arg(wordElement));
    // The two marker strings show where a lookup stopped: the document or its section was absent,
    // or the section was there but no word was reported. Returning an empty string instead would
    // look like a pass for the rows that expect empty text.
    if (!document || !document->separators()) {
        return QStringLiteral("<no document>");
    }
    QString word = QStringLiteral("<no word>");
    document->separators()->iterateDomainSeparators([&](const auto& domain) {
        domain->iterateTypedSeparators([&](const auto& typed) {
            // Each callback overwrites the previous word, so this gives the right answer only
            // because the fragment holds a single separator word.
            typed->iterateSeparatorWords([&](const auto& reader) { word = reader->word(); });
        });
    });
    return word;
}

// Gives null if the document is rejected, has no rules section or reports no rule. The document
// itself is released on return, so callers also rely on the rule reader staying usable without the
// document pointer.
std::shared_ptr<KBXMLRule> firstRule(const QString& ruleElement)
{
    auto document = parse(QStringLiteral("<rules>%1</rules>").arg(ruleElement));
    std::shared_ptr<KBXMLRule> first;
    if (document && document->rules()) {
        document->rules()->iterateRules([&](const auto& rule) {
            // Iteration has no early exit here, so the guard keeps the first rule while later ones
            // pass by.
            if (!first) {
                first = rule;
            }
        });
    }
    return first;
}

// Builds one rule holding one f element with the given attributes. The callback keeps the last
// filter it sees, which equals the first only while the fragment contains a single one.
std::shared_ptr<KBXMLRuleFilter> firstFilter(const QString& attributes)
{
    auto rule = firstRule(QStringLiteral("<rule path='/Library'><f %1/></rule>").arg(attributes));
    std::shared_ptr<KBXMLRuleFilter> filter;
    if (rule) {
        rule->iterateSubItemsWithSubRulesAction(nullptr, [&](const auto& f) { filter = f; });
    }
    return filter;
}

// The two-argument form of arg fills both placeholders in one pass, so a percent marker inside the
// attributes would not be replaced by the content. As with rules, the first domain reported is
// kept and null means none was found.
std::shared_ptr<KBXMLDomain> firstDomain(const QString& attributes, const QString& content = {})
{
    auto document = parse(QStringLiteral("<domains><d %1>%2</d></domains>").arg(attributes, content));
    std::shared_ptr<KBXMLDomain> domain;
    if (document && document->domains()) {
        document->domains()->iterateDomains([&](const auto& d) {
            if (!domain) {
                domain = d;
            }
        });
    }
    return domain;
}

// Acceptance is judged solely by whether initWithData returns a non-null pointer. The root name is
// case-sensitive and must be the outermost element, so a base nested inside root does not count,
// while an XML declaration and comments before the root are fine.
TEST(KnowledgeBaseDocumentTest, AcceptsOnlyWellFormedDocumentsWithTheRootBase)
{
    const struct {
        const char* bytes;
        bool accepted;
    } cases[] = {
        { "", false },
        { "<base/>", true },
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- packed -->\n<base>\n</base>\n", true },
        { "<Base/>", false },
        { "<root><base/></root>", false },
        { "not xml at all", false },
        { "<base><rules></base>", false },
        { "<base>", false },
        { "<base><v>fish & chips</v></base>", false }, // a bare "&" is not well-formed
        { "<base><v a='x & y'/></base>", false },
        { "<base><v>fish &amp; chips</v></base>", true },
        { "<base><v><![CDATA[fish & chips <3]]></v></base>", true },
        // A DOCTYPE could give attributes values the text does not show.
        { "<!DOCTYPE base [<!ENTITY e \"x\">]><base>&e;</base>", false },
        { "<!DOCTYPE base [<!ATTLIST f domainId CDATA \"ch:bi:a<<<g:b\">]><base/>", false },
        { "<!DOCTYPE base><base/>", false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KBXMLDocument::initWithData(QByteArray(c.bytes)) != nullptr, c.accepted) << c.bytes;
    }
    // A null byte array is a different input from the empty, non-null one built from "" in the
    // table, and both must be refused.
    EXPECT_EQ(KBXMLDocument::initWithData(QByteArray()), nullptr);
}

// Lookup considers only direct children of the root and stops at the first match. The rule inside
// other and the second rules section must therefore stay out of the result, leaving /first and
// /second.
TEST(KnowledgeBaseDocumentTest, TheFirstSectionOfANameWinsAndIsKept)
{
    auto document = parse(QStringLiteral("<other><rule path='/x'/></other>"
                                         "<rules><rule path='/first'/><rule path='/second'/></rules>"
                                         "<rules><rule path='/ignored'/></rules>"));
    ASSERT_NE(document, nullptr);
    auto rules = document->rules();
    ASSERT_NE(rules, nullptr);
    // Comparing shared pointers compares addresses, so this passes only if the second call hands
    // back the same reader object rather than an equal new one.
    EXPECT_EQ(document->rules(), rules); // cached reader
    QStringList paths;
    rules->iterateRules([&](const auto& rule) { paths << rule->path(); });
    EXPECT_EQ(paths, QStringList({ "/first", "/second" }));

    // A section nested deeper than the root's children is no section.
    auto nested = parse(QStringLiteral("<other><domains/></other>"));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->domains(), nullptr);
    // Asked twice on purpose of the same absent section: a failed lookup has to give null again
    // the second time, even though found sections are cached.
    EXPECT_EQ(nested->domains(), nullptr);
    EXPECT_EQ(nested->separators(), nullptr);
    EXPECT_EQ(nested->domainGroups(), nullptr);
    EXPECT_EQ(nested->customDomains(), nullptr);
    EXPECT_EQ(nested->customScripts(), nullptr);
    EXPECT_EQ(nested->systemSkipList(), nullptr);
    EXPECT_EQ(nested->rules(), nullptr);
}

// Covers text assembly. Entity and character references stay unexpanded, even an undeclared one;
// CDATA markers vanish while their content is kept; comments and processing instructions are
// dropped and the text around them is joined. For example, "a", a CDATA section holding " & " and
// "b" give "a & b". Whitespace is never trimmed, and an empty element gives an empty string, not
// null.
TEST(KnowledgeBaseDocumentTest, ElementTextIsTakenAsWritten)
{
    const struct {
        const char* element;
        const char* word;
    } cases[] = {
        { "<v>photo</v>", "photo" },
        { "<v>  spaced  </v>", "  spaced  " },
        { "<v> </v>", " " },
        { "<v>\t\n</v>", "\t\n" },
        { "<v></v>", "" },
        { "<v/>", "" },
        { "<v>a&amp;b</v>", "a&amp;b" },
        { "<v>&lt;x&gt;</v>", "&lt;x&gt;" },
        { "<v>&#65;&#x42;</v>", "&#65;&#x42;" },
        { "<v>&custom;</v>", "&custom;" },
        { "<v><![CDATA[a<b & c]]></v>", "a<b & c" },
        { "<v><![CDATA[&amp;]]></v>", "&amp;" },
        { "<v>a<![CDATA[ & ]]>b</v>", "a & b" },
        { "<v>x<!-- note & <remark> -->y</v>", "xy" },
        { "<v>one<?pi ignored?>two</v>", "onetwo" },
        { "<v>caf\xc3\xa9</v>", "caf\xc3\xa9" },
    };
    for (const auto& c : cases) {
        // Both directions go through UTF-8, so the accented row is compared byte for byte with its
        // literal.
        EXPECT_EQ(text(firstWord(QString::fromUtf8(c.element))), c.word) << c.element;
    }
}

// A conforming XML parser would expand references and turn a literal tab or newline in an
// attribute into a space. These readers must do neither, so a path keeps its exact characters,
// padding included. The last row has no path attribute at all and must read as null, while path=''
// must read as empty.
TEST(KnowledgeBaseDocumentTest, AttributeValuesAreTakenAsWritten)
{
    const struct {
        const char* attribute;
        const char* value;
    } cases[] = {
        { "path='~/Library/A&amp;B'", "~/Library/A&amp;B" },
        { "path=\"&lt;&quot;&#47;\"", "&lt;&quot;&#47;" },
        { "path='  padded '", "  padded " },
        { "path='tab\there'", "tab\there" },
        { "path='two\nlines'", "two\nlines" },
        { "path=''", "" },
        { "path='a\"b'", "a\"b" },
        { "fname='x'", "<null>" },
    };
    for (const auto& c : cases) {
        auto rule = firstRule(QStringLiteral("<rule %1/>").arg(QString::fromUtf8(c.attribute)));
        // Stops the test before the pointer is used, since a rejected fragment gives no rule.
        ASSERT_NE(rule, nullptr) << c.attribute;
        EXPECT_EQ(text(rule->path()), c.value) << c.attribute;
    }
}

// Conversion skips leading spaces, takes an optional sign and then digits up to the first other
// character: "2x" gives 2, "1 2" gives 1, and "- 1" gives 0 because no digit follows the sign.
// Values beyond int are clamped to its limits instead of wrapping. An absent attribute gives -1,
// which differs from the 0 of an empty or unreadable one.
TEST(KnowledgeBaseDocumentTest, IntegerAttributesReadLikeATextToIntegerConversion)
{
    const struct {
        const char* attribute;
        int deep;
    } cases[] = {
        { "", -1 },
        { "deep='2'", 2 },
        { "deep='2x'", 2 },
        { "deep='x2'", 0 },
        { "deep=''", 0 },
        { "deep='  7'", 7 },
        { "deep='-3'", -3 },
        { "deep='+4'", 4 },
        { "deep='- 1'", 0 },
        { "deep='1 2'", 1 },
        { "deep='99999999999'", INT_MAX },
        { "deep='-99999999999'", INT_MIN },
    };
    for (const auto& c : cases) {
        auto rule = firstRule(QStringLiteral("<rule path='/p' %1 fdeep='5'/>").arg(QString::fromUtf8(c.attribute)));
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->deep(), c.deep) << c.attribute;
        // The neighbouring fdeep stays 5 in every row, which shows that an odd or missing deep
        // value does not leak into the attribute after it.
        EXPECT_EQ(rule->fdeep(), 5);
        // The same attribute text goes to a filter as well, so rules and filters have to keep the
        // same conversion.
        auto filter = firstFilter(QString::fromUtf8(c.attribute));
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->deep(), c.deep) << c.attribute;
    }
}

// Matching is exact and case-sensitive: "File" and "dir" fall back to type 0, and "Caches" to
// group -1. For separate, an absent attribute leaves the optional empty, "yes" gives true, and
// other text, including "true", "YES" and the empty string, gives false rather than unset.
TEST(KnowledgeBaseDocumentTest, FilterWordsAndYesWords)
{
    const struct {
        const char* attributes;
        unsigned type;
        int group;
        std::optional<bool> separate;
    } cases[] = {
        { "", 0, -1, std::nullopt },
        { "type='file' group='caches' separate='yes'", 1, 8, true },
        { "type='folder' group='binaries' separate='true'", 2, 0, false },
        { "type='package' group='broken-alias' separate='YES'", 3, 17, false },
        { "type='dir' group='Caches' separate=''", 0, -1, false },
        { "type='File' group='login-items' separate='no'", 0, 14, false },
    };
    for (const auto& c : cases) {
        auto filter = firstFilter(QString::fromUtf8(c.attributes));
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->fileType(), c.type) << c.attributes;
        EXPECT_EQ(filter->group(), c.group) << c.attributes;
        EXPECT_EQ(filter->separate(), c.separate) << c.attributes;
    }
    // Here namePrefix is present but empty while nameSuffix is absent, so the checks below expect
    // an empty string for the first and null for the second.
    auto filter = firstFilter(QStringLiteral("goDeeper='yes' isSystem='no' name='N' namePrefix='' domain='com.x'"));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->goDeeper(), true);
    EXPECT_EQ(filter->isSystem(), false);
    EXPECT_EQ(text(filter->name()), "N");
    EXPECT_EQ(text(filter->namePrefix()), "");
    EXPECT_EQ(text(filter->nameSuffix()), "<null>");
    ASSERT_NE(filter->domainIdentifier(), nullptr);
    // A bare value in the domain attribute becomes a bundle-style identifier with the "bi:"
    // prefix.
    EXPECT_EQ(filter->domainIdentifier()->uniqueIdentifier(), "bi:com.x");
}

// The position of a word in the list is its expected numeric type, so "caches" must give 8 and
// "broken-alias" 17. Inserting or reordering a word here shifts the expected numbers of those
// after it.
TEST(KnowledgeBaseDocumentTest, GroupWordsMapToTheirGroupTypes)
{
    const QStringList words = { "binaries", "preference-panes", "kernel-extensions", "application-support", "plugins",
        "shared", "library", "growl", "caches", "containers", "preferences", "logs", "cookies", "crash-reports",
        "login-items", "dock-icon", "desktop-alias", "broken-alias" };
    for (int type = 0; type < words.size(); ++type) {
        EXPECT_EQ(KBXMLCommon::convertToAppDependencyGroupFromGroupValue(words.at(type)), type) << text(words.at(type));
    }
    // Unknown words map to -1, as do null and empty strings. "Logs" fails on case alone, and
    // "system" is not a group type even though it marks a file group as a system one.
    for (const QString& other : { QString(), QStringLiteral(""), QStringLiteral("system"), QStringLiteral("Logs") }) {
        EXPECT_EQ(KBXMLCommon::convertToAppDependencyGroupFromGroupValue(other), -1) << text(other);
    }
}

// Unlike a filter's separate attribute, an unrecognised word here means unknown, not false. For
// system and separateApp both the short and the long word count, but not with capitals. The domain
// attribute differs again: "y" and "yes" give true, while "n" and "no" leave it unset, so a false
// never appears in its column.
TEST(KnowledgeBaseDocumentTest, DomainTriStateWords)
{
    const struct {
        const char* attributes;
        std::optional<bool> system;
        std::optional<bool> separateApp;
        std::optional<bool> common;
    } cases[] = {
        { "", std::nullopt, std::nullopt, std::nullopt },
        { "system='y' separateApp='n' domain='y'", true, false, true },
        { "system='yes' separateApp='no' domain='yes'", true, false, true },
        { "system='YES' separateApp='No' domain='no'", std::nullopt, std::nullopt, std::nullopt },
        { "system='' separateApp='true' domain='n'", std::nullopt, std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        auto domain = firstDomain(QStringLiteral("v='com.a' %1").arg(QString::fromUtf8(c.attributes)));
        ASSERT_NE(domain, nullptr);
        EXPECT_EQ(domain->isSystem(), c.system) << c.attributes;
        EXPECT_EQ(domain->isSeparateApp(), c.separateApp) << c.attributes;
        EXPECT_EQ(domain->isCommonDomain(), c.common) << c.attributes;
    }
}

// A non-empty v wins over vId, and an empty v falls through to it: v='' with vId='bi:com.b' gives
// "bi:com.b". The v value is lowercased and prefixed, whereas vId must already carry a known
// prefix, so "com.a" and "zz:x" give nothing. An empty remainder is refused after "bi:" but
// allowed after "g:".
TEST(KnowledgeBaseDocumentTest, DomainReferences)
{
    const struct {
        const char* attributes;
        const char* uniqueIdentifier; // nullptr: none
    } cases[] = {
        { "", nullptr },
        { "v='com.Foo.App'", "bi:com.foo.app" },
        { "v='com.a' vId='bi:com.b'", "bi:com.a" },
        { "v='' vId='bi:com.b'", "bi:com.b" },
        { "v=''", nullptr },
        { "vId='g:suite'", "g:suite" },
        { "vId='c:tool'", "c:tool" },
        { "vId='bi:'", nullptr },
        { "vId='g:'", "g:" },
        { "vId='zz:x'", nullptr },
        { "vId='com.a'", nullptr },
    };
    for (const auto& c : cases) {
        auto domain = firstDomain(QString::fromUtf8(c.attributes));
        ASSERT_NE(domain, nullptr);
        auto identifier = domain->domain();
        // Rows without an expected identifier need their own branch, because the other one
        // dereferences the pointer.
        if (!c.uniqueIdentifier) {
            EXPECT_EQ(identifier, nullptr) << c.attributes;
        } else {
            ASSERT_NE(identifier, nullptr) << c.attributes;
            EXPECT_EQ(identifier->uniqueIdentifier(), c.uniqueIdentifier) << c.attributes;
        }
    }
    // The parent follows the same pair of forms: parentDomain takes a bare name and lowercases it,
    // parentDomainId takes a prefixed key.
    auto child = firstDomain(QStringLiteral("v='com.a' parentDomain='com.Parent'"));
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->parentDomain(), nullptr);
    EXPECT_EQ(child->parentDomain()->uniqueIdentifier(), "bi:com.parent");
    // The domain here has no identifier of its own, yet its parent must still resolve.
    EXPECT_EQ(firstDomain(QStringLiteral("parentDomainId='g:x'"))->parentDomain()->uniqueIdentifier(), "g:x");
}

// Child identifiers hold "<<<", which an attribute cannot carry unescaped;
// they are restored from stored keys.
TEST(KnowledgeBaseDocumentTest, ChildIdentifiersAreRestoredFromTheirKeys)
{
    // In the first row the text between "ch:" and "<<<" is the independent identifier, bi:com.a,
    // and the text after it is the parent group key, whose group id is "suite". An empty group id
    // is allowed, but an empty independent part is not. A nested child key contains two
    // separators, hence three pieces, and is refused.
    const struct {
        const char* key;
        const char* independent; // nullptr: no identifier
        const char* group;
    } cases[] = {
        { "ch:bi:com.a<<<g:suite", "bi:com.a", "suite" },
        { "ch:bi:com.a<<<g:", "bi:com.a", "" },
        // Exactly two pieces, or none.
        { "ch:c:tool<<<g:x<<<y", nullptr, nullptr },
        { "ch:ch:bi:a<<<g:inner<<<g:outer", nullptr, nullptr },
        { "ch:bi:com.a<<<bi:com.b", nullptr, nullptr }, // the parent must be a group
        { "ch:bi:com.a", nullptr, nullptr },
        { "ch:<<<g:suite", nullptr, nullptr },
    };
    for (const auto& c : cases) {
        // The cast gives null both when nothing was restored and when an identifier of another
        // kind came back, so a null result means only that there is no child identifier.
        auto restored = std::dynamic_pointer_cast<DomainChildIdentifier>(
            DomainIdentifierBuilder::shared().restoreDomainIdentifierByUniqueIdentifier(QString::fromUtf8(c.key)));
        if (!c.independent) {
            EXPECT_EQ(restored, nullptr) << c.key;
            // Leaves the row here, since the checks below would dereference the null pointer.
            continue;
        }
        ASSERT_NE(restored, nullptr) << c.key;
        // The restored object must produce the very key it came from, which lets stored keys
        // survive a round trip.
        EXPECT_EQ(restored->uniqueIdentifier(), c.key);
        EXPECT_EQ(restored->independentDomainIdentifier()->uniqueIdentifier(), c.independent) << c.key;
        EXPECT_EQ(restored->parentDomainIdentifier()->groupId(), c.group) << c.key;
    }
}

// The fragment mixes valid files with ones that must vanish without affecting their neighbours.
// Only f elements inside g elements count, so x and other are passed over, and four groups remain.
TEST(KnowledgeBaseDocumentTest, FileGroupsAndTheirFiles)
{
    auto domain = firstDomain(QStringLiteral("v='com.a'"),
        QStringLiteral("<g v='system'><f>/Library/A</f></g>"
                       "<g v=''><f>/Library/B</f></g>"
                       "<g v='caches'><f></f><f>~/Library/Caches/com.a</f><x>/Library/X</x>"
                       "<f>/Library/Trailing </f><f> /Library/Leading</f><f>Library/Relative</f>"
                       "<f>/Library/../etc/passwd</f><f>~/..</f><f>~other/Library</f><f>/Library/..dots</f></g>"
                       "<other/><g><f>/Library/C</f></g>"));
    ASSERT_NE(domain, nullptr);
    // Plain copies of what the readers report, so the checks can run after iteration has finished
    // and address groups by index.
    struct Group {
        std::string name;
        bool system;
        int type;
        QStringList files;
    };
    std::vector<Group> groups;
    domain->iterateGroups([&](const auto& g) {
        Group group { text(g->groupName()), g->isSystem(), g->dependencyType(), {} };
        g->iterateFiles([&](const auto& f) { group.files << f->path(); });
        groups.push_back(group);
    });
    // Has to be an assertion that stops the test, because the lines below index up to groups[3].
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].name, "system");
    EXPECT_TRUE(groups[0].system);
    // "system" sets the flag but has no type number, so the type stays -1.
    EXPECT_EQ(groups[0].type, -1);
    // An empty v reads as null here, just like the missing v of the last group. This differs from
    // a rule's path, where an empty attribute stays an empty string.
    EXPECT_EQ(groups[1].name, "<null>");
    EXPECT_FALSE(groups[1].system);
    EXPECT_EQ(groups[1].type, -1);
    EXPECT_EQ(groups[2].type, 8);
    // Empty, relative and climbing paths give no file reader.
    EXPECT_EQ(groups[2].files, QStringList({ "~/Library/Caches/com.a", "/Library/Trailing ", "/Library/..dots" }));
    EXPECT_EQ(groups[3].name, "<null>");
}

// Rules and filters go to separate callbacks but are reported in document order, interleaved as
// written. Iteration covers direct children only, so the filter named "deep" inside the inner rule
// does not appear, and the g element is skipped.
TEST(KnowledgeBaseDocumentTest, RuleChildrenGoToTheirActionsInOrder)
{
    auto rule = firstRule(
        QStringLiteral("<rule path='~/Library' fname='n'><f name='1'/><rule path='/inner'><f name='deep'/></rule>"
                       "<g/><f name='2'/></rule>"));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(text(rule->fname()), "n");
    QStringList order;
    rule->iterateSubItemsWithSubRulesAction([&](const auto& sub) { order << "rule " + sub->path(); },
        [&](const auto& filter) { order << "f " + filter->name(); });
    EXPECT_EQ(order, QStringList({ "f 1", "rule /inner", "f 2" }));
    // Either action may be missing.
    rule->iterateSubItemsWithSubRulesAction(nullptr, nullptr);
}

// Of the four g elements two survive. The name attribute must be present but may be empty, and the
// identifier must come from vId, since v is not consulted for groups.
TEST(KnowledgeBaseDocumentTest, DomainGroupsNeedAnIdentifierAndAName)
{
    auto document = parse(QStringLiteral("<domainGroups>"
                                         "<g vId='g:suite' name='Suite' path='/Applications/Suite'>"
                                         "<subdomains><d v='com.a'/><d/><d vId='bi:com.b'/><x v='com.x'/></subdomains>"
                                         "<subdomains><d v='com.ignored'/></subdomains></g>"
                                         "<g vId='g:noname'/>"
                                         "<g v='com.bundle' name='only vId counts'/>"
                                         "<g vId='g:empty' name=''/>"
                                         "</domainGroups>"));
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->domainGroups(), nullptr);
    std::vector<std::shared_ptr<KBXMLDomainGroup>> groups;
    document->domainGroups()->iterateDomainGroups([&](const auto& g) { groups.push_back(g); });
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->domainId()->uniqueIdentifier(), "g:suite");
    EXPECT_EQ(groups[0]->name(), "Suite");
    EXPECT_EQ(groups[0]->path(), "/Applications/Suite");
    QStringList members;
    groups[0]->iterateOverSubdomains([&](const auto& member) { members << member->domainId()->uniqueIdentifier(); });
    // Only the first subdomains element is read, and inside it the d without an identifier and the
    // x element are skipped. Members, unlike the group itself, may use v or vId.
    EXPECT_EQ(members, QStringList({ "bi:com.a", "bi:com.b" }));
    EXPECT_EQ(groups[1]->domainId()->uniqueIdentifier(), "g:empty");
    EXPECT_EQ(text(groups[1]->name()), "");
    EXPECT_EQ(text(groups[1]->path()), "<null>");
    // A group with no subdomains element must simply never invoke the callback.
    int count = 0;
    groups[1]->iterateOverSubdomains([&](const auto&) { ++count; });
    EXPECT_EQ(count, 0);
}

// A definition needs an id that yields an identifier, so the ones with no id and with "nonsense"
// are dropped. The JSON is handed over as text: CDATA content appears without its markers, "&amp;"
// is not decoded, and the surrounding spaces remain.
TEST(KnowledgeBaseDocumentTest, CustomDomainDefinitionsKeepTheirJSONText)
{
    auto document = parse(QStringLiteral(
        "<CustomDomains>"
        "<CustomDomainDefinition id='c:tool'><![CDATA[{\"and\": [\"a & b\", \"<x>\"]}]]></CustomDomainDefinition>"
        "<CustomDomainDefinition>{}</CustomDomainDefinition>"
        "<CustomDomainDefinition id='nonsense'>{}</CustomDomainDefinition>"
        "<CustomDomainDefinition id='c:plain'> {\"k\": \"&amp;\"} </CustomDomainDefinition>"
        "</CustomDomains>"));
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->customDomains(), nullptr);
    QStringList seen;
    document->customDomains()->iterateOverCustomDomains(
        [&](const auto& d) { seen << d->domainId()->uniqueIdentifier() + "=" + d->rawJSON(); });
    EXPECT_EQ(seen, QStringList({ "c:tool={\"and\": [\"a & b\", \"<x>\"]}", "c:plain= {\"k\": \"&amp;\"} " }));
}

// Script text is the exception to taking text as written: "&amp;" becomes "&", while "&lt;" and
// "&gt;" stay. Decoding is a single pass, so "&amp;amp;" ends as "&amp;" and not as "&". It
// applies to CDATA content too, where XML itself would leave the entity alone.
TEST(KnowledgeBaseDocumentTest, ScriptTextsDecodeOnlyTheAmpersandEntity)
{
    const struct {
        const char* element;
        const char* content;
    } cases[] = {
        { "<script>a &amp;&amp; b</script>", "a && b" },
        { "<script>&amp;amp;</script>", "&amp;" },
        { "<script>&lt;in &gt;out</script>", "&lt;in &gt;out" },
        { "<script><![CDATA[[ -d x ] && rm -rf \"<dir>\"]]></script>", "[ -d x ] && rm -rf \"<dir>\"" },
        { "<script><![CDATA[&amp;]]></script>", "&" },
        { "<script>\n  line\n</script>", "\n  line\n" },
        { "<script/>", "" },
    };
    for (const auto& c : cases) {
        auto document
            = parse(QStringLiteral("<customScripts><scripts vId='bi:com.a'><preremoval>%1</preremoval></scripts>"
                                   "</customScripts>")
                        .arg(QString::fromUtf8(c.element)));
        ASSERT_NE(document, nullptr) << c.element;
        ASSERT_NE(document->customScripts(), nullptr);
        QStringList contents;
        document->customScripts()->iterateBundleScripts([&](const auto& bundle) {
            bundle->preremovalScripts()->iterateScripts([&](const auto& s) { contents << s->scriptContent(); });
        });
        // Exactly one script must be reported, even for an empty script element, and the assertion
        // also protects the call to first() on the next line, which needs a non-empty list.
        ASSERT_EQ(contents.size(), 1) << c.element;
        EXPECT_EQ(contents.first().toStdString(), c.content) << c.element;
    }
}

// Administrator rights are granted only for the exact lowercase "true"; "TRUE", "yes" and an empty
// value all mean no. The version expression is kept as written, so its "&amp;" survives although
// the same entity in the script's body would be decoded.
TEST(KnowledgeBaseDocumentTest, ScriptAttributes)
{
    const struct {
        const char* attributes;
        const char* version;
        bool admin;
    } cases[] = {
        { "", "<null>", false },
        { "version='^1\\.' useAdminPrivileges='true'", "^1\\.", true },
        { "version='' useAdminPrivileges='TRUE'", "", false },
        { "useAdminPrivileges='yes'", "<null>", false },
        { "version='a&amp;b' useAdminPrivileges=''", "a&amp;b", false },
    };
    for (const auto& c : cases) {
        auto document = parse(QStringLiteral("<customScripts><scripts vId='bi:com.a'><postremoval><script %1>x</script>"
                                             "</postremoval></scripts></customScripts>")
                                  .arg(QString::fromUtf8(c.attributes)));
        ASSERT_NE(document, nullptr);
        std::shared_ptr<KBXMLScript> script;
        document->customScripts()->iterateBundleScripts([&](const auto& bundle) {
            bundle->postremovalScripts()->iterateScripts([&](const auto& s) { script = s; });
        });
        ASSERT_NE(script, nullptr) << c.attributes;
        EXPECT_EQ(text(script->versionRegexp()), c.version) << c.attributes;
        EXPECT_EQ(script->usesAdminPrivileges(), c.admin) << c.attributes;
    }
}

// A scripts element is reported only if it has a vId and at least one preremoval or postremoval
// child. That leaves com.post and com.both, in document order; v alone is not enough, and neither
// is a container with another name.
TEST(KnowledgeBaseDocumentTest, BundleScriptsNeedADomainAndAContainer)
{
    auto document = parse(
        QStringLiteral("<customScripts>"
                       "<scripts vId='bi:com.unknown'><other><script>x</script></other></scripts>"
                       "<scripts vId='bi:com.post'><postremoval><script>post</script></postremoval></scripts>"
                       "<scripts><preremoval><script>no domain</script></preremoval></scripts>"
                       "<scripts v='com.bundle'><preremoval><script>only vId counts</script></preremoval></scripts>"
                       "<scripts vId='bi:com.both'><postremoval/><preremoval><script>1</script></preremoval>"
                       "<preremoval><script>2</script></preremoval></scripts>"
                       "<script vId='bi:com.wrong'/>"
                       "</customScripts>"));
    ASSERT_NE(document, nullptr);
    std::vector<std::shared_ptr<KBXMLBundleScripts>> all;
    document->customScripts()->iterateBundleScripts([&](const auto& b) { all.push_back(b); });
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->domainIdentifier()->uniqueIdentifier(), "bi:com.post");
    // A container that is absent gives null rather than an empty one, so code using a bundle must
    // check both kinds before iterating.
    EXPECT_EQ(all[0]->preremovalScripts(), nullptr);
    ASSERT_NE(all[0]->postremovalScripts(), nullptr);
    EXPECT_FALSE(all[0]->postremovalScripts()->isPreremove());
    ASSERT_NE(all[1]->preremovalScripts(), nullptr);
    EXPECT_TRUE(all[1]->preremovalScripts()->isPreremove());
    QStringList pre;
    all[1]->preremovalScripts()->iterateScripts([&](const auto& s) { pre << s->scriptContent(); });
    EXPECT_EQ(pre, QStringList({ "1" })); // only the first container of a kind
}

// Separates the two views of a skip list: items() reports the f elements as written, while
// expandedPaths() holds only what is fit to be applied.
TEST(KnowledgeBaseDocumentTest, SkipListPathsAreExpandedAndCheckedBeforeUse)
{
    // Expansion depends on the user running the test, so the expected paths are built from the
    // same home directory source.
    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    auto document = parse(QStringLiteral("<skipList><f>~/Library/Mail</f><f/><x>/Library/X</x><f>/private/var/db</f>"
                                         "<f>relative/path</f><f>/Library/../Users</f><f>~/Library/..</f>"
                                         "<f>~/Library/Keychains </f></skipList><skipList><f>/second</f></skipList>"));
    ASSERT_NE(document, nullptr);
    auto skipList = document->systemSkipList();
    ASSERT_NE(skipList, nullptr);
    QStringList raw;
    for (const auto& item : skipList->items()) {
        raw << item->path();
    }
    // Even the empty entry and the climbing paths are listed here, because checking happens during
    // expansion and not while reading. Only the x element is missing.
    EXPECT_EQ(raw,
        QStringList({ "~/Library/Mail", "", "/private/var/db", "relative/path", "/Library/../Users", "~/Library/..",
            "~/Library/Keychains " }));
    // Seven items shrink to three. The empty, relative and ".." entries are dropped, "~" is
    // replaced by the home directory, and the trailing space of the last path is kept.
    EXPECT_EQ(skipList->expandedPaths(),
        QStringList({ home + "/Library/Mail", "/private/var/db", home + "/Library/Keychains " }));

    // Writes into the singleton shared by the whole process, replacing its contents instead of
    // adding to them.
    KBXMLSystemSkipList::applyToSystemSkipList(skipList);
    SystemSkipList& shared = SystemSkipList::shared();
    EXPECT_TRUE(shared.contains(home + "/Library/Mail"));
    EXPECT_TRUE(shared.contains(QStringLiteral("/private/var/db")));
    EXPECT_FALSE(shared.contains(home + "/Library/Calendars")); // built-in entries replaced
    // "/Library/../Users" must be discarded, not resolved to "/Users" and then added.
    EXPECT_FALSE(shared.contains(QStringLiteral("/Users")));
    EXPECT_FALSE(shared.contains(QStringLiteral("/second")));

    // Applying a null list is allowed and removes the path applied above, so a document's entries
    // do not outlive it in the shared list.
    KBXMLSystemSkipList::applyToSystemSkipList(nullptr);
    EXPECT_FALSE(shared.contains(home + "/Library/Mail"));
}

} // namespace

} // namespace KnowledgeBaseDocumentTestFile
