/*
 * Feeds small knowledge base fragments through KBXMLDocument into KBSeparators and checks which of
 * its four word tables each word lands in. Each table answers from several lookups: word to
 * domain, domain to its set of records, and words that have no domain. Records arrive in document
 * order, so a later one can change the first lookup while the second keeps both. Apart from the
 * last test, which fills a KBSeparator by hand, the tables are built from XML or from no data at
 * all.
 */
#include "Model/KnowledgeBase/KBSeparators.h"

#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/KnowledgeBase/KBXMLDocument.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <QStringList>

namespace SeparatorsTestFile {

namespace {

// Wraps the fragment in the base and separators elements the parser looks for, so a test writes
// only its d elements. A fragment that does not parse fails the expectation but does not crash:
// the tables are then built from null, which yields four empty ones.
std::shared_ptr<KBSeparators> tablesFor(const QString& separatorsContent)
{
    auto document = KBXMLDocument::initWithData(
        QStringLiteral("<base><separators>%1</separators></base>").arg(separatorsContent).toUtf8());
    EXPECT_NE(document, nullptr);
    return KBSeparators::initWithKBXMLSeparators(document ? document->separators() : nullptr);
}

// A set drops order and repeats, so comparisons with it say which domains are present, not how
// often or in what sequence.
QSet<QString> keys(const QList<std::shared_ptr<DomainIdentifier>>& domains)
{
    QSet<QString> result;
    for (const auto& domain : domains) {
        result.insert(domain->uniqueIdentifier());
    }
    return result;
}

// A lookup without a result becomes "-", which no identifier in these tests equals, so hits and
// misses can be compared as plain strings.
QString domainOf(const std::shared_ptr<KBSeparator>& table, const QString& word)
{
    auto domain = table->domainIdentifierForSeparatorData(word);
    return domain ? domain->uniqueIdentifier() : QStringLiteral("-");
}

// The order is relied on: the first test pairs these positions with its list of type names, and
// the next one uses them as the table numbers in its cases.
std::vector<std::shared_ptr<KBSeparator>> allTables(const KBSeparators& tables)
{
    return { tables.originalNameSeparator(), tables.lowercaseNameSeparator(), tables.alphanumericNameSeparator(),
        tables.nameComponentSeparator() };
}

TEST(SeparatorsTest, FourTablesByNameFormAreAlwaysThere)
{
    auto empty = KBSeparators::initWithKBXMLSeparators(nullptr);
    const QStringList types = { "originalName", "lowercaseName", "alphanumericName", "nameComponent" };
    const auto tables = allTables(*empty);
    ASSERT_EQ(empty->separators().size(), 4);
    for (size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i]->type(), types.at(static_cast<int>(i)));
        EXPECT_EQ(empty->separators().value(types.at(static_cast<int>(i))), tables[i]); // the same objects
        EXPECT_TRUE(tables[i]->domainIdentifiers().isEmpty());
    }
    // A null type name gets no table even when creation is requested.
    EXPECT_EQ(empty->separatorWithType(QString(), true), nullptr);
    EXPECT_EQ(empty->separatorWithType(QStringLiteral("other"), false), nullptr);
    // With the flag set an unknown type gets a new table, which is kept: the same call without the
    // flag returned null before and now finds this very object.
    auto created = empty->separatorWithType(QStringLiteral("other"), true);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(empty->separatorWithType(QStringLiteral("other"), false), created);
}

// Each word goes only into the table of its name form, compared as written.
TEST(SeparatorsTest, WordsGoToTheTableOfTheirNameForm)
{
    const struct {
        const char* type;
        int table; // -1: ignored
    } cases[] = {
        { "originalName", 0 },
        { "lowercaseName", 1 },
        { "alphanumericName", 2 },
        { "nameComponent", 3 },
        { "OriginalName", -1 },
        { "", -1 },
    };
    // Type names are matched with case, so "OriginalName" fills no table although "originalName"
    // fills table 0. All four tables are looked at in each case, which also catches a word that
    // lands in a second table.
    for (const auto& c : cases) {
        auto tables = tablesFor(QStringLiteral("<d v='com.Photo.App'><s type='%1'><v>photo</v></s></d>").arg(c.type));
        const auto all = allTables(*tables);
        for (int i = 0; i < 4; ++i) {
            const auto& table = all[static_cast<size_t>(i)];
            if (i == c.table) {
                // The domain is written com.Photo.App but its unique identifier comes out as
                // bi:com.photo.app. The word gets no such folding, which is why "Photo" finds
                // nothing below.
                EXPECT_EQ(keys(table->domainIdentifiers()), QSet<QString>({ "bi:com.photo.app" })) << c.type;
                EXPECT_EQ(domainOf(table, "photo"), "bi:com.photo.app") << c.type;
                EXPECT_EQ(domainOf(table, "Photo"), "-") << c.type;
                auto records
                    = table->setOfRecordsForDomainIdentifier(DomainBundleIdentifier::initWithBundleId("com.photo.app"));
                ASSERT_TRUE(records.has_value());
                ASSERT_EQ(records->size(), 1u);
                EXPECT_EQ((*records->begin())->separatorData(), "photo");
            } else {
                EXPECT_TRUE(table->domainIdentifiers().isEmpty()) << c.type << " table " << i;
                EXPECT_EQ(domainOf(table, "photo"), "-");
            }
        }
    }
    // Here the type attribute is absent, not empty as in the last case above; the result is the
    // same, the words are dropped.
    auto noType = tablesFor(QStringLiteral("<d v='com.a'><s><v>word</v></s></d>"));
    for (const auto& table : allTables(*noType)) {
        EXPECT_TRUE(table->domainIdentifiers().isEmpty());
    }
}

