// Chrome's and Opera's extensions are read on several threads at once: the
// items and the diagnostic report's lines must come exactly as a scan of
// one extension after another gives them.

#include "Model/Extensions/BrowserItems.h"

#include "Core/FileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/Extensions/ChromePluginScanner.h"
#include "Model/Extensions/OperaPluginScanner.h"
#include "Model/Extensions/V8ScanSteps.h"
#include "fixtures/SampleMac.h"
#include "fixtures/SampleMacBrowsers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

namespace ChromiumScanStepsTestFile {

using namespace SampleMacBrowsers;

namespace {

// Everything a found extension carries that its item shows or removes.
QStringList describe(const V8ScanResultExtras& record)
{
    // The first six fields have fixed places: examinedByPath copies exactly six before the files
    // begin, and recordOf looks for the identifier at index 1. A field added here must be matched
    // there. The icon goes in as its size and a hash of its pixels, so a different picture of the
    // same size is noticed; a null icon has no pixels and counts as 0.
    QStringList fields { record.name, record.extensionId, record.version, record.executablePath,
        record.chromeProfileName,
        QStringLiteral("icon %1x%2 %3")
            .arg(record.icon.width())
            .arg(record.icon.height())
            .arg(record.icon.isNull()
                    ? 0
                    : qHash(QByteArray::fromRawData(reinterpret_cast<const char*>(record.icon.constBits()),
                        qsizetype(record.icon.sizeInBytes())))) };
    // One field for each related file, in the record's order, so a changed order fails the
    // comparison as well. The words " group " and " dir " are the marks at which examinedByPath
    // cuts the text apart.
    for (const auto& file : record.dependencies) {
        const auto tree = file->getFileItem();
        fields << QStringLiteral("%1 group %2 dir %3 package %4 link %5")
                      .arg(file->getPath())
                      .arg(file->getGroupType())
                      .arg(tree->isDir())
                      .arg(tree->isPackage())
                      .arg(tree->isSymLink());
    }
    return fields;
}

// What one scan gave: the records passed to the callback and the lines of the shared report. Both
// are kept as text, so that two scans can be compared and their differences printed.
struct Told {
    QList<QStringList> records;
    QStringList lines;
};

// The callback keeps a reference to told, which must outlive the scan that uses it. Its own
// "found" line goes into the same report as the scanner's lines, and so shows at which point of a
// step the item was handed over.
V8ScanReport::FoundItem collectInto(Told& told)
{
    return [&told](V8ScanResultExtras record) {
        told.records << describe(record);
        // The report's line for the item goes between those of its step.
        AppReport::shared().updateStatus(QStringLiteral("found ") + record.extensionId);
    };
}

Told scan(const std::vector<V8Scanner::Step>& steps, std::size_t threads)
{
    Told told;
    // The report is shared by the whole process; without this the lines of the previous scan would
    // be counted as this one's.
    AppReport::shared().clearStatusHistory();
    V8Scanner::runSteps(steps, threads, collectInto(told));
    told.lines = AppReport::shared().buildStatusHistory();
    return told;
}

// What a look at the path alone tells of each related folder.
QList<QStringList> examinedByPath(const QList<QStringList>& records)
{
    // Builds each record again in the form describe() gives it, but asks the file system about
    // every path anew. The two texts are equal only if the scan's folder listings told the same as
    // a direct look.
    QList<QStringList> examined;
    for (const QStringList& record : records) {
        QStringList fields = record.mid(0, 6);
        for (const QString& file : record.mid(6)) {
            // From "/x/y group 8 dir 1 package 0 link 0" this keeps "/x/y group 8", and the next
            // line cuts that down to "/x/y". It works as long as no path in the sample contains "
            // dir " or " group ".
            const QString kept = file.section(QStringLiteral(" dir "), 0, 0);
            const auto tree = FileItem::createTreeForPath(kept.section(QStringLiteral(" group "), 0, 0), 0);
            // A path that does not exist becomes "is missing", a text describe() never writes, so
            // a related file that is not there fails the comparison.
            fields << (tree ? QStringLiteral("%1 dir %2 package %3 link %4")
                                  .arg(kept)
                                  .arg(tree->isDir())
                                  .arg(tree->isPackage())
                                  .arg(tree->isSymLink())
                            : kept + QStringLiteral(" is missing"));
        }
        examined << fields;
    }
    return examined;
}

// For the failure messages.
std::string text(const QList<QStringList>& records)
{
    // One record to a line, so that a failed comparison of two scans shows which extension differs
    // and not one long value.
    QStringList lines;
    for (const QStringList& record : records)
        lines << record.join(QStringLiteral(" | "));
    return lines.join(QLatin1Char('\n')).toStdString();
}

std::string text(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

// 32 letters from a to p, as the browsers' identifiers are.
QString identifier(int index)
{
    QString id;
    // Starts from index + 1 so that index 0 does not begin at zero; the unsigned product wraps
    // round, which is well defined. The same index always gives the same identifier, and the tests
    // rely on that to find the extensions addExtensions made.
    unsigned value = unsigned(index + 1) * 2654435761u;
    for (int letter = 0; letter < 32; ++letter) {
        // The top four bits give 0 to 15 and so a letter from a to p. For index 0 the value is
        // 2654435761, or 0x9E3779B1, whose top digit 9 gives "j". The low bits of such a generator
        // repeat after a few steps and would give poor letters.
        id += QChar('a' + int(value >> 28));
        value = value * 1103515245u + 12345u;
    }
    return id;
}

// Many more extensions beside the fixture's, of unequal weight (a large
// storage folder, several storage folders, a localised name, a broken
// manifest, none at all), so that threads finish out of order.
void addExtensions(SampleMac& mac, const QString& profile, int count)
{
    for (int index = 0; index < count; ++index) {
        const QString id = identifier(index);
        const QString version = profile + "/Extensions/" + id + QStringLiteral("/%1.0_0").arg(index);
        // The remainder picks the kind, so 60 extensions give twelve of each and 30 give six.
        // Tests address a kind by its index: identifier(3) is a linked one, identifier(4) a plain
        // one with several storage folders.
        switch (index % 5) {
        case 0:
            mac.addFileWithContents(
                version + "/manifest.json", R"({"name":"__MSG_title__","default_locale":"en","version":"1.0"})");
            mac.addFileWithContents(version + "/_locales/en/messages.json",
                QStringLiteral(R"({"title":{"message":"Localised %1"}})").arg(index).toUtf8());
            // Forty files in one storage folder make this kind slower to read than its neighbours,
            // so that later extensions can overtake it.
            for (int file = 0; file < 40; ++file)
                mac.addFile(profile + "/Local Extension Settings/" + id + QStringLiteral("/%1.ldb").arg(file), 512);
            break;
        case 1:
            mac.addFileWithContents(version + "/manifest.json", "{ not json");
            break;
        case 2:
            // A folder without a version or a manifest inside; only its name looks like an
            // extension.
            mac.addFolder(profile + "/Extensions/" + id + "/empty");
            break;
        case 3:
            // Its settings are a link, made once the Mac is built.
            mac.addFileWithContents(version + "/manifest.json", R"({"name":"Linked","version":"1"})");
            // The real folder lies outside the storage folders the browser uses. linkSettings
            // later places a link to it where the settings are looked for.
            mac.addFolder(profile + "/Linked Settings/" + id, 1024);
            break;
        default:
            // Both places marked %1 take the index, so index 4 becomes "Plain 4" with version
            // "2.4". The icon it names is never created.
            mac.addFileWithContents(version + "/manifest.json",
                QStringLiteral(R"({"name":"Plain %1","version":"2.%1","icons":{"16":"missing.png"}})")
                    .arg(index)
                    .toUtf8());
            mac.addFolder(profile + "/Sync Extension Settings/" + id, 1024);
            mac.addFolder(profile + "/IndexedDB/chrome-extension_" + id + "_0.indexeddb.blob", 2048);
            mac.addFolder(profile + "/databases/chrome-extension_" + id + "_0", 0);
            mac.addFolder(profile + "/Managed Extension Settings/" + id, 512);
            break;
        }
    }
    // A storage folder that cannot be listed still opens what lies in it.
    mac.addUnreadableFolder(profile + "/Managed Extension Settings");
}

bool linkSettings(const QString& profile, int count)
{
    // Starts at 3 and goes up by 5 to hit exactly the extensions of the linked kind, so count must
    // be the one given to addExtensions. The folder the links go into exists because index 0 put
    // its files there; QFile::link would not create it.
    for (int index = 3; index < count; index += 5) {
        const QString id = identifier(index);
        if (!QFile::link(profile + "/Linked Settings/" + id, profile + "/Local Extension Settings/" + id))
            return false;
    }
    return true;
}

// Builds the disk but does not refresh the group: the tests create the scanners themselves and run
// their steps with a chosen number of threads.
class ChromiumScanStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SampleMac mac;
        addTo(mac);
        addExtensions(mac, chromeDefaultProfile(), 60);
        addExtensions(mac, operaFolder(), 30);
        ASSERT_TRUE(mac.build());
        // Only possible after build(), as the links go into folders on the disk. Opera's settings
        // of this kind stay unlinked.
        ASSERT_TRUE(linkSettings(chromeDefaultProfile(), 60));
        ASSERT_TRUE(BrowserItems::group());
    }
};

} // namespace

