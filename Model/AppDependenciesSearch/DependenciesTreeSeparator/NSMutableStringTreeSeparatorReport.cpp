/*
 * Builds a plain-text diagnostic report by appending to a QString that the caller owns; nothing
 * here keeps state between calls, so the caller alone decides the order of the sections. The model
 * sections fetch the shared lists and extension groups and descend from list to item to related
 * files, with groups recursing into their members. The separator sections print collections handed
 * in, and the domain tree is walked recursively. Headings are written before the data is looked
 * at, so an empty section still shows its heading. Keys and bundle names are sorted plainly, file
 * paths by the user's locale.
 */
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/NSMutableStringTreeSeparatorReport.h"

#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/AppsGroupInfo.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppDependenciesSearch/SeparatedBundleItem.h"
#include "Model/AppsList/AppItemListsOwner.h"
#include "Model/AppsList/AppsGroupItem.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Network/PromoManager.h"
#include "Platform/Foundation/ProcessInfo.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

// The C locale's collator compares code points, so without a real locale
// paths are ordered as in English.
QCollator localizedCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return QCollator(locale);
}

void sortLocalized(QStringList& texts)
{
    // Built once for the whole sort; the comparator only borrows it, so it must outlive the
    // std::sort call.
    const QCollator collator = localizedCollator();
    // Texts the collation finds equal still come in one fixed order.
    std::sort(texts.begin(), texts.end(), [&collator](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
}

// Orders by UTF-16 code units without any locale, so keys and identifiers come out alike on every
// machine: "B" (66) precedes "a" (97), and "a10" precedes "a2".
void sortPlain(QStringList& texts)
{
    std::sort(texts.begin(), texts.end());
}

// A missing domain gives a null string, which leaves its place in the item line empty, as in: =
// "Foo" [item, ]
QString uniqueIdentifierOf(const std::shared_ptr<DomainIdentifier>& domain)
{
    return domain ? domain->uniqueIdentifier() : QString();
}

// Gives null both for a null list and for a list of another class; appendModelContentOfAppsList
// then prints nothing.
std::shared_ptr<AppsList> listOf(const AppItemListsOwner::List& list)
{
    return std::dynamic_pointer_cast<AppsList>(list);
}

} // namespace

// Global information.

void NSMutableStringTreeSeparatorReport::appendGlobalInfo(QString& report)
{
    report += QStringLiteral("%1 v%2\n")
                  .arg(PromoManager::getAppName(), PromoManager::getAppReleaseVersionWithBuildNumber());
    report += QStringLiteral("OS %1\n").arg(Platform::ProcessInfo::operatingSystemVersionString());
    report += QStringLiteral("KB v%1\n").arg(KnowledgeBase::sharedInstance()->versionDescription());
    report += QStringLiteral("\n");
}

// The model.

void NSMutableStringTreeSeparatorReport::appendModelContent(QString& report)
{
    const std::shared_ptr<AppItemListsOwner> owner = AppItemListsOwner::GetInstance();
    report += QStringLiteral("   === Applications ===\n\n");
    // Without an owner the argument is null, so the heading stands alone and the remaining
    // sections still follow.
    appendModelContentOfAppsList(report, owner ? listOf(owner->getList()) : nullptr);
    report += QStringLiteral("   === Remains ===\n\n");
    appendModelContentOfAppsList(report, owner ? listOf(owner->getLeftovers()) : nullptr);
    report += QStringLiteral("   === Extensions ===\n\n");
    appendModelContentOfExtensions(report);
}

void NSMutableStringTreeSeparatorReport::appendModelContentOfAppsList(
    QString& report, const std::shared_ptr<AppsList>& list)
{
    if (!list)
        return;
    std::vector<AppsList::Entry> items = list->getAppsWithSort(SortType::Unsorted);
    // Null entries must go before the names are read, since the loop below dereferences each one
    // unchecked.
    std::erase(items, nullptr);
    // Names are read once: an item computes its name on request.
    std::vector<std::pair<QString, AppsList::Entry>> named;
    named.reserve(items.size());
    for (const AppsList::Entry& item : items)
        named.emplace_back(item->displayName(), item);
    // Only the names are compared. Comparing whole pairs would order equal names by pointer, which
    // can differ from run to run; the stable sort leaves them in the order the list returned them.
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, item] : named)
        appendModelContentOfApp(report, item);
}

