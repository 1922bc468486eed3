// The knowledge base's document as its readers see it: any text parses to a
// document or to none, and every reader of every section answers.
// libFuzzer: -max_len=32768 -dict=fuzz/kb.dict
// asan: malloc_context_size=4
// seeds: Resources/KnowledgeBase

#include "FuzzSupport.h"

#include "Model/KnowledgeBase/CustomRemovalScript.h"
#include "Model/KnowledgeBase/KBXMLBundleScripts.h"
#include "Model/KnowledgeBase/KBXMLCustomDomainDefinition.h"
#include "Model/KnowledgeBase/KBXMLDocument.h"
#include "Model/KnowledgeBase/KBXMLDomain.h"
#include "Model/KnowledgeBase/KBXMLDomainGroup.h"
#include "Model/KnowledgeBase/KBXMLDomainSeparator.h"
#include "Model/KnowledgeBase/KBXMLFile.h"
#include "Model/KnowledgeBase/KBXMLFileGroup.h"
#include "Model/KnowledgeBase/KBXMLRule.h"
#include "Model/KnowledgeBase/KBXMLRuleFilter.h"
#include "Model/KnowledgeBase/KBXMLScript.h"
#include "Model/KnowledgeBase/KBXMLScriptsContainer.h"
#include "Model/KnowledgeBase/KBXMLSeparatorWord.h"
#include "Model/KnowledgeBase/KBXMLSubdomain.h"
#include "Model/KnowledgeBase/KBXMLTypedSeparator.h"
#include "Model/KnowledgeBase/SearchRule.h"

namespace {

// Every result is thrown away: what counts is that each getter returns on input of any shape. The
// conversion to a SearchRule comes last and runs for nested rules too, because each level of the
// recursion ends with it.
void readRule(const KBXMLRule& rule)
{
    (void)rule.path();
    (void)rule.deep();
    (void)rule.fdeep();
    (void)rule.fname();
    // The first callback takes nested rules, the second the filters beside them. A rule within a
    // rule within a rule is three calls deep; nothing here limits that depth, so only the length
    // of the input does.
    rule.iterateSubItemsWithSubRulesAction([](const auto& subRule) { readRule(*subRule); },
        [](const auto& filter) {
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
        });
    (void)SearchRule::initWithKBXMLRule(rule);
}

// Walks one domain down to its leaves: its own attributes, then each group, then the path of each
// file in the group.
void readDomain(const KBXMLDomain& domain)
{
    (void)domain.domain();
    (void)domain.parentDomain();
    (void)domain.isSystem();
    (void)domain.isSeparateApp();
    (void)domain.isCommonDomain();
    domain.iterateGroups([](const auto& group) {
        (void)group->groupName();
        (void)group->isSystem();
        (void)group->dependencyType();
        group->iterateFiles([](const auto& file) { (void)file->path(); });
    });
}

// Accepts a null container, so that callers can hand over a bundle's script lists without testing
// them first.
void readScripts(const std::shared_ptr<KBXMLScriptsContainer>& container)
{
    if (!container)
        return;
    container->iterateScripts([](const auto& script) {
        // Each script is converted before it is asked, since the version match belongs to the
        // converted form. The version asked for is fixed; only the script varies with the input.
        const auto removal = CustomRemovalScript::initWithScript(*script);
        (void)removal->versionPatternMatches(QStringLiteral("1.2.3"));
    });
}

// Each section is fetched and tested on its own, so a document with nothing but domains still has
// those read, and a missing section skips just its own block.
void readDocument(KBXMLDocument& document)
{
    if (auto rules = document.rules())
        rules->iterateRules([](const auto& rule) { readRule(*rule); });
    if (auto separators = document.separators()) {
        separators->iterateDomainSeparators([](const auto& separator) {
            (void)separator->domainIdentifier();
            separator->iterateTypedSeparators([](const auto& typed) {
                (void)typed->separatorType();
                typed->iterateSeparatorWords([](const auto& word) { (void)word->word(); });
            });
        });
    }
    if (auto domains = document.domains())
        domains->iterateDomains([](const auto& domain) { readDomain(*domain); });
    if (auto groups = document.domainGroups()) {
        groups->iterateDomainGroups([](const auto& group) {
            (void)group->domainId();
            (void)group->name();
            (void)group->path();
            group->iterateOverSubdomains([](const auto& subdomain) { (void)subdomain->domainId(); });
        });
    }
    if (auto custom = document.customDomains()) {
        // The rule text is fetched here but not evaluated.
        custom->iterateOverCustomDomains([](const auto& definition) {
            (void)definition->domainId();
            (void)definition->rawJSON();
        });
    }
    if (auto scripts = document.customScripts()) {
        scripts->iterateBundleScripts([](const auto& bundle) {
            (void)bundle->domainIdentifier();
            // Either list may be null, for a bundle with scripts for one side only; readScripts
            // returns at once then.
            readScripts(bundle->preremovalScripts());
            readScripts(bundle->postremovalScripts());
        });
    }
    if (auto skipList = document.systemSkipList())
        (void)skipList->expandedPaths();
}

} // namespace

// Bytes that give no document end the run quietly. There is no FUZZ_CHECK on the answers, so a
// failure shows only as a crash, a sanitizer report or a limit of the fuzzer being exceeded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A function-local static is initialised once per process, so the preparation is not repeated
    // for each input.
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    if (const auto document = KBXMLDocument::initWithData(FuzzSupport::bytes(data, size)))
        readDocument(*document);
    return 0;
}
