// Property lists made to hurt the reader: each is "not a property list",
// never a crash, a hang or a flood of memory.
#include <gtest/gtest.h>

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/PropertyListInspector.h"

#include <QByteArray>
#include <QList>
#include <QVariant>

#include <vector>

namespace PropertyListHostileTestFile {

using Platform::PropertyList;
using Platform::PropertyListInspector;

namespace {

QByteArray bigEndian(uint64_t value, int width)
{
    QByteArray bytes(width, '\0');
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        bytes[i] = char(value & 0xFF);
    return bytes;
}

// A binary property list of the given objects (each its encoded bytes, with
// references `refWidth` bytes wide), the first one at the top.
QByteArray binaryPlist(const std::vector<QByteArray>& objects, int refWidth = 4)
{
    QByteArray data("bplist00");
    QByteArray table;
    for (const QByteArray& object : objects) {
        table += bigEndian(uint64_t(data.size()), 4);
        data += object;
    }
    const qsizetype tableOffset = data.size();
    data += table;
    data += QByteArray(6, '\0');
    data += char(4);
    data += char(refWidth);
    data += bigEndian(objects.size(), 8) + bigEndian(0, 8) + bigEndian(uint64_t(tableOffset), 8);
    return data;
}

QByteArray arrayOf(const std::vector<uint64_t>& references, int refWidth = 4)
{
    QByteArray object(1, char(0xA0 | (references.size() < 15 ? references.size() : 0x0F)));
    if (references.size() >= 15)
        object += char(0x13) + bigEndian(references.size(), 8);
    for (uint64_t reference : references)
        object += bigEndian(reference, refWidth);
    return object;
}

QByteArray dictOf(uint64_t key, uint64_t value)
{
    return QByteArray(1, char(0xD1)) + bigEndian(key, 4) + bigEndian(value, 4);
}

QByteArray asciiString(const QByteArray& text)
{
    return QByteArray(1, char(0x50 | text.size())) + text;
}

QByteArray utf16String(const QList<char16_t>& units)
{
    QByteArray object(1, char(0x60 | units.size()));
    for (char16_t unit : units)
        object += bigEndian(unit, 2);
    return object;
}

const QByteArray kInteger1 = QByteArray::fromHex("1001");

QByteArray xmlPlist(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">"
        + body + "</plist>\n";
}

QByteArray nestedXmlArrays(int depth)
{
    return xmlPlist(QByteArray("<array>").repeated(depth) + "<true/>" + QByteArray("</array>").repeated(depth));
}

// Object i is an array holding object i + 1; the last one is an integer.
QByteArray nestedBinaryArrays(int depth)
{
    std::vector<QByteArray> objects;
    for (int i = 0; i < depth; ++i)
        objects.push_back(arrayOf({ uint64_t(i + 1) }));
    objects.push_back(kInteger1);
    return binaryPlist(objects);
}

QByteArray withNul(const char* before, const char* after)
{
    return QByteArray(before) + '\0' + QByteArray(after);
}

} // namespace

// libplist aborts the process when a string or key holds a NUL, whatever the
// format; such a file is refused instead.
TEST(PropertyListHostile, ANulInAStringOrKeyIsRefused)
{
    const std::vector<std::pair<const char*, QByteArray>> cases {
        { "XML string", xmlPlist("<dict><key>a</key><string>" + withNul("x", "y") + "</string></dict>") },
        { "XML key", xmlPlist("<dict><key>" + withNul("a", "b") + "</key><string>xy</string></dict>") },
        { "XML character reference", xmlPlist("<dict><key>a</key><string>x&#0;y</string></dict>") },
        { "binary ASCII string", binaryPlist({ dictOf(1, 2), asciiString("a"), asciiString(withNul("x", "y")) }) },
        { "binary UTF-16 string", binaryPlist({ dictOf(1, 2), asciiString("a"), utf16String({ u'x', 0, u'y' }) }) },
        { "binary UTF-16 key", binaryPlist({ dictOf(1, 2), utf16String({ u'a', 0, u'\u00e9' }), asciiString("xy") }) },
    };
    for (const auto& [name, data] : cases)
        EXPECT_FALSE(PropertyList::fromData(data)) << name;

    // The same files without the NUL read as usual.
    const auto plain = PropertyList::fromData(
        binaryPlist({ dictOf(1, 2), utf16String({ u'a', u'\u00e9' }), utf16String({ u'x', u'y' }) }));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->toMap(), (QVariantMap { { QStringLiteral("a\u00e9"), QStringLiteral("xy") } }));
    ASSERT_TRUE(PropertyList::fromData(xmlPlist("<dict><key>a</key><string>x&#65;y</string></dict>")));

