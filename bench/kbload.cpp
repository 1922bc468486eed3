// Loading the embedded knowledge base as the program does at start-up:
// the whole KnowledgeBase (decode "auth.cer", parse the document, build the
// rules, records, groups, scripts and definitions), and, for comparison, the
// document readers alone.
//
// bench_kbload [auth.cer]: by default the file of the Brisko.app built next
// to this program. Prints the first (cold) load and the median of the
// following ones, then last "kbload/100ms ratio: <n>" for the cold load of
// the whole knowledge base, which is what start-up pays.
#include "Model/KnowledgeBase/DataDecompressor.h"
#include "Model/KnowledgeBase/KBXMLDocument.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/KnowledgeBase/SearchRule.h"
#include "Platform/Foundation/Bundle.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// The first run is reported by itself and the other 24 give the median, so there must be at least
// two.
constexpr int Runs = 25;

// Filled by readSections through callbacks that hold it by reference. Words and files count only
// those whose text is not null.
struct Counts {
    int rules = 0;
    int filters = 0;
    int words = 0;
    int domains = 0;
    int files = 0;
    int groups = 0;
    int definitions = 0;
    int scripts = 0;
    int skipped = 0;
};

// Reads the rule's values and drops them, since the reading is what is timed, then goes down into
// the sub-rules. Each nested rule adds one too, so this total can exceed the number of top-level
// rules printed at the end.
void countRule(const KBXMLRule& rule, Counts& counts)
{
    ++counts.rules;
    (void)rule.path();
    (void)rule.deep();
    (void)rule.fdeep();
    (void)rule.fname();
    // The first callback gets the sub-rules and recurs; the second gets the filters, where the
    // descent ends.
    rule.iterateSubItemsWithSubRulesAction([&](const auto& subRule) { countRule(*subRule, counts); },
        [&](const auto& filter) {
            // What the rule builder reads of a filter.
            (void)filter->deep();
            (void)filter->fileType();
            (void)filter->name();
            (void)filter->namePrefix();
            (void)filter->nameSuffix();
            (void)filter->separate();
            (void)filter->goDeeper();
            (void)filter->isSystem();
            (void)filter->domainIdentifier();
            (void)filter->group();
            ++counts.filters;
        });
}

