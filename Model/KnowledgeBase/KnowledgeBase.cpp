/*
 * Reads the rules document into a set of tables and answers domain lookups, file searches and
 * removal-script queries from them. A load fills a private Tables object through the parse
 * methods, merges the built-in system domains in last, then swaps one pointer under m_tablesLock;
 * readers copy that pointer through tables() and work on without the lock. An update only raises
 * m_isNeedRecreate, which prepareForUse acts on when the next search begins. The records' used
 * flags tie the steps of a search together: they are cleared first, set as files are matched, and
 * finally tell which records are still to be added.
 */
#include "Model/KnowledgeBase/KnowledgeBase.h"

#include "Core/AppNotification.h"
#include "Core/FileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"
#include "Model/KnowledgeBase/BundleExcludeList.h"
#include "Model/KnowledgeBase/CDValidator.h"
#include "Model/KnowledgeBase/DataDecompressor.h"
#include "Model/KnowledgeBase/KBSeparators.h"
#include "Model/KnowledgeBase/KBXMLBundleScripts.h"
#include "Model/KnowledgeBase/KBXMLCustomDomainDefinition.h"
#include "Model/KnowledgeBase/KBXMLCustomDomains.h"
#include "Model/KnowledgeBase/KBXMLCustomScripts.h"
#include "Model/KnowledgeBase/KBXMLDocument.h"
#include "Model/KnowledgeBase/KBXMLDomain.h"
#include "Model/KnowledgeBase/KBXMLDomainGroup.h"
#include "Model/KnowledgeBase/KBXMLDomainGroups.h"
#include "Model/KnowledgeBase/KBXMLDomains.h"
#include "Model/KnowledgeBase/KBXMLFile.h"
#include "Model/KnowledgeBase/KBXMLFileGroup.h"
#include "Model/KnowledgeBase/KBXMLRule.h"
#include "Model/KnowledgeBase/KBXMLRules.h"
#include "Model/KnowledgeBase/KBXMLSystemSkipList.h"
#include "Model/KnowledgeBase/KnowledgeBaseSystemDomains.h"
#include "Model/KnowledgeBase/KnowledgeBaseReadAhead.h"
#include "Model/KnowledgeBase/KnowledgeBaseUpdater.h"
#include "Model/KnowledgeBase/KnowledgeRecord.h"
#include "Model/KnowledgeBase/KnowledgeRecordCustomDomainDefinition.h"
#include "Model/KnowledgeBase/KnowledgeRecordDomainGroup.h"
#include "Model/KnowledgeBase/KnowledgeRecordGroup.h"
#include "Model/KnowledgeBase/KnowledgeRecordRemovalScripts.h"
#include "Model/KnowledgeBase/NSUserDefaultsKnowledgeBase.h"
#include "Model/KnowledgeBase/SearchRule.h"
#include "Model/KnowledgeBase/RuleFoldersReadAhead.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/RegularFile.h"

#include <atomic>
#include <chrono>
#include <vector>

// One load's result. The containers are filled before the object is published and are not changed
// afterwards; a change means a new Tables. The records and groups they point to are shared and do
// change, such as a record's used flag.
struct KnowledgeBase::Tables {
    // Kept in the order the reader yields them, which is also the order in which the rules later
    // walk the disk.
    QList<std::shared_ptr<SearchRule>> searchRules;
    RecordGroups recordGroups;
    // The key is the bare file name and the value the head of a chain of records with that name:
    // /a/x.plist and /b/x.plist share the key x.plist. A lookup must therefore still compare the
    // whole path.
    QHash<QString, std::shared_ptr<KnowledgeRecord>> recordsByFileNames;
    // Keyed by member, not by group, so a group of three domains has three entries pointing to one
    // object.
    QHash<QString, std::shared_ptr<KnowledgeRecordDomainGroup>> domainGroupRecordByAppUniqueIdentifier;
    QHash<QString, std::shared_ptr<KnowledgeRecordRemovalScripts>> preremovalScriptsByDomainId;
    QHash<QString, std::shared_ptr<KnowledgeRecordRemovalScripts>> postremovalScriptsByDomainId;
    // idForBundleWithoutIdAtPath returns at the first definition that accepts, so the order of
    // this list decides between two that would both match.
    QList<std::shared_ptr<KnowledgeRecordCustomDomainDefinition>> customDomainDefinitions;
    std::shared_ptr<KBSeparators> separators;
};

