// Knowledge-base documents made to hurt the reader. The stored copy is a file
// another program of the user could rewrite, so each of these must give "no
// document" or a bounded result, never a crash or a hang.
#include "Model/KnowledgeBase/KBXMLDocument.h"
#include "Model/KnowledgeBase/KBXMLRule.h"
#include "Model/KnowledgeBase/KnowledgeRecord.h"
#include "Model/KnowledgeBase/SearchRule.h"
#include "Model/KnowledgeBase/SearchSubRule.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <memory>

namespace KnowledgeBaseHostileTestFile {

namespace {

QByteArray nestedElements(int depth)
{
    return "<base>" + QByteArray("<x>").repeated(depth - 1) + QByteArray("</x>").repeated(depth - 1) + "</base>";
}

// Rules each holding the next, `depth` in all, inside a "rules" section.
QByteArray nestedRules(int depth)
{
    return "<base><rules>" + QByteArray("<rule path='/Library' fdeep='1' fname='x'>").repeated(depth)
        + QByteArray("</rule>").repeated(depth) + "</rules></base>";
}

int nestingOf(const SearchRule& rule)
{
    int levels = 1;
    for (const SearchRule* level = &rule; !level->subRules().isEmpty(); level = level->subRules().first().get())
        ++levels;
    return levels;
}

} // namespace

TEST(KnowledgeBaseHostileTest, DocumentsNestedBeyondTheLimitAreRefused)
{
    EXPECT_NE(KBXMLDocument::initWithData(nestedElements(KBXMLDocument::MaxDepth)), nullptr);
    EXPECT_EQ(KBXMLDocument::initWithData(nestedElements(KBXMLDocument::MaxDepth + 1)), nullptr);
    // Ten thousand nested rules overflowed the stack when they were built.
    EXPECT_EQ(KBXMLDocument::initWithData(nestedRules(10'000)), nullptr);
}

TEST(KnowledgeBaseHostileTest, RulesNestedBeyondTheLimitAreLeftOut)
{
    ASSERT_LT(SearchRule::MaxNesting + 3, KBXMLDocument::MaxDepth);
    for (int depth : { SearchRule::MaxNesting, SearchRule::MaxNesting + 1 }) {
        const auto document = KBXMLDocument::initWithData(nestedRules(depth));
        ASSERT_NE(document, nullptr);
        ASSERT_NE(document->rules(), nullptr);
        std::shared_ptr<SearchRule> top;
        document->rules()->iterateRules(
            [&](const std::shared_ptr<KBXMLRule>& rule) { top = SearchRule::initWithKBXMLRule(*rule); });
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(nestingOf(*top), SearchRule::MaxNesting) << depth;
    }
}

// Records of one file name are chained; a chain of a hundred thousand
// overflowed the stack when it was let go, one record releasing the next.
TEST(KnowledgeBaseHostileTest, ALongRecordChainIsReleasedWithoutRecursion)
{
    std::shared_ptr<KnowledgeRecord> head;
    for (int i = 0; i < 200'000; ++i) {
        auto record = KnowledgeRecord::initWithGroup(nullptr, QStringLiteral("/Library/Preferences/same.plist"), 10);
        record->setNextRecord(std::move(head));
        head = std::move(record);
    }
    // A record someone still holds keeps the rest of its chain.
    std::shared_ptr<KnowledgeRecord> middle = head;
    for (int i = 0; i < 100'000; ++i)
        middle = middle->nextRecord();
    head.reset();
    int rest = 0;
    for (auto record = middle; record; record = record->nextRecord())
        ++rest;
    EXPECT_EQ(rest, 100'000);
    middle.reset();
}

} // namespace KnowledgeBaseHostileTestFile
