// Separating the related files of a large generated Mac: 300 applications of
// 60 vendors, 1,000 bundle identifiers and about 100,000 entries under
// ~/Library, then the same Mac with twice the entries.
//
// The walk is what the search rules of the shipped knowledge base read: the
// whole tree of each rule's folder. The separation is everything a run does
// besides that walk, on its serial working queue: a fresh separator, the
// applications and identifiers the applications search reports, the
// knowledge base's domains, every walked entry offered to the decision the
// way its rule offers it, the second chance for unplaced files, the settling
// of the domain tree and the delivery to a delegate that only counts. Each
// run walks afresh first, so the separation always meets new file items (a
// file item builds its full path on first request).
//
// Prints the figures of both Macs, "separation growth (2x files): <n>"
// (separation of the doubled Mac / separation of the first) and last
// "separation/walk ratio: <n>" for the first Mac: medians of the runs, in
// processor time of the thread doing the work (wall-clock times beside).
#include "Core/FileItem.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparatorDelegate.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/BundleGroupTree.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeNode.h"
#include "Model/AppsList/BundleIdItem.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/KnowledgeBase/SearchRule.h"
#include "Model/KnowledgeBase/SearchRuleResult.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "tests/fixtures/SampleMac.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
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

double threadProcessorMilliseconds()
{
    timespec time {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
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

long peakResidentKilobytes()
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

// 1,020 invented product names, none a word of another.
std::string productName(int index)
{
    static const char* const first[] = { "Bright", "Cobalt", "Drift", "Ember", "Fable", "Glimmer", "Harbor", "Iris",
        "Juniper", "Kestrel", "Lumen", "Marble", "Nimbus", "Onyx", "Pebble", "Quarry", "Russet", "Saffron", "Tundra",
        "Umber", "Velvet", "Willow", "Xenon", "Yarrow", "Zephyr", "Alder", "Bramble", "Cinder", "Dune", "Fjord" };
    static const char* const second[] = { "note", "draw", "sync", "mail", "cast", "scan", "play", "keep", "beam",
        "fold", "grid", "hive", "jot", "knit", "loom", "mint", "nest", "orbit", "pane", "quill", "reel", "sift", "tide",
        "vault", "wave", "yield", "zest", "forge", "glyph", "patch", "shelf", "track", "weave", "crate" };
    constexpr int seconds = int(sizeof(second) / sizeof(second[0]));
    return std::string(first[index / seconds]) + second[index % seconds];
}

std::string twoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", value);
    return text;
}

MacPlan planMac()
{
    MacPlan plan;
    int names = 0;
    for (int vendor = 0; vendor < Vendors; ++vendor) {
        const std::string prefix = "com.vendor" + twoDigits(vendor);
        const std::string folder = "Vendor" + twoDigits(vendor);
        for (int app = 0; app < AppsPerVendor + RemovedPerVendor; ++app) {
            Identifier identifier { prefix + ".app" + std::to_string(app), productName(names++), folder,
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
            plan.identifiers.push_back({ prefix + ".tool" + std::to_string(tool), productName(names++),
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
    for (int index = 0; index < plan.applicationPaths.size(); ++index) {
        const QString& path = plan.applicationPaths.at(index);
        const auto identifier = std::find_if(plan.identifiers.begin(), plan.identifiers.end(), [&](const auto& item) {
            return path.endsWith(QLatin1Char('/') + QString::fromStdString(item.name) + QStringLiteral(".app"));
        });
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
        std::fprintf(
            stderr, "separation: the sample Mac was not written: %s\n", qPrintable(error.localizedDescription()));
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

// The walk: the whole tree of every rule's folder.

struct WalkedFolder {
    std::shared_ptr<SearchRule> rule;
    std::shared_ptr<FileItem> root;
};

std::vector<WalkedFolder> walkRuleFolders(const std::shared_ptr<KnowledgeBase>& knowledgeBase)
{
    std::vector<WalkedFolder> folders;
    for (const std::shared_ptr<SearchRule>& rule : knowledgeBase->searchRules()) {
        const QString path = rule->path();
        if (path.isEmpty())
            continue;
        if (std::shared_ptr<FileItem> root = FileItem::createTreeForPath(path, -1))
            folders.push_back({ rule, std::move(root) });
    }
    return folders;
}

int64_t countEntriesBelow(const std::shared_ptr<FileItem>& item)
{
    int64_t count = 0;
    if (const auto children = item->getChildren()) {
        for (const auto& child : *children)
            count += 1 + countEntriesBelow(child);
    }
    return count;
}

// The separation.

class CountingDelegate : public DependenciesTreeSeparatorDelegate {
public:
    void foundAppInfo(const std::shared_ptr<BundleDepFileItem>&, const std::shared_ptr<DomainIdentifier>&) override
    {
        ++apps;
    }
    void foundDependendencies(const DepFileItems& set, const std::shared_ptr<DomainIdentifier>&, bool) override
    {
        ++domains;
        files += int64_t(set.size());
    }
    void onDependenciesTreeSeparatorComplete() override { ++completions; }

    std::atomic<int> apps = 0;
    std::atomic<int> domains = 0;
    std::atomic<int64_t> files = 0;
    std::atomic<int> completions = 0;
};

// Offers the walked entries below a folder as the rule's walk does: each
// entry its filters hand over, with the nearest accepted entry above it as
// parent, then the entries inside it when the filters go deeper.
class RuleFeeder {
public:
    RuleFeeder(const std::shared_ptr<DependenciesTreeSeparator>& separator, const std::shared_ptr<SearchRule>& rule)
        : m_separator(separator)
        , m_result(rule->result())
    {
    }

    void feedFolder(const std::shared_ptr<FileItem>& folder, int64_t deep, const std::shared_ptr<DepFileItem>& parent)
    {
        const std::optional<FileItem::Children> children = folder->getChildren();
        if (!children)
            return;
        for (auto it = children->cbegin(); it != children->cend(); ++it)
            feedItem(it.value(), deep + 1, parent);
    }

    int64_t offered = 0;
    int64_t accepted = 0;

private:
    void feedItem(const std::shared_ptr<FileItem>& item, int64_t deep, const std::shared_ptr<DepFileItem>& parent)
    {
        m_result->updateForFileItem(item, deep);
        const bool separate = m_result->separate();
        const bool goDeeper = m_result->goDeeper();
        const int32_t group = m_result->group();
        const bool isSystemItem = m_result->isSystemItem();
        const std::shared_ptr<DomainIdentifier> domain = m_result->domainIdentifier();

        std::shared_ptr<DepFileItem> parentBelow = parent;
        if (separate && group != -1) {
            const std::shared_ptr<DepFileItem> found = DepFileItem::initWithFileItem(item, group);
            bool isAccepted = false;
            if (isSystemItem)
                isAccepted = m_separator->addSystemDepItem(found);
            else if (domain)
                isAccepted = m_separator->addDepItem(found, domain);
            else if (parent)
                isAccepted = m_separator->addDepItem(found, parent);
            else
                isAccepted = m_separator->addDepItem(found);
            ++offered;
            if (isAccepted) {
                ++accepted;
                parentBelow = found;
            }
        }
        if (goDeeper && item->isDir())
            feedFolder(item, deep, parentBelow);
    }

    std::shared_ptr<DependenciesTreeSeparator> m_separator;
    std::shared_ptr<SearchRuleResult> m_result;
};

// Processor times of the phases, and the wall-clock time of the whole.
struct SeparationRun {
    double wall = 0;
    double setup = 0;
    double decision = 0;
    double settling = 0;
    double delivery = 0;
    int64_t offered = 0;
    int64_t accepted = 0;
    size_t systemFiles = 0;
    size_t unplacedFiles = 0;
    size_t partlyPlacedParents = 0;
    double total() const { return setup + decision + settling + delivery; }
};

std::vector<std::shared_ptr<BundleIdItem>> identifierItems(const MacPlan& plan)
{
    std::vector<std::shared_ptr<BundleIdItem>> items;
    for (const Identifier& identifier : plan.identifiers) {
        // A container is strong evidence that the application was installed.
        if (auto item = BundleIdItem::bundleId(QString::fromStdString(identifier.bundleId), identifier.hasContainer))
            items.push_back(std::move(item));
    }
    return items;
}

SeparationRun separateOnce(const MacPlan& plan, const std::vector<WalkedFolder>& walked,
    const std::shared_ptr<KnowledgeBase>& knowledgeBase, const std::shared_ptr<CountingDelegate>& delegate)
{
    const auto queue = Platform::DispatchQueue::createSerial(QStringLiteral("com.oruvex.appslistmanager.background"));
    const std::vector<std::shared_ptr<BundleIdItem>> identifiers = identifierItems(plan);
    SeparationRun run;
    std::atomic<bool> done = false;
    queue->async([&] {
        const Stopwatch whole;
        Stopwatch phase;
        std::shared_ptr<DependenciesTreeSeparator> separator = DependenciesTreeSeparator::init(knowledgeBase);
        separator->setWorkingQueue(queue);
        separator->prepareForScan();
        separator->changeSkipUniqueIdentifiers({});
        // Fed here instead of by an applications search.
        separator->setDelegate(delegate);
        separator->onFoundAppsPaths(plan.applicationPaths);
        separator->onFoundBundleIdItems(identifiers);
        if (const auto groups = separator->bundleGroupTree())
            groups->distributeApps();
        knowledgeBase->prepareForNewSeparation();
        knowledgeBase->createDomainsForSeparator(separator);
        separator->prepareForStartFindAllDependenciesFiles();
        run.setup = phase.processor();

        phase.restart();
        for (const WalkedFolder& folder : walked) {
            separator->saveFileItemsTree(folder.root);
            RuleFeeder feeder(separator, folder.rule);
            feeder.feedFolder(folder.root, 0, nullptr);
            run.offered += feeder.offered;
            run.accepted += feeder.accepted;
        }
        separator->tryReseparateUnusedItems();
        run.decision = phase.processor();

        phase.restart();
        const std::weak_ptr<DependenciesTreeSeparator> weakSeparator = separator;
        separator->rootTreeElement()->addDepFileItemsToMainBundleTreeWithSearcher(
            [weakSeparator](const std::shared_ptr<DomainIdentifier>& domain) -> std::shared_ptr<BundleTreeNode> {
                const auto self = weakSeparator.lock();
                return self ? self->getTreeWithDomainIdentifier(domain, false) : nullptr;
            },
            true);
        run.settling = phase.processor();

        phase.restart();
        separator->addAllDependendenciesUsingDelegate();
        run.delivery = phase.processor();
        run.wall = whole.wall();

        run.systemFiles = separator->systemItems().size();
        run.unplacedFiles = separator->fullyNotProcessedItems().size();
        run.partlyPlacedParents = size_t(separator->partlyNotProcessedItems().size());
        // The group step the delivery posted finishes first, so that nothing
        // but this block holds the separator when it goes.
        Platform::DispatchQueue::main()->sync([] {});
        separator.reset();
        done = true;
    });
    // The main loop stays alive: the settling may wait for it, and the
    // delivery leaves the application groups to it.
    if (!Platform::RunLoop::runUntil([&] { return done.load(); }, 600.0))
        std::fprintf(stderr, "separation: a run did not finish within 10 minutes\n");
    queue->sync([] {});
    Platform::RunLoop::runFor(0.05);
    return run;
}

struct MacResult {
    int64_t entries = 0;
    double walk = 0; // processor time
    double walkWall = 0;
    SeparationRun separation; // the medians, phase by phase
    double separationTotal = 0; // processor time
    double separationWall = 0;
    double firstSeparation = 0; // processor time
};

MacResult measureMac(const char* label, const MacPlan& plan, const std::shared_ptr<KnowledgeBase>& knowledgeBase)
{
    std::vector<double> walks, walkWalls, totals, walls, setups, decisions, settlings, deliveries;
    SeparationRun last;
    MacResult result;
    int repeatedRuns = 0;
    for (int run = 0; run < Runs; ++run) {
        const Stopwatch walking;
        std::vector<WalkedFolder> walked = walkRuleFolders(knowledgeBase);
        walks.push_back(walking.processor());
        walkWalls.push_back(walking.wall());
        if (run == 0) {
            for (const WalkedFolder& folder : walked)
                result.entries += countEntriesBelow(folder.root);
        }
        const auto delegate = std::make_shared<CountingDelegate>();
        last = separateOnce(plan, walked, knowledgeBase, delegate);
        repeatedRuns += delegate->completions.load();
        totals.push_back(last.total());
        walls.push_back(last.wall);
        setups.push_back(last.setup);
        decisions.push_back(last.decision);
        settlings.push_back(last.settling);
        deliveries.push_back(last.delivery);
        if (run == Runs - 1) {
            std::printf("%s: delivered %d applications, %d file sets, %lld files\n", label, delegate->apps.load(),
                delegate->domains.load(), static_cast<long long>(delegate->files.load()));
        }
    }
    if (repeatedRuns > 0)
        std::fprintf(stderr, "separation: the applications search ran a separation of its own; figures are off\n");
    result.walk = median(walks);
    result.walkWall = median(walkWalls);
    result.separation = last;
    result.separation.setup = median(setups);
    result.separation.decision = median(decisions);
    result.separation.settling = median(settlings);
    result.separation.delivery = median(deliveries);
    result.separationTotal = median(totals);
    result.separationWall = median(walls);
    result.firstSeparation = totals.front();

    const SeparationRun& phases = result.separation;
    std::printf("%s: %lld entries walked, %lld offered to the decision, %lld accepted, %zu system, %zu unplaced, "
                "%zu folders with unplaced children\n",
        label, static_cast<long long>(result.entries), static_cast<long long>(phases.offered),
        static_cast<long long>(phases.accepted), phases.systemFiles, phases.unplacedFiles, phases.partlyPlacedParents);
    std::printf("%s: processor time, medians of %d: walk %.1f ms; separation %.1f ms (first run %.1f ms): "
                "set-up %.1f, decision %.1f, settling %.1f, delivery %.1f\n",
        label, Runs, result.walk, result.separationTotal, result.firstSeparation, phases.setup, phases.decision,
        phases.settling, phases.delivery);
    std::printf("%s: wall-clock, medians of %d: walk %.1f ms; separation %.1f ms\n", label, Runs, result.walkWall,
        result.separationWall);
    std::printf("%s: %.2f us per offered file (decision alone %.2f us); peak RSS %.1f MB\n", label,
        1000.0 * result.separationTotal / double(std::max<int64_t>(phases.offered, 1)),
        1000.0 * phases.decision / double(std::max<int64_t>(phases.offered, 1)), peakResidentKilobytes() / 1024.0);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (!SampleMac::isInsideSandbox()) {
        std::fprintf(stderr, "separation: run me inside the sandbox (bench/run separation)\n");
        return 64;
    }
    // The knowledge base is the one shipped in the Brisko.app built next to
    // this program.
    const QString bundle = QCoreApplication::applicationDirPath() + QStringLiteral("/../Brisko.app");
    if (!QFile::exists(bundle + QStringLiteral("/Contents/Resources/auth.cer"))) {
        std::fprintf(
            stderr, "separation: no knowledge base in %s (build the Brisko target first)\n", qPrintable(bundle));
        return 66;
    }
    Platform::Bundle::setMainBundlePathForTesting(bundle);
    const std::shared_ptr<KnowledgeBase> knowledgeBase = KnowledgeBase::sharedInstance();
    knowledgeBase->prepareForUse();

    const MacPlan plan = planMac();
    const QString library = PathsGenerator::GetInstance().getHomeDirectory() + QStringLiteral("/Library");
    std::vector<MacResult> results;
    for (const int factor : { 1, 2 }) {
        Platform::FileManager::defaultManager().removeItemAtPath(library);
        const auto start = Clock::now();
        const int written = generateMac(plan, factor * TargetEntries);
        if (written < 0)
            return 70;
        std::printf("Mac %dx: %lld applications of %d vendors, %zu domains, %d entries written under ~/Library "
                    "in %.1f s\n",
            factor, static_cast<long long>(plan.applicationPaths.size()), Vendors, plan.identifiers.size(), written,
            millisecondsSince(start) / 1000.0);
        const std::string label = "Mac " + std::to_string(factor) + "x";
        results.push_back(measureMac(label.c_str(), plan, knowledgeBase));
    }
    Platform::FileManager::defaultManager().removeItemAtPath(library);

    const MacResult& single = results.front();
    const MacResult& doubled = results.back();
    std::printf("wall-clock: separation growth (2x files) %.2f, separation/walk ratio %.3f\n",
        doubled.separationWall / single.separationWall, single.separationWall / single.walkWall);
    std::printf("decision growth (2x files): %.2f\n", doubled.separation.decision / single.separation.decision);
    std::printf("separation growth (2x files): %.2f\n", doubled.separationTotal / single.separationTotal);
    std::printf("separation/walk ratio: %.3f\n", single.separationTotal / single.walk);
    return 0;
}