namespace {

// Atomic because it may be set on one thread while a search starts on another. It is read once for
// each RuleFoldersReadAhead made, so a change counts from the next one on.
std::atomic<std::size_t> s_folderReadingThreads = KnowledgeBase::DefaultFolderReadingThreads;
// Folders handed over to the threads at a time, at most.
constexpr std::size_t FoldersPending = 16384;

// Lets addGroup file a group whose domain is null without dereferencing it; all such groups share
// one key, so the last one stays.
QString uniqueIdentifierOf(const std::shared_ptr<DomainIdentifier>& domain)
{
    return domain ? domain->uniqueIdentifier() : QString();
}

} // namespace

namespace {

// Held for the whole first load, so callers that arrive meanwhile wait and get the same instance.
// It is not recursive: nothing that runs inside init() on the same thread may call
// sharedInstance().
std::mutex g_sharedMutex;
std::shared_ptr<KnowledgeBase> g_shared; // under g_sharedMutex

} // namespace

std::shared_ptr<KnowledgeBase> KnowledgeBase::sharedInstance()
{
    std::lock_guard lock(g_sharedMutex);
    if (!g_shared) {
        // Whoever comes first reads it, on its own thread; its questions
        // to what the read fills do not wait for the read itself.
        const KnowledgeBaseReadAhead::Reading reading;
        // The reading object above lives to the end of this block, so it covers the load and both
        // registrations.
        std::shared_ptr<KnowledgeBase> made = init();
        // Both providers are set before g_shared is, while other callers still wait at the mutex,
        // so nobody receives an instance that these two do not know yet.
        BundleExcludeList::GetInstance().setSystemDomainsProvider(made);
        DomainIdentifierBuilder::shared().setBundleIdentityProvider(made);
        g_shared = std::move(made);
    }
    return g_shared;
}

void KnowledgeBase::readSharedInstanceAhead()
{
    {
        // The lock is released before the read is started, since that read takes the same mutex.
        // This check only saves a needless start; sharedInstance() checks again under the lock.
        std::lock_guard lock(g_sharedMutex);
        if (g_shared)
            return;
    }
    KnowledgeBaseReadAhead::start([] { sharedInstance(); });
}

void KnowledgeBase::forgetSharedInstanceForTesting()
{
    // A read started ahead and not yet begun would publish its copy later.
    KnowledgeBaseReadAhead::waitUntilRead();
    // Declared outside the locked block so that, if this is the last reference, the destructor
    // runs at the end of the function: after the mutex is released and both providers have been
    // reset.
    std::shared_ptr<KnowledgeBase> old;
    {
        std::lock_guard lock(g_sharedMutex);
        old = std::move(g_shared);
    }
    BundleExcludeList::GetInstance().setSystemDomainsProvider(nullptr);
    DomainIdentifierBuilder::shared().setBundleIdentityProvider(nullptr);
}

std::shared_ptr<KnowledgeBase> KnowledgeBase::init()
{
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<KnowledgeBase> base(new KnowledgeBase());
    base->parseDataBase();
    // The updater takes the object as a shared pointer, which does not exist yet inside the
    // constructor, so this step has to stay here. It follows the load because the updater may
    // start a check at once.
    base->m_updater = KnowledgeBaseUpdater::initWithListener(base);
    return base;
}

std::shared_ptr<KnowledgeBase> KnowledgeBase::initWithDocumentData(const QByteArray& plain)
{
    std::shared_ptr<KnowledgeBase> base(new KnowledgeBase());
    // Filled and assigned without locks, as no other thread can know this object yet.
    auto tables = std::make_shared<Tables>();
    // The result is not needed: text that is no document leaves the tables empty, and the instance
    // then knows only the built-in system domains.
    base->parseDocument(*tables, plain);
    base->loadSystemBundleIds(*tables);
    base->m_tables = std::move(tables);
    return base;
}

// Starts with an empty generation, so tables() gives a valid pointer even before the first load.
KnowledgeBase::KnowledgeBase()
    : m_tables(std::make_shared<Tables>())
{
}

