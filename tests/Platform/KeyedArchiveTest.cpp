/*
 * Feeds KeyedArchive with archives it wrote itself and with ones put together by hand, and checks
 * that sound ones give back their values while broken, looping or oversized ones read as an
 * invalid QVariant. A hand-made archive is a flat "$objects" list whose entries name each other by
 * index; archiveOf wraps the list and libplist writes it as bytes. Index 0 is "$null" and the root
 * is index 1 unless a test says otherwise. An entry's place in the list is its reference number,
 * so inserting one shifts the uid() numbers of those behind it.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/PropertyList.h"

#include "LimitedMemory.h"

#include <QDateTime>
#include <QSize>
#include <QTimeZone>

#include <plist/plist.h>

#include <chrono>
#include <cstdlib>

namespace KeyedArchiveTestFile {

using Platform::KeyedArchive;
using Platform::PropertyList;

namespace {

// Names an entry of "$objects" by its index. It stays a map with one key until toNode makes a real
// UID of it.
QVariantMap uid(qint64 value)
{
    return { { QStringLiteral("CF$UID"), value } };
}

// A property-list node of the value, where a dictionary holding only
// "CF$UID" becomes a UID (the reference type of keyed archives, which
// PropertyList does not write).
plist_t toNode(const QVariant& value)
{
    // The caller owns the node returned. A child added to a dictionary or array passes to its
    // parent, so freeing the outermost node frees the whole tree.
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        // The size is checked too, so a dictionary that has this key among others stays a
        // dictionary.
        if (map.size() == 1 && map.contains(QStringLiteral("CF$UID")))
            return plist_new_uid(uint64_t(map.value(QStringLiteral("CF$UID")).toLongLong()));
        plist_t dict = plist_new_dict();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            plist_dict_set_item(dict, it.key().toUtf8().constData(), toNode(it.value()));
        return dict;
    }
    case QMetaType::QVariantList: {
        plist_t array = plist_new_array();
        for (const QVariant& item : value.toList())
            plist_array_append_item(array, toNode(item));
        return array;
    }
    case QMetaType::QString:
        // The text goes in as a C string and would be cut at a NUL, so a test that needs a NUL in
        // a text has to patch it into the finished bytes.
        return plist_new_string(value.toString().toUtf8().constData());
    default:
        // Whatever is not a map, list or text is written as an unsigned whole number, so hand-made
        // archives can hold no reals, dates, bytes or negative numbers.
        return plist_new_uint(uint64_t(value.toLongLong()));
    }
}

// A keyed archive written by hand, in the binary form.
QByteArray archiveOf(const QVariantList& objects, const QVariant& root = uid(1))
{
    // The root is a plain QVariant, so that a test can pass something that is not a reference.
    const QVariantMap archive { { QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver") },
        { QStringLiteral("$version"), 100000 },
        { QStringLiteral("$top"), QVariantMap { { QStringLiteral("root"), root } } },
        { QStringLiteral("$objects"), objects } };
    plist_t node = toNode(archive);
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(node, &bytes, &length);
    // The length is passed because the binary form contains zero bytes. The bytes are copied, so
    // the buffer and the tree can be released before returning.
    const QByteArray data(bytes, qsizetype(length));
    free(bytes);
    plist_free(node);
    return data;
}

// The entry that "$class" refers to. Its list holds just the name and NSObject, so a mutable class
// has to be known by its own name: NSMutableString does not list NSString here.
QVariantMap classInfo(const QString& name)
{
    return { { QStringLiteral("$classname"), name },
        { QStringLiteral("$classes"), QVariantList { name, QStringLiteral("NSObject") } } };
}

} // namespace

TEST(KeyedArchiveTest, PlainObjectsComeBackAsTheyWent)
{
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(1700000000123, QTimeZone::utc());
    // Each member can go wrong in its own way: quotes, a line break and non-ASCII letters in the
    // text, a zero byte in the data, a negative number, milliseconds in the date, and an empty map
    // and list that must not vanish.
    const QVariantMap value { { QStringLiteral("text"), QStringLiteral("Grüße \"/\" \n") },
        { QStringLiteral("number"), qint64(-42) }, { QStringLiteral("real"), 2.5 }, { QStringLiteral("flag"), true },
        { QStringLiteral("data"), QByteArray("\0\1\2", 3) }, { QStringLiteral("date"), date },
        { QStringLiteral("list"), QVariantList { QStringLiteral("a"), QVariantMap {}, QVariantList {} } } };
    const QByteArray archive = KeyedArchive::archivedDataWithRootObject(value);
    ASSERT_TRUE(archive.startsWith("bplist00"));
    EXPECT_EQ(KeyedArchive::unarchivedObjectFromData(archive), QVariant(value));
    // The root need not be a container.
    EXPECT_EQ(KeyedArchive::unarchivedObjectFromData(KeyedArchive::archivedDataWithRootObject(QStringLiteral("x"))),
        QVariant(QStringLiteral("x")));
    // What no plain object can hold is not archived.
    EXPECT_TRUE(KeyedArchive::archivedDataWithRootObject(QVariant()).isEmpty());
    // One value that cannot be archived refuses the whole archive; the key is not silently
    // dropped.
    EXPECT_TRUE(
        KeyedArchive::archivedDataWithRootObject(QVariantMap { { QStringLiteral("a"), QVariant() } }).isEmpty());
    EXPECT_TRUE(KeyedArchive::archivedDataWithRootObject(QVariant::fromValue(QSize(1, 2))).isEmpty());
}

TEST(KeyedArchiveTest, TheMutableClassesAndBoxedValuesAreRead)
{
    // Entry 1 is the dictionary: its key is entry 2 and its value entry 3, an array holding entry
    // 4, the boxed text. Entries 5, 6 and 7 are the classes of the text, the dictionary and the
    // array.
    const QVariantList objects { QStringLiteral("$null"),
        QVariantMap { { QStringLiteral("NS.keys"), QVariantList { uid(2) } },
            { QStringLiteral("NS.objects"), QVariantList { uid(3) } }, { QStringLiteral("$class"), uid(6) } },
        QStringLiteral("key"),
        QVariantMap { { QStringLiteral("NS.objects"), QVariantList { uid(4) } }, { QStringLiteral("$class"), uid(7) } },
        QVariantMap { { QStringLiteral("NS.string"), QStringLiteral("boxed") }, { QStringLiteral("$class"), uid(5) } },
        classInfo(QStringLiteral("NSMutableString")), classInfo(QStringLiteral("NSMutableDictionary")),
        classInfo(QStringLiteral("NSMutableArray")) };
    EXPECT_EQ(KeyedArchive::unarchivedObjectFromData(archiveOf(objects)),
        QVariant(QVariantMap { { QStringLiteral("key"), QVariantList { QStringLiteral("boxed") } } }));
}

// The archive is a property list from anyone who can write into the message
// folder: it passes the property-list inspection before libplist builds it.
TEST(KeyedArchiveTest, APropertyListBeyondTheReadersLimitsReadsAsNothing)
{
    // libplist aborts the process on a NUL in a text it copies out.
    const QByteArray text = archiveOf({ QStringLiteral("$null"), QStringLiteral("x#y") });
    // The unpatched archive has to read, or the refusal below would prove nothing.
    ASSERT_EQ(KeyedArchive::unarchivedObjectFromData(text), QVariant(QStringLiteral("x#y")));
    QByteArray nul = text;
    // Three bytes replace three, so the offsets stored in the file still hold. The explicit length
    // keeps the literal from ending at its NUL.
    nul.replace("x#y", QByteArray("x\0y", 3));
    // Fails if the text was not found in the bytes, in which case nothing would have been patched.
    ASSERT_NE(nul, text);
    EXPECT_FALSE(KeyedArchive::unarchivedObjectFromData(nul).isValid());

    // Nesting beyond the limit anywhere in the file, even in an object the
    // root never reaches.
    QVariant deep = QStringLiteral("leaf");
    // The root is entry 1, a plain "x"; the 300 nested lists are entry 2, which nothing refers to.
    for (int level = 0; level < 300; ++level)
        deep = QVariantList { deep };
    EXPECT_FALSE(
        KeyedArchive::unarchivedObjectFromData(archiveOf({ QStringLiteral("$null"), QStringLiteral("x"), deep }))
            .isValid());
}

TEST(KeyedArchiveTest, HostileArchivesReadAsNothing)
{
    const QVariant dictionaryClass = classInfo(QStringLiteral("NSDictionary"));
    struct Case {
        const char* what;
        QByteArray data;
    };
    // A list that refers to itself; one whose every element is the one
    // before it twice over (a billion objects unfolded from 40).
    QVariantList bomb { QStringLiteral("$null") };
    // Entry 1 is an empty list and each later one names its predecessor twice, so unfolding entry
    // n makes 2^n - 1 lists: 3 for the second, 7 for the third. Every list is sound by itself, and
    // the file stays small.
    for (int i = 1; i <= 40; ++i) {
        const QVariantList refs = i == 1 ? QVariantList {} : QVariantList { uid(i - 1), uid(i - 1) };
        bomb.append(QVariantMap { { QStringLiteral("NS.objects"), refs }, { QStringLiteral("$class"), uid(41) } });
    }
    // The class lands at index 41, right behind the 40 lists that refer to it.
    bomb.append(classInfo(QStringLiteral("NSArray")));
    // The faulty number is often one that would work if misread: the root that is no reference is
    // the integer 1, which as an index would find "x". In the case of a key that is no text, entry
    // 3 is the number 5 and serves as both key and value, so the counts match and only the key's
    // type is wrong.
    const Case cases[] = {
        { "empty", QByteArray() },
        { "not a plist", QByteArrayLiteral("hello") },
        { "a plain plist",
            PropertyList::toData(QVariantMap { { QStringLiteral("a"), 1 } }, PropertyList::Format::Binary) },
        { "another archiver",
            PropertyList::toData(
                QVariantMap { { QStringLiteral("$archiver"), QStringLiteral("X") } }, PropertyList::Format::Xml) },
        { "root out of range", archiveOf({ QStringLiteral("$null") }, uid(5)) },
        { "root is $null", archiveOf({ QStringLiteral("$null") }, uid(0)) },
        { "root is no reference", archiveOf({ QStringLiteral("$null"), QStringLiteral("x") }, 1) },
        { "an unknown class",
            archiveOf({ QStringLiteral("$null"), QVariantMap { { QStringLiteral("$class"), uid(2) } },
                classInfo(QStringLiteral("NSTask")) }) },
        { "a class reference out of range",
            archiveOf({ QStringLiteral("$null"), QVariantMap { { QStringLiteral("$class"), uid(9) } } }) },
        { "keys and objects of different counts",
            archiveOf({ QStringLiteral("$null"),
                QVariantMap { { QStringLiteral("NS.keys"), QVariantList { uid(3) } },
                    { QStringLiteral("NS.objects"), QVariantList {} }, { QStringLiteral("$class"), uid(2) } },
                dictionaryClass, QStringLiteral("k") }) },
        { "a key that is no text",
            archiveOf({ QStringLiteral("$null"),
                QVariantMap { { QStringLiteral("NS.keys"), QVariantList { uid(3) } },
                    { QStringLiteral("NS.objects"), QVariantList { uid(3) } }, { QStringLiteral("$class"), uid(2) } },
                dictionaryClass, 5 }) },
        { "a $null element",
            archiveOf({ QStringLiteral("$null"),
                QVariantMap {
                    { QStringLiteral("NS.objects"), QVariantList { uid(0) } }, { QStringLiteral("$class"), uid(2) } },
                classInfo(QStringLiteral("NSArray")) }) },
        { "a list holding itself",
            archiveOf({ QStringLiteral("$null"),
                QVariantMap {
                    { QStringLiteral("NS.objects"), QVariantList { uid(1) } }, { QStringLiteral("$class"), uid(2) } },
                classInfo(QStringLiteral("NSArray")) }) },
        { "an unfolding bomb", archiveOf(bomb, uid(40)) },
    };
    // The same form, sound, reads: each case differs from it by its fault.
    ASSERT_EQ(KeyedArchive::unarchivedObjectFromData(archiveOf({ QStringLiteral("$null"),
                  QVariantMap {
                      { QStringLiteral("NS.objects"), QVariantList { uid(3) } }, { QStringLiteral("$class"), uid(2) } },
                  classInfo(QStringLiteral("NSArray")), QStringLiteral("x") })),
        QVariant(QVariantList { QStringLiteral("x") }));
    // Every case runs even if one fails, and the label tells which it was.
    for (const Case& c : cases)
        EXPECT_FALSE(KeyedArchive::unarchivedObjectFromData(c.data).isValid()) << c.what;
}

// A message of a few hundred kilobytes is a long list: each of its items is
// found without walking the list from its start.
TEST(KeyedArchiveTest, ALongListIsReadInTimeLinearInItsLength)
{
    // Texts enough that each reference takes two bytes.
    constexpr int count = 100000;
    // The texts start at entry 3, so the references run from 3 to 302, past what one byte can
    // hold.
    constexpr int texts = 300;
    QVariantList references;
    for (int i = 0; i < count; ++i)
        references.append(uid(3 + i % texts));
    QVariantList objects { QStringLiteral("$null"),
        QVariantMap { { QStringLiteral("NS.objects"), references }, { QStringLiteral("$class"), uid(2) } },
        classInfo(QStringLiteral("NSArray")) };
    for (int i = 0; i < texts; ++i)
        objects.append(QStringLiteral("text %1").arg(i));
    const QByteArray data = archiveOf(objects);
    // 100000 references of two bytes are 200000 bytes, so this confirms that the list was written
    // out in full.
    ASSERT_GT(data.size(), 200 * 1000);
    // The clock starts after the archive is built, so only the reading is timed. Walking to each
    // item from the start would take about 100000 times 50000 steps, five thousand million, far
    // beyond the limit of a second.
    const auto start = std::chrono::steady_clock::now();
    const QVariantList items = KeyedArchive::unarchivedObjectFromData(data).toList();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(items.size(), count);
    EXPECT_EQ(items.first(), QVariant(QStringLiteral("text 0")));
    // 99999 % 300 is 99, so the last item is "text 99".
    EXPECT_EQ(items.last(), QVariant(QStringLiteral("text %1").arg((count - 1) % texts)));
    EXPECT_LT(seconds, 1.0) << data.size() << " bytes";
}

// A text is made once however often the message names it, plain or boxed:
// a megabyte named a thousand times is not a thousand copies of it.
TEST(KeyedArchiveTest, AnObjectNamedManyTimesIsMadeOnce)
{
    // About a million characters, two bytes each in a QString, so one copy takes 2 MB.
    const QString text(1 << 20, QLatin1Char('t'));
    // Parentheses are needed: they make 1000 equal references, where braces would make a list of
    // two items.
    const QVariantList references(1000, uid(3));
    const QVariantMap list { { QStringLiteral("NS.objects"), references }, { QStringLiteral("$class"), uid(2) } };
    // The reference 3 names the text in both archives: directly in this one, and through a box of
    // class 4 in the next.
    const QByteArray plain = archiveOf({ QStringLiteral("$null"), list, classInfo(QStringLiteral("NSArray")), text });
    const QByteArray boxed = archiveOf({ QStringLiteral("$null"), list, classInfo(QStringLiteral("NSArray")),
        QVariantMap { { QStringLiteral("NS.string"), text }, { QStringLiteral("$class"), uid(4) } },
        classInfo(QStringLiteral("NSString")) });
    // A thousand copies would need two gigabytes.
    EXPECT_EQ(LimitedMemory::failureWithin(256 << 20,
                  [&] {
                      // The archives are built beforehand, so only reading them has to fit into
                      // the limit. Comparing the first and last item with the text shows that
                      // sharing it did not change it.
                      for (const QByteArray& data : { plain, boxed }) {
                          const QVariantList items = KeyedArchive::unarchivedObjectFromData(data).toList();
                          if (items.size() != references.size() || items.first() != QVariant(text)
                              || items.last() != QVariant(text))
                              return false;
                      }
                      return true;
                  }),
        "");
}

} // namespace KeyedArchiveTestFile
