#include "Core/SimpleSizeCalculation.h"

#include "Core/SimpleSizeCalculationTask.h"
#include "Core/SimpleSizeCalculationTaskListener.h"
#include "Core/SizeCalculationTask.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"

SimpleSizeCalculation& SimpleSizeCalculation::GetInstance()
{
    static const std::shared_ptr<SimpleSizeCalculation> instance = [] {
        auto calculation = std::make_shared<SimpleSizeCalculation>(PassKey {});
        // Made here: the pool asks its delegate for workers at once.
        calculation->m_processor = ObjectsProcessor::create(CountOfWorkers, calculation, true);
        return calculation;
    }();
    return *instance;
}

SimpleSizeCalculation::SimpleSizeCalculation(PassKey) { }

void SimpleSizeCalculation::addTask(const std::shared_ptr<SimpleSizeCalculationTask>& task)
{
    if (!task)
        return;
    m_processor->addObject(task);
    // The pool starts by itself when idle, but not after cancelAllTasks
    // stopped it by hand; a start of a running pool changes nothing.
    m_processor->getController()->start();
}

void SimpleSizeCalculation::cancelAllTasks()
{
    m_processor->getController()->stop();
}

std::shared_ptr<ObjectProcessorWorker> SimpleSizeCalculation::createWorker()
{
    return shared_from_this();
}

void SimpleSizeCalculation::performWorkForObject(const std::any& object)
{
    const auto* held = std::any_cast<std::shared_ptr<SimpleSizeCalculationTask>>(&object);
    if (!held || !*held)
        return;
    const std::shared_ptr<SimpleSizeCalculationTask> task = *held;
    const QString path = task->itemPath();
    const Platform::FileManager& files = Platform::FileManager::defaultManager();
    bool isFolder = false;
    uint64_t size = 0;
    if (!path.isEmpty() && files.fileExistsAtPath(path, &isFolder)) {
        // A link to a folder is measured as the link: removing it frees
        // the link, not the folder it points to, and walks never follow one.
        if (isFolder && !files.isSymbolicLinkAtPath(path))
            size = fastFolderSizeOfItemWithPath(path);
        else
            size = sizeOfFile(path);
    }
    task->setItemSize(size);
    if (!task->listener())
        return;
    Platform::dispatchAsyncMain([task] {
        if (const std::shared_ptr<SimpleSizeCalculationTaskListener> listener = task->listener())
            listener->onSimpleSizeCalculationTaskComplete(task);
    });
}

uint64_t SimpleSizeCalculation::fastFolderSizeOfItemWithPath(const QString& path)
{
    return SizeCalculationTask::walkFolder(path, nullptr, {});
}

uint64_t SimpleSizeCalculation::sizeOfFile(const QString& path)
{
    return SizeCalculationTask::sizeOfFile(path);
}