// Writes one item line, the related files and a closing blank line, then does the same for each
// member of a group by calling itself. Nested members are not indented; the ">>> Sub Items >>" and
// "<<<" lines alone show where a group begins and ends.
void NSMutableStringTreeSeparatorReport::appendModelContentOfApp(
    QString& report, const std::shared_ptr<AppsContainer>& app)
{
    if (!app)
        return;
    const bool isGroup = app->isGroupContainer();
    // The three values go in through one arg() call, which replaces all markers in a single pass.
    // With chained calls, an application named "A%2" would have the kind written into its name.
    report += QStringLiteral("= \"%1\" [%2, %3]\n")
                  .arg(app->displayName(), isGroup ? QStringLiteral("group") : QStringLiteral("item"),
                      uniqueIdentifierOf(app->domainIdentifier()));
    appendModelContentOfAppDependecies(report, app->getDependencies());
    if (isGroup) {
        report += QStringLiteral("\n >>> Sub Items >>\n");
        // The markers depend on isGroupContainer() but the members on this cast, so a group
        // container of another class prints an empty pair of markers.
        if (const auto group = std::dynamic_pointer_cast<AppsGroupItem>(app)) {
            // Members come in the group's own order; only the top-level items are sorted by name.
            for (const AppsGroupItem::Member& member : group->childrenCopy())
                appendModelContentOfApp(report, member);
        }
        report += QStringLiteral(" <<<\n");
    }
    report += QStringLiteral("\n");
}

void NSMutableStringTreeSeparatorReport::appendModelContentOfAppDependecies(
    QString& report, const std::shared_ptr<AppDependenciesList>& dependencies)
{
    if (!dependencies)
        return;
    for (const QString& name : dependencies->buildOrderedNamesOfGroups()) {
        // The group's name is printed before the group is looked up, so a name without a group
        // still leaves its heading in the report.
        report += QStringLiteral("  -- %1 --\n").arg(name);
        const auto group = dependencies->getGroupWithName(name);
        if (!group)
            continue;
        const int64_t count = group->getCountOfItems();
        for (int64_t index = 0; index < count; ++index) {
            // An index that yields no item is passed over without a line, so the number of lines
            // may be smaller than the group's count.
            if (const AppDependencyGroup::Item item = group->getItemWithIndex(index))
                report += item->getPath() + QStringLiteral("\n");
        }
    }
}

void NSMutableStringTreeSeparatorReport::appendModelContentOfExtensions(QString& report)
{
    appendModelContentOfExtensions(report, ExtManager::sharedManager()->extGroups());
}

// Takes the groups as an argument, so it can print a set other than the shared manager's. Groups
// and items keep the order they are given in; a null one leaves no line.
void NSMutableStringTreeSeparatorReport::appendModelContentOfExtensions(
    QString& report, const std::shared_ptr<ExtGroups>& groups)
{
    if (!groups)
        return;
    for (const std::shared_ptr<GenericExtGroup>& group : groups->allGroupsIncludeHidden()) {
        if (!group)
            continue;
        report += QStringLiteral(" -- %1 --\n").arg(group->name());
        for (const std::shared_ptr<GenericExtItem>& item : group->items()) {
            if (item)
                report
                    += QStringLiteral("%1; %2; %3;\n").arg(item->displayName(), item->bundleID(), item->displayPath());
        }
        report += QStringLiteral("\n");
    }
}

// The separator.