    // Nor is such a value ever written, since no reader would take it back.
    const QString text = QString::fromUtf16(u"x\0y", 3);
    EXPECT_TRUE(PropertyList::toData(text, PropertyList::Format::Binary).isEmpty());
    EXPECT_TRUE(PropertyList::toData(QVariantMap { { text, 1 } }, PropertyList::Format::Xml).isEmpty());
}

// Object i is an array referencing object i + 1 twice: 40 levels stand for
// 2^41 nodes in a few hundred bytes, which libplist would expand in full.
TEST(PropertyListHostile, SharedObjectsThatExpandBeyondTheLimitAreRefused)
{
    std::vector<QByteArray> objects;
    for (uint64_t i = 0; i < 40; ++i)
        objects.push_back(arrayOf({ i + 1, i + 1 }, 1));
    objects.push_back(kInteger1);
    const QByteArray exponential = binaryPlist(objects, 1);
    EXPECT_LT(exponential.size(), 400);
    EXPECT_FALSE(PropertyList::fromData(exponential));

    // Sharing within the limit is read in full: 2^10 leaves.
    objects.erase(objects.begin(), objects.end() - 11);
    for (uint64_t i = 0; i < 10; ++i)
        objects[i] = arrayOf({ i + 1, i + 1 }, 1);
    const auto shared = PropertyList::fromData(binaryPlist(objects, 1));
    ASSERT_TRUE(shared);
    QVariant leaf = *shared;
    for (int level = 0; level < 10; ++level) {
        ASSERT_EQ(leaf.toList().size(), 2);
        leaf = leaf.toList().at(1);
    }
    EXPECT_EQ(leaf, QVariant(qint64(1)));
}