// Every reader the knowledge base uses while it loads, with the values it reads.
Counts readSections(KBXMLDocument& document)
{
    Counts counts;
    // A section that comes back null is passed over and its counts stay 0; the same holds for the
    // sections below.
    if (auto rules = document.rules()) {
        rules->iterateRules([&](const auto& rule) { countRule(*rule, counts); });
    }
    if (auto separators = document.separators()) {
        separators->iterateDomainSeparators([&](const auto& domain) {
            (void)domain->domainIdentifier();
            domain->iterateTypedSeparators([&](const auto& table) {
                (void)table->separatorType();
                table->iterateSeparatorWords([&](const auto& word) { counts.words += word->word().isNull() ? 0 : 1; });
            });
        });
    }
    if (auto domains = document.domains()) {
        domains->iterateDomains([&](const auto& domain) {
            ++counts.domains;
            (void)domain->domain();
            (void)domain->parentDomain();
            (void)domain->isSystem();
            (void)domain->isSeparateApp();
            (void)domain->isCommonDomain();
            domain->iterateGroups([&](const auto& group) {
                (void)group->dependencyType();
                group->iterateFiles([&](const auto& file) { counts.files += file->path().isNull() ? 0 : 1; });
            });
        });
    }
    if (auto groups = document.domainGroups()) {
        groups->iterateDomainGroups([&](const auto& group) {
            ++counts.groups;
            // The callback does nothing: walking the subdomains is itself the work to be timed.
            group->iterateOverSubdomains([](const auto&) {});
        });
    }
    if (auto definitions = document.customDomains()) {
        definitions->iterateOverCustomDomains([&](const auto&) { ++counts.definitions; });
    }
    if (auto scripts = document.customScripts()) {
        scripts->iterateBundleScripts([&](const auto& bundle) {
            // Either container may be null; the scripts of both go into one total.
            for (const auto& container : { bundle->preremovalScripts(), bundle->postremovalScripts() }) {
                if (container) {
                    container->iterateScripts([&](const auto&) { ++counts.scripts; });
                }
            }
        });
    }
    if (auto skipList = document.systemSkipList()) {
        counts.skipped = int(skipList->items().size());
    }
    return counts;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // An argument changes only the file the second loop reads. The first loop loads the main
    // bundle's copy whatever is given here.
    const QString path = argc > 1
        ? QString::fromLocal8Bit(argv[1])
        : QCoreApplication::applicationDirPath() + QStringLiteral("/../Brisko.app/Contents/Resources/auth.cer");
    // Status 66 means the file is missing or cannot be opened, 65 that it does not decode.
    if (!QFile::exists(path)) {
        std::fprintf(stderr, "kbload: no knowledge base at %s (build the Brisko target in this build folder first)\n",
            qPrintable(path));
        return 66;
    }

    // The program's own load reads the copy of its main bundle.
    Platform::Bundle::setMainBundlePathForTesting(QCoreApplication::applicationDirPath() + QStringLiteral("/../Brisko.app"));
    std::vector<double> fullLoads;
    qsizetype loadedRules = 0;
    // The full loads come before the document readers, so the first of them is the first load in
    // this process. When the readers' own first load starts, the knowledge base has already been
    // loaded 25 times, so the two first figures do not start from the same state.
    for (int run = 0; run < Runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        std::shared_ptr<KnowledgeBase> base = KnowledgeBase::init();
        // The clock is read while base is still alive, so freeing the knowledge base is not timed.
        fullLoads.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        loadedRules = base->searchRules().size();
    }

    std::vector<double> milliseconds;
    Counts counts;
    qint64 packedSize = 0;
    for (int run = 0; run < Runs; ++run) {
        // Here the time runs from opening the file to releasing the document: reading, decoding,
        // parsing, every section reader and the wiping are in it.
        const auto start = std::chrono::steady_clock::now();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "kbload: cannot read %s\n", qPrintable(path));
            return 66;
        }
        const QByteArray packed = file.readAll();
        std::optional<QByteArray> plain = DataDecompressor::decompressData(packed);
        // A failed decode gives no document either, so the one check below covers both failures,
        // and past it plain is sure to hold a value.
        std::shared_ptr<KBXMLDocument> document = plain ? KBXMLDocument::initWithData(*plain) : nullptr;
        if (!document) {
            std::fprintf(stderr, "kbload: %s does not decode to a knowledge base\n", qPrintable(path));
            return 65;
        }
        // Overwritten by each run; the figures printed are those of the last.
        counts = readSections(*document);
        plain->fill('\0'); // as the program does once the document is read
        document.reset();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        packedSize = packed.size();
    }

    const double cold = milliseconds.front();
    // Sorting a copy without the first run keeps the cold load apart. Of 24 sorted values, index
    // 12 is the upper of the two middle ones.
    std::vector<double> warm(milliseconds.begin() + 1, milliseconds.end());
    std::sort(warm.begin(), warm.end());
    const double median = warm[warm.size() / 2];
    std::printf("knowledge base: %s, %lld bytes packed\n", qPrintable(path), static_cast<long long>(packedSize));
    std::printf("read: %d rules, %d filters, %d words, %d domains, %d files, %d groups, %d definitions, "
                "%d scripts, %d skip-list entries\n",
        counts.rules, counts.filters, counts.words, counts.domains, counts.files, counts.groups, counts.definitions,
        counts.scripts, counts.skipped);
    std::printf("document readers: first load %.2f ms; median of the next %d: %.2f ms\n", cold, Runs - 1, median);
    std::vector<double> warmFull(fullLoads.begin() + 1, fullLoads.end());
    std::sort(warmFull.begin(), warmFull.end());
    std::printf("knowledge base (%lld top-level rules): first load %.2f ms; median of the next %d: %.2f ms\n",
        static_cast<long long>(loadedRules), fullLoads.front(), Runs - 1, warmFull[warmFull.size() / 2]);
    // Uses the first full load, not the readers' first: 50 ms would print 0.500, and a value above
    // 1 means more than 100 ms.
    std::printf("kbload/100ms ratio: %.3f\n", fullLoads.front() / 100.0);
    return 0;
}
