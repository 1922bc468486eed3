#include "Core/SizeCalculationTask.h"

#include "Core/FileItem.h"
#include "Core/FileItemData.h"
#include "Core/SimpleFileTree.h"
#include "Core/SizeCalculation.h"
#include "Core/SizeCalculationFile.h"
#include "Core/SizeCalculationTaskDelegate.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/DirectoryEnumerator.h"
#include "Platform/Foundation/FileManager.h"

#include <QHash>
#include <QUrl>

namespace {

// Never destroyed: walks run on pool threads that may still be working while
// the process exits and its statics go away.
std::mutex& walkObserverMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

SizeCalculationTask::WalkObserver& walkObserver()
{
    static auto* observer = new SizeCalculationTask::WalkObserver;
    return *observer;
}

void tellWalkObserver(const QString& path, bool begins)
{
    SizeCalculationTask::WalkObserver observer;
    {
        std::lock_guard lock(walkObserverMutex());
        observer = walkObserver();
    }
    if (observer)
        observer(path, begins);
}

// The URL of the folder that holds an entry, ending with "/", made once per
// folder: the entries of one folder share it.
class ParentURLs {
public:
    const QUrl& parentOf(const Platform::DirectoryEntry& entry)
    {
        const QStringView folder = QStringView(entry.path).chopped(entry.name.size());
        if (folder != m_lastFolder) {
            m_lastFolder = folder.toString();
            auto found = m_urls.find(m_lastFolder);
            if (found == m_urls.end())
                found = m_urls.insert(m_lastFolder, QUrl::fromLocalFile(m_lastFolder));
            m_last = found.value();
        }
        return m_last;
    }

private:
    QHash<QString, QUrl> m_urls;
    QString m_lastFolder;
    QUrl m_last;
};

} // namespace

void SizeCalculationTask::setWalkObserver(WalkObserver observer)
{
    std::lock_guard lock(walkObserverMutex());
    walkObserver() = std::move(observer);
}

SizeCalculationTask::SizeCalculationTask(const std::shared_ptr<Platform::DispatchQueue>& workThread)
    : m_queue(workThread)
{
}

void SizeCalculationTask::calculateSizeOfItem(
    const std::shared_ptr<SizeCalculationFile>& item, const std::shared_ptr<SizeCalculationTaskDelegate>& delegate)
{
    m_delegate = delegate;
    calculateAsyncSizeOfItem(item);
}

void SizeCalculationTask::cancel()
{
    std::lock_guard lock(m_lock);
    m_canceled = true;
}

bool SizeCalculationTask::isCanceled() const
{
    std::lock_guard lock(m_lock);
    return m_canceled;
}

void SizeCalculationTask::notifyAboutFinishCalculateData(
    const std::shared_ptr<SizeCalculationFile>& item, uint64_t size)
{
    if (const std::shared_ptr<SizeCalculationTaskDelegate> delegate = m_delegate.lock())
        delegate->onSizeCalculationTaskComplete(shared_from_this(), item, size);
}

void SizeCalculationTask::calculateAsyncSizeOfItem(const std::shared_ptr<SizeCalculationFile>& item)
{
    const std::shared_ptr<FileItem> fileItem = item ? item->getFileItem() : nullptr;
    const std::shared_ptr<FileItemData> data = fileItem ? fileItem->getData() : nullptr;
    if (!data || !data->isNeedCalculateSize()) {
        notifyAboutFinishCalculateData(item, data ? data->getSize() : 0);
        return;
    }
    const QString path = fileItem->buildFullPath();
    uint64_t cachedSize = 0;
    if (SizeCalculation::GetInstance().getCachedSize(cachedSize, path)) {
        notifyAboutFinishCalculateData(item, cachedSize);
        return;
    }

    const bool isFolder = fileItem->isDir();
    const bool isPackage = fileItem->isPackage();
    m_queue->async([self = shared_from_this(), item, data, path, isFolder, isPackage] {
        tellWalkObserver(path, true);
        std::shared_ptr<SimpleFileTree> tree;
        uint64_t size = 0;
        if (isFolder) {
            if (!isPackage)
                tree = std::make_shared<SimpleFileTree>();
            size = self->fastFolderSizeOfItemWithPath(path, tree);
        } else {
            size = sizeOfFile(path);
        }
        tellWalkObserver(path, false);
        Platform::dispatchAsyncMain([self, item, data, tree, size] {
            // Checked here, on the thread that cancels: a task cancelled
            // after its walk ended stores nothing either.
            if (self->isCanceled()) {
                self->notifyAboutFinishCalculateData(nullptr, 0);
                return;
            }
            // Set with the size, so that whoever sees the size sees the
            // list of what is inside too.
            if (tree)
                data->setSubItems(tree);
            self->notifyAboutFinishCalculateData(item, size);
        });
    });
}

uint64_t SizeCalculationTask::fastFolderSizeOfItemWithPath(
    const QString& path, const std::shared_ptr<SimpleFileTree>& tree)
{
    return walkFolder(path, tree, [this] { return isCanceled(); });
}

uint64_t SizeCalculationTask::sizeOfFile(const QString& path)
{
    // The entry itself either way: its values are never those of a link's
    // target.
    const Platform::ResourceValues values = Platform::FileManager::defaultManager().resourceValues(path);
    return values.exists ? values.totalAllocatedSize : 0;
}

uint64_t SizeCalculationTask::walkFolder(
    const QString& path, const std::shared_ptr<SimpleFileTree>& tree, const std::function<bool()>& isCanceled)
{
    // Without an error handler the walk goes on past anything unreadable.
    Platform::DirectoryEnumerator enumerator(path);
    ParentURLs parents;
    uint64_t total = 0;
    bool insidePackage = false;
    int packageLevel = 0;
    while (true) {
        if (isCanceled && isCanceled())
            return 0;
        const std::optional<Platform::DirectoryEntry> entry = enumerator.nextObject();
        if (!entry)
            break;
        const bool isDir = entry->values.isDirectory;
        if (isDir) {
            if (entry->values.linkCount >= 2)
                enumerator.skipDescendants();
        } else {
            total += entry->countedAllocatedSize();
        }
        if (!tree)
            continue;
        // A package is one entry of the list; its content counts in the
        // size only.
        if (insidePackage && entry->level > packageLevel)
            continue;
        insidePackage = entry->isPackage;
        if (insidePackage)
            packageLevel = entry->level;
        tree->addItem(
            std::make_shared<SimpleFileTreeItem>(isDir, entry->isAlias, entry->name, parents.parentOf(*entry)));
    }
    return total;
}