KnowledgeBase::~KnowledgeBase() = default;

// The returned copy keeps its generation alive even if a load swaps in a new one. A method that
// needs several tables, or loops over one, should call this once and hold the result, since two
// calls can return two different generations.
std::shared_ptr<const KnowledgeBase::Tables> KnowledgeBase::tables() const
{
    std::lock_guard lock(m_tablesLock);
    return m_tables;
}

QString KnowledgeBase::versionDescription() const
{
    return KnowledgeBaseUpdater::versionDescription();
}

std::shared_ptr<KBSeparators> KnowledgeBase::separators() const
{
    return tables()->separators;
}

std::shared_ptr<KnowledgeBaseUpdater> KnowledgeBase::updater() const
{
    return m_updater;
}

KnowledgeBase::RecordGroups KnowledgeBase::recordGroups() const
{
    return tables()->recordGroups;
}

// Copies the current generation, replaces one table and publishes the copy, so a reader that holds
// the old one sees no change. The lock spans the copy and the swap; otherwise a load finishing in
// between would be overwritten. The next load replaces these groups again.
void KnowledgeBase::setRecordGroups(RecordGroups groups)
{
    std::lock_guard lock(m_tablesLock);
    auto next = std::make_shared<Tables>(*m_tables);
    next->recordGroups = std::move(groups);
    m_tables = std::move(next);
}

QList<std::shared_ptr<SearchRule>> KnowledgeBase::searchRules() const
{
    return tables()->searchRules;
}

QList<std::shared_ptr<KnowledgeRecordCustomDomainDefinition>> KnowledgeBase::customDomainDefinitions() const
{
    return tables()->customDomainDefinitions;
}

// Loading

void KnowledgeBase::parseDataBase()
{
    // Taken before m_tablesLock and held for the whole load, while m_tablesLock is held only for
    // moments, so readers are not kept waiting by file reading or parsing. Keep this order of the
    // two locks.
    std::lock_guard loadLock(m_loadLock);
    // Cleared before anything is read: an update that arrives during the load raises it again and
    // leads to another load. Cleared at the end, it would wipe out that update.
    m_isNeedRecreate = false;
    const std::shared_ptr<const Tables> previous = tables();
    auto next = std::make_shared<Tables>();
    // Kept from an earlier load when no copy can be read.
    next->separators = previous->separators;
    // The other tables start empty. If neither copy can be read, only these two and the built-in
    // system domains are left.
    next->customDomainDefinitions = previous->customDomainDefinitions;
    parseDataFromFileDownloaded(*next, true);
    // Has to follow the document. In the other order addGroup would replace a built-in group with
    // the document's group for the same domain, and with it the system mark.
    loadSystemBundleIds(*next);
    std::lock_guard lock(m_tablesLock);
    m_tables = std::move(next);
}

bool KnowledgeBase::parseDocument(Tables& tables, const QByteArray& plain)
{
    const std::shared_ptr<KBXMLDocument> document = KBXMLDocument::initWithData(plain);
    // The only failing exit, taken before any table is touched. The fallback to the embedded copy
    // reads into the same tables and depends on that.
    if (!document)
        return false;
    parseRules(tables, document->rules());
    parseSeparators(tables, document->separators());
    parseDomains(tables, document->domains());
    parseDomainGroups(tables, document->domainGroups());
    parseDataForCustomDomains(tables, document->customDomains());
    parseDataForCustomScripts(tables, document->customScripts());
    applySystemSkipList(document->systemSkipList());
    return true;
}

