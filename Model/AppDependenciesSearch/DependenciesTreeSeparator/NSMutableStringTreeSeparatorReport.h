#pragma once

#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparatorByName.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class AppDependenciesList;
class AppsContainer;
class AppsGroupInfo;
class AppsList;
class BundleTreeNode;
class ExtGroups;

// The sections of the diagnostic report, each appended to the text given
// first. Every line is fixed; support reads these reports side by side, so
// the wording, the blanks and the order of the lines never change.
//
// The model sections read the lists and the extension groups: main thread
// only. The separator's sections read the snapshots they are given.
class NSMutableStringTreeSeparatorReport {
public:
    using DepFileItems = DependenciesTreeSeparator::DepFileItems;
    using PartlyNotProcessed = DependenciesTreeSeparator::PartlyNotProcessed;
    using NameTable = SeparatorByName::NameTable;

    // The program's, the system's and the knowledge base's versions.
    static void appendGlobalInfo(QString& report);

    // The applications list, the leftovers list and the extension groups.
    static void appendModelContent(QString& report);
    // The list's top-level items by display name; nothing for none.
    static void appendModelContentOfAppsList(QString& report, const std::shared_ptr<AppsList>& list);
    // One item with its related files; a group with its members nested.
    static void appendModelContentOfApp(QString& report, const std::shared_ptr<AppsContainer>& app);
    static void appendModelContentOfAppDependecies(
        QString& report, const std::shared_ptr<AppDependenciesList>& dependencies);
    // The shared extension manager's groups, hidden ones included.
    static void appendModelContentOfExtensions(QString& report);
    static void appendModelContentOfExtensions(QString& report, const std::shared_ptr<ExtGroups>& groups);

    // The four name tables of the separator by name, in the order given.
    static void appendSeparatorInfo(QString& report, const QList<NameTable>& tables);
    // Both lists in the order given.
    static void appendSkipPaths(
        QString& report, const QStringList& skipPaths, const QStringList& andSkipUniqueIdentifiers);
    // The domain tree from the node down.
    static void appendTreeSeparation(QString& report, const std::shared_ptr<BundleTreeNode>& root);
    // The application groups of the scan in the order given.
    static void appendGroups(QString& report, const std::vector<std::shared_ptr<AppsGroupInfo>>& groups);
    static void appendSystemPaths(QString& report, const DepFileItems& items);
    static void appendPartlyNotSeparatedPaths(QString& report, const PartlyNotProcessed& items);
    static void appendFullyNotSeparatedPaths(QString& report, const DepFileItems& items);
    static void appendStatusHistory(QString& report, const QStringList& statusLines);

    // These two write into the text they are given.
    // The files' paths in localized order, one a line.
    static void printPathsInSet(const DepFileItems& items, QString& intoString);
    // The node, then its subtrees by key, depth first.
    static void printInfoOfTree(const std::shared_ptr<BundleTreeNode>& node, QString& intoString);
};
