#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace Platform {
class DispatchQueue;
} // namespace Platform

class SimpleFileTree;
class SizeCalculationFile;
class SizeCalculationTaskDelegate;

// Measures one found file in the background and reports to its delegate on
// the main queue. A folder is walked on the task's queue (building the flat
// list of what is inside, unless it is a package); anything else costs one
// look at the entry. A cancelled task stops before its next entry and
// reports no file, so nothing is stored.
class SizeCalculationTask : public std::enable_shared_from_this<SizeCalculationTask> {
public:
    // Told on the walking thread as a measurement begins and ends, so that
    // tests can watch how many run at once. One observer per process.
    using WalkObserver = std::function<void(const QString& path, bool begins)>;
    static void setWalkObserver(WalkObserver observer);

    explicit SizeCalculationTask(const std::shared_ptr<Platform::DispatchQueue>& workThread);

    // Main thread. Reports at once, on the calling thread, when the file
    // has no file item, its size is known already or a size is cached for
    // its path.
    void calculateSizeOfItem(
        const std::shared_ptr<SizeCalculationFile>& item, const std::shared_ptr<SizeCalculationTaskDelegate>& delegate);

    void cancel();
    bool isCanceled() const;

    void notifyAboutFinishCalculateData(const std::shared_ptr<SizeCalculationFile>& item, uint64_t size);

    // The allocated size of everything inside the folder (a hard-linked
    // file once), without entering folders that have several hard links.
    // With a tree, every entry outside packages is added to it. Answers 0
    // once the task is cancelled.
    uint64_t fastFolderSizeOfItemWithPath(const QString& path, const std::shared_ptr<SimpleFileTree>& tree);
    // The allocated size of the entry itself; a link is never followed.
    static uint64_t sizeOfFile(const QString& path);

    // The walk both size services share; the cancel test, when given, is
    // asked before every entry and stops the walk with the answer 0.
    static uint64_t walkFolder(
        const QString& path, const std::shared_ptr<SimpleFileTree>& tree, const std::function<bool()>& isCanceled);

private:
    void calculateAsyncSizeOfItem(const std::shared_ptr<SizeCalculationFile>& item);

    bool m_canceled = false;
    mutable std::mutex m_lock; // guards m_canceled
    const std::shared_ptr<Platform::DispatchQueue> m_queue;
    std::weak_ptr<SizeCalculationTaskDelegate> m_delegate;
};
