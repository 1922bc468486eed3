/*
 * Presents the entries of one list to the size calculation through small adapters, made anew for
 * each request and reading the model when asked. An application adapter turns its dependency list
 * into groups of related files, and each related file points to a file object. Those file objects
 * come from the reader's own map, so one found file is the same object on every path, whether
 * reached by iteration or by a single lookup.
 */
#include "Model/AppsList/AppsListSizeCalculation.h"

#include "Core/FileItem.h"
#include "Core/SizeCalculationAppItem.h"
#include "Core/SizeCalculationDependencyItem.h"
#include "Core/SizeCalculationFile.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"

namespace {

class FoundFile : public SizeCalculationFile {
public:
    explicit FoundFile(std::shared_ptr<DepFileItem> file)
        : m_file(std::move(file))
    {
    }
    std::shared_ptr<FileItem> getFileItem() override { return m_file->getFileItem(); }

private:
    const std::shared_ptr<DepFileItem> m_file;
};

class RelatedFile : public SizeCalculationDependencyItem {
public:
    RelatedFile(std::shared_ptr<AppDependencyItem> item, std::shared_ptr<SizeCalculationFile> file)
        : m_item(std::move(item))
        , m_file(std::move(file))
    {
    }
    // Without a file object there is nothing to measure, so the answer is false whatever the item
    // says.
    bool isNeedCalculateSize() override { return m_file && m_item->isNeedCalculateSize(); }
    std::shared_ptr<SizeCalculationFile> getSizeCalculationFile() override { return m_file; }

private:
    const std::shared_ptr<AppDependencyItem> m_item;
    const std::shared_ptr<SizeCalculationFile> m_file;
};

class Application : public SizeCalculationAppItem {
public:
    Application(std::shared_ptr<AppsListEntry> item, std::shared_ptr<AppsListSizeCalculation> reader)
        : m_item(std::move(item))
        , m_reader(std::move(reader))
    {
    }
    bool isSizeCalculated() override
    {
        // An entry without a container counts as calculated, so it isn't waited for.
        const auto container = m_item->dependenciesContainer();
        return !container || container->isSizeCalculated();
    }
    std::vector<Group> getSizeCalculationGroups() override
    {
        std::vector<Group> groups;
        const auto list = m_item->getDependencies();
        if (!list)
            return groups;
        // Groups keep the order of the names. A name without a group is skipped, but a group
        // without usable items still yields an empty entry.
        for (const QString& name : list->buildOrderedNamesOfGroups()) {
            const auto group = list->getGroupWithName(name);
            if (!group)
                continue;
            Group files;
            for (const auto& item : group->buildCopyOfItemsArray()) {
                if (item)
                    files.push_back(std::make_shared<RelatedFile>(item, m_reader->fileFor(item->getDepFileItem())));
            }
            groups.push_back(std::move(files));
        }
        return groups;
    }

private:
    const std::shared_ptr<AppsListEntry> m_item;
    const std::shared_ptr<AppsListSizeCalculation> m_reader;
};

} // namespace

std::shared_ptr<AppsListSizeCalculation> AppsListSizeCalculation::initWithList(const std::shared_ptr<AppsList>& list)
{
    return list ? std::make_shared<AppsListSizeCalculation>(PassKey {}, list) : nullptr;
}

AppsListSizeCalculation::AppsListSizeCalculation(PassKey, std::shared_ptr<AppsList> list)
    : m_list(std::move(list))
{
}

void AppsListSizeCalculation::iterateAllItemsForSizeCalculation(const Action& action)
{
    // Each adapter shares ownership of the reader, so the reader must itself be held by a
    // shared_ptr.
    const auto self = shared_from_this();
    m_list->iterateAllItemsWithAction([&](const AppsList::Entry& item, bool& stop) {
        // A true result from the action ends the iteration; null entries never reach it.
        if (item && action(std::make_shared<Application>(item, self)))
            stop = true;
    });
}

std::shared_ptr<SizeCalculationAppItem> AppsListSizeCalculation::appItemFor(const std::shared_ptr<AppsListEntry>& item)
{
    return item ? std::make_shared<Application>(item, shared_from_this()) : nullptr;
}

std::shared_ptr<SizeCalculationDependencyItem> AppsListSizeCalculation::dependencyItemFor(
    const std::shared_ptr<AppDependencyItem>& item)
{
    return item ? std::make_shared<RelatedFile>(item, fileFor(item->getDepFileItem())) : nullptr;
}

std::shared_ptr<SizeCalculationFile> AppsListSizeCalculation::fileFor(const std::shared_ptr<DepFileItem>& depFileItem)
{
    if (!depFileItem)
        return nullptr;
    // Keyed by address: two related items sharing one DepFileItem get the same object. The stored
    // FoundFile keeps its DepFileItem alive, so that address can't be reused by another file while
    // the entry exists.
    auto& file = m_files[depFileItem.get()];
    if (!file)
        file = std::make_shared<FoundFile>(depFileItem);
    return file;
}