// Tries the downloaded copy when asked to and calls itself once with false if that gives no
// document. The second call cannot recurse further, so its false means that the embedded copy
// failed as well.
bool KnowledgeBase::parseDataFromFileDownloaded(Tables& tables, bool downloaded)
{
    const QString path = NSUserDefaultsKnowledgeBase::getKnowledgeBasePathDownloaded(downloaded);
    // The path asked for with true can be the embedded one, so the copy counts as downloaded, and
    // has its signature verified, only when the two paths differ.
    const bool isDownload = downloaded && path != NSUserDefaultsKnowledgeBase::getKnowledgeBasePathDownloaded(false);
    std::optional<QByteArray> protectedData;
    if (isDownload) {
        // Only the exact bytes its signature verifies: the copy may have been
        // changed since it was stored. One that does not verify no longer
        // counts as installed, so the next check downloads it again.
        protectedData = NSUserDefaultsKnowledgeBase::readVerifiedDownloadedCopy(path);
        if (!protectedData)
            NSUserDefaultsKnowledgeBase::forgetDownloadedCopy();
    } else if (downloaded && NSUserDefaultsKnowledgeBase::hasRecordedDownloadedCopy()) {
        // The recorded copy is gone: the embedded one is read, so it is the
        // installed one, and the next check downloads the copy again.
        NSUserDefaultsKnowledgeBase::forgetDownloadedCopy();
    }
    if (!isDownload && !path.isEmpty()) {
        // The embedded copy is a file of the installed program; a pipe, a
        // folder or a device in its place must neither hold the start nor
        // take memory without end.
        Platform::Error error;
        protectedData = Platform::RegularFile::read(
            path, KnowledgeBaseUpdater::kMaxKnowledgeBaseSize, Platform::RegularFile::Links::Follow, &error);
        if (!protectedData)
            qWarning("KnowledgeBase: the embedded knowledge base is not read: %s",
                qUtf8Printable(error.localizedDescription()));
    }
    std::optional<QByteArray> plain;
    // A failure at either stage leaves plain empty, so a missing file, a rejected signature and
    // data that does not decompress all end in the same fallback below.
    if (protectedData)
        plain = DataDecompressor::decompressData(*protectedData);
    bool read = false;
    if (plain) {
        read = parseDocument(tables, *plain);
        // The decoded text does not outlive its reading.
        plain->fill('\0');
    }
    // Nothing was read from a broken download, so the embedded copy starts
    // from the same empty tables.
    if (!read && downloaded)
        return parseDataFromFileDownloaded(tables, false);
    return read;
}

void KnowledgeBase::loadSystemBundleIds(Tables& tables)
{
    KnowledgeBaseSystemDomains::EnumerateDomains([&tables](const std::shared_ptr<DomainIdentifier>& domain) {
        // A group made from the document is kept with its parent and other attributes, and only
        // its system answer is overridden. A domain the document does not list gets a new group.
        std::shared_ptr<KnowledgeRecordGroup> group = tables.recordGroups.value(domain->uniqueIdentifier());
        if (!group) {
            group = KnowledgeRecordGroup::GroupWithDomainIdentifier(domain);
            addGroup(tables, group);
        }
        // Built-in system domains stay system whatever the document says.
        if (group->systemType() != KnowledgeRecordGroup::kYes)
            group->markAsSystem();
    });
}

void KnowledgeBase::parseRules(Tables& tables, const std::shared_ptr<KBXMLRules>& reader)
{
    if (!reader)
        return;
    reader->iterateRules([&tables](const std::shared_ptr<KBXMLRule>& rule) {
        if (!rule)
            return;
        // A rule that cannot be built is dropped and the load goes on with the next one.
        if (auto made = SearchRule::initWithKBXMLRule(*rule))
            tables.searchRules.append(made);
    });
}

void KnowledgeBase::parseSeparators(Tables& tables, const std::shared_ptr<KBXMLSeparators>& reader)
{
    // Assigned without a null check on the reader, so a document that parses always replaces the
    // separators carried over from the previous load.
    tables.separators = KBSeparators::initWithKBXMLSeparators(reader);
}

void KnowledgeBase::parseDomains(Tables& tables, const std::shared_ptr<KBXMLDomains>& reader)
{
    if (!reader)
        return;
    reader->iterateDomains([this, &tables](const std::shared_ptr<KBXMLDomain>& domain) {
        if (domain)
            parseDataForDomain(tables, *domain);
    });
}

