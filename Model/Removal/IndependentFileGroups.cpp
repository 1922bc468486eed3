#include "Model/Removal/IndependentFileGroups.h"

#include "Model/AppDependenciesSearch/DependencyPathPolicy.h"
#include "Model/Removal/UnifiedRemoveFileItem.h"
#include "Model/Removal/UnifiedRemoveItem.h"
#include "Platform/Foundation/ExaminedPlace.h"
#include "Platform/Foundation/PathText.h"


#include <algorithm>
#include <unordered_map>

namespace {

// The owner of a path held by more than one group.
constexpr int kSeveralGroups = -1;

// Paths are kept by their hashes: equal texts have equal hashes,
// so no meeting is missed, and two texts of one hash only end the groups
// early.
using Owners = std::unordered_map<size_t, int>;

size_t hashOf(QStringView text)
{
    return Platform::PathText::hashOf(text);
}

// Whether a group other than this one holds the key.
bool heldByAnother(const Owners& owners, size_t key, int group)
{
    const auto found = owners.find(key);
    return found != owners.end() && found->second != group;
}

void hold(Owners& owners, size_t key, int group)
{
    const auto [found, added] = owners.try_emplace(key, group);
    if (!added && found->second != group)
        found->second = kSeveralGroups;
}

// The folder itself and every folder above it, "/" left out: no item is "/".
template <typename Visit> bool eachSelfOrAbove(QStringView folder, Visit visit)
{
    for (qsizetype end = folder.size(); end > 0; end = folder.left(end).lastIndexOf(QLatin1Char('/'))) {
        if (!visit(hashOf(folder.left(end))))
            return false;
    }
    return true;
}

// A name an entry can have in a folder: not empty, ".", ".." or holding a
// slash or a NUL.
bool isEntryName(QStringView name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace

class IndependentFileGroups::Cutter::Builder {
public:
    // A new group's folders: neither another group's nor inside an entry of
    // another group.
    bool claimFolders(int group, const QString& realFolder, const QString& parent)
    {
        const QString* folders[] = { &realFolder, &parent };
        const int count = realFolder == parent ? 1 : 2;
        for (int i = 0; i < count; ++i) {
            if (m_folders.count(hashOf(*folders[i])) != 0)
                return false;
            if (!eachSelfOrAbove(*folders[i], [&](size_t above) { return !heldByAnother(m_entries, above, group); }))
                return false;
        }
        for (int i = 0; i < count; ++i) {
            m_folders.emplace(hashOf(*folders[i]), group);
            eachSelfOrAbove(*folders[i], [&](size_t above) {
                hold(m_foldersAndAbove, above, group);
                return true;
            });
        }
        return true;
    }

    // An item's entry, at its real place and by its path: it holds no
    // folder of another group.
    bool claimEntry(int group, size_t real, size_t path)
    {
        if (heldByAnother(m_foldersAndAbove, real, group) || heldByAnother(m_foldersAndAbove, path, group))
            return false;
        hold(m_entries, real, group);
        hold(m_entries, path, group);
        return true;
    }

private:
    Owners m_folders;
    Owners m_foldersAndAbove;
    Owners m_entries;
};

IndependentFileGroups::Cutter::Cutter()
    : m_builder(std::make_unique<Builder>())
{
}

IndependentFileGroups::Cutter::~Cutter() = default;

IndependentFileGroups::Cutter::Step IndependentFileGroups::Cutter::add(const std::shared_ptr<UnifiedRemoveItem>& item)
{
    if (m_ended)
        return Step::End;
    m_ended = true;
    const UnifiedRemoveFileItem* file = item ? item->fileItemRemovedAtOnce() : nullptr;
    if (!file)
        return Step::End;
    const std::shared_ptr<const Platform::ExaminedPlace> examined = file->examinedPlace();
    const QString path = Platform::PathText::withoutTrailingSlashes(file->getUnifiedRemoveFileItemPath());
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (!examined || examined->realFolder.isNull() || slash < 0)
        return Step::End;
    const QStringView parent = slash == 0 ? QStringView(u"/") : QStringView(path).left(slash);
    const QStringView name = QStringView(path).mid(slash + 1);
    if (!isEntryName(name))
        return Step::End;
    const bool newGroup = m_groups == 0 || examined->realFolder != m_groupFolder || parent != m_groupParent;
    const int group = m_groups - (newGroup ? 0 : 1);
    if (newGroup) {
        const QString parentPath = parent.toString();
        if (!DependencyPathPolicy::isWellFormedAbsolutePath(parentPath)
            || !DependencyPathPolicy::isWellFormedAbsolutePath(examined->realFolder)
            || !m_builder->claimFolders(group, examined->realFolder, parentPath))
            return Step::End;
        m_groupFolder = examined->realFolder;
        m_groupParent = parentPath;
        ++m_groups;
    }
    const size_t pathHash = hashOf(path);
    const size_t realHash = examined->realFolder == m_groupParent
        ? pathHash
        : hashOf(Platform::PathText::childPath(examined->realFolder, name));
    if (!m_builder->claimEntry(group, realHash, pathHash))
        return Step::End;
    m_ended = false;
    return newGroup ? Step::NewGroup : Step::SameGroup;
}

IndependentFileGroups IndependentFileGroups::from(const std::vector<std::shared_ptr<UnifiedRemoveItem>>& items,
    std::size_t start, std::size_t maxItems, std::size_t minItems)
{
    IndependentFileGroups result;
    Cutter cutter;
    const std::size_t end = std::min(items.size(), start + maxItems);
    for (std::size_t index = start; index < end; ++index) {
        const Cutter::Step step = cutter.add(items[index]);
        if (step == Cutter::Step::End)
            break;
        if (step == Cutter::Step::NewGroup)
            result.m_groups.push_back(Group { index, 0 });
        ++result.m_groups.back().count;
        ++result.m_itemCount;
        // Many items of one folder: looking further for a second one costs
        // more than it may gain.
        if (result.m_groups.size() == 1 && result.m_itemCount >= maxItems / 4)
            return IndependentFileGroups();
    }
    if (result.m_groups.size() < 2 || result.m_itemCount < minItems)
        return IndependentFileGroups();
    return result;
}
