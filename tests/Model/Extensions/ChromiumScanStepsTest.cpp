// Chrome's and Opera's extensions are read on several threads at once: the
// items and the diagnostic report's lines must come exactly as a scan of
// one extension after another gives them.

#include "Model/Extensions/BrowserItems.h"

#include "Core/FileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/Extensions/ChromePluginScanner.h"
#include "Model/Extensions/OperaPluginScanner.h"
#include "fixtures/SampleMac.h"
#include "fixtures/SampleMacBrowsers.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace SampleMacBrowsers;

namespace {

// Everything a found extension carries that its item shows or removes.
QStringList describe(const V8ScanResultExtras& record)
{
    QStringList fields { record.name, record.extensionId, record.version, record.executablePath,
        record.chromeProfileName,
        QStringLiteral("icon %1x%2 %3")
            .arg(record.icon.width())
            .arg(record.icon.height())
            .arg(record.icon.isNull()
                    ? 0
                    : qHash(QByteArray::fromRawData(reinterpret_cast<const char*>(record.icon.constBits()),
                        qsizetype(record.icon.sizeInBytes())))) };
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

struct Told {
    QList<QStringList> records;
    QStringList lines;
};

Told scan(const std::vector<V8Scanner::Step>& steps, std::size_t threads)
{
    Told told;
    AppReport::shared().clearStatusHistory();
    V8Scanner::runSteps(steps, threads, [&told](V8ScanResultExtras record) {
        told.records << describe(record);
        // The report's line for the item goes between those of its step.
        AppReport::shared().updateStatus(QStringLiteral("found ") + record.extensionId);
    });
    told.lines = AppReport::shared().buildStatusHistory();
    return told;
}

// 32 letters from a to p, as the browsers' identifiers are.
QString identifier(int index)
{
    QString id;
    unsigned value = unsigned(index + 1) * 2654435761u;
    for (int letter = 0; letter < 32; ++letter) {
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
        switch (index % 5) {
        case 0:
            mac.addFileWithContents(
                version + "/manifest.json", R"({"name":"__MSG_title__","default_locale":"en","version":"1.0"})");
            mac.addFileWithContents(version + "/_locales/en/messages.json",
                QStringLiteral(R"({"title":{"message":"Localised %1"}})").arg(index).toUtf8());
            for (int file = 0; file < 40; ++file)
                mac.addFile(profile + "/Local Extension Settings/" + id + QStringLiteral("/%1.ldb").arg(file), 512);
            break;
        case 1:
            mac.addFileWithContents(version + "/manifest.json", "{ not json");
            break;
        case 2:
            mac.addFolder(profile + "/Extensions/" + id + "/empty");
            break;
        default:
            mac.addFileWithContents(version + "/manifest.json",
                QStringLiteral(R"({"name":"Plain %1","version":"2.%1","icons":{"16":"missing.png"}})")
                    .arg(index)
                    .toUtf8());
            mac.addFolder(profile + "/Sync Extension Settings/" + id, 1024);
            mac.addFolder(profile + "/IndexedDB/chrome-extension_" + id + "_0.indexeddb.blob", 2048);
            mac.addFolder(profile + "/databases/chrome-extension_" + id + "_0", 0);
            break;
        }
    }
}

class ChromiumScanStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SampleMac mac;
        addTo(mac);
        addExtensions(mac, chromeDefaultProfile(), 60);
        addExtensions(mac, operaFolder(), 30);
        ASSERT_TRUE(mac.build());
        ASSERT_TRUE(BrowserItems::group());
    }
};

} // namespace

TEST_F(ChromiumScanStepsTest, ThreadsTellTheItemsAndLinesOfAScanOneStepAfterAnother)
{
    const std::shared_ptr<ChromiumPluginScanner> scanners[] = {
        ChromePluginScanner::initWithGroup(BrowserItems::group(), nullptr),
        OperaPluginScanner::initWithGroup(BrowserItems::group(), nullptr),
    };
    for (const auto& scanner : scanners) {
        const Told serial = scan(scanner->steps(), 1);
        ASSERT_GE(serial.records.size(), 20) << "the fixture's extensions were found";
        for (const std::size_t threads : { std::size_t(2), ChromiumPluginScanner::kScanThreads, std::size_t(8) }) {
            // Several times: an order that depends on the threads' timing
            // shows only now and then.
            for (int run = 0; run < 5; ++run) {
                const Told parallel = scan(scanner->steps(), threads);
                ASSERT_EQ(parallel.records, serial.records) << threads << " threads, run " << run;
                ASSERT_EQ(parallel.lines, serial.lines) << threads << " threads, run " << run;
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
    const QStringList expected {
        QStringLiteral("Start search caches of extension at \"%1\" [%2]...").arg(folder, kTabTidy),
        QStringLiteral("Start collect deps of extension %1...").arg(kTabTidy),
        QStringLiteral("End collect deps of extension %1...").arg(kTabTidy),
        QStringLiteral("found ") + kTabTidy,
        QStringLiteral("End search caches of extension at \"%1\" [%2]...").arg(folder, kTabTidy),
    };
    const qsizetype first = told.lines.indexOf(expected.first());
    ASSERT_GE(first, 0);
    EXPECT_EQ(told.lines.mid(first, expected.size()), expected);
    EXPECT_EQ(told.lines.first(), "Start scan chrome profile Default...");
    EXPECT_EQ(told.lines.last(), "End scan chrome profile Profile 1...");
    EXPECT_LT(told.lines.indexOf("End scan chrome profile Default..."),
        told.lines.indexOf("Start scan chrome profile Profile 1..."));
}