void KnowledgeBase::parseDataForDomain(Tables& tables, const KBXMLDomain& reader)
{
    // Without a domain the whole entry is skipped, its files included.
    const std::shared_ptr<DomainIdentifier> domain = reader.domain();
    if (!domain)
        return;
    const std::shared_ptr<KnowledgeRecordGroup> group = KnowledgeRecordGroup::initWithDomainIdentifier(
        domain, reader.isSystem(), reader.isSeparateApp(), reader.isCommonDomain(), reader.parentDomain());
    // The same group object goes into the table and to each record below, so when
    // loadSystemBundleIds later marks it as system, the change needs no second insert.
    addGroup(tables, group);
    reader.iterateGroups([this, &tables, &group](const std::shared_ptr<KBXMLFileGroup>& fileGroup) {
        if (fileGroup)
            parseDataForGroup(tables, *fileGroup, group);
    });
}

void KnowledgeBase::parseDataForGroup(
    Tables& tables, const KBXMLFileGroup& reader, const std::shared_ptr<KnowledgeRecordGroup>& usingKnowledgeGroup)
{
    // Looked at before the type, because system records are made without one: a system group with
    // type -1 still gives records, any other group with -1 gives none.
    const bool isSystem = reader.isSystem();
    const int type = reader.dependencyType();
    // A group word nobody knows gives no records.
    if (!isSystem && type == -1)
        return;
    reader.iterateFiles([&](const std::shared_ptr<KBXMLFile>& file) {
        if (!file)
            return;
        const QString path = file->path();
        if (path.isEmpty())
            return;
        addRecord(tables,
            isSystem ? KnowledgeRecord::initWithGroupSystemItemAtPath(usingKnowledgeGroup, path)
                     : KnowledgeRecord::initWithGroup(usingKnowledgeGroup, path, type));
    });
}

void KnowledgeBase::parseDomainGroups(Tables& tables, const std::shared_ptr<KBXMLDomainGroups>& reader)
{
    if (!reader)
        return;
    reader->iterateDomainGroups([this, &tables](const std::shared_ptr<KBXMLDomainGroup>& group) {
        if (group)
            parseDataForDomainGroup(tables, *group);
    });
}

void KnowledgeBase::parseDataForDomainGroup(Tables& tables, const KBXMLDomainGroup& reader)
{
    const std::shared_ptr<KnowledgeRecordDomainGroup> group
        = KnowledgeRecordDomainGroup::initWithKBXMLDomainGroup(reader);
    // A domain listed in two groups belongs to the later one.
    for (const std::shared_ptr<DomainIdentifier>& member : group->subdomains())
        tables.domainGroupRecordByAppUniqueIdentifier.insert(member->uniqueIdentifier(), group);
}

void KnowledgeBase::parseDataForCustomDomains(Tables& tables, const std::shared_ptr<KBXMLCustomDomains>& reader)
{
    // Cleared before the null check, so a readable document without custom domains drops the
    // definitions carried over. They survive only when no document is read at all.
    tables.customDomainDefinitions.clear();
    if (!reader)
        return;
    reader->iterateOverCustomDomains([&tables](const std::shared_ptr<KBXMLCustomDomainDefinition>& definition) {
        if (!definition)
            return;
        if (auto made = KnowledgeRecordCustomDomainDefinition::initWithDomainIdentifier(
                definition->domainId(), definition->rawJSON()))
            tables.customDomainDefinitions.append(made);
    });
}

void KnowledgeBase::parseDataForCustomScripts(Tables& tables, const std::shared_ptr<KBXMLCustomScripts>& reader)
{
    if (!reader)
        return;
    reader->iterateBundleScripts([&tables](const std::shared_ptr<KBXMLBundleScripts>& scripts) {
        if (!scripts || !scripts->domainIdentifier())
            return;
        const QString key = scripts->domainIdentifier()->uniqueIdentifier();
        // The two kinds are stored independently. If a domain is listed first with both kinds and
        // later with postremoval scripts only, the later postremoval entry wins and the earlier
        // preremoval one stays.
        if (scripts->preremovalScripts()) {
            if (auto made = KnowledgeRecordRemovalScripts::initWithScriptsContainer(*scripts->preremovalScripts()))
                tables.preremovalScriptsByDomainId.insert(key, made);
        }
        if (scripts->postremovalScripts()) {
            if (auto made = KnowledgeRecordRemovalScripts::initWithScriptsContainer(*scripts->postremovalScripts()))
                tables.postremovalScriptsByDomainId.insert(key, made);
        }
    });
}

