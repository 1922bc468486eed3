#include "Model/Extensions/ChromiumPluginScanner.h"

#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/Extensions/BrowserPluginExtItem.h"
#include "Model/Extensions/ExtScannerDelegate.h"
#include "Platform/Dispatch/DispatchQueue.h"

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
    m_delegate = delegate;
    const auto self = shared_from_this();
    Platform::DispatchQueue::createSerial(m_queueLabel)->async([self, completion = std::move(completion)] {
        V8Scanner::runSteps(
            self->steps(), kScanThreads, [&self](V8ScanResultExtras record) { self->reportRecord(std::move(record)); });
        if (completion)
            completion();
    });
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
        if (!group || !delegate)
            return;
        const auto item = self->makeItem(group, record);
        for (const auto& file : record.dependencies)
            item->addDepItem(file);
        const auto parent = self->m_parent.lock();
        delegate->addItem(item, parent ? parent : std::shared_ptr<ExtScanner>(self));
    });
}
