/*
 * Turns the records of several V8Scanners into extension items. startReading creates a run and
 * feeds it the steps on a background queue; startTelling lets its records through to reportRecord,
 * which filters them and moves to the main queue to build and deliver the item. Group, parent and
 * delegate are held weakly, so the caller must keep the group and delegate alive for items to
 * arrive.
 */
#include "Model/Extensions/ChromiumPluginScanner.h"

#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/Extensions/BrowserPluginExtItem.h"
#include "Model/Extensions/ExtScannerDelegate.h"
#include "Platform/Dispatch/DispatchQueue.h"

#include <utility>

ChromiumPluginScanner::ChromiumPluginScanner(
    const std::shared_ptr<GenericExtGroup>& group, const std::shared_ptr<ExtScanner>& parent, QString queueLabel)
    : m_group(group)
    , m_parent(parent)
    , m_queueLabel(std::move(queueLabel))
{
}

void ChromiumPluginScanner::startScanWithDelegate(
    const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion)
{
    // Set before startTelling, so that the first record told already finds its delegate.
    m_delegate = delegate;
    // Taking the prepared run also clears the member: a run is told once, and the next scan reads
    // afresh.
    const auto run = m_prepared ? std::exchange(m_prepared, nullptr) : startReading();
    run->startTelling(std::move(completion));
}

void ChromiumPluginScanner::prepareScan()
{
    // A second call before the scan keeps the run already under way.
    if (!m_prepared)
        m_prepared = startReading();
}

std::shared_ptr<V8ScanSteps> ChromiumPluginScanner::startReading()
{
    // The run holds the scanner weakly: the queue's block holds it while
    // the steps run.
    const std::weak_ptr<ChromiumPluginScanner> weak = shared_from_this();
    // A strong pointer would close a cycle once the run is stored in m_prepared: scanner, run,
    // callback, scanner.
    auto run = std::make_shared<V8ScanSteps>([weak](V8ScanResultExtras record) {
        if (const auto self = weak.lock())
            self->reportRecord(std::move(record));
    });
    Platform::DispatchQueue::createSerial(m_queueLabel)->async([self = shared_from_this(), run] {
        run->run(self->steps(), kScanThreads);
    });
    return run;
}

std::vector<V8Scanner::Step> ChromiumPluginScanner::steps() const
{
    std::vector<V8Scanner::Step> steps;
    for (const auto& scanner : m_v8Scanners) {
        if (QString line = willScanProfileLine(*scanner); !line.isNull())
            steps.push_back(V8Scanner::statusStep(std::move(line)));
        for (auto& step : scanner->steps())
            steps.push_back(std::move(step));
        if (QString line = didScanProfileLine(*scanner); !line.isNull())
            steps.push_back(V8Scanner::statusStep(std::move(line)));
    }
    return steps;
}

void ChromiumPluginScanner::reportRecord(V8ScanResultExtras record)
{
    if (record.name.isNull() || record.extensionId.isNull() || !acceptsRecord(record))
        return;
    AppReport::shared().updateStatus(statusLineForRecord(record));
    const auto self = shared_from_this();
    Platform::DispatchQueue::main()->async([self, record = std::move(record)] {
        const auto group = self->m_group.lock();
        const auto delegate = self->m_delegate.lock();
        // Checked here on the main queue, since either may have gone while the block waited.
        if (!group || !delegate)
            return;
        const auto item = self->makeItem(group, record);
        for (const auto& file : record.dependencies)
            item->addDepItem(file);
        const auto parent = self->m_parent.lock();
        delegate->addItem(item, parent ? parent : std::shared_ptr<ExtScanner>(self));
    });
}