TEST(PropertyListHostile, NestingDeeperThanTheLimitIsRefusedInBothFormats)
{
    constexpr int limit = PropertyListInspector::MaxDepth;
    for (int depth : { 50'000, limit + 1 }) {
        EXPECT_FALSE(PropertyList::fromData(nestedXmlArrays(depth))) << depth;
        EXPECT_FALSE(PropertyList::fromData(nestedBinaryArrays(depth))) << depth;
    }
    for (const QByteArray& data : { nestedXmlArrays(limit), nestedBinaryArrays(limit) }) {
        const auto value = PropertyList::fromData(data);
        ASSERT_TRUE(value);
        QVariant inner = *value;
        for (int level = 0; level < limit; ++level)
            inner = inner.toList().value(0);
        EXPECT_EQ(inner.typeId(), data.startsWith("bplist") ? QMetaType::LongLong : QMetaType::Bool);
    }
}

// What libplist's XML reader skips, the scan skips too, and no more, so
// close tags it skips cannot hide real nesting: in a comment, in a CDATA
// section, in a quoted part of a processing instruction (where "?>" does
// not end it).
TEST(PropertyListHostile, TheNestingCountSeesTheTagsLibplistSees)
{
    const int limit = PropertyListInspector::MaxDepth;
    const QByteArray fakeCloses = QByteArray("</array>").repeated(limit);
    const QByteArray deep
        = QByteArray("<array>").repeated(limit + 1) + "<true/>" + QByteArray("</array>").repeated(limit + 1);
    for (const QByteArray& hiding : { "<!--" + fakeCloses + "-->", "<?pi \"?>" + fakeCloses + "\"?>",
             "<string><![CDATA[" + fakeCloses + "]]></string>" }) {
        const QByteArray data = xmlPlist(deep.left(7) + hiding + deep.mid(7));
        EXPECT_FALSE(PropertyList::fromData(data)) << hiding.left(12).constData();
        // One level less is read: the hidden tags are really skipped.
        const QByteArray shallower = xmlPlist(deep.left(7) + hiding + deep.mid(14, deep.size() - 22));
        EXPECT_TRUE(PropertyList::fromData(shallower)) << hiding.left(12).constData();
    }
}

TEST(PropertyListHostile, CyclesAndBrokenTablesAreRefused)
{
    const QByteArray good = binaryPlist({ arrayOf({ 1 }), kInteger1 });
    ASSERT_TRUE(PropertyList::fromData(good));
    const std::vector<std::pair<const char*, QByteArray>> cases {
        { "an array within itself", binaryPlist({ arrayOf({ 0 }) }) },
        { "a reference past the table", binaryPlist({ arrayOf({ 7 }), kInteger1 }) },
        { "a count past the end", binaryPlist({ QByteArray::fromHex("AF13") + bigEndian(1ull << 62, 8) }) },
        { "a cut-off file", good.left(good.size() - 1) },
        { "only a header", QByteArray("bplist00") },
    };
    for (const auto& [name, data] : cases)
        EXPECT_FALSE(PropertyList::fromData(data)) << name;
}

// A large array reads in time linear in its size (libplist fetches item i
// of an array by walking from the first), and the node limit holds exactly.
TEST(PropertyListHostile, LargeContainersReadInFull)
{
    std::vector<QByteArray> objects { arrayOf(std::vector<uint64_t>(200'000, 1)), kInteger1 };
    const auto value = PropertyList::fromData(binaryPlist(objects));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->toList().size(), 200'000);

    objects[0] = arrayOf(std::vector<uint64_t>(PropertyListInspector::MaxNodes, 1));
    EXPECT_FALSE(PropertyList::fromData(binaryPlist(objects))) << "one node more than the limit";
}

// What the writer produces the reader takes back: a value the reader would
// refuse (nested too deep, too many nodes once keys count) is refused when
// it is written, in both formats, at exactly the reader's bounds.
TEST(PropertyListHostile, TheWriterRefusesWhatTheReaderWouldRefuse)
{
    const auto nested = [](int depth) {
        QVariant value = true;
        for (int level = 0; level < depth; ++level)
            value = depth % 2 ? QVariant(QVariantList { value }) : QVariant(QVariantMap { { "k", value } });
        return value;
    };
    const auto listOf = [](uint64_t nodes) { return QVariant(QVariantList(qsizetype(nodes - 1), qint64(1))); };
    // Dictionaries of one entry each: three nodes, the key among them.
    const auto dictsOf = [](uint64_t nodes) {
        return QVariant(QVariantList(qsizetype((nodes - 1) / 3), QVariantMap { { "k", true } }));
    };
    constexpr int depth = PropertyListInspector::MaxDepth;
    constexpr uint64_t nodes = PropertyListInspector::MaxNodes;
    const auto binary = { PropertyList::Format::Binary };
    const auto both = { PropertyList::Format::Binary, PropertyList::Format::Xml };
    const struct {
        const char* what;
        QVariant within;
        QVariant beyond;
        std::initializer_list<PropertyList::Format> formats; // the large ones in one: they take long
    } cases[] = {
        { "nested lists", nested(depth - 1), nested(depth + 1), both },
        { "nested dictionaries", nested(depth), nested(depth + 2), both },
        { "a long list", listOf(nodes), listOf(nodes + 1), binary },
        { "dictionaries, their keys counted", dictsOf(nodes), dictsOf(nodes + 3), binary },
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(PropertyList::isPropertyListValue(c.within)) << c.what;
        EXPECT_FALSE(PropertyList::isPropertyListValue(c.beyond)) << c.what;
        for (const auto format : c.formats) {
            const QByteArray written = PropertyList::toData(c.within, format);
            EXPECT_TRUE(PropertyList::fromData(written)) << c.what << " read back";
            EXPECT_TRUE(PropertyList::toData(c.beyond, format).isEmpty()) << c.what;
        }
    }
}

} // namespace PropertyListHostileTestFile
