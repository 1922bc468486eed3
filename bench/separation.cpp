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
#include "Platform/Foundation/FileManager.h"
#include "GeneratedMac.h"
#include "Preamble.h"
#include "tests/fixtures/SampleMac.h"

#include <QCoreApplication>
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
    if (const FileItem::ChildList* children = item->childrenInNameOrder()) {
        for (const std::shared_ptr<FileItem>& child : *children)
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
        const FileItem::ChildList* children = folder->childrenInNameOrder();
        if (!children)
            return;
        for (const std::shared_ptr<FileItem>& child : *children)
            feedItem(child, deep + 1, parent);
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
        separator->joinRelatedDomains();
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
        separator->releaseSettlingNodeSets();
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
    if (const int status = Bench::preamble("separation", Bench::InSandbox | Bench::WithKnowledgeBase))
        return status;
    const std::shared_ptr<KnowledgeBase> knowledgeBase = KnowledgeBase::sharedInstance();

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
