#pragma once

// Whether the file search could meet a path at all: the walks of the
// knowledge base's search rules, followed by name along the path, with
// their filters, depth limits and nested rules, as the walk decides for
// the entries it lists. A path none of them hands over (itself or a folder
// above it) lies outside the places searched: no rule of the separation
// can place it, however it is named. For the benchmarks' counts only; run
// after the sandbox's Mac is laid out (it asks the disk what each entry on
// the way is).

#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/KnowledgeBase/SearchRule.h"
#include "Model/KnowledgeBase/SearchRuleFilter.h"
#include "Model/KnowledgeBase/SearchSubRule.h"
#include "Model/KnowledgeBase/SystemSkipList.h"
#include "Platform/Workspace/FilePackages.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <memory>

namespace SearchedPlaces {

namespace detail {

    // The walk of one rule from `start` down the entries `below` names.
    inline bool handsOver(const SearchRule& rule, const QString& start, const QStringList& below, int nesting)
    {
        if (nesting > SearchRule::MaxNesting)
            return false;
        QString at = start;
        for (qsizetype index = 0; index < below.size(); ++index) {
            const int64_t deep = index + 1;
            if (rule.deep() >= 0 && deep > rule.deep())
                return false;
            at += u'/' + below.at(index);
            if (SystemSkipList::shared().contains(at))
                return false;
            const QFileInfo info(at);
            const bool isDir = info.isDir() && !info.isSymLink();
            const bool isPackage = isDir && Platform::FilePackages::isFilePackageFolderAtPath(at);
            bool separate = true;
            bool goDeeper = true;
            int32_t group = -1;
            for (const std::shared_ptr<SearchRuleFilter>& filter : rule.filters()) {
                if (!filter || !filter->appliesTo(below.at(index), isDir, isPackage, deep))
                    continue;
                separate = filter->overrideSeparate(separate);
                goDeeper = filter->overrideGoDeeper(goDeeper);
                group = filter->overrideGroup(group);
            }
            if (separate && group != -1)
                return true;
            for (const std::shared_ptr<SearchSubRule>& subRule : rule.subRules()) {
                if (subRule && deep == subRule->fDeep()
                    && below.at(index).compare(subRule->fName(), Qt::CaseInsensitive) == 0
                    && handsOver(*subRule, at, below.mid(index + 1), nesting + 1))
                    return true;
            }
            // Packages are never entered.
            if (!goDeeper || !isDir || isPackage)
                return false;
        }
        return false;
    }

} // namespace detail

// Whether some search rule's walk hands over the path or a folder above it.
inline bool isSearched(const QString& path)
{
    for (const std::shared_ptr<SearchRule>& rule : KnowledgeBase::sharedInstance()->searchRules()) {
        const QString start = rule ? rule->path() : QString();
        if (start.isEmpty() || path.size() <= start.size() || path.at(start.size()) != u'/'
            || !path.startsWith(start, Qt::CaseInsensitive))
            continue;
        const QStringList below = path.mid(start.size() + 1).split(u'/', Qt::SkipEmptyParts);
        if (detail::handsOver(*rule, path.left(start.size()), below, 1))
            return true;
    }
    return false;
}

} // namespace SearchedPlaces