void KnowledgeBase::applySystemSkipList(const std::shared_ptr<KBXMLSystemSkipList>& reader)
{
    // Gets no tables: what this changes lies outside the generation and takes hold during the
    // parse, before the new tables are published.
    KBXMLSystemSkipList::applyToSystemSkipList(reader);
}

void KnowledgeBase::addGroup(Tables& tables, const std::shared_ptr<KnowledgeRecordGroup>& group)
{
    // A later group of the same domain replaces the earlier one; records
    // made before keep theirs.
    tables.recordGroups.insert(uniqueIdentifierOf(group->domainIdentifier()), group);
}

void KnowledgeBase::addRecord(Tables& tables, const std::shared_ptr<KnowledgeRecord>& record)
{
    const QString name = record->fileName();
    if (name.isEmpty())
        return;
    // Each chain runs from the newest record to the oldest.
    record->setNextRecord(tables.recordsByFileNames.value(name));
    // Must come after the link above. Inserted first, the record would be found as its own
    // predecessor and the chain would never end. Adding r1, r2 and r3 of one name gives r3, r2,
    // r1, and the null value found for r1 ends the chain.
    tables.recordsByFileNames.insert(name, record);
}

// Lookups

std::shared_ptr<KnowledgeRecordGroup> KnowledgeBase::groupByDomainIdentifier(
    const std::shared_ptr<DomainIdentifier>& domain) const
{
    if (!domain)
        return nullptr;
    return tables()->recordGroups.value(domain->uniqueIdentifier());
}

std::shared_ptr<KnowledgeRecordDomainGroup> KnowledgeBase::groupBySubdomainIdentifier(
    const std::shared_ptr<DomainIdentifier>& domain) const
{
    if (!domain)
        return nullptr;
    return tables()->domainGroupRecordByAppUniqueIdentifier.value(domain->uniqueIdentifier());
}

bool KnowledgeBase::isSystemDomainIdentifier(const std::shared_ptr<DomainIdentifier>& domain) const
{
    const std::shared_ptr<KnowledgeRecordGroup> group = groupByDomainIdentifier(domain);
    // A domain without a group is not system here, whereas the overload below gives such a domain
    // its parent's answer.
    return group && group->isSystemBundleIfParentUnknown();
}

bool KnowledgeBase::isSystemDomainIdentifier(
    const std::shared_ptr<DomainIdentifier>& domain, bool ifParentSystemBundle) const
{
    const std::shared_ptr<KnowledgeRecordGroup> group = groupByDomainIdentifier(domain);
    // With no group, ifParentSystemBundle is returned as it is: an unlisted domain inside a system
    // bundle counts as system.
    return group ? group->isSystemBundleIfParentBundleSystem(ifParentSystemBundle) : ifParentSystemBundle;
}

std::shared_ptr<DomainIdentifier> KnowledgeBase::idForBundleWithoutIdAtPath(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    const QString plistPath = Platform::Bundle::contentsInfoPlistPathForBundle(path);
    if (plistPath.isEmpty())
        return nullptr;
    const std::optional<QVariant> info = Platform::PropertyList::readFile(plistPath);
    // The top level has to be a dictionary; a list or a single value that parses correctly is
    // turned down as well.
    if (!info || info->typeId() != QMetaType::QVariantMap)
        return nullptr;
    for (const auto& definition : tables()->customDomainDefinitions) {
        if (CDValidator::testPlist(*info, definition->test()))
            return definition->domainIdentifier();
    }
    return nullptr;
}

// One file search

void KnowledgeBase::prepareForUse()
{
    // The only place that reads the flag, so an update stored in the middle of a search waits for
    // the next call and does not change the tables under it.
    if (m_isNeedRecreate)
        parseDataBase();
}

void KnowledgeBase::prepareForNewSeparation()
{
    // Has to run before the tables are taken, or the flags would be cleared on records of a
    // generation about to be replaced.
    prepareForUse();
    const std::shared_ptr<const Tables> current = tables();
    for (const auto& head : current->recordsByFileNames) {
        // The flags live in the shared records and outlast a search. Left set, they would make
        // addNotUsedRecordsToSeparator skip files that this search has not seen.
        for (auto record = head; record; record = record->nextRecord())
            record->setUsed(false);
    }
}