void NSMutableStringTreeSeparatorReport::appendSeparatorInfo(QString& report, const QList<NameTable>& tables)
{
    // Prints one line for each key, with the full names of its nodes. A key "foo" with nodes
    // "com.b" and "com.a" gives "foo -> com.a; com.b;", and a key without nodes just "foo ->".
    report += QStringLiteral(" === Apps Info ===\n");
    for (const NameTable& table : tables) {
        QStringList keys = table.keys();
        sortPlain(keys);
        for (const QString& key : keys) {
            report += QStringLiteral("%1 ->").arg(key);
            QStringList names;
            for (const std::shared_ptr<BundleTreeNode>& node : table.value(key)) {
                if (node)
                    names << node->getFullName();
            }
            // The names are sorted as text after they are collected, so the order of the nodes
            // under a key does not show. Equal names are all kept.
            sortPlain(names);
            for (const QString& name : names)
                report += QStringLiteral(" %1;").arg(name);
            report += QStringLiteral("\n");
        }
        // Closes each table, even an empty one, so the tables can be told apart by counting these
        // lines.
        report += QStringLiteral("- - - - - - -\n");
    }
    report += QStringLiteral("\n");
}

void NSMutableStringTreeSeparatorReport::appendSkipPaths(
    QString& report, const QStringList& skipPaths, const QStringList& andSkipUniqueIdentifiers)
{
    report += QStringLiteral(" === Skip Paths ===\n");
    for (const QString& path : skipPaths)
        report += path + QStringLiteral("\n");
    report += QStringLiteral("\n");
    report += QStringLiteral(" === Skip Unique Identifiers ===\n");
    for (const QString& identifier : andSkipUniqueIdentifiers)
        report += identifier + QStringLiteral("\n");
    report += QStringLiteral("\n");
}

void NSMutableStringTreeSeparatorReport::appendTreeSeparation(
    QString& report, const std::shared_ptr<BundleTreeNode>& root)
{
    report += QStringLiteral(" === Tree Separation ===\n");
    // A null root prints nothing, which leaves the heading alone.
    printInfoOfTree(root, report);
}

void NSMutableStringTreeSeparatorReport::printInfoOfTree(
    const std::shared_ptr<BundleTreeNode>& node, QString& intoString)
{
    if (!node)
        return;
    // The flags are independent and follow the name in this fixed order, so one node can read
    // "com.foo [system] [strong]".
    intoString += node->getFullName();
    if (node->isSystemBundleID())
        intoString += QStringLiteral(" [system]");
    if (node->isStrongAppReference())
        intoString += QStringLiteral(" [strong]");
    if (node->isCommonDomain())
        intoString += QStringLiteral(" [commonDomain]");
    intoString += QStringLiteral("\n");

    // The marks are optional: no value and an empty list both print nothing here.
    if (const std::optional<QStringList> marks = node->reportMarks()) {
        for (const QString& mark : *marks)
            intoString += QStringLiteral(" : ") + mark + QStringLiteral("\n");
    }

    const BundleTreeNode::Files files = node->getDependencies();
    QStringList paths = files.keys();
    // Only the keys are sorted; each file is looked up again by its path below.
    sortLocalized(paths);
    for (const QString& path : paths) {
        intoString += QStringLiteral(" - ");
        // The cast tells bundles from other files: a plain file prints " - path", a bundle " - [b]
        // path", and a system bundle " - [b,s] path".
        const auto bundle = std::dynamic_pointer_cast<BundleDepFileItem>(files.value(path));
        if (bundle)
            intoString += bundle->isSystem() ? QStringLiteral("[b,s] ") : QStringLiteral("[b] ");
        intoString += path + QStringLiteral("\n");
    }
    intoString += QStringLiteral("\n");

    // The node is already fully written here, so parents always precede their subtrees. Subtrees
    // are not indented, and the recursion goes as deep as the tree does.
    const BundleTreeNode::SubTrees subTrees = node->getSubTrees();
    QStringList keys = subTrees.keys();
    sortPlain(keys);
    for (const QString& key : keys)
        printInfoOfTree(subTrees.value(key), intoString);
}

