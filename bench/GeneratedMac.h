#pragma once

// A large generated Mac for the benchmarks: 300 applications of 60 vendors,
// 1,000 bundle identifiers (installed applications, removed ones of the same
// vendors, vendors with nothing installed) and files under ~/Library filled up
// to a number of entries; plus the timing helpers the benchmarks share. Each
// benchmark is one translation unit, so the header holds the code itself.

#include "MainLoopWatchdog.h"

#include "Core/PathsGenerator.h"
#include "Platform/Foundation/Error.h"
#include "tests/fixtures/SampleMac.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Vendors = 60;
constexpr int AppsPerVendor = 5;
constexpr int RemovedPerVendor = 7; // applications of installed vendors that are gone
constexpr int GoneVendors = 70; // vendors with nothing installed any more
constexpr int ToolsPerGoneVendor = 4;
constexpr int TargetEntries = 100000;
constexpr int Runs = 5;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Wall-clock time and the processor time of the calling thread (user and
// system), from the same start. The host is shared, so the figures compared
// are processor times; the wall-clock times are shown beside them.
class Stopwatch {
public:
    Stopwatch() { restart(); }
    void restart()
    {
        m_wall = Clock::now();
        m_processor = threadProcessorMilliseconds();
    }
    double wall() const { return millisecondsSince(m_wall); }
    double processor() const { return threadProcessorMilliseconds() - m_processor; }

private:
    Clock::time_point m_wall;
    double m_processor = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

[[maybe_unused]] long peakResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The generated Mac.

enum class Kind { Installed, Removed, Gone };

struct Identifier {
    std::string bundleId;
    std::string name; // the product's name, unique
    std::string vendorFolder; // its vendor's folder in Application Support
    Kind kind = Kind::Installed;
    int index = 0; // of the product within its vendor
    bool hasContainer = false;
};

struct MacPlan {
    std::vector<Identifier> identifiers;
    QStringList applicationPaths;
};

// 1,020 invented product names, none a word of another; with a third
// part, 5,100 more (a Mac of more applications takes these for all).
std::string productName(int index, bool threeParts = false)
{
    static const char* const third[] = { "ary", "ette", "ling", "ton", "wick" };
    static const char* const first[] = { "Bright", "Cobalt", "Drift", "Ember", "Fable", "Glimmer", "Harbor", "Iris",
        "Juniper", "Kestrel", "Lumen", "Marble", "Nimbus", "Onyx", "Pebble", "Quarry", "Russet", "Saffron", "Tundra",
        "Umber", "Velvet", "Willow", "Xenon", "Yarrow", "Zephyr", "Alder", "Bramble", "Cinder", "Dune", "Fjord" };
    static const char* const second[] = { "note", "draw", "sync", "mail", "cast", "scan", "play", "keep", "beam",
        "fold", "grid", "hive", "jot", "knit", "loom", "mint", "nest", "orbit", "pane", "quill", "reel", "sift", "tide",
        "vault", "wave", "yield", "zest", "forge", "glyph", "patch", "shelf", "track", "weave", "crate" };
    constexpr int seconds = int(sizeof(second) / sizeof(second[0]));
    constexpr int thirds = int(sizeof(third) / sizeof(third[0]));
    if (threeParts)
        return std::string(first[index / thirds / seconds]) + second[index / thirds % seconds] + third[index % thirds];
    return std::string(first[index / seconds]) + second[index % seconds];
}

std::string twoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", value);
    return text;
}

// The Mac of the given number of vendors of five applications each (60:
// 300 applications; 400: 2,000).
MacPlan planMac(int vendors = Vendors)
{
    MacPlan plan;
    int names = 0;
    const bool threeParts = vendors != Vendors;
    for (int vendor = 0; vendor < vendors; ++vendor) {
        const std::string prefix = "com.vendor" + twoDigits(vendor);
        const std::string folder = "Vendor" + twoDigits(vendor);
        for (int app = 0; app < AppsPerVendor + RemovedPerVendor; ++app) {
            Identifier identifier { prefix + ".app" + std::to_string(app), productName(names++, threeParts), folder,
                app < AppsPerVendor ? Kind::Installed : Kind::Removed, app, false };
            identifier.hasContainer = identifier.kind == Kind::Installed ? app % 2 == 0 : app % 3 == 0;
            plan.identifiers.push_back(identifier);
            if (identifier.kind != Kind::Installed)
                continue;
            // Every sixth vendor keeps its applications in a suite folder.
            const QString where = vendor % 6 == 0
                ? QStringLiteral("/Applications/%1 Suite").arg(QString::fromStdString(folder))
                : QStringLiteral("/Applications");
            plan.applicationPaths << where + QLatin1Char('/') + QString::fromStdString(identifier.name)
                    + QStringLiteral(".app");
        }
    }
    static const char* const domains[] = { "org", "net", "io" };
    for (int vendor = 0; vendor < GoneVendors; ++vendor) {
        const std::string prefix = std::string(domains[vendor % 3]) + ".gonevendor" + twoDigits(vendor);
        for (int tool = 0; tool < ToolsPerGoneVendor; ++tool) {
            plan.identifiers.push_back({ prefix + ".tool" + std::to_string(tool), productName(names++, threeParts),
                "Gone Vendor " + twoDigits(vendor), Kind::Gone, tool, tool == 0 });
        }
    }
    return plan;
}

// Writes the bulk of ~/Library with plain system calls: the fixed layout
// first, then files spread over the "leaf" folders until the target count.
class LibraryWriter {
public:
    explicit LibraryWriter(std::string library)
        : m_library(std::move(library))
    {
    }

    void folder(const std::string& relative)
    {
        if (::mkdir((m_library + '/' + relative).c_str(), 0755) == 0)
            ++m_entries;
    }
    void file(const std::string& relative, size_t bytes = 0)
    {
        static const std::string filler(512, 'x');
        const int fd = ::open((m_library + '/' + relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        const bool written = bytes == 0 || ::write(fd, filler.data(), std::min(bytes, filler.size())) > 0;
        ::close(fd);
        if (written)
            ++m_entries;
    }
    // A folder that receives the generated files, named from the stem.
    void leafFolder(const std::string& relative, std::string stem, std::string extension)
    {
        folder(relative);
        m_leaves.push_back({ relative, std::move(stem), std::move(extension) });
    }
    void fillLeavesUpTo(int entries)
    {
        if (m_leaves.empty())
            return;
        for (int index = 0; m_entries < entries; ++index) {
            const Leaf& leaf = m_leaves[size_t(index) % m_leaves.size()];
            const int number = index / int(m_leaves.size());
            file(leaf.folder + '/' + leaf.stem + std::to_string(number) + leaf.extension, number % 4 == 0 ? 200 : 0);
        }
    }
    int entries() const { return m_entries; }

private:
    struct Leaf {
        std::string folder;
        std::string stem;
        std::string extension;
    };
    std::string m_library;
    std::vector<Leaf> m_leaves;
    int m_entries = 0;
};

void writeContainer(LibraryWriter& writer, const Identifier& identifier)
{
    const std::string container = "Containers/" + identifier.bundleId;
    writer.folder(container);
    writer.folder(container + "/Data");
    writer.folder(container + "/Data/Library");
    writer.folder(container + "/Data/Library/Preferences");
    writer.file(container + "/Data/Library/Preferences/" + identifier.bundleId + ".plist", 300);
    writer.leafFolder(container + "/Data/Library/Caches", "blob-", ".cache");
}

void writeInstalled(LibraryWriter& writer, const Identifier& identifier)
{
    const std::string& id = identifier.bundleId;
    const std::string support = "Application Support/" + identifier.vendorFolder + '/' + identifier.name;
    writer.folder("Application Support/" + identifier.vendorFolder);
    writer.folder(support);
    writer.leafFolder(support + "/Data", "record-", ".db");
    writer.folder(support + "/Plugins");
    writer.file(support + "/Plugins/plugin-1.dat", 200);
    writer.file(support + "/Plugins/plugin-2.dat", 200);
    writer.file(support + "/settings.json", 200);
    writer.folder("Caches/" + id);
    writer.file("Caches/" + id + "/Cache.db", 200);
    writer.leafFolder("Caches/" + id + "/fsCachedData", "F", "");
    writer.leafFolder("Logs/" + identifier.name, "session-", ".log");
    writer.folder("Saved Application State/" + id + ".savedState");
    writer.file("Saved Application State/" + id + ".savedState/windows.plist", 200);
    writer.file("Saved Application State/" + id + ".savedState/data.data", 200);
    switch (identifier.index) {
    case 0: // an updater's cache: part of a domain
        writer.folder("Caches/" + id + ".ShipIt");
        writer.file("Caches/" + id + ".ShipIt/update.log", 200);
        break;
    case 1: // a log that begins with the name
        writer.file("Logs/" + identifier.name + " Sync.log", 200);
        break;
    case 2:
        writer.folder("HTTPStorages/" + id);
        writer.file("HTTPStorages/" + id + "/httpstorages.sqlite", 200);
        break;
    case 3:
        writer.folder("WebKit/" + id);
        writer.folder("WebKit/" + id + "/WebsiteData");
        break;
    default:
        break;
    }
    if (identifier.hasContainer)
        writeContainer(writer, identifier);
}

void writeRemoved(LibraryWriter& writer, const Identifier& identifier)
{
    writer.leafFolder("Caches/" + identifier.bundleId, "F", "");
    if (identifier.kind == Kind::Gone) {
        writer.folder("Application Support/" + identifier.vendorFolder);
        writer.leafFolder("Application Support/" + identifier.vendorFolder + '/' + identifier.name, "item-", ".dat");
    } else if (identifier.index % 2 == 0) {
        writer.leafFolder("Application Support/" + identifier.bundleId, "item-", ".dat");
    }
    if (identifier.hasContainer)
        writeContainer(writer, identifier);
}

// Files no rule or domain names, and the system's own.
void writeOthers(LibraryWriter& writer)
{
    for (int index = 0; index < 40; ++index)
        writer.leafFolder("Caches/misc-cache-" + std::to_string(index), "part-", ".tmp");
    for (int index = 0; index < 20; ++index)
        writer.leafFolder("Application Support/Shared Thing " + std::to_string(index), "chunk-", ".bin");
    for (int index = 0; index < 60; ++index)
        writer.file("Logs/system-" + std::to_string(index) + ".log", 200);
    writer.file("Caches/.DS_Store", 200);
    writer.leafFolder("Caches/CloudKit", "ck-", ".db");
    writer.leafFolder("Application Support/CrashReporter", "report-", ".plist");
}

// Lays out the Mac: the applications and the preferences of every
// identifier through the sample-Mac builder, the rest directly. Answers the
// number of entries written under ~/Library, or -1.
int generateMac(const MacPlan& plan, int targetEntries)
{
    SampleMac mac;
    std::map<QString, const Identifier*> byBundleName;
    for (const Identifier& identifier : plan.identifiers)
        byBundleName[QString::fromStdString(identifier.name) + QStringLiteral(".app")] = &identifier;
    for (int index = 0; index < plan.applicationPaths.size(); ++index) {
        const QString& path = plan.applicationPaths.at(index);
        const Identifier* identifier = byBundleName.at(path.section(QLatin1Char('/'), -1));
        mac.addApplication({ .name = QString::fromStdString(identifier->name),
            .bundleId = QString::fromStdString(identifier->bundleId),
            .folder = path.section(QLatin1Char('/'), 0, -2) });
    }
    for (const Identifier& identifier : plan.identifiers) {
        mac.addPreferences(
            QStringLiteral("~/Library/Preferences/%1.plist").arg(QString::fromStdString(identifier.bundleId)),
            { { QStringLiteral("NSWindow Frame"), QStringLiteral("0 0 800 600") } });
    }
    mac.addFile(QStringLiteral("~/Library/Preferences/.GlobalPreferences.plist"), 300);
    Platform::Error error;
    if (!mac.build(&error)) {
        std::fprintf(stderr, "the sample Mac was not written: %s\n", qPrintable(error.localizedDescription()));
        return -1;
    }

    LibraryWriter writer(PathsGenerator::GetInstance().getHomeDirectory().toStdString() + "/Library");
    for (const char* folder :
        { "Application Support", "Caches", "Containers", "Logs", "Saved Application State", "HTTPStorages", "WebKit" })
        writer.folder(folder);
    for (const Identifier& identifier : plan.identifiers) {
        if (identifier.kind == Kind::Installed)
            writeInstalled(writer, identifier);
        else
            writeRemoved(writer, identifier);
    }
    writeOthers(writer);
    const int preferences = int(plan.identifiers.size()) + 1;
    writer.fillLeavesUpTo(targetEntries - preferences);
    return writer.entries() + preferences;
}

} // namespace
