/*
 * Writes Qt values as XML and binary property lists, reads them back and compares value, kind and
 * error, then tries the two caches that sit above plain file reading. The format tests run once
 * for XML and once for binary, through a parameterised fixture. Other tests go through real files
 * under /tmp and the home folder, so they need a writable place and start from names that do not
 * exist yet. The cache tests count calls of their own reader functions, and depend on file times
 * and short sleeps. The last one steers several threads with flags under one mutex.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/FileVersionCache.h"
#include "Platform/Foundation/PropertyListCache.h"
#include "NamedPipe.h"
#include "PlatformTestUtil.h"

#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QPoint>
#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The name a test's parameter shows in the list of tests.
namespace Platform {
// gtest finds this by argument-dependent lookup, so it must stand in the namespace that encloses
// PropertyList. Elsewhere it would be passed over without an error, and the parameter would print
// in gtest's generic form for a scoped enum.
static void PrintTo(PropertyList::Format format, std::ostream* out)
{
    *out << (format == PropertyList::Format::Xml ? "Xml" : "Binary");
}
} // namespace Platform

namespace PropertyListTestsFile {

using Platform::Error;
using Platform::PropertyList;
using Format = Platform::PropertyList::Format;

namespace {

// The zone is fixed to UTC so that no expected date depends on the time zone of the machine that
// runs the tests.
QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

// One value of every kind, as they come back from a reader.
QVariantMap everyKind()
{
    // Integers are qint64 because the reader gives back LongLong whatever their size. 4294967296
    // is 2^32, whose low 32 bits are all zero, so a cut to 32 bits would show as 0. The byte array
    // gets its length, 10, because its first byte is a NUL, at which a C string would end.
    return {
        { QStringLiteral("string"), QStringLiteral("Grüße — 日本語 🎉") },
        { QStringLiteral("empty string"), QString(QLatin1String("")) },
        { QStringLiteral("zero"), qint64(0) },
        { QStringLiteral("negative"), qint64(-5) },
        { QStringLiteral("min"), std::numeric_limits<qint64>::min() },
        { QStringLiteral("max"), std::numeric_limits<qint64>::max() },
        { QStringLiteral("above 32 bits"), qint64(4294967296LL) },
        { QStringLiteral("real"), 3.25 },
        { QStringLiteral("tenth"), 0.1 },
        { QStringLiteral("tiny"), -1.0e-10 },
        { QStringLiteral("yes"), true },
        { QStringLiteral("no"), false },
        { QStringLiteral("date"), utc(2026, 12, 16, 10, 20, 30) },
        { QStringLiteral("before epoch"), utc(1999, 12, 31, 23, 59, 59) },
        { QStringLiteral("data"), QByteArray("\x00\x01\xff binary", 10) },
        { QStringLiteral("empty data"), QByteArray("") },
        { QStringLiteral("array"),
            QVariantList { qint64(1), QStringLiteral("two"), QVariantMap { { QStringLiteral("k"), true } } } },
        { QStringLiteral("empty array"), QVariantList() },
        { QStringLiteral("empty dictionary"), QVariantMap() },
    };
}

// Empty on purpose: it carries the format, which each TEST_P takes with GetParam(). The formats
// themselves are given in INSTANTIATE_TEST_SUITE_P below, without which these tests would not run.
class PropertyListFormats : public testing::TestWithParam<Format> { };

} // namespace

TEST_P(PropertyListFormats, EveryValueKindRoundTrips)
{
    const QVariantMap original = everyKind();
    const QByteArray data = PropertyList::toData(original, GetParam());
    ASSERT_FALSE(data.isEmpty());
    // Holds in both directions: the binary header must be there for Binary and must be absent for
    // Xml, so a writer that ignored the format would fail in one of the two runs.
    EXPECT_EQ(data.startsWith("bplist00"), GetParam() == Format::Binary);
    const auto back = PropertyList::fromData(data);
    ASSERT_TRUE(back.has_value());
    const QVariantMap map = back->toMap();
    // QMap keeps its keys sorted, so the two lists compare equal whatever order the file stored
    // them in. A lost or additional key stops the test here, before the values are compared one by
    // one.
    ASSERT_EQ(map.keys(), original.keys());
    for (auto it = original.cbegin(); it != original.cend(); ++it)
        EXPECT_EQ(map.value(it.key()), it.value()) << it.key().toStdString();
    // Kinds are kept, not only values.
    EXPECT_EQ(map.value(QStringLiteral("negative")).typeId(), QMetaType::LongLong);
    // The type ids are checked apart because QVariant compares numbers of different types by
    // value: qint64(1) equals true, and so the loop above would let a changed kind through.
    EXPECT_EQ(map.value(QStringLiteral("real")).typeId(), QMetaType::Double);
    EXPECT_EQ(map.value(QStringLiteral("yes")).typeId(), QMetaType::Bool);
    EXPECT_EQ(map.value(QStringLiteral("data")).typeId(), QMetaType::QByteArray);
    // QDateTime's == compares instants, so a date given in local time would have passed the loop.
    // The offset of 0 shows that the reader hands out UTC.
    EXPECT_EQ(map.value(QStringLiteral("date")).toDateTime().offsetFromUtc(), 0);
}

TEST_P(PropertyListFormats, OtherQtValuesAreStoredAsTheirKind)
{
    // What goes in and what must come out, where the two types differ: a property list has one
    // integer kind and one real kind, so int, uint and quint64 end as qint64, and float as double.
    struct Case {
        QVariant written;
        QVariant read;
    };
    // 1.5 is exact in binary, so widening the float to a double changes nothing; a value such as
    // 0.1f would not equal 0.1. 2^40 does not fit 32 bits and so shows a narrowing on the way.
    const std::vector<Case> cases {
        { QVariant(int(-7)), QVariant(qint64(-7)) },
        { QVariant(uint(7)), QVariant(qint64(7)) },
        { QVariant(quint64(1) << 40), QVariant(qint64(1) << 40) },
        { QVariant(1.5f), QVariant(1.5) },
        { QVariant(QStringList { QStringLiteral("a"), QStringLiteral("b") }),
            QVariant(QVariantList { QStringLiteral("a"), QStringLiteral("b") }) },
    };
    for (const Case& c : cases) {
        // The value travels as the single item of a list. If the list came back empty, value(0)
        // would give an invalid QVariant and the comparison would fail, with no access out of
        // range.
        const auto back = PropertyList::fromData(PropertyList::toData(QVariantList { c.written }, GetParam()));
        ASSERT_TRUE(back.has_value()) << c.written.typeName();
        EXPECT_EQ(back->toList().value(0), c.read) << c.written.typeName();
        EXPECT_EQ(back->toList().value(0).typeId(), c.read.typeId()) << c.written.typeName();
    }
}

TEST_P(PropertyListFormats, DatesKeepMillisecondsInBinaryAndSecondsInXml)
{
    // XML dates hold whole seconds; binary dates hold fractions.
    for (const QDateTime& date : { utc(2026, 12, 16, 10, 20, 30, 250), utc(1999, 12, 31, 23, 59, 59, 250) }) {
        // One date lies after 2001-01-01, the zero of property list dates, and one before it,
        // where the count of seconds is negative and rounding towards zero would go the wrong way.
        const auto back = PropertyList::fromData(PropertyList::toData(QVariantList { date }, GetParam()));
        ASSERT_TRUE(back.has_value());
        const QDateTime read = back->toList().value(0).toDateTime();
        // XML drops the fraction downwards on both sides of the epoch: 23:59:59.250 in 1999 must
        // become 23:59:59. Cutting its negative count towards zero would give midnight of the next
        // day instead.
        const QDateTime expected = GetParam() == Format::Binary ? date : date.addMSecs(-250);
        // Compared as text, so that a failure shows both dates with their milliseconds.
        EXPECT_EQ(read.toString(Qt::ISODateWithMs).toStdString(), expected.toString(Qt::ISODateWithMs).toStdString());
    }
}

TEST(PropertyList, DatesBeyondThirtyTwoBitSecondsReadAsNoDate)
{
    // libplist saturates them to 1932-12-13T20:45:52Z; the file stays
    // readable, the date is unknown (and not written back as that day).
    const auto xml = [](const char* date) {
        // The string after the date shows that one unreadable date does not cost the rest of the
        // list.
        return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array><date>") + date
            + "</date><string>kept</string></array>\n</plist>\n";
    };
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        { "XML 2100", xml("2100-01-01T00:00:00Z") },
        { "XML 1900", xml("1900-01-01T00:00:00Z") },
        { "XML distant past", xml("0001-01-01T00:00:00Z") },
        { "XML distant future", xml("4001-01-01T00:00:00Z") },
        // A date alone, -127897985024.0625 s and 1e12 s from 2001.
        { "binary far past",
            QByteArray::fromHex("62706c697374303033c23dc750600010000800000000000001010000000000000001000000000000000000"
                                "00000000000011") },
        { "binary far future",
            QByteArray::fromHex("62706c697374303033426d1a94a20000000800000000000001010000000000000001000000000000000000"
                                "00000000000011") },
    };
    for (const auto& c : cases) {
        const auto read = PropertyList::fromData(c.data);
        ASSERT_TRUE(read.has_value()) << c.name;
        // The XML cases hold the date as the first item of an array, the binary ones have it alone
        // at the top; from here on both are checked alike.
        const QVariant date = read->typeId() == QMetaType::QVariantList ? read->toList().value(0) : *read;
        // The item keeps its kind and loses its value: it is still a QDateTime, but an invalid
        // one, which tells an unknown date from a missing entry.
        EXPECT_EQ(date.typeId(), QMetaType::QDateTime) << c.name;
        EXPECT_FALSE(date.toDateTime().isValid())
            << c.name << ": " << date.toDateTime().toString(Qt::ISODate).toStdString();
        if (read->typeId() == QMetaType::QVariantList) {
            EXPECT_EQ(read->toList().value(1).toString(), QStringLiteral("kept")) << c.name;
        }
        // An invalid date makes the whole value unwritable, even where the string beside it could
        // be stored, so reading and saving such a file cannot replace the date by a wrong one.
        EXPECT_TRUE(PropertyList::toData(*read, Format::Binary).isEmpty()) << c.name;
    }
    // The last seconds libplist holds still read as themselves.
    for (const QDateTime& date :
        { utc(1932, 12, 13, 20, 45, 53), utc(2038, 1, 19, 3, 14, 7), utc(2069, 1, 19, 3, 14, 7) }) {
        // The range is 32-bit seconds counted from 2001: 2069-01-19T03:14:07 is 2^31 - 1 seconds
        // after 2001-01-01, and 1932-12-13T20:45:53 as many before it. 2038-01-19T03:14:07 is the
        // same count from 1970, so a range wrongly laid around the Unix epoch would end there.
        const auto back = PropertyList::fromData(PropertyList::toData(date, Format::Binary));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->toDateTime(), date) << date.toString(Qt::ISODate).toStdString();
    }
}

TEST(PropertyList, EveryMillisecondOfABinaryDateRoundTrips)
{
    // Binary dates are seconds in a double: a fraction such as .265 comes
    // back as .26499..., which must not lose the millisecond.
    for (const QDateTime& second :
        { utc(2020, 5, 17, 11, 58, 50), utc(1999, 12, 31, 23, 59, 58), utc(2069, 1, 1, 0, 0, 0) }) {
        // The three seconds lie after 2001, before it, and near the upper end of the range. There
        // the count is about 2.1e9 and neighbouring doubles are some 0.24 microseconds apart,
        // still fine enough to find the millisecond by rounding, while cutting .26499... would
        // give 264 in place of 265.
        for (int ms = 0; ms < 1000; ++ms) {
            const QDateTime date = second.addMSecs(ms);
            const auto back = PropertyList::fromData(PropertyList::toData(date, Format::Binary));
            // A fatal check, as is the next one, so a fault that hits many milliseconds is
            // reported once and not up to a thousand times.
            ASSERT_TRUE(back.has_value());
            ASSERT_EQ(back->toDateTime().toString(Qt::ISODateWithMs).toStdString(),
                date.toString(Qt::ISODateWithMs).toStdString());
        }
    }
}

// The function gives the last part of the test name, such as EveryValueKindRoundTrips/Xml; by
// default gtest would put the index 0 or 1 there. Names must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Formats, PropertyListFormats, testing::Values(Format::Xml, Format::Binary),
    [](const testing::TestParamInfo<Format>& info) { return info.param == Format::Xml ? "Xml" : "Binary"; });

TEST(PropertyList, XmlDatesUseThePropertyListEpoch)
{
    struct Case {
        const char* text;
        QDateTime date;
    };
    // The epoch itself, a date before it and one after it. Taking the seconds as counted from 1970
    // would shift each by 978307200 seconds, the span from 1970 to 2001.
    const std::vector<Case> cases {
        { "2001-01-01T00:00:00Z", utc(2001, 1, 1, 0, 0, 0) },
        { "1970-01-01T00:00:00Z", utc(1970, 1, 1, 0, 0, 0) },
        { "2026-12-16T10:20:30Z", utc(2026, 12, 16, 10, 20, 30) },
    };
    for (const Case& c : cases) {
        const QByteArray xml = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<date>")
            + c.text + "</date>\n</plist>\n";
        const auto read = PropertyList::fromData(xml);
        ASSERT_TRUE(read.has_value()) << c.text;
        EXPECT_EQ(read->toDateTime(), c.date) << c.text;
        // The writer is checked against the literal text too. In a round trip alone, the same
        // wrong epoch in reader and writer would cancel out.
        EXPECT_TRUE(PropertyList::toData(c.date, Format::Xml).contains(QByteArray("<date>") + c.text + "</date>"))
            << c.text;
    }
}

TEST(PropertyList, BinaryFileIsReadableByPlistutil)
{
    const QString path = QDir::homePath() + QStringLiteral("/Library/Preferences/check.plist");
    // writeFile does not create folders (a missing one is ENOENT, as a test below expects), so the
    // path is made first.
    QDir().mkpath(QFileInfo(path).path());
    const QVariantMap value { { QStringLiteral("name"), QStringLiteral("Grüße") },
        { QStringLiteral("count"), qint64(-5) }, { QStringLiteral("when"), utc(2026, 12, 16, 10, 20, 30) },
        { QStringLiteral("on"), true } };
    Error error;
    ASSERT_TRUE(PropertyList::writeFile(path, value, Format::Binary, &error))
        << error.localizedDescription().toStdString();
    EXPECT_TRUE(PlatformTestUtil::readFile(path).startsWith("bplist00"));
    const auto back = PropertyList::readFile(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->toMap(), value);

    // plistutil reads the file as a separate program, so the check does not rest on this reader
    // agreeing with this writer.
    const QByteArray xml = PlatformTestUtil::plistutilXml(path);
    ASSERT_FALSE(xml.isNull()) << "plistutil could not read the file";
    EXPECT_TRUE(xml.contains("<string>Grüße</string>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<integer>-5</integer>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<date>2026-12-16T10:20:30Z</date>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<true/>")) << xml.constData();
}

TEST(PropertyList, NotAPropertyListGivesNone)
{
    const QByteArray binary = PropertyList::toData(everyKind(), Format::Binary);
    const QByteArray xml = PropertyList::toData(everyKind(), Format::Xml);
    // The garbage comes in two sorts: data that was never a property list, and real ones cut
    // short. The 40 bytes after the bare header leave room for the 32-byte trailer, so that case
    // gets past a mere check of header and size and has to fail on the contents.
    const std::vector<QByteArray> garbage {
        QByteArray(),
        QByteArray("hello"),
        QByteArray("\x00\x01\x02\x03\xfe\xff", 6),
        QByteArray("bplist00") + QByteArray(40, 'x'),
        binary.left(binary.size() - 12), // trailer cut off
        binary.left(20),
        xml.left(xml.size() / 2),
        QByteArray("<?xml version=\"1.0\"?><plist><dict><key>a</key>"),
        QByteArray("{\"json\": true}"),
    };
    for (const QByteArray& data : garbage)
        EXPECT_FALSE(PropertyList::fromData(data).has_value()) << data.toHex().left(60).constData();
}

TEST(PropertyList, ValuesThatNoPropertyListHoldsAreRefused)
{
    // The invalid QVariant appears at the top and also two levels down, inside a list inside a
    // dictionary, so a check of the outermost value alone would not do.
    const std::vector<QVariant> refused {
        QVariant(),
        QVariant(QPoint(1, 2)),
        QVariant(QVariantMap { { QStringLiteral("nested"), QVariantList { QVariant() } } }),
        QVariant(std::numeric_limits<quint64>::max()), // no signed integer holds it
        QVariant(QDateTime()),
        QVariant(utc(2100, 1, 1, 0, 0, 0)), // past libplist's 32-bit date seconds
        QVariant(utc(1900, 1, 1, 0, 0, 0)),
    };
    for (const QVariant& value : refused) {
        // The question and the writer must agree: what isPropertyListValue denies, toData answers
        // with empty data and not with a partial list.
        EXPECT_FALSE(PropertyList::isPropertyListValue(value)) << value.typeName();
        EXPECT_TRUE(PropertyList::toData(value, Format::Binary).isEmpty()) << value.typeName();
    }
    EXPECT_TRUE(PropertyList::isPropertyListValue(everyKind()));
    // The counterpart of the refused quint64: 2^63 - 1 is the largest one that a signed 64-bit
    // integer holds, so the type alone is no reason to refuse.
    EXPECT_TRUE(PropertyList::isPropertyListValue(quint64(std::numeric_limits<qint64>::max())));
    // 2060 is past the end of 32-bit seconds from 1970 but within those from 2001, so it must be
    // accepted.
    EXPECT_TRUE(PropertyList::isPropertyListValue(utc(2060, 1, 1, 0, 0, 0)));
}

TEST(PropertyList, ReadFileReportsMissingAndMalformedFiles)
{
    Error error;
    EXPECT_FALSE(PropertyList::readFile(QStringLiteral("/tmp/none.plist"), &error).has_value());
    EXPECT_EQ(error.domain(), Error::PosixDomain);
    EXPECT_EQ(error.code(), ENOENT);

    ASSERT_TRUE(PlatformTestUtil::writeFile(QStringLiteral("/tmp/bad.plist"), "not a plist"));
    // Cleared so that the checks below cannot pass or fail on what the first call left in it.
    error = {};
    EXPECT_FALSE(PropertyList::readFile(QStringLiteral("/tmp/bad.plist"), &error).has_value());
    // The domain tells the two faults apart: a system call that failed gives a POSIX error with
    // its errno, a file that was read but holds no property list gives a Cocoa error.
    EXPECT_EQ(error.domain(), Error::CocoaDomain);
    EXPECT_EQ(error.userInfo().value(Error::FilePathKey).toString(), QStringLiteral("/tmp/bad.plist"));
}

// Every failed open names its own cause: a missing file, a folder, a loop of
// links, a pipe (refused without waiting for a writer), a file that may not
// be read, and a process out of descriptors are different faults.
TEST(PropertyList, ReadFileReportsTheCauseOfAFailedOpen)
{
    const QString folder = QStringLiteral("/tmp/read-causes");
    ASSERT_TRUE(QDir().mkpath(folder + "/folder.plist"));
    // The link's target is its own name, so resolving it never ends and open gives ELOOP.
    ASSERT_EQ(::symlink("loop.plist", QFile::encodeName(folder + "/loop.plist").constData()), 0);
    ASSERT_TRUE(NamedPipe::make(folder + "/pipe.plist"));
    // The contents are a valid property list, so the missing permission is the one thing that can
    // make the read fail.
    ASSERT_TRUE(
        PlatformTestUtil::writeFile(folder + "/locked.plist", PropertyList::toData(QVariantMap(), Format::Xml)));
    ASSERT_EQ(::chmod(QFile::encodeName(folder + "/locked.plist").constData(), 0), 0);
    struct Case {
        const char* name;
        int code;
    };
    QList<Case> cases { { "missing.plist", ENOENT }, { "folder.plist", EISDIR }, { "loop.plist", ELOOP },
        { "pipe.plist", EINVAL } };
    // Root may read a file whatever its mode, so under root the open would succeed and there would
    // be no EACCES to expect.
    if (::geteuid() != 0)
        cases.append({ "locked.plist", EACCES });
    for (const Case& c : cases) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(c.name);
        Error error;
        // Opening a pipe for reading normally blocks until a writer comes. Each case runs inside
        // this helper, so a read that waits is reported as a failure; the error is filled through
        // the reference and checked after it returns.
        EXPECT_TRUE(NamedPipe::readsWithoutWaiting(path, [&] {
            EXPECT_FALSE(PropertyList::readFile(path, &error).has_value()) << c.name;
        })) << c.name;
        EXPECT_EQ(error.domain(), Error::PosixDomain) << c.name;
        EXPECT_EQ(error.code(), c.code) << c.name << ": " << error.localizedDescription().toStdString();
        EXPECT_EQ(error.userInfo().value(Error::FilePathKey).toString(), path) << c.name;
    }

    // Out of descriptors, in a copy of this process whose limit is spent.
    const QString good = folder + "/good.plist";
    // Written before the fork, since the child will have no descriptor left to write it with.
    ASSERT_TRUE(PlatformTestUtil::writeFile(good, PropertyList::toData(QVariantMap(), Format::Xml)));
    // The limit is lowered in a child because it holds for a whole process, and a lowered hard
    // limit cannot be raised again without privileges. The tests that follow in this process keep
    // their descriptors.
    const pid_t child = fork();
    if (child == 0) {
        // Soft and hard limit are both 64, which keeps the loop below short: it opens /dev/null
        // until open fails, and leaks the descriptors on purpose.
        const rlimit few { 64, 64 };
        if (setrlimit(RLIMIT_NOFILE, &few) != 0)
            _exit(2);
        while (::open("/dev/null", O_RDONLY) >= 0) { }
        Error error;
        PropertyList::readFile(good, &error);
        // The child answers by exit code: 0 for EMFILE, 2 if the limit could not be set, 3 for
        // another error. _exit skips the exit handlers and the output buffers copied from the
        // parent, which would otherwise run or print twice.
        _exit(error.code() == EMFILE ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WIFEXITED is asked first because the exit code means something only if the child ended by
    // itself and not by a signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(PropertyList, WriteFileReplacesTheFileAtomically)
{
    const QString folder = QStringLiteral("/tmp/atomic");
    const QString path = folder + QStringLiteral("/a.plist");
    QDir().mkpath(folder);
    ASSERT_TRUE(PropertyList::writeFile(path, QVariantMap { { QStringLiteral("v"), qint64(1) } }, Format::Binary));
    // A second name for the old file: an in-place rewrite would change it too.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + "/old").constData()), 0);
    // The new contents must arrive as another file under the same name. The hard link then still
    // names the old one, so a.plist reads 2 while "old" reads 1; writing into the existing file
    // would make both read 2.
    ASSERT_TRUE(PropertyList::writeFile(path, QVariantMap { { QStringLiteral("v"), qint64(2) } }, Format::Binary));
    EXPECT_EQ(PropertyList::readFile(path)->toMap().value(QStringLiteral("v")), QVariant(qint64(2)));
    EXPECT_EQ(PropertyList::readFile(folder + "/old")->toMap().value(QStringLiteral("v")), QVariant(qint64(1)));
    // Hidden files are listed as well, because a temporary file with a leading dot would otherwise
    // go unnoticed. entryList sorts by name, so the order is fixed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
        (QStringList { QStringLiteral("a.plist"), QStringLiteral("old") }))
        << "temporary files left behind";

    // A value that cannot be stored leaves the file as it was.
    Error error;
    EXPECT_FALSE(PropertyList::writeFile(path, QVariant(QPoint(1, 2)), Format::Binary, &error));
    EXPECT_FALSE(error.isNull());
    EXPECT_EQ(PropertyList::readFile(path)->toMap().value(QStringLiteral("v")), QVariant(qint64(2)));
}

TEST(PropertyList, WriteFileFailsCleanlyWhereItCannotWrite)
{
    struct Case {
        QString path;
        std::vector<int> codes;
    };
    // /usr is mounted read-only inside the sandbox; it belongs to the Mac's
    // user when the sandbox was started as root, to nobody otherwise, so
    // either error tells that the folder refused the file.
    const std::vector<Case> cases {
        { QStringLiteral("/tmp/missing/folder/a.plist"), { ENOENT } },
        { QStringLiteral("/usr/share/brisko-test.plist"), { EROFS, EACCES } },
    };
    for (const Case& c : cases) {
        Error error;
        // A lone integer is a valid property list, so the failure can come from the place alone
        // and not from the value.
        EXPECT_FALSE(PropertyList::writeFile(c.path, qint64(1), Format::Binary, &error)) << c.path.toStdString();
        EXPECT_EQ(error.domain(), Error::PosixDomain) << c.path.toStdString();
        EXPECT_NE(std::find(c.codes.begin(), c.codes.end(), error.code()), c.codes.end())
            << c.path.toStdString() << ": " << error.code();
        EXPECT_EQ(error.userInfo().value(Error::FilePathKey).toString(), c.path);
        EXPECT_FALSE(QFileInfo::exists(c.path));
    }
}

namespace {

// Gives the file a modification time long past, as a change within one tick
// of a coarse clock could leave it.
void makeOld(const QString& path)
{
    // The first entry is the access time, the second the modification time; 1000000000 seconds is
    // 2001-09-09T01:46:40Z. The call cannot set the status-change time, which moves to the
    // present.
    const struct timespec times[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// "(none)" stands for a file that gave no property list, which keeps it apart from the empty
// string of a list without a Name.
QString nameIn(const QString& path)
{
    const std::optional<QVariant> value = Platform::PropertyListCache::readFile(path);
    return value ? value->toMap().value(QStringLiteral("Name")).toString() : QStringLiteral("(none)");
}

} // namespace

TEST(PropertyListCacheTest, EveryChangeOfTheFileIsSeen)
{
    // The cache is shared by the whole process, so what an earlier test left in it must go first.
    Platform::PropertyListCache::clear();
    const QString path = QStringLiteral("/tmp/cache/Info.plist");
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("/tmp/cache")));
    // The names are all four letters long, so each version has the same size and size alone cannot
    // give a change away. A failed ASSERT_TRUE leaves just this function, not the test; the nameIn
    // check after it then fails.
    const auto write = [&path](const char* name) {
        ASSERT_TRUE(PropertyList::writeFile(
            path, QVariantMap { { QStringLiteral("Name"), QString::fromLatin1(name) } }, Format::Xml));
    };

    // Written just now: read afresh each time, even when a change keeps the
    // size and the second.
    write("AAAA");
    EXPECT_EQ(nameIn(path), QStringLiteral("AAAA"));
    write("BBBB");
    EXPECT_EQ(nameIn(path), QStringLiteral("BBBB"));

    // A new file in its place, whatever its modification time.
    makeOld(path);
    EXPECT_EQ(nameIn(path), QStringLiteral("BBBB"));
    write("CCCC");
    makeOld(path);
    EXPECT_EQ(nameIn(path), QStringLiteral("CCCC"));

    // Changed in place, its size and its old modification time kept.
    makeOld(path);
    EXPECT_EQ(nameIn(path), QStringLiteral("CCCC"));
    // Opened for reading and writing, which keeps the contents and the same file, unlike
    // writeFile, which puts a new one in its place.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray data = file.readAll();
    data.replace("CCCC", "DDDD");
    // readAll left the position at the end, so without the seek the new text would be appended.
    // Since the replacement has the same length, writing from the start covers the old contents
    // exactly.
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(data), data.size());
    // Closed before the time is set back: data still in QFile's buffer would be written later and
    // give the file a fresh modification time.
    file.close();
    makeOld(path);
    EXPECT_EQ(nameIn(path), QStringLiteral("DDDD"));

    // Gone, or not a property list: nothing, as a plain read gives.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(nameIn(path), QStringLiteral("(none)"));
    ASSERT_TRUE(PlatformTestUtil::writeFile(path, "not a plist"));
    makeOld(path);
    EXPECT_EQ(nameIn(path), QStringLiteral("(none)"));
}

TEST(FileVersionCacheTest, KeepsWhatWasReadUntilTheEntryChanges)
{
    const QString path = QStringLiteral("/tmp/cache/versioned");
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("/tmp/cache")));
    ASSERT_TRUE(PlatformTestUtil::writeFile(path, "first"));
    Platform::FileVersionCache<QByteArray> cache(16);
    int reads = 0;
    // Counts its calls, so the test can tell a kept value from one read again even where both are
    // equal.
    const auto read = [&reads](const QString& file) {
        ++reads;
        QFile input(file);
        return input.open(QIODevice::ReadOnly) ? input.readAll() : QByteArray();
    };

    // Just written: read afresh every time.
    EXPECT_EQ(cache.value(path, S_IFREG, read), "first");
    EXPECT_EQ(cache.value(path, S_IFREG, read), "first");
    EXPECT_EQ(reads, 2);

    // At rest: read once, then kept.
    sleep(3);
    // The readings made while the file was fresh were not kept, so this call reads once more, and
    // the next one is answered without reading: 3 in all.
    EXPECT_EQ(cache.value(path, S_IFREG, read), "first");
    EXPECT_EQ(cache.value(path, S_IFREG, read), "first");
    EXPECT_EQ(reads, 3);

    // Changed in place, same size, its old modification time put back:
    // another version all the same.
    struct stat before { };
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &before), 0);
    // "again" has five letters like "first", so the size stays the same; with the times restored
    // below, the status-change time still differs, as utimensat cannot put it back.
    ASSERT_TRUE(PlatformTestUtil::writeFile(path, "again"));
    const struct timespec times[2] = { before.st_atim, before.st_mtim };
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    EXPECT_EQ(cache.value(path, S_IFREG, read), "again");
    EXPECT_EQ(reads, 4);

    // Not of the kind asked for: read, never kept.
    EXPECT_EQ(cache.value(QStringLiteral("/tmp/cache"), S_IFREG, read), "");
    EXPECT_EQ(cache.value(QStringLiteral("/tmp/cache"), S_IFREG, read), "");
    EXPECT_EQ(reads, 6);
}

namespace {

// Whether the calling thread may wait for another's reading, as the cache
// below asks; and a call on the waiting thread once it asked.
thread_local bool t_mayWait = true;
// Set by the test's main thread and called on others, so each access takes s_onAskedMutex.
std::function<void()> s_onAsked;
std::mutex s_onAskedMutex;

bool mayWaitAsTold()
{
    std::function<void()> onAsked;
    {
        // The function is copied under the lock and called after it is released. It takes the
        // test's own mutex, and this way the two are not held together on this path.
        std::lock_guard lock(s_onAskedMutex);
        onAsked = s_onAsked;
    }
    if (onAsked)
        onAsked();
    return t_mayWait;
}

} // namespace

TEST(FileVersionCacheTest, AnEntryBeingReadIsReadOnlyOnceByThoseThatMayWait)
{
    const QString path = QStringLiteral("/tmp/cache/once");
    const QString other = QStringLiteral("/tmp/cache/twice");
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("/tmp/cache")));
    ASSERT_TRUE(PlatformTestUtil::writeFile(path, "x"));
    ASSERT_TRUE(PlatformTestUtil::writeFile(other, "x"));
    // Lets both files come to rest, since values of files written just now are not kept, and the
    // last check needs a kept one.
    sleep(3);
    Platform::FileVersionCache<QByteArray> cache(16, mayWaitAsTold);
    std::atomic<int> reads = 0;
    std::mutex mutex;
    std::condition_variable changed;
    bool firstReading = false;
    bool secondAsked = false;
    bool firstMayEnd = false;
    // Announces that it has begun, then blocks until the test sets firstMayEnd. That holds a
    // reading open for as long as the test needs, with no guess at timing.
    const auto slowRead = [&](const QString&) {
        ++reads;
        std::unique_lock lock(mutex);
        firstReading = true;
        changed.notify_all();
        changed.wait(lock, [&] { return firstMayEnd; });
        return QByteArray("first");
    };
    // Returns another value than slowRead, so the result shows whose reading a caller got.
    const auto quickRead = [&reads](const QString&) {
        ++reads;
        return QByteArray("second");
    };
    // The flag comes by reference, so the condition sees the change another thread makes; a copy
    // would keep its first value and wait forever.
    const auto waitFor = [&](const bool& flag) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return flag; });
    };

    // A second thread that may wait asks while the first reads: it takes
    // the first one's value, read once.
    std::thread first([&] { EXPECT_EQ(cache.value(path, S_IFREG, slowRead), "first"); });
    // The second thread must not start before this, or it could become the reader itself and the
    // test would show nothing.
    waitFor(firstReading);
    {
        std::lock_guard lock(s_onAskedMutex);
        s_onAsked = [&] {
            std::lock_guard flags(mutex);
            secondAsked = true;
            changed.notify_all();
        };
    }
    std::thread second([&] { EXPECT_EQ(cache.value(path, S_IFREG, quickRead), "first"); });
    // The first reading is released only after the second thread has asked whether it may wait, so
    // its request falls within that reading.
    waitFor(secondAsked);
    {
        // The function refers to local variables of this test, so it must not outlive them in the
        // global.
        std::lock_guard lock(s_onAskedMutex);
        s_onAsked = nullptr;
    }
    {
        std::lock_guard lock(mutex);
        firstMayEnd = true;
        changed.notify_all();
    }
    first.join();
    second.join();
    EXPECT_EQ(reads.load(), 1);

    // One that may not wait (the main thread) reads the entry itself
    // meanwhile; the first one's value is kept all the same.
    firstReading = false;
    // Both threads are joined and no new one has started, so the flags can be reset without the
    // lock.
    firstMayEnd = false;
    std::thread slow([&] { EXPECT_EQ(cache.value(other, S_IFREG, slowRead), "first"); });
    waitFor(firstReading);
    std::thread impatient([&] {
        // The variable is thread_local, so this refuses waiting for this thread alone.
        t_mayWait = false;
        EXPECT_EQ(cache.value(other, S_IFREG, quickRead), "second");
    });
    // Returns while the slow reading is still blocked, since firstMayEnd is set further down. Had
    // this thread waited for the other's value, the join would hang.
    impatient.join();
    {
        std::lock_guard lock(mutex);
        firstMayEnd = true;
        changed.notify_all();
    }
    slow.join();
    // One reading from the first half, one by the slow thread and one by the impatient one.
    EXPECT_EQ(reads.load(), 3);
    // quickRead would give "second", so "first" and the unchanged count show that the slow
    // thread's value was kept, and that the impatient one's did not take its place.
    EXPECT_EQ(cache.value(other, S_IFREG, quickRead), "first");
    EXPECT_EQ(reads.load(), 3);
}

} // namespace PropertyListTestsFile