TEST_F(ChromiumScanStepsTest, ThreadsTellTheItemsAndLinesOfAScanOneStepAfterAnother)
{
    // Opera goes through the same checks as Chrome. Both scanners are used through their common
    // base, which supplies the steps.
    const std::shared_ptr<ChromiumPluginScanner> scanners[] = {
        ChromePluginScanner::initWithGroup(BrowserItems::group(), nullptr),
        OperaPluginScanner::initWithGroup(BrowserItems::group(), nullptr),
    };
    for (const auto& scanner : scanners) {
        // One thread does one step after another, which gives the reference for all the parallel
        // runs.
        const Told serial = scan(scanner->steps(), 1);
        // Without a lower limit, two empty scans would be equal and every comparison below would
        // pass.
        ASSERT_GE(serial.records.size(), 20) << "the fixture's extensions were found";
        EXPECT_EQ(text(serial.records), text(examinedByPath(serial.records)))
            << "what the folders' listings tell is what a look at each path tells";
        for (const std::size_t threads : { std::size_t(2), ChromiumPluginScanner::kScanThreads, std::size_t(8) }) {
            // Several times: an order that depends on the threads' timing
            // shows only now and then.
            for (int run = 0; run < 5; ++run) {
                // The steps are asked for anew on each run, so no run starts from what an earlier
                // one has read. The first difference ends the test, as further runs would only
                // repeat long messages.
                const Told parallel = scan(scanner->steps(), threads);
                ASSERT_EQ(text(parallel.records), text(serial.records)) << threads << " threads, run " << run;
                ASSERT_EQ(text(parallel.lines), text(serial.lines)) << threads << " threads, run " << run;
            }
        }
    }
}

