/*
 * Carries out one separation as a fixed sequence of calls on the separator and its knowledge base,
 * with a status line before each phase. Both alias passes, one over the Desktop folder and one
 * over the aliases the separator enumerates, end in addAliasWithPath, which resolves the link and
 * picks a group and, where it can, a domain. Without a knowledge base its steps are skipped, while
 * the alias passes and the final regrouping still run.
 */
#include "Model/AppDependenciesSearch/DepSource.h"

#include "Core/FileItem.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DepSourceSupport.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"
#include "Model/AppDependenciesSearch/ScanDisposal.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Platform/Foundation/AliasFile.h"

#include <QDir>
#include <QUrl>

void DepSource::FindAllDependenciesForSeparator(const std::shared_ptr<DependenciesTreeSeparator>& separator)
{
    if (!separator)
        return;
    AppReport& report = AppReport::shared();
    // Published before the knowledge base starts, so code that asks the shared instance during the
    // run gets this separator. The instance keeps its reference after this method returns, until
    // another separator is set or the instance itself goes.
    DepSourceSupport::GetIntance()->setSeparator(separator);
    const std::shared_ptr<KnowledgeBase>& knowledgeBase = separator->knowledgeBase();

    report.updateStatus(QStringLiteral("Prepare info for new separation..."));
    if (knowledgeBase)
        knowledgeBase->prepareForNewSeparation();
    report.updateStatus(QStringLiteral("Create domains for new separation..."));
    if (knowledgeBase)
        knowledgeBase->createDomainsForSeparator(separator);
    report.updateStatus(QStringLiteral("Prepare separators for new separation..."));
    separator->prepareForStartFindAllDependenciesFiles();
    // The last scan's trees and items are gone before the rules read: the
    // memory they held serves the new trees.
    ScanDisposal::waitUntilDisposed();
    report.updateStatus(QStringLiteral("Start separation..."));
    // The predicate accepts each rule it is asked about, so this search is not narrowed to some of
    // them.
    if (knowledgeBase)
        knowledgeBase->findDependenciesForSeparator(separator, [](const SearchRule&) { return true; });
    report.updateStatus(QStringLiteral("Start add desktop aliases..."));
    addDesktopAliasesForSeparator(separator);
    report.updateStatus(QStringLiteral("Start add aliases..."));
    addAliasesForSeparator(separator);
    report.updateStatus(QStringLiteral("Add unused records to domains..."));
    if (knowledgeBase)
        knowledgeBase->addNotUsedRecordsToSeparator(separator);
    report.updateStatus(QStringLiteral("Try reseparate some items..."));
    separator->tryReseparateUnusedItems();
    // Joining comes last, so that it works on the domains as the second placement attempt left
    // them.
    separator->joinRelatedDomains();
}

// Does not test the separator itself: with a null one the folder is still listed, but
// addAliasWithPath returns at once for each alias.
void DepSource::addDesktopAliasesForSeparator(const std::shared_ptr<DependenciesTreeSeparator>& separator)
{
    const QString desktop
        = PathsGenerator::joinPath(PathsGenerator::GetInstance().getHomeDirectory(), QStringLiteral("Desktop"));
    const QDir folder(desktop);
    if (!folder.exists() || !folder.isReadable())
        return;
    // Without the System flag Qt leaves out broken symbolic links, and they would not reach the
    // alias test. Sorting by name gives a repeatable order, and subfolders are not entered.
    const QFileInfoList entries
        = folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (Platform::AliasFile::isAliasFile(path))
            addAliasWithPath(path, QUrl::fromLocalFile(path).toString(), separator);
    }
}

void DepSource::addAliasesForSeparator(const std::shared_ptr<DependenciesTreeSeparator>& separator)
{
    if (!separator)
        return;
    // The block holds the separator by reference, so it must not be called after this method has
    // returned.
    separator->enumerateAliasesWithBlock([&separator](const QString& path, int32_t) {
        addAliasWithPath(path, QUrl::fromLocalFile(path).toString(), separator);
    });
}

void DepSource::addAliasWithPath(
    const QString& path, const QString& desktopItemURL, const std::shared_ptr<DependenciesTreeSeparator>& separator)
{
    (void)desktopItemURL;
    if (!separator || path.isEmpty())
        return;
    const QString target = Platform::AliasFile::resolve(path);
    // Failure is a null string, not merely an empty one: Qt tells the two apart, and an empty
    // non-null target would count as resolved.
    const bool isResolved = !target.isNull();

    // Only an alias to an application, a preference pane or a kernel
    // extension belongs to that bundle's domain; any other target would let
    // a link decide which application a file belongs to.
    std::shared_ptr<DomainIdentifier> domain;
    if (isResolved && BundleDepFileItem::GroupTypeByFileName(target) != -1)
        domain = DomainIdentifierBuilder::shared().findIdentifierForBundleAt(target);

    const auto alias = DepFileItem::initWithFileItem(FileItem::createTreeForPath(path, 0),
        isResolved ? APP_DEPENDENCY_GROUP_TYPE_ALIASES : APP_DEPENDENCY_GROUP_TYPE_BROKEN_ALIAS);
    // Reached for a broken link, for a target that is no such bundle and for a bundle without a
    // known identifier; the separator then gets the alias with no domain named.
    if (!domain) {
        separator->addDepItem(alias);
        return;
    }
    separator->addDepItem(alias, domain);
    const auto bundle
        = DepFileItem::initWithFileItem(FileItem::createTreeForPath(target, 0), APP_DEPENDENCY_GROUP_TYPE_ALIASES);
    separator->addDepItem(bundle, domain);
}