TEST(SeparatorsTest, ALaterDomainTakesAWordOverButEachKeepsItsRecord)
{
    // v holds a bare bundle identifier, vId a unique identifier with its prefix. Both domains
    // claim "studio"; the second is read later and so answers the word lookup, while "first" stays
    // with com.first.
    auto tables = tablesFor(QStringLiteral("<d v='com.first'><s type='nameComponent'><v>studio</v><v>first</v></s></d>"
                                           "<d vId='bi:com.second'><s type='nameComponent'><v>studio</v></s></d>"));
    const auto& table = tables->nameComponentSeparator();
    EXPECT_EQ(domainOf(table, "studio"), "bi:com.second");
    EXPECT_EQ(domainOf(table, "first"), "bi:com.first");
    EXPECT_EQ(keys(table->domainIdentifiers()), QSet<QString>({ "bi:com.first", "bi:com.second" }));
    auto first = table->setOfRecordsForDomainIdentifier(DomainBundleIdentifier::initWithBundleId("com.first"));
    auto second = table->setOfRecordsForDomainIdentifier(DomainBundleIdentifier::initWithBundleId("com.second"));
    ASSERT_TRUE(first && second);
    QStringList firstWords;
    // The takeover must not reach the records: com.first still lists "studio" beside "first", and
    // each record names com.first as its domain.
    for (const auto& record : *first) {
        firstWords << record->separatorData();
        EXPECT_EQ(record->domainIdentifier()->uniqueIdentifier(), "bi:com.first");
    }
    firstWords.sort();
    EXPECT_EQ(firstWords, QStringList({ "first", "studio" }));
    EXPECT_EQ(second->size(), 1u);
    // A domain that is not known, or null, gives an empty optional and not an empty set.
    EXPECT_FALSE(table->setOfRecordsForDomainIdentifier(DomainBundleIdentifier::initWithBundleId("com.none")));
    EXPECT_FALSE(table->setOfRecordsForDomainIdentifier(nullptr));
}

TEST(SeparatorsTest, WordsWithoutADomainAreExcluded)
{
    // An absent v and an unusable pair of v and vId both count as no domain, so "helper" and the
    // first "agent" are excluded. The third element assigns "agent" to com.a. Both empty v
    // elements stand for the empty word.
    auto tables = tablesFor(QStringLiteral("<d><s type='lowercaseName'><v>helper</v><v/></s></d>"
                                           "<d v='' vId='nonsense'><s type='lowercaseName'><v>agent</v></s></d>"
                                           "<d v='com.a'><s type='lowercaseName'><v>agent</v><v></v></s></d>"));
    const auto& table = tables->lowercaseNameSeparator();
    EXPECT_TRUE(table->isExcludedSeparatorData("helper"));
    EXPECT_EQ(domainOf(table, "helper"), "-");
    EXPECT_FALSE(table->isExcludedSeparatorData("Helper"));
    // A null string is not the empty word: it is not excluded, though "" is.
    EXPECT_FALSE(table->isExcludedSeparatorData(QString()));
    // Excluded and assigned at once: each lookup answers from its own map.
    EXPECT_TRUE(table->isExcludedSeparatorData("agent"));
    EXPECT_EQ(domainOf(table, "agent"), "bi:com.a");
    // The empty word is a word like any other.
    EXPECT_TRUE(table->isExcludedSeparatorData(""));
    EXPECT_EQ(domainOf(table, ""), "bi:com.a");
    EXPECT_EQ(keys(table->domainIdentifiers()), QSet<QString>({ "bi:com.a" }));
    // The three are "helper", the empty word and "agent"; com.a's own words add nothing here.
    EXPECT_EQ(table->excludedDomainsBySeparatorData().size(), 3);
}

TEST(SeparatorsTest, RecordsWithoutAWordAreIgnored)
{
    // A record needs a non-null word before its domain matters. With a domain it must not reach
    // the domain map, and without one it must not reach the excluded map, so both are checked.
    KBSeparator table(QStringLiteral("originalName"));
    table.addRecord(nullptr);
    table.addRecord(
        KBSeparatorRecord::initWithDomainIdentifier(DomainBundleIdentifier::initWithBundleId("com.a"), QString()));
    table.addRecord(KBSeparatorRecord::initWithDomainIdentifier(nullptr, QString()));
    EXPECT_TRUE(table.domainIdentifiers().isEmpty());
    EXPECT_TRUE(table.excludedDomainsBySeparatorData().isEmpty());
}

} // namespace

} // namespace SeparatorsTestFile