TEST_F(ChromiumScanStepsTest, AProfileScanGivesItsLinesAroundEachExtension)
{
    const auto chrome = ChromePluginScanner::initWithGroup(BrowserItems::group(), nullptr);
    const Told told = scan(chrome->steps(), ChromiumPluginScanner::kScanThreads);
    const QString profile = chromeDefaultProfile();
    const QString folder = profile + "/Extensions/" + kTabTidy;
    // The item is handed over after its related files are collected and before its search is
    // reported as ended, so "found" stands fourth of the five lines. No line of another extension
    // may come between them, although others are read at the same time.
    const QStringList expected {
        QStringLiteral("Start search caches of extension at \"%1\" [%2]...").arg(folder, kTabTidy),
        QStringLiteral("Start collect deps of extension %1...").arg(kTabTidy),
        QStringLiteral("End collect deps of extension %1...").arg(kTabTidy),
        QStringLiteral("found ") + kTabTidy,
        QStringLiteral("End search caches of extension at \"%1\" [%2]...").arg(folder, kTabTidy),
    };
    const qsizetype first = told.lines.indexOf(expected.first());
    // indexOf gives -1 when the line is missing, and the slice below would then start somewhere
    // meaningless.
    ASSERT_GE(first, 0);
    EXPECT_EQ(text(told.lines.mid(first, expected.size())), text(expected));
    EXPECT_EQ(told.lines.first().toStdString(), "Start scan chrome profile Default...");
    EXPECT_EQ(told.lines.last().toStdString(), "End scan chrome profile Profile 1...");
    // The profiles do not mix: all of Default is told before Profile 1 starts, even if a thread
    // has already read ahead into it.
    EXPECT_LT(told.lines.indexOf("End scan chrome profile Default..."),
        told.lines.indexOf("Start scan chrome profile Profile 1..."));
}

