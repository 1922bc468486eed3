#pragma once

#include "Model/AppDependenciesSearch/BundleIdentityProvider.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/KnowledgeBase/KnowledgeBaseUpdater.h"
#include "Model/KnowledgeBase/SystemDomainsProvider.h"

#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

class DependenciesTreeSeparator;
class RuleFoldersReadAhead;
class FileItem;
class KBSeparators;
class KBXMLCustomDomains;
class KBXMLCustomScripts;
class KBXMLDocument;
class KBXMLDomain;
class KBXMLDomainGroup;
class KBXMLDomainGroups;
class KBXMLDomains;
class KBXMLFileGroup;
class KBXMLRules;
class KBXMLSeparators;
class KBXMLSystemSkipList;
class KnowledgeRecord;
class KnowledgeRecordCustomDomainDefinition;
class KnowledgeRecordDomainGroup;
class KnowledgeRecordGroup;
class KnowledgeRecordRemovalScripts;
class SearchRule;

// The rules database of the program: search rules, known files and domains,
// domain groups, name separators, removal scripts and identities for bundles
// without a bundle identifier, read from the stored copy (the downloaded one
// first, the embedded one as fallback), plus the built-in system domains.
//
// The tables of one load form a generation that is published whole, so a
// reader on another thread sees the old tables or the new ones, never a mix.
// A load started by an update replaces them only at the next file search.
class KnowledgeBase : public KnowledgeBaseUpdaterListener,
                      public SystemDomainsProvider,
                      public BundleIdentityProvider,
                      public std::enable_shared_from_this<KnowledgeBase> {
public:
    using RecordGroups = QHash<QString, std::shared_ptr<KnowledgeRecordGroup>>;
    using ScriptsList = QList<std::shared_ptr<KnowledgeRecordRemovalScripts>>;
    using RuleCondition = std::function<bool(const SearchRule&)>;
    using RecordBlock = std::function<void(const std::shared_ptr<KnowledgeRecord>&)>;

    // The shared instance, created (and loaded) once on first use; it is
    // also registered with the bundle exclude list and the domain identifier
    // builder.
    static std::shared_ptr<KnowledgeBase> sharedInstance();
    // Starts the shared instance's first read on a thread of its own and
    // returns at once; its readers wait for it (KnowledgeBaseReadAhead).
    // Nothing once it is read.
    static void readSharedInstanceAhead();
    // For tests that run many cases in one process: the next
    // sharedInstance() reads the knowledge base anew, from what is stored
    // then.
    static void forgetSharedInstanceForTesting();
    // A new instance: loads, then creates the updater with itself as
    // listener (which may start the automatic check).
    static std::shared_ptr<KnowledgeBase> init();
    // A new instance loaded from a decoded document alone: no stored copy,
    // no updater (for the fuzz target of the whole load).
    static std::shared_ptr<KnowledgeBase> initWithDocumentData(const QByteArray& plain);

    ~KnowledgeBase() override;

    // "66 [embedded]" or "70 [downloaded]".
    QString versionDescription() const;
    std::shared_ptr<KBSeparators> separators() const;
    std::shared_ptr<KnowledgeBaseUpdater> updater() const;

    std::shared_ptr<KnowledgeRecordGroup> groupByDomainIdentifier(
        const std::shared_ptr<DomainIdentifier>& domain) const;
    // The domain group of which the domain is a member.
    std::shared_ptr<KnowledgeRecordDomainGroup> groupBySubdomainIdentifier(
        const std::shared_ptr<DomainIdentifier>& domain) const;
    // True only for a domain whose group says system.
    bool isSystemDomainIdentifier(const std::shared_ptr<DomainIdentifier>& domain) const override;
    // A domain whose group states nothing inherits the parent's answer.
    bool isSystemDomainIdentifier(const std::shared_ptr<DomainIdentifier>& domain, bool ifParentSystemBundle) const;
    // The identity of a bundle without a bundle identifier, from the custom
    // domain definitions tested on its Info.plist; none when none accepts.
    std::shared_ptr<DomainIdentifier> idForBundleWithoutIdAtPath(const QString& path) const override;

    // Reloads when a newer copy was stored since the last load.
    void prepareForUse();

    // The knowledge base's part of one file search, in this order.
    void prepareForNewSeparation();
    void createDomainsForSeparator(const std::shared_ptr<DependenciesTreeSeparator>& separator);
    // The rules' walks, one after another in the rules' order on the
    // caller's thread, while a few threads of their own read ahead the
    // folders the walks will list that were not read at rest: those the
    // separator was handed at its scan's start (it lets go of them at the
    // walks' end), or ones started now.
    void findDependenciesForSeparator(
        const std::shared_ptr<DependenciesTreeSeparator>& separator, const RuleCondition& withCondition);
    // Starts reading ahead the folders of the rules that meet the condition,
    // in the rules' order, on the threads the object makes.
    std::unique_ptr<RuleFoldersReadAhead> readRuleFoldersAhead(const RuleCondition& withCondition) const;
    // How many threads read the rules' folders ahead of their walks (0:
    // none): a few, as the kernel reads folders apart on several processors
    // and a walk finds most of what it lists read ahead. Whatever the count,
    // the walks find the same.
    static constexpr std::size_t DefaultFolderReadingThreads = 3;
    static void setFolderReadingThreads(std::size_t threads);
    void addNotUsedRecordsToSeparator(const std::shared_ptr<DependenciesTreeSeparator>& separator);

    // Calls the block with every record of exactly this file (name first,
    // then the whole path, case-sensitive), newest first, marking each used.
    void enumerateRecordsForFileItem(const std::shared_ptr<FileItem>& item, const RecordBlock& usingBlock) const;

    // For an application the scripts of its own domain; for a leftover also
    // those of every domain one or more dot levels below it.
    ScriptsList preremovalScriptsForId(const std::shared_ptr<DomainIdentifier>& domain, bool forLeftover) const;
    ScriptsList postremovalScriptsForId(const std::shared_ptr<DomainIdentifier>& domain, bool forLeftover) const;

    // A newer copy was stored: reload before the next use; an automatic
    // update also tells the program.
    void onKnowledgeBaseUpdated(int source) override;

    RecordGroups recordGroups() const;
    void setRecordGroups(RecordGroups groups);

    // Loads the tables anew from the stored copy.
    void parseDataBase();

    // What a loaded generation holds (for the diagnostic report and tests).
    QList<std::shared_ptr<SearchRule>> searchRules() const;
    QList<std::shared_ptr<KnowledgeRecordCustomDomainDefinition>> customDomainDefinitions() const;

private:
    struct Tables;

    KnowledgeBase();

    std::shared_ptr<const Tables> tables() const;

    bool parseDataFromFileDownloaded(Tables& tables, bool downloaded);
    // False when the text is no knowledge-base document.
    bool parseDocument(Tables& tables, const QByteArray& plain);
    void loadSystemBundleIds(Tables& tables);
    void parseRules(Tables& tables, const std::shared_ptr<KBXMLRules>& reader);
    void parseSeparators(Tables& tables, const std::shared_ptr<KBXMLSeparators>& reader);
    void parseDomains(Tables& tables, const std::shared_ptr<KBXMLDomains>& reader);
    void parseDataForDomain(Tables& tables, const KBXMLDomain& reader);
    void parseDataForGroup(
        Tables& tables, const KBXMLFileGroup& reader, const std::shared_ptr<KnowledgeRecordGroup>& usingKnowledgeGroup);
    void parseDomainGroups(Tables& tables, const std::shared_ptr<KBXMLDomainGroups>& reader);
    void parseDataForDomainGroup(Tables& tables, const KBXMLDomainGroup& reader);
    void parseDataForCustomDomains(Tables& tables, const std::shared_ptr<KBXMLCustomDomains>& reader);
    void parseDataForCustomScripts(Tables& tables, const std::shared_ptr<KBXMLCustomScripts>& reader);
    void applySystemSkipList(const std::shared_ptr<KBXMLSystemSkipList>& reader);
    static void addGroup(Tables& tables, const std::shared_ptr<KnowledgeRecordGroup>& group);
    static void addRecord(Tables& tables, const std::shared_ptr<KnowledgeRecord>& record);
    static void addRecordToSeparator(
        const std::shared_ptr<KnowledgeRecord>& record, const std::shared_ptr<DependenciesTreeSeparator>& separator);
    static ScriptsList removalScriptsForId(const std::shared_ptr<DomainIdentifier>& domain, bool forLeftover,
        const QHash<QString, std::shared_ptr<KnowledgeRecordRemovalScripts>>& fromScriptsContainer);

    std::atomic<bool> m_isNeedRecreate { false };
    // Serialises loads; readers only take the published generation.
    std::mutex m_loadLock;
    mutable std::mutex m_tablesLock;
    std::shared_ptr<Tables> m_tables;
    std::shared_ptr<KnowledgeBaseUpdater> m_updater;
};
