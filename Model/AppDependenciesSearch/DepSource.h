#pragma once

#include <QString>

#include <memory>

class DependenciesTreeSeparator;

// Finds the candidate files of one separation run and feeds each one to the
// separator's decision: the knowledge base's domains, rules and records,
// then the aliases on the Desktop and those the applications searcher met,
// and last a second chance for the files nothing could place. Runs
// synchronously on the separator's working queue; keeps no state.
class DepSource {
public:
    static void FindAllDependenciesForSeparator(const std::shared_ptr<DependenciesTreeSeparator>& separator);
    static void addDesktopAliasesForSeparator(const std::shared_ptr<DependenciesTreeSeparator>& separator);
    static void addAliasesForSeparator(const std::shared_ptr<DependenciesTreeSeparator>& separator);
    // The alias itself and, when it leads to an application, a preference
    // pane or a kernel extension, that bundle too, both in its domain.
    static void addAliasWithPath(const QString& path, const QString& desktopItemURL,
        const std::shared_ptr<DependenciesTreeSeparator>& separator);
};