TEST_F(ChromiumScanStepsTest, StorageFoldersThatCannotBeListedOrAreLinksAreFoundByTheirPaths)
{
    const auto chrome = ChromePluginScanner::initWithGroup(BrowserItems::group(), nullptr);
    const Told told = scan(chrome->steps(), ChromiumPluginScanner::kScanThreads);
    const QString profile = chromeDefaultProfile();
    // Finds a record by the identifier at index 1, where describe() puts it, and gives an empty
    // list if there is none, which the callers check first.
    const auto recordOf = [&told](const QString& id) {
        for (const QStringList& record : told.records) {
            if (record.value(1) == id)
                return record;
        }
        return QStringList();
    };
    const QStringList plain = recordOf(identifier(4));
    ASSERT_FALSE(plain.isEmpty());
    // The space at the end closes the path, since filter() looks for parts of a text: a longer
    // path that merely begins the same does not count. The parent folder cannot be listed, so the
    // entry must have been found by its own path.
    EXPECT_TRUE(plain.filter(profile + "/Managed Extension Settings/" + identifier(4) + " ").size() == 1)
        << plain.join('\n').toStdString();
    const QStringList linked = recordOf(identifier(3));
    ASSERT_FALSE(linked.isEmpty());
    // The link is described as itself: dir is 0 although its target is a folder. Had the link been
    // followed, this would read dir 1 and link 0.
    EXPECT_EQ(linked.filter(profile + "/Local Extension Settings/" + identifier(3) + " ").value(0),
        profile + "/Local Extension Settings/" + identifier(3) + " group 8 dir 0 package 0 link 1");
}

TEST_F(ChromiumScanStepsTest, StepsReadAheadAreToldInOrderOnceTellingStarts)
{
    const auto chrome = ChromePluginScanner::initWithGroup(BrowserItems::group(), nullptr);
    const Told serial = scan(chrome->steps(), 1);
    // Covers both orders: telling started before any step is read, and telling started when all
    // steps have been read and their results are waiting.
    for (const bool tellFirst : { false, true }) {
        Told told;
        int completions = 0;
        AppReport::shared().clearStatusHistory();
        // Holds back what the steps give until startTelling is called; the collector then receives
        // it in the order of the steps.
        V8ScanSteps run(collectInto(told));
        if (tellFirst)
            run.startTelling([&completions] { ++completions; });
        run.run(chrome->steps(), ChromiumPluginScanner::kScanThreads);
        if (!tellFirst) {
            // Records and report lines are both held back. Lines written while reading would
            // appear in the report ahead of their turn.
            EXPECT_TRUE(told.records.isEmpty()) << "nothing is told before telling starts";
            EXPECT_TRUE(AppReport::shared().buildStatusHistory().isEmpty());
            run.startTelling([&completions] { ++completions; });
        }
        told.lines = AppReport::shared().buildStatusHistory();
        EXPECT_EQ(text(told.records), text(serial.records)) << "telling first: " << tellFirst;
        EXPECT_EQ(text(told.lines), text(serial.lines)) << "telling first: " << tellFirst;
        // The completion runs once in either order: not a second time when telling starts late,
        // and not left out when it starts before there is anything to tell.
        EXPECT_EQ(completions, 1) << "telling first: " << tellFirst;
    }
}

} // namespace ChromiumScanStepsTestFile
