#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DecidedIdentifierBatches.h"

#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"

#include <QStringList>

#include <algorithm>
#include <deque>
#include <mutex>

struct DecidedIdentifierBatches::Run {
    QString shapeBefore;
    std::vector<QString> identifiers;
    std::vector<bool> ownDomains;
};

namespace {

using Run = DecidedIdentifierBatches::Run;

// A scan makes a run or a few; the Macs of a session, one each.
constexpr std::size_t kKeptRuns = 4;

std::mutex& runsLock()
{
    static std::mutex lock;
    return lock;
}

std::deque<std::shared_ptr<const Run>>& keptRuns()
{
    static std::deque<std::shared_ptr<const Run>> kept;
    return kept;
}

// A number written before its text, so that no text can end early or run
// into the next one.
void appendNumber(QString& text, qsizetype number)
{
    text.append(QChar(char16_t(quint64(number) >> 16)));
    text.append(QChar(char16_t(number & 0xffff)));
}

void appendShape(const BundleTreeNode& node, qsizetype depth, QString& shape)
{
    const BundleTreeNode::SubTrees children = node.getSubTrees();
    QStringList names = children.keys();
    std::sort(names.begin(), names.end());
    for (const QString& name : names) {
        appendNumber(shape, depth);
        appendNumber(shape, name.size());
        shape.append(name);
        if (const std::shared_ptr<BundleTreeNode>& child = children.value(name))
            appendShape(*child, depth + 1, shape);
    }
}

// How many of the identifiers the run has from `from` on, one after another.
qsizetype commonCount(const Run& run, qsizetype from, const std::vector<QString>& identifiers)
{
    qsizetype count = 0;
    while (count < qsizetype(identifiers.size()) && from + count < qsizetype(run.identifiers.size())
        && run.identifiers[size_t(from + count)] == identifiers[size_t(count)])
        ++count;
    return count;
}

} // namespace

QString DecidedIdentifierBatches::shapeBelow(const std::shared_ptr<BundleTreeNode>& root)
{
    QString shape;
    if (root)
        appendShape(*root, 0, shape);
    return shape;
}

std::vector<bool> DecidedIdentifierBatches::decided(
    Progress& progress, const std::vector<QString>& identifiers, quint64 additions, ShapeBefore& shape)
{
    progress.followsLast = progress.placedBefore && additions == progress.additionsAfterLast;
    // A batch that does not follow the last one begins a run of its own,
    // kept with the shape before it: walked now, before it is placed.
    if (!progress.followsLast || !progress.own)
        shape.get();
    std::shared_ptr<const Run> best;
    qsizetype bestFrom = 0;
    qsizetype bestCount = 0;
    // The run the batches before followed, where nothing changed the tree
    // since the last of them.
    if (progress.followsLast && progress.followed) {
        best = progress.followed;
        bestFrom = progress.followedCount;
        bestCount = commonCount(*best, bestFrom, identifiers);
    }
    // Or a run that began on a tree of this shape.
    if (bestCount < qsizetype(identifiers.size())) {
        const QString& shapeNow = shape.get();
        std::lock_guard lock(runsLock());
        for (const std::shared_ptr<const Run>& run : keptRuns()) {
            if (run->shapeBefore != shapeNow)
                continue;
            if (const qsizetype count = commonCount(*run, 0, identifiers); count > bestCount) {
                best = run;
                bestFrom = 0;
                bestCount = count;
            }
        }
    }
    // Only a batch followed to its end is followed on by the next one.
    const bool whole = best && bestCount == qsizetype(identifiers.size());
    progress.followed = whole ? best : nullptr;
    progress.followedCount = whole ? bestFrom + bestCount : 0;
    if (!best)
        return {};
    const auto first = best->ownDomains.cbegin() + bestFrom;
    return std::vector<bool>(first, first + bestCount);
}

void DecidedIdentifierBatches::keep(Progress& progress, const std::vector<QString>& identifiers,
    const std::vector<bool>& ownDomains, ShapeBefore& shapeBefore, quint64 additionsAfter)
{
    if (!progress.followsLast || !progress.own) {
        progress.own = std::make_shared<Run>(Run { shapeBefore.get(), {}, {} });
        progress.ownKept = nullptr;
    }
    progress.own->identifiers.insert(progress.own->identifiers.end(), identifiers.cbegin(), identifiers.cend());
    progress.own->ownDomains.insert(progress.own->ownDomains.end(), ownDomains.cbegin(), ownDomains.cend());
    progress.placedBefore = true;
    progress.additionsAfterLast = additionsAfter;
    // A batch that followed a kept run to its end adds nothing to what is
    // known.
    if (progress.followed)
        return;
    const auto copy = std::make_shared<const Run>(*progress.own);
    std::lock_guard lock(runsLock());
    std::deque<std::shared_ptr<const Run>>& kept = keptRuns();
    std::erase(kept, progress.ownKept);
    kept.push_front(copy);
    progress.ownKept = copy;
    if (kept.size() > kKeptRuns)
        kept.pop_back();
}

void DecidedIdentifierBatches::clear()
{
    std::lock_guard lock(runsLock());
    keptRuns().clear();
}