void KnowledgeBase::createDomainsForSeparator(const std::shared_ptr<DependenciesTreeSeparator>& separator)
{
    if (!separator)
        return;
    const std::shared_ptr<const Tables> current = tables();
    // The groups come in hash order, so a child may be handled before its parent; that is why the
    // parent is passed on below as an identifier and not as a node.
    for (const std::shared_ptr<KnowledgeRecordGroup>& group : current->recordGroups) {
        const std::shared_ptr<BundleTreeNode> node = separator->createDomainWithIdentifier(group->domainIdentifier());
        if (!node)
            continue;
        // Compared with kYes, so any other answer leaves the node unmarked.
        if (group->isSeparateApp() == KnowledgeRecordGroup::kYes)
            node->markAsTreeWithStrongAppReference();
        if (group->isCommonDomain())
            node->markAsCommonDomain();
        if (const std::shared_ptr<DomainIdentifier> parent = group->parentDomainIdentifier()) {
            node->addParentDomainIdentifier(
                parent, QStringLiteral("KB parent domain = %1").arg(parent->uniqueIdentifier()));
        }
    }
}

void KnowledgeBase::findDependenciesForSeparator(
    const std::shared_ptr<DependenciesTreeSeparator>& separator, const RuleCondition& withCondition)
{
    if (!separator || !withCondition)
        return;
    // Held to the end of the function: it keeps the rules alive behind the plain pointers
    // collected below, even if a load publishes new tables during the walks.
    const std::shared_ptr<const Tables> current = tables();
    std::vector<SearchRule*> rules;
    for (const std::shared_ptr<SearchRule>& rule : current->searchRules) {
        if (withCondition(*rule))
            rules.push_back(rule.get());
    }
    // Reading the folders a first scan meets afresh, one after another,
    // is most of its walks: threads read the folders of every rule ahead
    // while the walks run, from the start folders down, into the listings
    // kept of folders at rest, where the walks take them up. A full scan
    // starts them with its search for applications, which the walks wait
    // for. What the walks find is the same however far the threads got;
    // below a folder found as it was at the last scan they read nothing, so
    // a rescan of a Mac at rest asks little more of the disk than before.
    // Their end waits for the folders still being read.
    std::unique_ptr<RuleFoldersReadAhead> ahead = separator->takeRuleFoldersReadAhead();
    // The separator has none to hand over when no read was started with the scan, so one is
    // started here with the same condition and thus for the same choice of rules.
    if (!ahead)
        ahead = readRuleFoldersAhead(withCondition);
    for (SearchRule* rule : rules)
        rule->findDependenciesForSeparator(separator);
}

std::unique_ptr<RuleFoldersReadAhead> KnowledgeBase::readRuleFoldersAhead(const RuleCondition& withCondition) const
{
    // Shared pointers, because the returned object outlives this call and its threads may still
    // use the rules after a new generation is published. Without a condition the list stays empty;
    // it does not mean all rules.
    std::vector<std::shared_ptr<const SearchRule>> rules;
    if (withCondition) {
        for (const std::shared_ptr<SearchRule>& rule : tables()->searchRules) {
            if (withCondition(*rule))
                rules.push_back(rule);
        }
    }
    return std::make_unique<RuleFoldersReadAhead>(std::move(rules), s_folderReadingThreads.load(), FoldersPending);
}

void KnowledgeBase::setFolderReadingThreads(std::size_t threads)
{
    s_folderReadingThreads.store(threads);
}

// Belongs at the end of a search, once matched files have had their records marked; what is left
// are known paths that no walk came across.
void KnowledgeBase::addNotUsedRecordsToSeparator(const std::shared_ptr<DependenciesTreeSeparator>& separator)
{
    if (!separator)
        return;
    const std::shared_ptr<const Tables> current = tables();
    for (const auto& head : current->recordsByFileNames) {
        for (auto record = head; record; record = record->nextRecord()) {
            // addRecordToSeparator sets the flag, so a second call adds nothing until
            // prepareForNewSeparation clears it.
            if (!record->used())
                addRecordToSeparator(record, separator);
        }
    }
}