// Prints each group's identifier, its member bundles, then the folder and extra-dependency parts
// only where there is something to head them. The paths a group holds in skipBundles() and
// systemBundles() are not printed.
void NSMutableStringTreeSeparatorReport::appendGroups(
    QString& report, const std::vector<std::shared_ptr<AppsGroupInfo>>& groups)
{
    report += QStringLiteral(" === Created Groups ===\n");
    report += QStringLiteral("\n");
    for (const std::shared_ptr<AppsGroupInfo>& group : groups) {
        if (!group)
            continue;
        report += QStringLiteral("Group %1\n bundles:\n").arg(group->uniqueIdentifier());
        for (const std::shared_ptr<SeparatedBundleItem>& member : group->separatedBundles()) {
            // A member without a bundle has neither path nor identifier to print and is left out.
            const std::shared_ptr<BundleDepFileItem> bundle = member ? member->bundle() : nullptr;
            if (bundle)
                report += QStringLiteral("  - %1 %2\n").arg(bundle->getPath(), bundle->getBundleID());
        }
        // The combined files are listed only under a folder, so for a group with an empty
        // groupPath() they do not appear even if it has some.
        if (!group->groupPath().isEmpty()) {
            report += QStringLiteral(" combined folder %1:\n").arg(group->groupPath());
            for (const std::shared_ptr<AppDependencyItem>& file : group->filesFromFolderCombining()) {
                if (file)
                    report += QStringLiteral("  - %1\n").arg(file->getPath());
            }
        }
        if (!group->extraDependencies().empty()) {
            report += QStringLiteral(" extra dependencies:\n");
            for (const std::shared_ptr<DepFileItem>& file : group->extraDependencies()) {
                if (file)
                    report += QStringLiteral("  - %1\n").arg(file->getPath());
            }
        }
        report += QStringLiteral("\n");
    }
}

// Collects the paths first, because the order wanted is that of the paths and not of the items in
// their container. Two items with the same path give two lines.
void NSMutableStringTreeSeparatorReport::printPathsInSet(const DepFileItems& items, QString& intoString)
{
    QStringList paths;
    for (const std::shared_ptr<DepFileItem>& item : items) {
        if (item)
            paths << item->getPath();
    }
    sortLocalized(paths);
    for (const QString& path : paths)
        intoString += path + QStringLiteral("\n");
}

void NSMutableStringTreeSeparatorReport::appendSystemPaths(QString& report, const DepFileItems& items)
{
    report += QStringLiteral(" === System Paths ===\n");
    printPathsInSet(items, report);
    report += QStringLiteral("\n");
}

void NSMutableStringTreeSeparatorReport::appendPartlyNotSeparatedPaths(QString& report, const PartlyNotProcessed& items)
{
    report += QStringLiteral(" === Not Separated Paths #partly ===\n");
    // Any order would do; a sorted one makes two reports comparable.
    QStringList keys = items.keys();
    sortPlain(keys);
    for (const QString& key : keys) {
        // Each key heads its own block of paths, closed by a blank line; a key whose items are all
        // null still shows.
        report += QStringLiteral("-> %1\n").arg(key);
        printPathsInSet(items.value(key), report);
        report += QStringLiteral("\n");
    }
}

void NSMutableStringTreeSeparatorReport::appendFullyNotSeparatedPaths(QString& report, const DepFileItems& items)
{
    report += QStringLiteral(" === Not Separated Paths #fully ===\n");
    printPathsInSet(items, report);
    report += QStringLiteral("\n");
}

// The lines are written in the order given and never sorted, since their sequence is what a
// history tells.
void NSMutableStringTreeSeparatorReport::appendStatusHistory(QString& report, const QStringList& statusLines)
{
    report += QStringLiteral(" === Status ===\n");
    for (const QString& line : statusLines)
        report += line + QStringLiteral("\n");
    report += QStringLiteral("\n");
}