void KnowledgeBase::addRecordToSeparator(
    const std::shared_ptr<KnowledgeRecord>& record, const std::shared_ptr<DependenciesTreeSeparator>& separator)
{
    // Set before the file is looked for, so a record whose path does not exist is not tried again
    // in the same search.
    record->setUsed(true);
    // None when nothing exists there or the path is on the system skip list.
    const std::shared_ptr<FileItem> item = FileItem::createTreeForPath(record->path(), 0);
    if (!item)
        return;
    const std::shared_ptr<DepFileItem> found = DepFileItem::initWithFileItem(item, record->dependecyType());
    // A system item is added without a domain; any other item goes in under the domain of its
    // record.
    if (record->isSystemItem())
        separator->addSystemDepItem(found);
    else
        separator->addDepItem(found, record->domainIdentifier());
}

void KnowledgeBase::enumerateRecordsForFileItem(
    const std::shared_ptr<FileItem>& item, const RecordBlock& usingBlock) const
{
    if (!item)
        return;
    const std::shared_ptr<const Tables> current = tables();
    const auto head = current->recordsByFileNames.constFind(item->getNameWithExt());
    if (head == current->recordsByFileNames.cend())
        return;
    // Built only after the name was found, so files with unknown names cost a single hash lookup.
    const QString fullPath = item->buildFullPath();
    for (auto record = head.value(); record; record = record->nextRecord()) {
        // Goes on rather than stopping at a match, since several records can name the same path,
        // for instance for different domains.
        if (record->path() != fullPath)
            continue;
        // Marked even when no block is given. The method is const, yet it changes the shared
        // records and so decides what addNotUsedRecordsToSeparator adds later.
        record->setUsed(true);
        if (usingBlock)
            usingBlock(record);
    }
}

// Removal scripts

KnowledgeBase::ScriptsList KnowledgeBase::preremovalScriptsForId(
    const std::shared_ptr<DomainIdentifier>& domain, bool forLeftover) const
{
    // The temporary pointer from tables() lives until the call returns, so the table passed by
    // reference stays valid meanwhile.
    return removalScriptsForId(domain, forLeftover, tables()->preremovalScriptsByDomainId);
}

KnowledgeBase::ScriptsList KnowledgeBase::postremovalScriptsForId(
    const std::shared_ptr<DomainIdentifier>& domain, bool forLeftover) const
{
    return removalScriptsForId(domain, forLeftover, tables()->postremovalScriptsByDomainId);
}

KnowledgeBase::ScriptsList KnowledgeBase::removalScriptsForId(const std::shared_ptr<DomainIdentifier>& domain,
    bool forLeftover, const QHash<QString, std::shared_ptr<KnowledgeRecordRemovalScripts>>& fromScriptsContainer)
{
    ScriptsList scripts;
    if (!domain)
        return scripts;
    const QString key = domain->uniqueIdentifier();
    // An application gets its exact key only, so the list holds one entry at most.
    if (!forLeftover) {
        if (auto found = fromScriptsContainer.value(key))
            scripts.append(found);
        return scripts;
    }
    // A leftover's identifier may cover several domains, but only whole dot
    // levels below it: the scripts of "bi:com.foo" never run for
    // "bi:com.foobar".
    const QString below = key + QLatin1Char('.');
    // A hash cannot be searched by prefix, so every key is tested and the scripts come in no fixed
    // order. For "bi:com.foo" the prefix is "bi:com.foo.", which takes in "bi:com.foo.helper"; the
    // domain's own key lacks the final dot and needs the separate comparison.
    for (auto it = fromScriptsContainer.cbegin(); it != fromScriptsContainer.cend(); ++it) {
        if (it.key() == key || it.key().startsWith(below))
            scripts.append(it.value());
    }
    return scripts;
}

// Updates

void KnowledgeBase::onKnowledgeBaseUpdated(int source)
{
    // Nothing is parsed here, so the caller is not held up and a running search keeps its tables.
    // The flag goes up before the notification, so a prepareForUse that follows it already
    // reloads.
    m_isNeedRecreate = true;
    if (source == KnowledgeBaseUpdater::kSourceAutomatic)
        AppNotification::CreateKnowledgeBaseUpdatedNotification();
}
